// The help menu item's viewer: the editor's help file, shipped beside the program, opened with
// the desktop's viewer. A missing file or viewer only gives the status; the caller ignores it.
#include "shell/shell.h"
#include "uikit/uikit.h"

namespace wavsmith {

int ShowHtmlHelp(const char *file, int, int) { return ::ShowHtmlHelp(file); }

}  // namespace wavsmith
