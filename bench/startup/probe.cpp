// Start-up probe: starts the editor (or, as the baseline, the bare run-time with one empty
// window), shows the main window, waits until the display has mapped it, and prints the seconds
// from entering main to then, the resident memory then in kB, and the moment itself on the
// system's monotonic clock (which the parent compares with the moment it started the probe):
// "<seconds> <rss_kb> <monotonic_s>".
#include <time.h>

#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "shell/shell.h"
#include "uikit/uikit.h"

namespace {

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

const Resource &BaselineResource() {
  static const Resource r = [] {
    Resource res{"startup_probe.uir", {}, {}};
    PanelDef p{1, "BASE", "", 40, 20, 1000, 836, nullptr, {}};
    res.panels.push_back(p);
    return res;
  }();
  return r;
}

}  // namespace

int main(int argc, char **argv) {
  const auto start = std::chrono::steady_clock::now();
  const bool baseline = argc > 1 && std::strcmp(argv[1], "--baseline") == 0;
  // Without a display the probe draws offscreen.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Popups are answered at once (and echoed on stderr), so a missing file never waits.
  SetPopupResponder([](const PopupRequest &r) {
    std::fprintf(stderr, "popup: %s: %s\n", r.title.c_str(), r.text.c_str());
    return PopupAnswer{};
  });
  int argcOut = 1;
  if (baseline) {
    if (InitCVIRTEEx(argcOut, argv) == 0) return 1;
    RegisterResource(&BaselineResource());
    const int panel = LoadPanelEx(0, "startup_probe.uir", 1);
    DisplayPanel(panel);
  } else {
    if (wavsmith::WavsmithStartup(argcOut, argv) != 0) return 1;
  }
  ProcessSystemEvents();
  // Mapped: the display has exposed a top-level window (at once offscreen).
  const auto mappedLimit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto mapped = [] {
    for (QWindow *w : QGuiApplication::topLevelWindows())
      if (w->isVisible() && w->isExposed()) return true;
    return false;
  };
  while (!mapped() && std::chrono::steady_clock::now() < mappedLimit) ProcessSystemEvents();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f %ld %.6f\n", seconds, ResidentKb(), static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9);
  return 0;
}
