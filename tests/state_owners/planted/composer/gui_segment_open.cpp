// The segment window opened from the menu ends a zone edit through the owner: nothing named.
  if (ZonaEditMode != 0) EndZoneEdit();
