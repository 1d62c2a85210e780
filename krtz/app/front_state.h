// Process-wide state of the front panel shared by its callbacks (panel handles, channel and
// generation state, sample buffers), and the waits of the host calls.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "channel_tables.h"
#include "instruments.h"
#include "message_table.h"
#include "panel_texts.h"
#include "ui/krtz_uir.h"

namespace krtz {

// Set by the close of the main panel; ends the display loop.
extern int PanelQuitFlag;

// Panel handles (0 = not loaded).
extern int panelMP, panelSI, panelABOUT, panelSTAT_INSTR, panelCH_AWG, panelCH_AFG, panelADC, panelDDS;
extern int panelAWG_File;
inline constexpr int kAfgTypePanels = 15;
inline constexpr int kAwgTypePanels = 23;
extern int TypePanelsAFG[kAfgTypePanels];  // children of CH_AFG by type code
extern int TypePanelsAWG[kAwgTypePanels];  // children of CH_AWG by type code
extern int TabCountAFG, TabCountAWG;

inline constexpr int kNoEditor = 666;
extern int EditorProcess;
extern int CurrentType, CurrentTypePanel, ActiveChannelPanel;
extern int ChannelShownAFG, ChannelShownAWG;
// A channel's table file in a display session: read at the first opening of the channel's
// window (reopening it reads nothing again), written back by the close of the main panel.
struct TableFileState {
  bool read = false;  // the first opening has been, whether or not the file could be read
  std::string path;   // where the close writes the table; empty when the file could not be read
};
extern TableFileState ParamFileAFG, ParamFileAWG;
extern std::string WorkingFolder;
extern int LastPlotHandle;

// Generation states of the two channels: 0 idle, 1 start requested, 2 starting, 3 waiting for a
// trigger, 7 running. The main panel does not close while either is not 0.
extern int GenStateAFG, GenStateAWG;

// Sample buffers of the AWG synthesis and the AFG preview (empty = not allocated).
extern std::vector<double> AwgSamples, AfgSamples;

// Waits of the host calls and the display loop, in seconds; tests shorten them.
struct HostTiming {
  double hideWait = 2.0;   // krtz_hide before it hides
  double closeWait = 2.0;  // krtz_close before it closes
  double endWait = 2.0;    // after the display loop, before the panels go
  int loopSleepMs = 10;    // one pass of the display loop
  int tempEvery = 25;      // passes between two temperature readings
  double selfTestWait = 1.0;  // after the module's self-test, before its result shows
};
extern HostTiming Timing;

// Titles of the shared popups.
inline constexpr const char *kDriverMessageTitle = "Сообщение драйвера";
inline constexpr const char *kPanelMessageTitle = "Сообщение управляющей панели";

// The driver's text of a status; its number when the driver has no text for it.
std::string DriverStatusText(int status);
// Popup with the driver's text of a status.
void ShowDriverMessage(int status);
// true for success or a warning; an error is shown with ShowDriverMessage and gives false.
bool DriverCallOk(int status);
// Popup with a text of the panel.
void PanelMessage(const char *text);
// Panel message that the settings folder, "krtz.ini" or a channel table file cannot be used or
// is damaged, followed by the reason; nothing when the reason is empty.
void ReportSettingsProblem(const PanelText &reason);

// Registers the resource and every callback it names (once per process).
void RegisterKrtzUserInterface();
// Loads and places every panel, the menu bar and the tab controls; 0, or -1 when a panel
// cannot be loaded.
int LoadAllPanels();
// The close of the main panel (close box, CLOSE buttons, krtz_close); refused while generating.
void CloseMainPanel();
// Discards the panels of a display session and clears their handles.
void DiscardAllPanels();

// Instrument list.
int FillInstrList();
int SelectInstr();

// Finds the math library, checks its embedded checksum and shows its identity on ABOUT.
void IdentifyMathLibraryOnPanel();

}  // namespace krtz
