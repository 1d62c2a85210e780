// An owner of ResultCode (the result of a component's formula) and of some of the composer's
// modes; the segment it changes through the segment's owner.
  ResultCode = Apply();
