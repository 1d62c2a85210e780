// The close prompt of the editor and the handling of its auxiliary panels: the cursor panel
// that docks to the main window's right edge and follows it, and the title-less chooser panel
// dragged by its title text.
#include <cstdlib>

#include "files/gui_files.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/messages.h"
#include "shell/pointer_tools.h"
#include "shell/shell.h"
#include "shell/signal_edit.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace wavsmith {

int32_t KursoryDocked = 0;
int32_t KursoryDockOffset = 0;

namespace {

constexpr int kDockGap = 7;

struct Prompt {
  MessagePair text, save, leave;
};

constexpr MessagePair kCloseTitle{"Process termination.", "Завершение работы с Инструментом."};
constexpr MessagePair kCancel{"Cancel", "Отмена"};
constexpr Prompt kSignalPrompt{{"During operation, the signal was formed.", "Во время работы был сформирован сигнал."},
                               {"Save it to the file", "Сохранить сигнал в файле"},
                               {"Leave it without saving", "Без сохранения сигнала"}};
constexpr Prompt kComponentPrompt{
    {"During operation, the components were formed.", "Во время работы были сформированы компоненты."},
    {"Save it to the file", "Сохранить компоненты в файле"},
    {"Leave it without saving", "Без сохранения компонент"}};

// 1 save, 2 leave without saving, anything else stay. The focus rests on "save"; Enter leaves
// without saving and Escape cancels.
int Ask(const Prompt &p) {
  return GenericMessagePopup(Pick(kCloseTitle, LangFlag), Pick(p.text, LangFlag), Pick(p.save, LangFlag),
                             Pick(p.leave, LangFlag), Pick(kCancel, LangFlag), VAL_GENERIC_POPUP_BTN1,
                             VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_BTN3);
}

int PanelAttr(int panel, int attribute) {
  int v = 0;
  GetPanelAttribute(panel, attribute, &v);
  return v;
}

// The panel being dragged and the last mouse position on the screen.
struct PanelDrag {
  bool active = false;
  int panel = 0;
  int x = 0, y = 0;
};
PanelDrag gPanelDrag;
bool gDocking = false;

}  // namespace

// The editor ends only when the operator chose to leave, or when the save succeeded: a
// cancelled or failed save keeps it open with the work in it.
int CloseSavePrompt() {
  if (SignalFormed) {
    const int answer = Ask(kSignalPrompt);
    if (answer == VAL_GENERIC_POPUP_BTN1) return SaveSignalForClose() == 0 ? 1 : 0;
    return answer == VAL_GENERIC_POPUP_BTN2 ? 1 : 0;
  }
  if (DateSignal.segment.componentCount != 0) {
    const int answer = Ask(kComponentPrompt);
    if (answer == VAL_GENERIC_POPUP_BTN1) return WriteComponFile() == 1 ? 1 : 0;
    return answer == VAL_GENERIC_POPUP_BTN2 ? 1 : 0;
  }
  return 1;
}

void KursoryFollowMainWindow() {
  if (KursoryDocked != 1 || panelKURSORY <= 0) return;
  const int width = PanelAttr(panelMP, ATTR_WIDTH);
  SetPanelPos(panelKURSORY, MainTop + KursoryDockOffset, MainLeft + width + kDockGap);
}

int CollbakPanelKursory(int panel, int event, void *, int, int) {
  if ((event != EVENT_PANEL_MOVE && event != EVENT_PANEL_SIZING) || gDocking || panelMP <= 0) return 0;
  const int mainTop = PanelAttr(panelMP, ATTR_TOP), mainLeft = PanelAttr(panelMP, ATTR_LEFT);
  const int mainWidth = PanelAttr(panelMP, ATTR_WIDTH);
  const int top = PanelAttr(panel, ATTR_TOP), left = PanelAttr(panel, ATTR_LEFT);
  const auto docked = edit::DockedLeft(mainLeft, mainWidth, left);
  if (!docked) {
    KursoryDocked = 0;
    return 0;
  }
  KursoryDocked = 1;
  KursoryDockOffset = top - mainTop;
  // Placing the panel moves it again; that move is not a new docking decision.
  gDocking = true;
  SetPanelAttribute(panel, ATTR_LEFT, *docked);
  gDocking = false;
  return 0;
}

// Drags the panel of the clicked control while the left button is held: the press notes the
// mouse, each move shifts the panel by the mouse's movement (its top kept within 25 .. 680).
int MoveCalllback(int panel, int, int event, void *, int, int) {
  int x = 0, y = 0, left = 0;
  switch (event) {
    case EVENT_LEFT_CLICK:
      if (GetGlobalMouseState(nullptr, &x, &y, &left, nullptr, nullptr) < 0) return 0;
      gPanelDrag = {true, panel, x, y};
      break;
    case EVENT_MOUSE_POINTER_MOVE: {
      if (!gPanelDrag.active || gPanelDrag.panel != panel) return 0;
      if (GetGlobalMouseState(nullptr, &x, &y, &left, nullptr, nullptr) < 0) return 0;
      const int top = edit::DragTop(PanelAttr(panel, ATTR_TOP), y - gPanelDrag.y);
      SetPanelPos(panel, top, PanelAttr(panel, ATTR_LEFT) + (x - gPanelDrag.x));
      gPanelDrag.x = x;
      gPanelDrag.y = y;
      break;
    }
    case EVENT_LEFT_CLICK_UP: gPanelDrag.active = false; break;
    default: break;
  }
  return 0;
}

}  // namespace wavsmith
