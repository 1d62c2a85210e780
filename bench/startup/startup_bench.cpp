// Editor start-up: the time from starting the program (the exec of a fresh process) to its main
// window mapped by the display, and resident memory then, interleaved with the floor of the same
// run: the same run-time mapping one empty window of the main window's size. Under a real X
// server (Xvfb, started here when the environment names no display and no platform), else on
// Qt's offscreen platform (the smoke test), as the label says.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../common/interleaved.h"

extern char **environ;

namespace {

struct ProbeResult {
  double seconds = -1;   // exec to mapped
  long rssKb = -1;
};

double Monotonic() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

ProbeResult RunProbe(const char *mode) {
  ProbeResult r;
  char command[1024];
  std::snprintf(command, sizeof command, "exec %s %s 2>/dev/null", PROBE_PATH, mode);
  const double started = Monotonic();
  FILE *pipe = popen(command, "r");
  if (pipe == nullptr) return r;
  double inMain = 0, mapped = 0;
  if (std::fscanf(pipe, "%lf %ld %lf", &inMain, &r.rssKb, &mapped) == 3) r.seconds = mapped - started;
  pclose(pipe);
  return r;
}

// An X server for the run, when none is named and Xvfb is installed.
struct XServer {
  pid_t pid = -1;
  std::string where = "offscreen";
  XServer() {
    if (std::getenv("DISPLAY") || std::getenv("QT_QPA_PLATFORM") || std::system("command -v Xvfb >/dev/null 2>&1") != 0)
      return;
    for (int n = 400; n < 500; ++n) {
      char lock[64], socket[64], display[16];
      std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
      std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
      std::snprintf(display, sizeof display, ":%d", n);
      if (access(lock, F_OK) == 0) continue;
      char *argv[] = {const_cast<char *>("Xvfb"), display, const_cast<char *>("-screen"), const_cast<char *>("0"),
                      const_cast<char *>("1600x1000x24"), const_cast<char *>("-nolisten"), const_cast<char *>("tcp"),
                      nullptr};
      if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv, environ) != 0) return;
      for (int k = 0; k < 50 && access(socket, F_OK) != 0; ++k) usleep(20000);
      setenv("DISPLAY", display, 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      where = "Xvfb";
      return;
    }
  }
  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

XServer &X() {
  static XServer x;
  return x;
}

void BM_EditorStartup(benchmark::State &state) {
  const std::string where = X().where;
  std::vector<double> f, s, r;
  long rss = 0, floorRss = 0;
  bool floorFirst = true;
  for (auto _ : state) {
    ProbeResult a, b;
    if (floorFirst) {
      a = RunProbe("--baseline");
      b = RunProbe("--editor");
    } else {
      b = RunProbe("--editor");
      a = RunProbe("--baseline");
    }
    floorFirst = !floorFirst;
    if (a.seconds < 0 || b.seconds < 0) {
      state.SkipWithError("probe failed");
      return;
    }
    state.SetIterationTime(b.seconds);
    f.push_back(a.seconds);
    s.push_back(b.seconds);
    r.push_back(b.seconds / a.seconds);
    rss = b.rssKb;
    floorRss = a.rssKb;
  }
  const double ratio = suite_bench::Quantile(r, 0.5);
  state.counters["ms"] = suite_bench::Quantile(s, 0.5) * 1e3;
  state.counters["floor_ms"] = suite_bench::Quantile(f, 0.5) * 1e3;
  state.counters["vs_floor"] = ratio;
  state.counters["spread_pct"] = ratio > 0 ? (suite_bench::Quantile(r, 0.9) - suite_bench::Quantile(r, 0.1)) / ratio * 100 : 0;
  state.counters["rss_MB"] = static_cast<double>(rss) / 1024.0;
  state.counters["floor_rss_MB"] = static_cast<double>(floorRss) / 1024.0;
  state.SetLabel("floor: the run-time mapping one empty window; exec to mapped, " + where);
}

BENCHMARK(BM_EditorStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
