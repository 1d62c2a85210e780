// The editor shell: start-up, the polling loop, the settings file and the toolbar build.
#pragma once

#include <cstdint>

namespace wavsmith {

inline constexpr const char *kSoftVersion = "1.05-1";
// The help file shown by the help item of the main menu (HTML, beside the program).
inline constexpr const char *kHelpFile = "Wavsmith.html";

// Start-up up to the main window shown and the command-line file handed to the loader:
// returns 0, or -1 when the run-time cannot start or a panel of the resource cannot be loaded.
int WavsmithStartup(int argc, char **argv);
// Keeps the main window's place on the screen (MainTop, MainLeft): at start-up and after the
// window was moved.
void KeepMainWindowPlace();
// Polls for events every 50 ms until QuitFlag is set, then discards the main window.
int WavsmithRun();
// The program: start-up, then the loop.
int WavsmithMain(int argc, char **argv);

// Settings file: reads the language into LangFlag and the language check marks; writes it.
int LoadfileINI(const char *path);
int SavefileINI(const char *path, int english);

// Takes the backgrounds of a switched-on and a switched-off one-button toolbar (ToolbarBgOn,
// ToolbarBgOff) from the pictures panel; start-up calls it before the toolbars are built.
void LoadToolbarBackgrounds();
// Builds the ten toolbars from their item tables at start-up and gives their items the
// tooltips of the interface language.
void BuildToolbars();
void ApplyToolbarTooltips();

// Steps reached from the shell's menus and panels; until a part implements one, its default is in
// gui_callback_defaults.cpp. ShowHtmlHelp is the shell's own. The composer's steps
// (OpenSegmentWindowFromMenu, ZoneToComponent) are declared in composer/gui_composer.h, the
// files' (SaveSignalForClose) in files/gui_files.h.
int CloseSavePrompt();              // close: offer to save; 1 = end the program, 0 = stay (default 1)
void KursoryFollowMainWindow();     // main window moved or sized: docked cursor panel follows
// Opens a help file (relative: beside the program) with the desktop's viewer: 0, or a negative
// status when the file is missing or no viewer takes it (gui_help.cpp).
int ShowHtmlHelp(const char *file, int command, int data);

}  // namespace wavsmith
