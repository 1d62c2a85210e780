// The AWG channel's send button as the operator uses it, on the simulated module: computed
// records with their markers, waveform files streamed from the disk, and the refusals when there
// is nothing to send. What the module received is checked by its digest of the samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "callbacks.h"
#include "krtz_fixture.h"
#include "signal_tabs.h"
#include "uikit/uikit.h"

namespace fs = std::filesystem;
using namespace krtz;

namespace {

class AwgSend : public krtz_test::PanelTest {
 protected:
  // Adds a tab for a waveform file (kind 0 the editor's, 1 another instrument's) and chooses the
  // file in the file dialog.
  void AddFile(const std::string &path, int kind = 0) {
    Commit(panelCH_AWG, CH_AWG_AddGraf);
    Choose(panelCH_AWG, CH_AWG_TypeSignalAWG, 1);
    Choose(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AWG, kind);
    chosen_ = path;
    Commit(panelAWG_File, AWG_File_SelectFile);
    PopupsSeen();
  }
  // Forgets the popups shown so far (the checks of the library at the start, the file dialog).
  void PopupsSeen() { shown_.clear(); }
  // The operator presses the send button.
  static void Send() { Choose(panelCH_AWG, CH_AWG_WriteDataAWG, 1); }
  // What the AWG start does first.
  static int SendFromStart() { return WriteDataAWG(0, 0, EVENT_VAL_CHANGED, nullptr, 0, 0); }

  // The popups shown, for failure messages.
  std::string ShownTexts() const {
    std::string all;
    for (const krtz_test::Shown &p : shown_) all += "[" + p.title + "] " + p.text + "\n";
    return all;
  }
  vexsim::AwgState Awg() const { return vexsim::Module(module_).awg; }
  long Transfers() const { return Calls("vexnor_setParamModeAWG", module_); }

