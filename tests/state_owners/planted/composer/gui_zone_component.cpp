// A component made from a zone counts its number through the owner; a step of the counter
// here is named (line 4).
  NextKomponentNumber();
  ++KomponCounter;
