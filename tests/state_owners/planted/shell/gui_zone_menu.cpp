// An owner of a listed name; its writes are not named.
  MasSignal[7] = 1.0f;
