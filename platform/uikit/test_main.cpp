// main() of the GUI test programs: picks the offscreen platform when no display is given,
// starts the run-time (which creates the QApplication) and runs GoogleTest.
#include "uikit/uikit.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// "--suite-locale=NAME" runs the program under the system locale NAME (as LC_ALL and LANG would
// set it for a user), taking it from the build folder when it was generated there. Removed
// from the arguments; returns the name, or nullptr when not given.
const char *TakeLocaleArgument(int &argc, char **argv)
{
    static const char kFlag[] = "--suite-locale=";
    const char *name = nullptr;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0)
            name = argv[i] + sizeof kFlag - 1;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (name == nullptr)
        return nullptr;
    setenv("LC_ALL", name, 1);
    setenv("LANG", name, 1);
#ifdef SUITE_LOCALE_DIR
    const std::string generated = std::string(SUITE_LOCALE_DIR) + "/" + name;
    if (access(generated.c_str(), F_OK) == 0)
        setenv("LOCPATH", SUITE_LOCALE_DIR, 1);
#endif
    return name;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char *locale = TakeLocaleArgument(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (InitCVIRTEEx(argc, argv) == 0) {
        std::fprintf(stderr, "cannot start the user-interface run-time\n");
        return 1;
    }
    // A run under a named locale first proves that the locale is in force: one missing on the
    // machine falls back to "C" without a word, and the run would prove nothing.
    if (locale != nullptr) {
        const char *have = std::setlocale(LC_CTYPE, nullptr);
        if (have == nullptr || std::strcmp(have, locale) != 0) {
            std::fprintf(stderr, "the locale %s is not in force (have %s)\n", locale, have ? have : "none");
            return 1;
        }
    }
    // Tests operate only what an operator can reach: a hidden panel, a hidden control or a
    // dimmed item fails the test that tried to operate it.
    SetOperatorOnly(true, [](const std::string &why) { ADD_FAILURE() << "an operator cannot do this: " << why; });
    return RUN_ALL_TESTS();
}
