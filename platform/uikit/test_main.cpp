// main() of the GUI test programs: picks the offscreen platform when no display is given,
// starts the run-time (which creates the QApplication) and runs GoogleTest.
#include "uikit/uikit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    if (InitCVIRTEEx(argc, argv) == 0) {
        std::fprintf(stderr, "cannot start the user-interface run-time\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
