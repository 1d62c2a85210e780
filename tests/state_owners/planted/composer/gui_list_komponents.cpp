// An owner of the segment: the composer's panel changes the list in place.
