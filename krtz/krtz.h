// The four calls through which a host drives the generator front panel (libKRTZ.so).
//
//   krtz_init     opens the module `m_num` on the carrier session `nmvi` and returns a session
//                 handle through `data` (which carries the host's panel handle in);
//   krtz_display  shows the front panel and runs its loop on the calling thread until the panel
//                 is closed; the handle is freed when it returns. One session displays at a
//                 time: another session's display is refused (-1) while one runs;
//   krtz_hide     hides the panels; krtz_close asks the main panel to close (refused while a
//                 channel generates).
//
// The library takes its user-interface run-time (uikit) from the process that loads it; the
// host creates the run-time before it calls krtz_display.
#pragma once

#include <cstdint>

#define KRTZ_EXPORT extern "C" __attribute__((visibility("default")))

KRTZ_EXPORT int32_t krtz_init(uint32_t nmvi, uint16_t m_num, uint16_t IDquery, uint16_t doReset, void **data);
KRTZ_EXPORT int32_t krtz_display(void *vg);
KRTZ_EXPORT int32_t krtz_hide(void *vg);
KRTZ_EXPORT int32_t krtz_close(void **vg);

// Function types for hosts that look the calls up with dlsym.
using KrtzInitFn = int32_t (*)(uint32_t, uint16_t, uint16_t, uint16_t, void **);
using KrtzDisplayFn = int32_t (*)(void *);
using KrtzHideFn = int32_t (*)(void *);
using KrtzCloseFn = int32_t (*)(void **);
