// An owner of a listed name; its writes are not named.
  MasMarker[0].selected = 1;
