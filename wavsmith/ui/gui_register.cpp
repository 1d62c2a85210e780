/*
 * Registers the editor's interface resource with uikit once, however often called.
 */
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace wavsmith {

void RegisterWavsmithResource() {
  static bool done = false;
  if (done) return;
  RegisterResource(&WavsmithResource());
  done = true;
}

}  // namespace wavsmith
