// State of the two channel panels shared by the tab, type, parameter and channel-control
// callbacks: the tabs of each channel, the current record of the active channel, the flags
// that tell the start sequences which parameter groups to send again, and the AWG timing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "channel_tables.h"
#include "signal_tabs.h"
#include "ui/krtz_uir.h"
#include "uikit/uikit.h"

namespace krtz {

// The tabs of one channel panel and what belongs to them.
struct ChannelTabs {
  Channel channel;
  int *panel;             // the channel panel's handle
  SignalRecord *table;    // SignalTableAFG or SignalTableAWG
  int count;              // records (14 or 13)
  int *tabCount;          // tabs shown, S0 included
  int *typePanels;        // type panels of the channel by type code
  int typePanelCount;
  const ChannelCtrlIds *ids;
  int sheetId;            // GrafSigAFG or GrafSigAWG
  int sheets[kAfgRecords] = {};  // sheet panel of each slot (0 = no tab)
  bool fresh[kAfgRecords] = {};  // record just given its type and not shown by its handler yet
  int nextFreeSlot = 1;
  int currentSlot = 0;
  int graphPanel = 0;     // the panel GRAF in the active sheet
  int lastShownType = 0;  // type whose panel was shown last
};
extern ChannelTabs TabsAFG, TabsAWG;

// The current record of the active channel, its type panel and its preview graph.
extern SignalRecord *CurrentRecord;
extern int CurrentGraphPanel;

// Groups sent once by the start sequences; 0 = send again at the next start.
extern int RefSourceSent, StartSourceSentAFG, InputSentAFG;
extern int ParamsSentAWG, StartSourceSentAWG, InputSentAWG, ChannelSentAWG;
extern int MarkersCodedAWG;  // markers coded into the samples
extern int SamplesStateAWG;  // 0 = the AWG samples must be computed again
extern int FileMarkersAWG;   // the current ".wfe" file carries markers
extern int OffsetReplotAWG;  // the next synthesis only moves the offset

// External input levels (V, 3 decimals), enabled markers (bit 1 and bit 2).
extern double InputLevelAFG, InputLevelAWG;
extern int MarkerMaskAWG;

// Sampling rates of the AWG by the value of FreqSample (1 .. 3); the current one and the record
// length in samples.
struct SampleRate {
  double rate, period;
};
inline constexpr SampleRate SampleRateTable[4] = {{0, 0}, {1.25e9, 8e-10}, {2.5e9, 4e-10}, {5e9, 2e-10}};
extern double CurrentPeriodAWG, CurrentRateAWG;
extern int RecordLengthAWG;

// A display starts on freshly loaded channel panels, perhaps on another module than the last
// one: every group is to be sent again, the AWG samples computed again, and the AWG's sampling
// rate and enabled markers are those its panel shows.
void TakeChannelSettingsFromPanels();

// Path of the last AWG file choice; the editor is started on it.
extern std::string AwgFilePath;

// Makes the channel of a type panel, graph panel or channel panel active when it is not, so a
// value reaches the record of the channel the operator works on (also for a wheel or key change
// that brought no click). The current record afterwards, or nullptr.
SignalRecord *RecordOfPanel(int panel);

// The preview replot after a parameter change (for the AWG also the record length and the
// marker limits).
void ReplotSignal();

// Shows a sheet as the active tab and runs its activation (setting the active sheet from code
// fires no tab event).
int ActivateSheet(ChannelTabs &tabs, int sheet);
// The limits of the AWG's sine panel (0.001 .. 600 MHz with 3 decimals, an amplitude of at most
// 1000 mV): set when the panels are loaded, so a sine record read from the table file shows and is checked within them,
// and again whenever the AWG's sine kind is chosen.
void SetAwgSineLimits();
// Rebuilds a channel's tabs after its table was read at the first opening of its window.
void RebuildTabs(ChannelTabs &tabs);
// Checks the records read from a table file (bytesRead of them) and notes repaired ones.
void RepairTable(ChannelTabs &tabs, std::size_t bytesRead);

// The handlers by type code (nullptr for 9 .. 14) and the call of one on the current record.
extern CtrlCallbackPtr const TypeHandlerTable[kTypePanelCount];
void RunTypeHandler(int type);
// The keying working values from the keying record (a fresh one takes the panel's).
void RestoreKeying(SignalRecord &record, bool fresh);
// The deviation limit of the linear FM on the current record; replots when asked.
void LimitDevLFM(bool replot);
// Texts of the amplitude-keying panel and of the square and trapezoid panels.
void ShowModTimesAM();
void ShowPulseText();
// The AM keying source controls of the AFG channel follow the current record.
void SetAmSourceCtrls();
void SetActivPanelCh_CtrlSign(int panel, int control);

// Values of controls (0 when they cannot be read).
inline double CtrlNumber(int panel, int control) {
  double v = 0;
  GetCtrlVal(panel, control, &v);
  return v;
}
inline int CtrlInt(int panel, int control) {
  int v = 0;
  GetCtrlVal(panel, control, &v);
  return v;
}

// Folder of the front panel's library (the editor and the help file are installed beside it),
// and the editor program to start: KRTZ_EDITOR when set, else krtz_edit in that folder.
std::string LibraryFolder();
std::string EditorProgram();
// Starts the editor program with the arguments after its name, in the program's folder; a start
// that fails is told to the operator. The handle, or -1.
int StartEditorProgram(const std::vector<std::string> &arguments);

// Groups of the AWG's interrupt events: switched by the menu, sent once by the AWG start.
extern int InterruptEventsOn, EventsSentAWG;

// Bilingual texts built here (the message table holds the others).
const char *Text2(const char *russian, const char *english);

// Record length of the current AWG record (the marker limits follow it) and the synthesis of the
// AWG's record: graphPanel 0 computes only, otherwise the record is also plotted. 0, or non-zero
// when nothing could be computed.
void CalcLengthAWG();
int CalcSignalAWG(int graphPanel);
// The AFG preview (a do-nothing default until it is built).
int CalcSignalAFG(int graphPanel);
// Samples of the last AWG synthesis, and the float samples of a ".wfm" file.
extern uint32_t AwgSampleCount;
// The header of an AWG record's waveform file (types 100 and 101): sets the rate, the offset, the
// markers flag and the sample count, and prepares the samples (state 1) for the transfer, which
// opens the file again. 0, or 1 when nothing was prepared (told, except for a record whose file
// is not chosen yet when only plotting).
extern int AwgFileSampleCount;
int ReadFileHeaderAWG(SignalRecord &record, int graphPanel);
extern std::vector<float> FloatSamples;
// The sample buffers: n + 100 zeroed doubles for the AWG, n floats, m + 100 doubles for the AFG
// preview. 0, or -1 after the operator was told that the memory is missing.
int AllocBufAWG(uint64_t n);
int AllocBufFloat(uint64_t n);
int AllocBufAFG(uint64_t m);

// The graph of a tab: samples drawn from AwgSamples (never more than it holds), the x step in
// seconds and the vertical range in volts.
extern int PlotCountAWG;
extern double PlotStepAWG, PlotMinAWG, PlotMaxAWG;
// Sets the graph's axes from the above (scaleOnly 1), or also draws the samples in green, shifted
// by yOffset, after deleting the graph's plots when deletePrevious is 1 and a plot exists.
void PlotSignal(int scaleOnly, int graphPanel, int deletePrevious, double yOffset = 0.0);

// Resets the tab state at the end of a display session (the panels are gone).
void ForgetChannelTabs();

}  // namespace krtz
