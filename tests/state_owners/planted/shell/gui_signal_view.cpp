// The view owns its scroll bars: none of these is named.
  HScrollPending = 1;
  LastScrollCode = 6;
