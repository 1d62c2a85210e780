// Loading and saving a 5,000,009-sample signal with both marker tracks through the editor's
// commands (started as the program starts, offscreen). Figures are relative to the codecs alone
// reading or writing the same file in the same run ("vs_codec" = time / time of the codec), and
// the load and the save with markers interleaved with the same command on the same signal
// without them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../tests/common/temp_dir.h"
#include "../common/interleaved.h"
#include "composer/gui_list.h"
#include "files/gui_files.h"
#include "formats/signal_files.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "shell/toolbar_tables.h"
#include "uikit/uikit.h"

using namespace wavsmith;

namespace {

constexpr uint32_t kN = 5000009;
std::filesystem::path gDir;

std::string Path(const char *name) { return (gDir / name).string(); }

// Starts the editor once and writes the file the loads read: kN samples, both tracks.
void Start() {
  static bool started = false;
  if (started) return;
  started = true;
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static suite_test::TempDir temp("wavsmith_files_bench_");  // removed when the program ends
  gDir = temp.path();
  std::ofstream(gDir / "wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
  std::filesystem::current_path(gDir);
  // Save dialogs choose a new file; every other popup is acknowledged.
  SetPopupResponder([](const PopupRequest &r) {
    PopupAnswer a{1, {}};
    if (r.kind == PopupRequest::FileSelect) a = {VAL_NEW_FILE_SELECTED, Path("saved.wfe")};
    return a;
  });
  static char program[] = "wavsmith";
  static char *argv[] = {program, nullptr};
  if (WavsmithStartup(1, argv) != 0) std::abort();

  std::vector<float> s(kN);
  std::vector<int16_t> m1(kN), m2(kN);
  for (uint32_t i = 0; i < kN; ++i) {
    s[i] = static_cast<float>((i % 1000) / 1000.0 - 0.5);
    m1[i] = (i / 64) % 2;
    m2[i] = (i / 100) % 3 == 0;
  }
  formats::SignalView view;
  view.samples = s.data();
  view.count = kN;
  view.markersPresent = 1;
  view.marker1 = m1.data();
  view.marker2 = m2.data();
  if (!formats::WriteSignalFile(Path("big.wfe"), view)) std::abort();
  view.markersPresent = 0;
  if (!formats::WriteSignalFile(Path("plain.wfe"), view)) std::abort();
}

double Median(const std::function<void()> &f) {
  std::vector<double> runs;
  for (int r = 0; r < 5; ++r) {
    const auto a = std::chrono::steady_clock::now();
    f();
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

void CodecRead() {
  formats::LoadedSignal loaded;
  if (!formats::ReadSignalFile(Path("big.wfe"), {}, loaded)) std::abort();
  benchmark::DoNotOptimize(loaded.samples.data());
}

void CodecWrite() {
  formats::SignalView view;
  view.samples = MasSignal.data();
  view.count = DateSignal.N;
  view.markersPresent = 1;
  view.marker1 = MasMarker[0].flags.data();
  view.marker2 = MasMarker[1].flags.data();
  // Both writers start from no file, so neither pays for emptying an old one.
  std::filesystem::remove(Path("codec.wfe"));
  if (!formats::WriteSignalFile(Path("codec.wfe"), view)) std::abort();
}

void EditorLoadOf(const char *name) {
  std::strcpy(FilePath, Path(name).c_str());
  if (MenjuReadSignal22() != 0) std::abort();
}

void EditorLoad() { EditorLoadOf("big.wfe"); }

void Report(benchmark::State &state, double baseline, const std::function<void()> &f) {
  double total = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    f();
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    state.SetIterationTime(t);
    total += t;
  }
  state.counters["vs_codec"] = total / static_cast<double>(state.iterations()) / baseline;
}

// Resident memory of this process in bytes: current ("VmRSS") or peak ("VmHWM").
double Resident(const char *field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field) + 1) * 1024.0;
  return 0;
}

// The resident memory of the editor as it starts, with its window painted once, as the operator
// sees it before choosing a file: taken once, before the first load of the process.
double EditorAsItStarts() {
  static const double start = [] {
    Start();
    if (QWidget *w = PanelWidget(panelMP)) w->show();
    for (int i = 0; i < 4; ++i) ProcessSystemEvents();
    return Resident("VmRSS:");
  }();
  return start;
}

// The editor's memory for a loaded 5,000,009-sample signal with both tracks, over the editor as
// it starts: the peak while the load runs and what stays after it, in bytes per sample. Runs
// first, in a process that has loaded nothing yet.
void BM_MemoryPerSampleOfALoad(benchmark::State &state) {
  const double start = EditorAsItStarts();
  for (auto _ : state) {
    const double before = Resident("VmRSS:");
    if (before > start + kN) state.SkipWithError("a signal was loaded before this benchmark");
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again from here
    const auto a = std::chrono::steady_clock::now();
    EditorLoad();
    ProcessSystemEvents();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    state.counters["peak_bytes_per_sample"] = (Resident("VmHWM:") - before) / kN;
    state.counters["kept_bytes_per_sample"] = (Resident("VmRSS:") - before) / kN;
  }
  state.SetLabel("over the editor as it starts");
  // The signal's 4 bytes a sample and the tracks' 2 + 2, with their summaries, and little else.
  if (state.counters["peak_bytes_per_sample"] > 9.0)
    state.SkipWithError("the load took more than 9 bytes per sample over the editor as it starts");
}
BENCHMARK(BM_MemoryPerSampleOfALoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// What stays of the editor's memory over the editor as it starts, after each of the 2nd to the
// 10th load of the same 5,000,009-sample signal with both tracks, each load followed by a save
// and a step back and forward in the composer's history: the largest and the last figure, in
// bytes per sample. Storage a load frees must not stay with the process.
void BM_MemoryAfterRepeatedLoads(benchmark::State &state) {
  const double base = EditorAsItStarts();
  double worst = 0, last = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    for (int load = 1; load <= 10; ++load) {
      EditorLoad();
      ProcessSystemEvents();
      std::filesystem::remove(Path("saved.wfe"));
      MenjuSaveSignal(1, 4, nullptr, 0);
      SaveUndoState();
      CollbakSchagNazad(0, 0, EVENT_COMMIT, nullptr, 0, 0);
      CollbakSchagVpered(0, 0, EVENT_COMMIT, nullptr, 0, 0);
      ProcessSystemEvents();
      last = (Resident("VmRSS:") - base) / kN;
      if (load >= 2) worst = std::max(worst, last);
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  state.counters["worst_kept_bytes_per_sample"] = worst;
  state.counters["last_kept_bytes_per_sample"] = last;
  state.SetLabel("over the editor as it starts");
  if (worst > 9.0)
    state.SkipWithError(("a later load left " + std::to_string(worst) +
                         " bytes per sample over the editor as it starts, more than 9").c_str());
}
BENCHMARK(BM_MemoryAfterRepeatedLoads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadCommand(benchmark::State &state) {
  Start();
  static const double baseline = Median(CodecRead);
  Report(state, baseline, EditorLoad);
}
BENCHMARK(BM_LoadCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The load command on the file with both tracks, interleaved with the same command on the same
// signal saved without markers (bench/common/interleaved.h). Goal: at most 1.2 times the floor.
// What the markers add is fixed work (the packed tracks the flags are decoded into, in the same
// pass that narrows the samples; filling the two tracks of 2 bytes a flag:
// BM_UnpackTracks_vs_StreamedStores in bench/files), so the faster the plain load, the higher
// the ratio: near 1.1 on two processors, where threads fill the tracks beside the samples'
// summary; near 1.2 on one, where the load fills both tracks itself. The check fails well above
// it, at 2: medians of 21 pairs spread from 1.1 to 1.6 on a machine whose cores are all busy.
void BM_LoadCommand_MarkersVsPlain(benchmark::State &state) {
  Start();
  suite_bench::Interleaved(
      state, "the load command on the same signal without markers", [] { EditorLoadOf("plain.wfe"); }, EditorLoad);
  if (state.counters["vs_floor"] > 2.0)
    state.SkipWithError(("the load with markers took " + std::to_string(state.counters["vs_floor"].value) +
                         " times the load without them, more than 2")
                            .c_str());
}
BENCHMARK(BM_LoadCommand_MarkersVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_SaveCommand(benchmark::State &state) {
  Start();
  EditorLoad();
  static const double baseline = Median(CodecWrite);
  Report(state, baseline, [] {
    std::filesystem::remove(Path("saved.wfe"));
    MenjuSaveSignal(1, 4, nullptr, 0);
  });
  // The command reports nothing back: a save it refused would be timed as a fast one.
  std::error_code saved, codec;
  if (std::filesystem::file_size(Path("saved.wfe"), saved) != std::filesystem::file_size(Path("codec.wfe"), codec) ||
      saved || codec)
    state.SkipWithError("the save command did not write the whole signal");
}
BENCHMARK(BM_SaveCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The save command on the loaded signal with both tracks, interleaved with the same command on
// the same signal with its markers flag cleared (then the tracks are not coded into the file).
void BM_SaveCommand_MarkersVsPlain(benchmark::State &state) {
  Start();
  EditorLoad();
  const auto save = [](int32_t markers) {
    MarkersPresent = markers;
    std::filesystem::remove(Path("saved.wfe"));
    MenjuSaveSignal(1, 4, nullptr, 0);
  };
  suite_bench::Interleaved(
      state, "the save command on the same signal without markers", [&] { save(0); }, [&] { save(1); });
  // The last save is one with markers whatever the order: both must have written the whole file.
  save(1);
  formats::WfeHeader header;
  if (!formats::ReadWfeHeaderFile(Path("saved.wfe"), header) || header.sampleCount != kN || header.markersFlag != 1)
    state.SkipWithError("the save command did not write the whole signal with its markers");
}
BENCHMARK(BM_SaveCommand_MarkersVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
