// An owner of the zone edit mode.
