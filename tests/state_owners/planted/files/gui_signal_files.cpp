// An owner of a listed name; its writes are not named.
