// The AFG channel's start, stop and state poll against the module driver, free of the panels:
// the callbacks read the controls into AfgControls, run these, and show the outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "channel_tables.h"
#include "instruments.h"

namespace krtz {

// Values of the channel panel and the main panel that a start sends.
struct AfgControls {
  int32_t refSource = 0;     // GenerOC of the main panel
  int32_t startSource = 0;   // ModeStart
  uint16_t startLevel = 0;   // LevelStart
  double delay = 0;          // TimeDelayStart, s
  uint16_t sync = 0;         // SynhrExt
  uint16_t inputMode = 0;    // modeInpSext
  double inputLevel = 0;     // InputLevelAFG, V
  double attun = 0;          // Attun
  int32_t gain = 0;          // KU
  int32_t keySource = 0;     // SourceSext of the keying panel
};

// Groups sent once (0 = send at the next start); a start sets each one it sent to 1.
struct AfgSentFlags {
  int *refSource, *startSource, *input;
};

// How the sequence tells the operator: the driver's text of a status, or a panel text.
struct AfgReporter {
  std::function<void(int status)> driverMessage;
  std::function<void(const char *text)> panelMessage;
};

enum class AfgOutcome {
  Started,      // the channel was started; the label shows `labelSlot`
  DriverError,  // a driver error was shown; the toggle goes off
  Mismatch,     // a read-back differed; the toggle goes off, the state is 0
  Refused,      // nothing was sent (no signal, or values the module cannot take)
};

struct AfgStartResult {
  AfgOutcome outcome = AfgOutcome::Refused;
  // Set as soon as their step has passed, whatever the later steps give: the panel shows them
  // even when the start fails after them.
  bool attunRead = false;      // the channel was set up: `attun` holds its level
  double attun = 0;            // the channel level as the module read it back
  bool modulationShown = false;  // types 6 .. 8: the module's modulating frequency below
  double modulatingHz = 0;
  int labelSlot = 0;           // message slot of the state label after a start (17 or 18)
  int labelColour = 0;
};

// Texts of the refusals (Russian, English).
const char *NoSignalText(int language);
const char *BadSignalValuesText(int language);

// Starts the AFG on the record's signal: the once-sent groups whose flag is 0, the delay, the
// channel, the offset, the signal parameters of the record's type, the start and the state
// query (into *stateAFG and *stateAWG). A failure after the start stops the channel again.
AfgStartResult StartAfg(uint32_t session, const SignalRecord &record, const AfgControls &controls,
                        AfgSentFlags flags, const AfgReporter &reporter, int *stateAFG, int *stateAWG,
                        int language);

// Stops the AFG; false when the driver refused (shown), true otherwise (the state is then 0).
bool StopAfg(uint32_t session, const AfgReporter &reporter, int *stateAFG);

// One tick of the state poll.
struct AfgTickResult {
  bool toggleOff = false;     // switch the start toggle off
  bool disableTimer = false;  // the channel is idle: stop polling
  bool setLabel = false;
  std::string label;
  int colour = 0;
};
// The label of a channel waiting for its trigger (state 3: "Ожидание - <waited>с", yellow) or
// running (state 7, green); other states leave the tick's label alone.
void LabelWaitingOrRunning(int state, double waited, AfgTickResult &tick);
// Queries the AFG state into *stateAFG (1 while the query runs; the demo keeps it). A failing
// query is shown once per failing streak (*failing remembers the streak) and the poll goes on,
// so the state can still return to idle.
AfgTickResult AfgTimerTick(uint32_t session, double now, double startTime, const AfgReporter &reporter,
                           int *stateAFG, bool *failing);

}  // namespace krtz
