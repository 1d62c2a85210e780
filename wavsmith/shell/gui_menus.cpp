// Main menu, settings file, close callback and the small panel callbacks of the shell.
#include "composer/gui_composer.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace wavsmith {

void ShowEditorMessage(Msg msg) {
  MessagePopup(Pick(kEditorTitle, LangFlag), Pick(MessageTexts(msg), LangFlag));
}

// Returns 0 whether or not the read succeeds. On a failed read only a message is shown, and
// LangFlag and the menu checks stay as they were. Otherwise exactly one of the two language items
// is checked: A when LangFlag is non-zero, R when it is zero.
int LoadfileINI(const char *path) {
  const LanguageSetting s = ReadLanguageSetting(path);
  if (!s.ok) {
    ShowEditorMessage(Msg::kIniRead);
    return 0;
  }
  LangFlag = s.langFlag;
  SetMenuBarAttribute(menubar1, MENUBAR_OPCII_LIBRE_A, ATTR_CHECKED, LangFlag != 0 ? 1 : 0);
  SetMenuBarAttribute(menubar1, MENUBAR_OPCII_LIBRE_R, ATTR_CHECKED, LangFlag == 0 ? 1 : 0);
  return 0;
}

// Only the file changes: LangFlag and the menu checks stay as they are, and the message says the
// choice takes effect at the next start.
int SavefileINI(const char *path, int english) {
  if (WriteLanguageSetting(path, english != 0) < 0)
    ShowEditorMessage(Msg::kIniWrite);
  else
    ShowEditorMessage(Msg::kLanguageNextStart);
  return 0;
}

void MenuCallback(int, int menuItem, void *, int) {
  switch (menuItem) {
    case MENUBAR_FILE_EXIT:
      // Exit takes the same path as the window's close box, so the save prompt still runs.
      CloseCallback(panelMP, EVENT_CLOSE, nullptr, 0, 0);
      break;
    case MENUBAR_SEGMENT22:
      OpenSegmentWindowFromMenu();
      break;
    case MENUBAR_KOORDIN:
      DisplayPanel(panelKURSORY);
      break;
    case MENUBAR_DAT:
      DisplayPanel(panelDATE);
      break;
    case MENUBAR_OPCII_KRATN: {
      int checked = 0;
      GetMenuBarAttribute(menubar1, MENUBAR_OPCII_KRATN, ATTR_CHECKED, &checked);
      SetMenuBarAttribute(menubar1, MENUBAR_OPCII_KRATN, ATTR_CHECKED, checked != 0 ? 0 : 1);
      // CollbakParamGraf reads this check, so re-committing the point count recomputes the signal
      // length under the new setting.
      CollbakParamGraf(toolbar2, ctrlKOL_TOCH, EVENT_COMMIT, nullptr, 0, 0);
      break;
    }
    case MENUBAR_OPCII_LIBRE_R:
      SavefileINI(kSettingsFile, 0);
      break;
    case MENUBAR_OPCII_LIBRE_A:
      SavefileINI(kSettingsFile, 1);
      break;
    case MENUBAR_ABOUT_PANEL:
      ShowHtmlHelp(kHelpFile, 0, 0);
      break;
    case MENUBAR_ABOUT_VERS:
      SetCtrlVal(panelABOUT, ABOUT_SOFT_VERSION, kSoftVersion);
      DisplayPanel(panelABOUT);
      break;
    default:
      break;
  }
}

int CloseCallback(int, int event, void *, int, int) {
  switch (event) {
    case EVENT_CLOSE:
      // A zero answer cancels the close: the UI keeps running and QuitFlag stays 0.
      if (CloseSavePrompt() == 0) return 0;
      QuitUserInterface(0);
      // KeyStep's loop tests QuitFlag, so a held step stops once the editor quits.
      QuitFlag = 1;
      break;
    case EVENT_PANEL_MOVE:
      KeepMainWindowPlace();
      KursoryFollowMainWindow();
      break;
    case EVENT_PANEL_SIZING:
      KursoryFollowMainWindow();
      break;
    default:
      break;
  }
  return 0;
}

int ClosePanel(int panel, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) HidePanel(panel);
  return 0;
}

int ClosePanelCallback(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  HidePanel(panel);
  // Hiding the panel also unticks PR_CHECKBOX_2 and runs its callback, so the checkbox and what
  // depends on it match the closed panel.
  SetInsertionZoneShown(false);
  SetCtrlVal(panelPR, PR_CHECKBOX_2, 0);
  CollbakKomponent(panelPR, PR_CHECKBOX_2, EVENT_COMMIT, nullptr, 0, 0);
  return 0;
}

int CollbakPanel(int panel, int event, void *, int, int) {
  if (event == EVENT_CLOSE) {
    // The panel is discarded rather than hidden, so ForgetChooser drops its now-stale handle.
    DiscardPanel(panel);
    ForgetChooser(panel);
  }
  return 0;
}

// Separators, labels and the unused parameter rows of the toolbars.
int Callback22(int, int, int, void *, int, int) { return 0; }

}  // namespace wavsmith
