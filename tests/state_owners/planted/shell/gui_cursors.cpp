// The cursors' file places them: none of these is named.
  KursorIdx1 = 3;
  GetCtrlVal(panel, KURSORY_X1, &KursorX1);
