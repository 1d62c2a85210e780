// Identification of the math library at each display: its file is searched from the current
// folder and along the search path, its embedded checksum checked, and its identity shown.
#include "front_state.h"
#include "sys/sysfolders.h"
#include "uikit/uikit.h"
#include "veltmar_crc32.h"

namespace krtz {

void IdentifyMathLibraryOnPanel() {
  const MathLibraryIdentity identity = IdentifyMathLibrary(sys::CurrentFolder());
  if (identity.warn) MessagePopup(identity.warningTitle.c_str(), identity.warningText.c_str());
  if (identity.certChanged) SetCtrlVal(panelABOUT, ABOUT_CERT_MSG, identity.certText.c_str());
}

}  // namespace krtz