  static std::vector<double> Samples(uint64_t n) {
    std::vector<double> s(n);
    for (uint64_t i = 0; i < n; ++i) s[i] = 0.4 * std::sin(0.01 * static_cast<double>(i));
    return s;
  }
  template <typename T>
  static void Put(std::ofstream &out, T v) {
    out.write(reinterpret_cast<const char *>(&v), sizeof v);
  }
  std::string WriteWfe(const std::string &name, double dt, const std::vector<double> &s, std::size_t extra = 0) {
    const std::string path = (home_ / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Put(out, int32_t{1});
    Put(out, dt);
    out.write(reinterpret_cast<const char *>(s.data()), static_cast<std::streamsize>(s.size() * 8));
    out.write("xxxxxxx", static_cast<std::streamsize>(extra));
    return path;
  }
  std::string WriteWfm32(const std::string &name, double dt, const std::vector<float> &s, double offset) {
    const std::string path = (home_ / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Put(out, int32_t{1});
    Put(out, static_cast<uint32_t>(s.size()));
    Put(out, dt);
    Put(out, int32_t{4});
    Put(out, 0.5);
    Put(out, 0.0);
    Put(out, offset);
    Put(out, int32_t{0xFF});
    out.write(reinterpret_cast<const char *>(s.data()), static_cast<std::streamsize>(s.size() * 4));
    return path;
  }
};

// The record goes with marker 1 coded into it, in one block; the button always sends, the start
// sends only what the module does not hold yet, and a marker change counts as new samples.
TEST_F(AwgSend, ComputedRecordGoesWithItsMarkers) {
  Session([&] {
    OpenAwg();
    PopupsSeen();
    AddAwg(16);
    const int saw = TypePanelsAWG[16];
    OperateCtrl(saw, KRTZ_SAW_A_Date, 800);
    OperateCtrl(saw, KRTZ_SAW_F_DateCtrlKrtz, 1.25);
    ASSERT_EQ(SamplesStateAWG, 1);
    const uint32_t n = AwgSampleCount;
    ASSERT_GT(n, 1000u);
    const std::vector<double> plain(AwgSamples.begin(), AwgSamples.begin() + n);

    // Marker 1: single, 16 samples (the first length of its ring) from sample 400.
    OperateCtrl(panelCH_AWG, CH_AWG_stMarker1, 1);
    OperateCtrl(panelCH_AWG, CH_AWG_OffsetMarker1, 400 * CurrentPeriodAWG);
    const double dt = CurrentPeriodAWG;
    const uint64_t from = static_cast<uint64_t>(std::llround(Num(panelCH_AWG, CH_AWG_OffsetMarker1) / dt));
    const uint64_t length = static_cast<uint64_t>(std::llround(Num(panelCH_AWG, CH_AWG_Marker1_t) / dt));
    ASSERT_EQ(from, 400u);
    ASSERT_EQ(length, 16u);
    std::vector<double> coded = plain;
    for (uint64_t i = from; i < from + length; ++i) coded[i] = coded[i] < 0 ? coded[i] - 16384 : coded[i] + 16384;

    Send();
    vexsim::AwgState awg = Awg();
    EXPECT_EQ(awg.blocks, (std::vector<vexsim::Block>{{n, 1}}));
    EXPECT_EQ(awg.digest, vexsim::SampleDigest(coded.data(), n));
    EXPECT_EQ(awg.markersCodedTwice + awg.valuesOutOfRange, 0u);
    EXPECT_EQ(SamplesStateAWG, 2);
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_WriteDataAWG), 0) << "the button comes back up";
    EXPECT_TRUE(shown_.empty()) << ShownTexts();

    Send();
    EXPECT_EQ(Transfers(), 2) << "the button always sends";
    EXPECT_EQ(Awg().digest, vexsim::SampleDigest(coded.data(), n)) << "coded once, whatever was sent before";
    EXPECT_EQ(SendFromStart(), 0);
    EXPECT_EQ(Transfers(), 2) << "the module holds these samples";

    // Without the marker: the bits go again (the values keep what adding and taking away 16384
    // left of them).
    std::vector<double> cleared = coded;
    for (uint64_t i = from; i < from + length; ++i)
      cleared[i] = cleared[i] < 0 ? -(std::fabs(cleared[i]) - 16384) : cleared[i] - 16384;
    OperateCtrl(panelCH_AWG, CH_AWG_stMarker1, 0.0);
    EXPECT_EQ(SendFromStart(), 0);
    EXPECT_EQ(Transfers(), 3) << "the module holds other marker bits";
    EXPECT_EQ(Awg().digest, vexsim::SampleDigest(cleared.data(), n));
  });
}

// Samples computed again carry no marker bits: after the channel is chosen again (which marks
// the samples as not computed), the next send codes the markers in again.
TEST_F(AwgSend, MarkersAreCodedAgainIntoRecomputedSamples) {
  Session([&] {
    OpenAwg();
    PopupsSeen();
    AddAwg(16);
    const int saw = TypePanelsAWG[16];
    OperateCtrl(saw, KRTZ_SAW_A_Date, 800);
    OperateCtrl(saw, KRTZ_SAW_F_DateCtrlKrtz, 1.25);
    const uint32_t n = AwgSampleCount;
    std::vector<double> coded(AwgSamples.begin(), AwgSamples.begin() + n);
    OperateCtrl(panelCH_AWG, CH_AWG_stMarker1, 1);
    OperateCtrl(panelCH_AWG, CH_AWG_OffsetMarker1, 400 * CurrentPeriodAWG);
    for (uint64_t i = 400; i < 416; ++i) coded[i] = coded[i] < 0 ? coded[i] - 16384 : coded[i] + 16384;
    Send();
    ASSERT_EQ(Awg().digest, vexsim::SampleDigest(coded.data(), n));

    OpenAfg();
    OpenAwg();
    Send();
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_stMarker1), 1);
    EXPECT_EQ(Awg().digest, vexsim::SampleDigest(coded.data(), n)) << "the marker went missing";
    EXPECT_EQ(Awg().markersCodedTwice, 0u);
  });
}

// The markers flag of a ".wfe" file switches the module's markers on for that file only: a
// computed record without markers, chosen after it, is set up with the markers off.
TEST_F(AwgSend, AFilesMarkersFlagGoesWithTheFileOnly) {
  Session([&] {
    OpenAwg();
    AddFile(WriteWfe("m.wfe", 4e-10, Samples(1000)));
    ASSERT_EQ(FileMarkersAWG, 1);
    Choose(panelCH_AWG, CH_AWG_SetParamAWG, 1);
    EXPECT_EQ(Awg().markers, 1);

    AddAwg(16);
    OperateCtrl(TypePanelsAWG[16], KRTZ_SAW_A_Date, 800);
    Choose(panelCH_AWG, CH_AWG_SetParamAWG, 1);
    EXPECT_EQ(Awg().markers, 0) << ShownTexts();

    AddFile(WriteWfe("again.wfe", 4e-10, Samples(1000)));
    Choose(panelCH_AWG, CH_AWG_SetParamAWG, 1);
    EXPECT_EQ(Awg().markers, 1);
  });
}

