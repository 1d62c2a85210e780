// The formula keypad of the segment panel and its two dialogs: keys that insert text at the
// insertion point, clear and delete-last, the insertion point from clicks and typing, the shift
// dialog PAN1 (appends D(K..;..)) and the function dialog PAN3 (inserts ABS( or FIX().
// The editing rules live in keypad_text; these callbacks read and write the controls.
#include <string>

#include "state/limits.h"
#include "formula/gui_formula.h"
#include "formula/keypad_text.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace wavsmith {

int FormulaPos = kFormulaPosAppend;

namespace {

std::string gWorkCopy;

// Line 0 of the formula box, whole.
std::string ReadFormulaLine() {
  std::string all;
  if (GetCtrlVal(panelPR, PR_FORMULA, &all) < 0) return {};
  const std::size_t end = all.find('\n');
  if (end != std::string::npos) all.resize(end);
  return all;
}

void WriteFormulaLine(const std::string &line) {
  if (ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, line.c_str()) < 0)
    InsertTextBoxLine(panelPR, PR_FORMULA, 0, line.c_str());  // the box holds no line yet
}

// The text a key of the segment panel inserts; false for a control that inserts nothing.
bool KeyOfPanelPR(int control, std::string &text, int &advance) {
  for (int k = 0; k < MAX_KOMPON; ++k) {
    if (PR_C[k] != control) continue;
    char label[64] = {};
    GetCtrlAttribute(panelPR, control, ATTR_LABEL_TEXT, label, sizeof label);
    return ComponentKeyText(label, text, advance);
  }
  const KeypadKey *key = FindKeypadKey(control);
  if (key == nullptr) return false;
  text = key->text;
  advance = key->advance;
  return true;
}

}  // namespace

const std::string &FormulaWorkCopy() { return gWorkCopy; }

// A keypad key of the segment panel, a component name button, or the insert button of the
// function dialog.
int CollbakFormulaStr(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  gWorkCopy = ReadFormulaLine();
  std::string text;
  int advance = 0;
  bool found = false;
  if (panel == panelPAN3 && control == PAN3_ADDformula) {
    int choice = 0;
    GetCtrlVal(panelPAN3, PAN3_FUNCTIJA, &choice);
    if (const char *key = FunctionKeyText(choice)) {
      text = key;
      advance = 4;
      found = true;
    }
    HidePanel(panelPAN3);
  } else if (panel == panelPR) {
    found = KeyOfPanelPR(control, text, advance);
  }
  if (!found) return 0;
  KeypadEdit e = InsertKeyText(gWorkCopy, FormulaPos, text, advance);
  gWorkCopy = std::move(e.text);
  WriteFormulaLine(gWorkCopy);
  FormulaPos = e.pos;
  return 0;
}

// The shift dialog's buttons: append D(K..;..) to the formula, or close.
int CollbakFormulaStr2(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  if (control == PAN1_ADDformula) {
    int samples = 0, direction = 0, number = 0;
    GetCtrlVal(panelPAN1, PAN1_SDVIG2, &samples);
    GetCtrlVal(panelPAN1, PAN1_RING2, &direction);
    GetCtrlVal(panelPAN1, PAN1_RING, &number);
    gWorkCopy = ReadFormulaLine();
    gWorkCopy += ShiftCallText(number, direction, samples);
    WriteFormulaLine(gWorkCopy);
  }
  if (control == PAN1_ADDformula || control == PAN1_VYXOD) HidePanel(panelPAN1);
  return 0;
}

// The formula box: the insertion point follows typing and clicks.
int CollbakFormulaStr3(int panel, int control, int event, void *, int, int) {
  if (event == EVENT_VAL_CHANGED) {
    FormulaPos = FormulaPosAfterTyping(FormulaPos, ReadFormulaLine());
  } else if (event == EVENT_LEFT_CLICK_UP) {
    int x = -1, y = 0;
    if (GetRelativeMouseState(panel, control, &x, &y, nullptr, nullptr, nullptr) < 0) x = -1;
    FormulaPos = FormulaPosFromClick(x, ReadFormulaLine());
  }
  return 0;
}

// Clear: the formula box and the keypad's copy become empty. The stored text of a component
// under edit stays until an apply replaces it, so abandoning the edit loses nothing.
int FormulaDelete(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  gWorkCopy.clear();
  WriteFormulaLine(gWorkCopy);
  return 0;
}

// "<- BS": removes the last character of the formula.
int FormulaDeleteSimvol(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const std::string line = ReadFormulaLine();
  if (line.empty()) return 0;
  KeypadEdit e = DeleteLastChar(line, FormulaPos);
  WriteFormulaLine(e.text);
  FormulaPos = e.pos;
  return 0;
}

int CollbakSdvig(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) DisplayPanel(panelPAN1);
  return 0;
}

int CollbakFunctijaF(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) DisplayPanel(panelPAN3);
  return 0;
}

// The shift dialog's two fields follow each other: samples and seconds.
int CollbakSdvigKol(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const double dt = DateSignal.dt;
  if (control == PAN1_SDVIG2) {
    int samples = 0;
    GetCtrlVal(panelPAN1, PAN1_SDVIG2, &samples);
    SetCtrlVal(panelPAN1, PAN1_SDVIG1, ShiftSeconds(samples, dt));
  } else if (control == PAN1_SDVIG1) {
    double seconds = 0.0;
    GetCtrlVal(panelPAN1, PAN1_SDVIG1, &seconds);
    SetCtrlVal(panelPAN1, PAN1_SDVIG2, ShiftSamples(seconds, dt, MAX_POINTS));
  }
  return 0;
}

}  // namespace wavsmith
