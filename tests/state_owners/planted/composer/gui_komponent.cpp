// An owner of the segment and of ResultCode: the composer's panel changes the list in place and
// keeps the result of a component's formula.
  ResultCode = Apply();
