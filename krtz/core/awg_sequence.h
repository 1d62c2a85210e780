// The AWG channel's parameters, start, stop and state poll against the module driver, free of
// the panels: the callbacks read the controls into AwgControls, run these, and show the outcome.
//
// Every driver status other than 0 ends an AWG sequence: it is shown, and the start toggle goes
// off unless the module answered "busy" (kAwgBusyStatus), which leaves the toggle on so that
// the poll asks again.
#pragma once

#include <cstdint>
#include <string>

#include "afg_sequence.h"

namespace krtz {

// The module is busy with a previous request; asking again later may succeed.
inline constexpr int kAwgBusyStatus = static_cast<int>(0xBFFC0814u);

// The operator texts of the AWG sequences (errors, warnings and mismatches) go through the same
// reporter as the AFG's.
using AwgReporter = AfgReporter;

// Values of the AWG panel, the main panel and the AWG's record that the parameters send.
struct AwgControls {
  int32_t refSource = 0;     // GenerOC of the main panel
  uint16_t events = 0;       // interrupt events wanted (menu)
  int32_t rateIndex = 0;     // FreqSample: 1 .. 3
  double delay = 0;          // TimeDelayStart, s
  double offset = 0;         // the record's offset, V
  int32_t mode = 0;          // ModeReproductAWG: 0 continuous, 1 cycles, 2 single
  int32_t cycles = 1;        // CyclReproductAWG
  int32_t startSource = 0;   // ModeStart
  uint16_t startLevel = 0;   // LevelStart
  uint16_t sync = 0;         // SynhrExt
  uint16_t inputMode = 0;    // modeInpSext
  double inputLevel = 0;     // InputLevelAWG, V
  int32_t filter = 0;        // Filtr
  int32_t gain = 0;          // KU
  double attun = 0;          // Attun
  uint16_t markers = 0;      // 1 when a marker output is on or the file carries markers
};

// Groups sent once (0 = send at the next opportunity); each is set to 1 once sent.
struct AwgSentFlags {
  int *refSource, *events, *params, *startSource, *input, *channel;
};

// Texts of the read-backs that have no message slot (the same in both languages).
inline constexpr const char *kAwgDelayMismatchText = "Ошибка установки задержки времени воспроизведения";
inline constexpr const char *kAwgModeMismatchText = "Ошибка установки режима воспроизведения";

struct AwgParamResult {
  int rc = 0;                 // 0 sent (or nothing to send), 1 failed
  bool toggleOff = false;     // a driver status other than "busy" switches the start toggle off
  bool channelRead = false;   // the channel group was read back: `attun` is the module's amplitude
  double attun = 0;
};

// Sends the AWG's parameters. The reference source and the interrupt events go while their flag
// is 0. From the start (fromButton false) nothing else goes once the whole set was sent; from the
// button the sample rate, delay, offset and playback mode go, and the start source, input and
// channel whatever their flags.
AwgParamResult SendAwgParams(uint32_t session, const AwgControls &controls, AwgSentFlags flags, bool fromButton,
                             const AwgReporter &reporter);

struct AwgStartResult {
  bool started = false;
  int labelSlot = 0;  // message slot of the state label after a start (17 or 18)
  int labelColour = 0;
};

// Starts the AWG on what the module holds and queries the states into *stateAWG, *stateAFG.
// On a failure the state keeps its value; when the module may already play (a warning from the
// start, a failing query after it), the AWG is stopped again, and the state is 0 once it stopped.
AwgStartResult StartAwg(uint32_t session, const AwgReporter &reporter, int *stateAWG, int *stateAFG);

// Stops the AWG; false when the driver answered other than 0 (shown; *toggleOff tells whether
// the status switches the start toggle off). On success the state is 0.
bool StopAwg(uint32_t session, const AwgReporter &reporter, int *stateAWG, bool *toggleOff);

// What one tick of the poll reads and keeps between ticks.
struct AwgPoll {
  int *stateAWG, *stateAFG;
  int interruptEventsOn;
  const int *interruptSeen;     // set by the module's interrupt, which may come during the query
  double *noInterruptDeadline;  // 0.0 = not armed
  double startTime;             // of the last start (Timer seconds)
  int *failingStatus;           // status of the query's failing streak (0 = none)
};

// What a tick asks of the panel: the same as the AFG's.
using AwgTickResult = AfgTickResult;

// One tick of the state poll (the start toggle is on). A query failing with the same status tick
// after tick is shown once; the poll goes on.
AwgTickResult AwgTimerTick(uint32_t session, double now, const AwgPoll &poll, const AwgReporter &reporter);

}  // namespace krtz