// A waveform file is read block by block into the module at the rate its header names, and read
// again for every transfer.
TEST_F(AwgSend, WaveformFilesAreStreamed) {
  const std::vector<double> s = Samples(5000);
  std::vector<float> f(3000);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(s[i]);
  const std::vector<double> widened(f.begin(), f.end());
  Session([&] {
    OpenAwg();
    PopupsSeen();
    const std::string wfe = WriteWfe("signal.wfe", 2e-10, s, 5);
    AddFile(wfe);
    ASSERT_STREQ(SignalTableAWG[1].path, wfe.c_str());
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_FreqSample), 2) << "5 GS/s plays at 2.5 GS/s";
    EXPECT_EQ(Text(panelCH_AWG, CH_AWG_SetKSamplDate), "4.9");
    EXPECT_EQ(FileMarkersAWG, 1);
    EXPECT_EQ(Transfers(), 0) << "choosing sends nothing";

    Send();
    EXPECT_EQ(Awg().digest, vexsim::SampleDigest(s.data(), s.size()));
    EXPECT_EQ(Awg().blocks, (std::vector<vexsim::Block>{{5000, 1}}));
    EXPECT_EQ(SamplesStateAWG, 0);
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_WriteDataAWG), 0);
    EXPECT_TRUE(shown_.empty()) << ShownTexts();

    // The file as it is at the next transfer.
    WriteWfe("signal.wfe", 2e-10, std::vector<double>(s.begin(), s.begin() + 100));
    EXPECT_EQ(SendFromStart(), 0);
    EXPECT_EQ(Awg().digest, vexsim::SampleDigest(s.data(), 100));

    // Single-precision samples of another instrument's ".wfm", with the offset its header asks for.
    const std::string wfm = WriteWfm32("single.wfm", 8e-10, f, 0.25);
    AddFile(wfm, 1);
    ASSERT_EQ(SignalTableAWG[2].type, kTypeWfm);
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_FreqSample), 1);
    EXPECT_DOUBLE_EQ(SignalTableAWG[2].offset, 0.25);
    Send();
    EXPECT_EQ(Awg().digest, vexsim::SampleDigest(widened.data(), widened.size()));
    EXPECT_TRUE(shown_.empty()) << ShownTexts();
  });
}

// Nothing prepared: the operator is told why, nothing reaches the module, the start stops.
TEST_F(AwgSend, NothingToSendIsSaidAndSendsNothing) {
  Session([&] {
    OpenAwg();
    PopupsSeen();
    SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    ASSERT_EQ(SignalTableAWG[1].type, kTypeNone);
    Send();
    EXPECT_TRUE(WasShown(kPanelMessageTitle, "Не выбран сигнал для генерации"));
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_WriteDataAWG), 0);

    // A saw whose edges do not fit its period is refused when it is entered, and again by the
    // transfer, which then stops the start.
    AddAwg(16);
    const int saw = TypePanelsAWG[16];
    OperateCtrl(saw, KRTZ_SAW_CtrSpedFront, 0.01);
    OperateCtrl(saw, KRTZ_SAW_F_DateCtrlKrtz, 20);
    ASSERT_TRUE(WasShown("Скорость фронта слишком мала"));
    PopupsSeen();
    SetCtrlVal(panelCH_AWG, CH_AWG_StartGenAWG, 1);
    EXPECT_EQ(SendFromStart(), 1);
    EXPECT_TRUE(WasShown("Скорость фронта слишком мала")) << ShownTexts();
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_StartGenAWG), 0);

    // A file that lost its samples, and one that ends inside its header.
    const std::string path = WriteWfe("gone.wfe", 4e-10, Samples(10));
    AddFile(path);
    for (std::size_t size : {std::size_t{12}, std::size_t{5}}) {
      fs::resize_file(path, size);
      shown_.clear();
      Send();
      EXPECT_TRUE(WasShown(kPanelMessageTitle, path)) << size;
      EXPECT_EQ(Int(panelCH_AWG, CH_AWG_WriteDataAWG), 0);
    }
    fs::remove(path);
    shown_.clear();
    EXPECT_EQ(SendFromStart(), 1);
    EXPECT_TRUE(WasShown("файл не удаётся открыть"));
    EXPECT_EQ(Transfers(), 0);
  });
}

}  // namespace
