// An owner of ResultCode (the result of a component's formula); the composer's modes and the
// segment it changes through their owners.
  ResultCode = Apply();
