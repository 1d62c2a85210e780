// An owner of some of the composer's counters; the segment it changes through the segment's
// owner.
