// The channel windows as the operator uses them: tabs and their table files, type choice and the
// type panels, parameter entry, the channel controls, the active channel, the file choice and
// the editor start. The front panel runs inside krtz_display on the simulated module, offscreen;
// popups are answered by a script.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QAbstractButton>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "channel_state.h"
#include "front_state.h"
#include "krtz.h"
#include "krtz_fixture.h"
#include "../common/operator_only.h"
#include "sys/process.h"
#include "sys/sysfolders.h"
#include "uikit/easytab.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

namespace fs = std::filesystem;
using namespace krtz;

namespace {

using krtz_test::Shown;

class Channels : public krtz_test::PanelTest {
 protected:
  static QTabWidget *Tabs(int panel, int canvas) {
    return qobject_cast<QTabWidget *>(CtrlWidget(panel, canvas));
  }
  static std::vector<std::string> TabLabels(int panel, int canvas) {
    std::vector<std::string> labels;
    QTabWidget *tabs = Tabs(panel, canvas);
    for (int i = 0; tabs && i < tabs->count(); ++i) labels.push_back(tabs->tabText(i).toStdString());
    return labels;
  }
  // The operator picks the tab with this label.
  static void PickTab(int panel, int canvas, const std::string &label) {
    QTabWidget *tabs = Tabs(panel, canvas);
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i).toStdString() == label) {
        tabs->setCurrentIndex(i);
        return;
      }
    FAIL() << "no tab " << label;
  }
  void WriteTable(const char *name, const SignalRecord *table, std::size_t bytes) {
    fs::create_directories(Settings());
    std::ofstream(Settings() / name, std::ios::binary).write(reinterpret_cast<const char *>(table), bytes);
  }
};

// ------------------------------------------------------------------------------------------
// Tabs and table files

TEST_F(Channels, MissingTableFileGivesS0AndTwoAddedTabsAreWritten) {
  Session([&] {
    OpenAfg();
    EXPECT_EQ(TabCountAFG, 1);
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 "}));
    for (const SignalRecord &r : SignalTableAFG) EXPECT_EQ(r.type, kTypeNone);
    EXPECT_EQ(Label(panelCH_AFG, CH_AFG_AddGraf), "+ S1");
    EXPECT_EQ(Visible(panelCH_AFG, CH_AFG_SubGraf), 0);
    SendCtrlEvent(panelCH_AFG, CH_AFG_AddGraf, EVENT_COMMIT, 0, 0);
    SendCtrlEvent(panelCH_AFG, CH_AFG_AddGraf, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S1 ", " S2 "}));
    EXPECT_EQ(Label(panelCH_AFG, CH_AFG_AddGraf), "+ S3");
    EXPECT_EQ(Visible(panelCH_AFG, CH_AFG_SubGraf), 1);
    EXPECT_EQ(TabsAFG.currentSlot, 2) << "the new tab is the active one";
  });
  ASSERT_EQ(fs::file_size(Settings() / "param.afg"), 5754u);
  EXPECT_EQ(SignalTableAFG[1].slot, 1);
  EXPECT_EQ(SignalTableAFG[2].slot, 2);
}

TEST_F(Channels, TableFileRebuildsItsTabsAndRemovingPicksTheLowerTab) {
  SignalRecord table[kAfgRecords] = {};
  for (SignalRecord &r : table) r.type = kTypeNone;
  for (int s : {5, 1, 3}) {
    table[s].slot = s;
    table[s].type = 0;
    table[s].amplitude = 0.1 * s;
  }
  WriteTable("param.afg", table, kAfgFileBytes);
  Session([&] {
    OpenAfg();
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S1 ", " S3 ", " S5 "}));
    EXPECT_EQ(Label(panelCH_AFG, CH_AFG_AddGraf), "+ S2");
    PickTab(panelCH_AFG, CH_AFG_AFG_CANVAS, " S3 ");
    EXPECT_EQ(TabsAFG.currentSlot, 3);
    EXPECT_DOUBLE_EQ(Num(TypePanelsAFG[0], AFG_SIN_A_Date), 300) << "the sine panel shows S3";
    SendCtrlEvent(panelCH_AFG, CH_AFG_SubGraf, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(TabsAFG.currentSlot, 1);
    EXPECT_EQ(CurrentRecord, &SignalTableAFG[1]);
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S1 ", " S5 "}));
    EXPECT_EQ(SignalTableAFG[3].slot, 0);
    EXPECT_EQ(SignalTableAFG[3].type, kTypeNone);
    EXPECT_EQ(Label(panelCH_AFG, CH_AFG_AddGraf), "+ S2");
    // A new tab is sorted in by its slot.
    SendCtrlEvent(panelCH_AFG, CH_AFG_AddGraf, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS),
              (std::vector<std::string>{" S0 ", " S1 ", " S2 ", " S5 "}));
    EXPECT_EQ(Label(panelCH_AFG, CH_AFG_AddGraf), "+ S3");
  });
}

TEST_F(Channels, FullChannelHidesTheAddButton) {
  Session([&] {
    OpenAwg();
    // The operator adds while the button is there: it goes when the channel is full.
    for (int i = 0; i < 14 && Visible(panelCH_AWG, CH_AWG_AddGraf) == 1; ++i)
      SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(TabCountAWG, 13);
    EXPECT_EQ(Visible(panelCH_AWG, CH_AWG_AddGraf), 0);
    {
      suite_test::ExpectRefusals refusals;
      SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
      EXPECT_EQ(refusals.refused.size(), 1u);
    }
    EXPECT_EQ(TabCountAWG, 13);
    EXPECT_EQ(Label(panelCH_AWG, CH_AWG_AddGraf), "+ S1");
    SendCtrlEvent(panelCH_AWG, CH_AWG_SubGraf, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(TabCountAWG, 12);
    EXPECT_EQ(Visible(panelCH_AWG, CH_AWG_AddGraf), 1);
    EXPECT_EQ(Label(panelCH_AWG, CH_AWG_AddGraf), "+ S12");
  });
}

// Random bytes and a file cut inside a record: damaged records read as no signal, the good
// ones keep their tabs, nothing crashes.
TEST_F(Channels, DamagedTableFilesGiveNoSignalRecords) {
  std::mt19937 random(15);
  std::vector<char> noise(kAfgFileBytes);
  for (char &c : noise) c = static_cast<char>(random());
  fs::create_directories(Settings());
  std::ofstream(Settings() / "param.afg", std::ios::binary).write(noise.data(), noise.size());
  SignalRecord awg[kAwgRecords] = {};
  for (SignalRecord &r : awg) r.type = kTypeNone;
  awg[1].slot = 1;
  awg[1].type = 16;
  awg[2].slot = 2;
  awg[2].type = 18;
  WriteTable("param.awg", awg, 2 * kRecordStride + 60);  // ends inside record 2
  testing::internal::CaptureStderr();
  Session([&] {
    OpenAfg();
    OpenAwg();
    for (const SignalRecord &r : SignalTableAFG)
      EXPECT_TRUE(r.type == kTypeNone || (r.type >= 0 && r.type <= 8)) << r.type;
    EXPECT_EQ(TabLabels(panelCH_AWG, CH_AWG_AWG_CANVAS), (std::vector<std::string>{" S0 ", " S1 "}));
    EXPECT_EQ(SignalTableAWG[2].type, kTypeNone);
    // Every tab of the damaged AFG table can be shown.
    QTabWidget *tabs = Tabs(panelCH_AFG, CH_AFG_AFG_CANVAS);
    for (int i = 0; tabs && i < tabs->count(); ++i) tabs->setCurrentIndex(i);
  });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("param.awg: damaged records read as no signal: S2"), std::string::npos) << errors;
  EXPECT_NE(errors.find("param.afg: damaged records"), std::string::npos) << errors;
  // The operator is told too.
  EXPECT_TRUE(WasShown("Ошибка в файлах настроек панели:\nparam.awg: повреждённые записи прочитаны как \"Сигнал не выбран\": S2"));
  EXPECT_TRUE(WasShown("param.afg: повреждённые записи"));
}

// A table file that cannot be opened reads as no signal everywhere (the zero-filled table
// would otherwise show sine tabs); the panel says why.
TEST_F(Channels, UnopenableTableFileGivesNoSignal) {
  fs::create_directories(Settings() / "param.afg");  // a folder where the file should be
  SignalTableAFG[1].slot = 1;
  Session([&] {
    OpenAfg();
    for (const SignalRecord &r : SignalTableAFG) EXPECT_EQ(r.type, kTypeNone);
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S1 "}));
    EXPECT_EQ(PanelVisible(TypePanelsAFG[0]), 0);
  });
  EXPECT_TRUE(WasShown("param.afg"));
}

// What goes wrong with the files is told wholly in the panel's language, the system's errors in
// words of the panel's own: a table file whose link leads into a missing folder, a damaged
// table, a waveform file that is gone and an editor that is not there.
TEST_F(Channels, FileProblemsAreToldInThePanelsLanguage) {
  struct Case {
    const char *language;
    std::vector<std::string> texts;  // each shown whole, with the paths put in for %s
  };
  const Case cases[] = {
      {"Russian",
       {"Ошибка в файлах настроек панели:\n%afg: файл не открывается (нет такого файла или папки)",
        "Ошибка в файлах настроек панели:\nparam.awg: повреждённые записи прочитаны как \"Сигнал не выбран\": S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12",
        "Ошибка при открытии файла!\n%wfe: файл не удаётся открыть (нет такого файла или папки).",
        "Редактор сигналов не запущен: %editor (нет такого файла или папки)"}},
      {"English",
       {"Error in the panel's settings files:\n%afg: the file cannot be opened (no such file or folder)",
        "Error in the panel's settings files:\nparam.awg: damaged records read as no signal: S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12",
        "Error opening file\n%wfe: the file cannot be opened (no such file or folder).",
        "The signal editor did not start: %editor (no such file or folder)"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.language);
    fs::remove_all(home_);
    fs::create_directories(Settings());
    std::ofstream(Settings() / "krtz.ini") << "[LANGUAGE]\nLanguage = \"" << c.language << "\"\n";
    const fs::path afg = Settings() / "param.afg";
    fs::create_symlink(home_ / "gone" / "param.afg", afg);
    SignalRecord awg[kAwgRecords] = {};
    for (SignalRecord &r : awg) r.type = kTypeNone;
    awg[1].slot = 1;
    awg[1].type = 16;
    awg[2].slot = 2;
    awg[2].type = 18;
    // Ends inside record 2: it and the records the file never reaches hold no signal.
    WriteTable("param.awg", awg, 2 * kRecordStride + 60);
    const std::string wfe = (home_ / "gone.wfe").string(), editor = (home_ / "no-editor").string();
    setenv("KRTZ_EDITOR", editor.c_str(), 1);
    shown_.clear();
    testing::internal::CaptureStderr();
    Session([&] {
      OpenAfg();
      OpenAwg();
      SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
      ChooseFileKind();
      chosen_ = wfe;
      SendCtrlEvent(panelAWG_File, AWG_File_SelectFile, EVENT_COMMIT, 0, 0);
      SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    });
    testing::internal::GetCapturedStderr();
    for (std::string text : c.texts) {
      for (const auto &[mark, value] : {std::pair<std::string, std::string>{"%afg", afg.string()},
                                        {"%wfe", wfe}, {"%editor", editor}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
      }
      EXPECT_TRUE(std::any_of(shown_.begin(), shown_.end(), [&](const Shown &s) { return s.text == text; }))
          << text;
    }
  }
}

// ------------------------------------------------------------------------------------------
// Type choice and handlers

TEST_F(Channels, NoneShowsItsTextKeepsTheTabAndItsSlot) {
  Session([&] {
    OpenAfg();
    AddAfg(0);
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, kTypeNone);
    EXPECT_EQ(Text(TabsAFG.sheets[1], GrafSig_TEXT_PANEL), "Сигнал не выбран");
    EXPECT_EQ(PanelVisible(TypePanelsAFG[0]), 0);
    EXPECT_EQ(TabCountAFG, 2);
    EXPECT_EQ(SignalTableAFG[1].slot, 1);
    EXPECT_EQ(Label(panelCH_AFG, CH_AFG_AddGraf), "+ S2");
    SendCtrlEvent(panelCH_AFG, CH_AFG_AddGraf, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S1 ", " S2 "}));
    // S0 takes no type.
    PickTab(panelCH_AFG, CH_AFG_AFG_CANVAS, " S0 ");
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 3);
    EXPECT_EQ(Num(panelCH_AFG, CH_AFG_TYPE_SignalAFG), kTypeNone);
    EXPECT_EQ(SignalTableAFG[0].type, kTypeNone);
  });
}

TEST_F(Channels, FreshRecordTakesThePanelAndTheSameTypeKeepsValues) {
  Session([&] {
    OpenAfg();
    AddAfg(0);
    const int sine = TypePanelsAFG[0];
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].amplitude, 0.5) << "the panel's 500 mV";
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].frequency, 1e6);
    OperateCtrl(sine, AFG_SIN_A_Date, 250);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].amplitude, 0.25);
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 0);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].amplitude, 0.25);
    // Phase 0 on S1 survives showing S2 at 90 degrees.
    AddAfg(0);
    OperateCtrl(sine, AFG_SIN_Ph_Date, 90);
    EXPECT_DOUBLE_EQ(SignalTableAFG[2].phase, 90);
    PickTab(panelCH_AFG, CH_AFG_AFG_CANVAS, " S1 ");
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].phase, 0);
    EXPECT_DOUBLE_EQ(Num(sine, AFG_SIN_Ph_Date), 0);
    EXPECT_DOUBLE_EQ(Num(sine, AFG_SIN_A_Date), 250);
    // Another type clears the record and takes that panel's values.
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 3);
    EXPECT_EQ(SignalTableAFG[1].type, 3);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].p32, 0.1) << "second amplitude 100 mV";
    EXPECT_EQ(PanelVisible(TypePanelsAFG[3]), 1);
    EXPECT_EQ(PanelVisible(sine), 0);
  });
}

TEST_F(Channels, KeyingRecordAndNoiseKind) {
  Session([&] {
    OpenAfg();
    const int am = TypePanelsAFG[1];
    SetCtrlVal(am, AFG_AM_PamDate, 25.0);
    AddAfg(1);
    const SignalRecord &r = SignalTableAFG[1];
    EXPECT_DOUBLE_EQ(r.p64, 0.001);
    EXPECT_DOUBLE_EQ(r.p72, 0.00025);
    EXPECT_DOUBLE_EQ(r.p80, 25);
    EXPECT_DOUBLE_EQ(Num(am, AFG_AM_FamDate), 1);
    OperateCtrl(am, AFG_AM_FamDate, 2);
    EXPECT_DOUBLE_EQ(r.p64, 0.0005);
    EXPECT_DOUBLE_EQ(r.p72, 0.000125);
    EXPECT_EQ(Text(am, AFG_AM_ParamAMT), "ПЕРИОД-500.0E-6, ДЛИТ-125.0E-6.");
    EXPECT_EQ(Text(am, AFG_AM_ParamAMt), "СКВАЖНОСТЬ-4.0.");
    // The control stops at 0.1 kHz, the least keying frequency its check takes: 0.04 kHz (0 Hz
    // after the rounding to 0.1 kHz) never reaches the record.
    double least = 0;
    GetCtrlAttribute(am, AFG_AM_FamDate, ATTR_MIN_VALUE, &least);
    EXPECT_DOUBLE_EQ(least, 0.1);
    OperateCtrl(am, AFG_AM_FamDate, 0.04);
    EXPECT_FALSE(WasShown("0,1 кГц"));
    EXPECT_DOUBLE_EQ(Num(am, AFG_AM_FamDate), 0.1);
    EXPECT_DOUBLE_EQ(r.p64, 0.01);
    EXPECT_DOUBLE_EQ(r.p72, 0.01 * 25 / 100);
    // The mean switch holds the duty.
    OperateCtrl(am, AFG_AM_Mean, 1);
    EXPECT_DOUBLE_EQ(r.p80, 50);
    OperateCtrl(am, AFG_AM_PamDate, 30);
    EXPECT_DOUBLE_EQ(r.p80, 50);
    EXPECT_DOUBLE_EQ(Num(am, AFG_AM_PamDate), 50);
    // External keying dims the keying controls and hides the sync switch.
    OperateCtrl(am, AFG_AM_SourceSext, 1);
    int dimmed = 0;
    GetCtrlAttribute(am, AFG_AM_FamDate, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);
    EXPECT_EQ(Visible(panelCH_AFG, CH_AFG_SynhrExt), 0);

    OpenAwg();
    const int noise = TypePanelsAWG[21];
    AddAwg(21);
    OperateCtrl(noise, KRTZ_NOIS_TypeNois, 2);
    EXPECT_EQ(SignalTableAWG[1].frequency, 2);
    EXPECT_EQ(Visible(noise, KRTZ_NOIS_DevNois), 1);
    EXPECT_EQ(Visible(noise, KRTZ_NOIS_A_Date), 0);
  });
}

// The pulse text of the AWG square kind keeps its ratio to itself: a later keying commit on the
// AFG still uses the keying duty.
TEST_F(Channels, PulseTextLeavesTheKeyingDutyAlone) {
  Session([&] {
    OpenAfg();
    SetCtrlVal(TypePanelsAFG[1], AFG_AM_PamDate, 25.0);
    AddAfg(1);
    OpenAwg();
    AddAwg(17);
    OperateCtrl(TypePanelsAWG[17], KRTZ_SQUAR_CtrlDeptInflAWG, 10);
    OperateCtrl(TypePanelsAFG[1], AFG_AM_FamDate, 2);
    EXPECT_EQ(ActiveChannelPanel, panelCH_AFG);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].p72, 0.0005 * 25 / 100);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].p80, 25);
  });
}

// ------------------------------------------------------------------------------------------
// Parameter entry

TEST_F(Channels, EnteredValuesAreScaledAndRounded) {
  Session([&] {
    OpenAfg();
    AddAfg(0);
    const int sine = TypePanelsAFG[0];
    SignalRecord &r = SignalTableAFG[1];
    OperateCtrl(sine, AFG_SIN_F_Date, 1.23456789);
    EXPECT_DOUBLE_EQ(r.frequency, 1234567.9);
    OperateCtrl(sine, AFG_SIN_A_Date, 100);
    EXPECT_DOUBLE_EQ(r.amplitude, 0.1);
    OperateCtrl(sine, AFG_SIN_A_Date, 0.4);
    EXPECT_DOUBLE_EQ(r.amplitude, 0.0);
    OperateCtrl(panelCH_AFG, CH_AFG_OffsetSignInt, 12.6);
    EXPECT_DOUBLE_EQ(r.offset, 0.013);

    // Modulation amplitude, its rms value and its power.
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 6);
    const int amod = TypePanelsAFG[6];
    OperateCtrl(amod, AFG_AMod_Uforc, 2);
    EXPECT_NEAR(Num(amod, AFG_AMod_Urms), 0.7071, 5e-5);
    EXPECT_NEAR(Num(amod, AFG_AMod_Pow), 10.0003, 5e-5);
    OperateCtrl(amod, AFG_AMod_Pow, 0.0);
    EXPECT_NEAR(Num(amod, AFG_AMod_Uforc), 0.6324, 5e-5);
    EXPECT_NEAR(r.amplitude, 0.6324, 5e-5);
    OperateCtrl(amod, AFG_AMod_Uforc, 0.0);  // -inf dBm: refused
    EXPECT_NEAR(r.amplitude, 0.6324, 5e-5);
    EXPECT_TRUE(WasShown("Амплитуда должна быть больше нуля."));

    // Linear FM: a 1 MHz carrier limits the deviation to 0.99 MHz.
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 2);
    const int lfm = TypePanelsAFG[2];
    OperateCtrl(lfm, AFG_LFM_F_Date, 1);
    OperateCtrl(lfm, AFG_LFM_F_DateCtrlDevLFM, 1.5);
    EXPECT_DOUBLE_EQ(r.p40, 990000);
    EXPECT_DOUBLE_EQ(Num(lfm, AFG_LFM_F_DateCtrlDevLFM), 0.99);
    double maximum = 0;
    GetCtrlAttribute(lfm, AFG_LFM_F_DateCtrlDevLFM, ATTR_MAX_VALUE, &maximum);
    EXPECT_DOUBLE_EQ(maximum, 0.99);

    // Start delay snapped to the increment.
    SetCtrlAttribute(panelCH_AFG, CH_AFG_TimeDelayStart, ATTR_INCR_VALUE, 0.1);
    OperateCtrl(panelCH_AFG, CH_AFG_TimeDelayStart, 1.26);
    EXPECT_NEAR(Num(panelCH_AFG, CH_AFG_TimeDelayStart), 1.3, 1e-9);
    OperateCtrl(panelCH_AFG, CH_AFG_TimeDelayStart, 1.24);
    EXPECT_NEAR(Num(panelCH_AFG, CH_AFG_TimeDelayStart), 1.2, 1e-9);
    // The start source shows the level controls.
    StartSourceSentAFG = 1;
    OperateCtrl(panelCH_AFG, CH_AFG_ModeStart, 1);
    EXPECT_EQ(Visible(panelCH_AFG, CH_AFG_LevelStart), 1);
    EXPECT_EQ(Visible(panelCH_AFG, CH_AFG_LevelICO), 1);
    EXPECT_EQ(StartSourceSentAFG, 0);
  });
}

TEST_F(Channels, SquareKindAndMarkers) {
  Session([&] {
    OpenAwg();
    AddAwg(17);
    const int square = TypePanelsAWG[17];
    OperateCtrl(square, KRTZ_SQUAR_F_DateCtrlKrtz, 1);
    OperateCtrl(square, KRTZ_SQUAR_CtrlDeptInflAWG, 25);
    EXPECT_EQ(Text(square, KRTZ_SQUAR_txtKRTZ_t), "T=1.000E-6  tимп=0.250E-6  СКВАЖ=4.0");

    OperateCtrl(panelCH_AWG, CH_AWG_FreqSample, 1);
    std::vector<std::string> labels;
    for (int i = 0; i < 3; ++i) {
      char label[32] = "";
      GetLabelFromIndex(panelCH_AWG, CH_AWG_Marker1_t, i, label, sizeof label);
      labels.push_back(label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"12.8", "128.0", "640.0"}));
    OperateCtrl(panelCH_AWG, CH_AWG_stMarker1, 1);
    EXPECT_EQ(Visible(panelCH_AWG, CH_AWG_OffsetMarker1), 1);
    EXPECT_EQ(MarkerMaskAWG & 1, 1);
    RecordLengthAWG = 1 << 20;
    SetCtrlIndex(panelCH_AWG, CH_AWG_Marker1_t, 0);
    OperateCtrl(panelCH_AWG, CH_AWG_FrequMarker1, 1);
    EXPECT_EQ(Label(panelCH_AWG, CH_AWG_OffsetMarker1), "ПЕРИОД,С");
    OperateCtrl(panelCH_AWG, CH_AWG_OffsetMarker1, 30e-9);
    EXPECT_NEAR(Num(panelCH_AWG, CH_AWG_OffsetMarker1), 25.6e-9, 1e-15);
    OperateCtrl(panelCH_AWG, CH_AWG_stMarker2, 1);
    OperateCtrl(panelCH_AWG, CH_AWG_stMarker2, 0.0);
    EXPECT_EQ(Visible(panelCH_AWG, CH_AWG_OffsetMarker2), 0);
    EXPECT_EQ(MarkerMaskAWG & 2, 0);
  });
}

// ------------------------------------------------------------------------------------------
// Active channel

TEST_F(Channels, AControlOfTheOtherChannelActivatesItFirst) {
  Session([&] {
    OpenAwg();
    AddAwg(0);
    OpenAfg();
    AddAfg(0);
    ASSERT_EQ(ActiveChannelPanel, panelCH_AFG);
    // A left click into an AWG control.
    SendCtrlEvent(TypePanelsAWG[0], AFG_SIN_A_Date, EVENT_LEFT_CLICK, 0, 0);
    EXPECT_EQ(ActiveChannelPanel, panelCH_AWG);
    EXPECT_EQ(Num(panelCH_AWG, CH_AWG_ActivPanelLED), 1);
    EXPECT_EQ(Num(panelCH_AFG, CH_AFG_ActivPanelLED), 0);
    // A change without a click (wheel, keys) on the AFG writes the AFG record.
    OperateCtrl(TypePanelsAFG[0], AFG_SIN_A_Date, 123);
    EXPECT_EQ(ActiveChannelPanel, panelCH_AFG);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].amplitude, 0.123);
    EXPECT_DOUBLE_EQ(SignalTableAWG[1].amplitude, 0.5);
    OperateCtrl(panelCH_AWG, CH_AWG_OffsetSignInt, 40);
    EXPECT_DOUBLE_EQ(SignalTableAWG[1].offset, 0.04);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].offset, 0);
    // The AFG gain writes the aux mode of the AWG's own slot, also from AFG slot 13.
    for (int i = 0; i < 12; ++i) SendCtrlEvent(panelCH_AFG, CH_AFG_AddGraf, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(TabsAFG.currentSlot, 13);
    SetCtrlVal(panelCH_AWG, CH_AWG_KOEFFpr, 1);
    OperateCtrl(panelCH_AFG, CH_AFG_KU, 1);
    EXPECT_EQ(SignalTableAWG[TabsAWG.currentSlot].auxMode, 1);
  });
}

TEST_F(Channels, AwgNoneRecordBecomesTheCurrentRecord) {
  Session([&] {
    OpenAfg();
    AddAfg(0);
    OpenAwg();
    SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    ASSERT_EQ(SignalTableAWG[1].type, kTypeNone);
    EXPECT_EQ(PanelVisible(TypePanelsAFG[0]), 1) << "the AWG's none tab hid the AFG's type panel";
    SendCtrlEvent(panelCH_AFG, 0, EVENT_LEFT_CLICK, 0, 0);
    SendPanelEvent(panelCH_AFG, EVENT_LEFT_CLICK, 0, 0);
    ASSERT_EQ(ActiveChannelPanel, panelCH_AFG);
    SendPanelEvent(panelCH_AWG, EVENT_LEFT_CLICK, 0, 0);
    EXPECT_EQ(ActiveChannelPanel, panelCH_AWG);
    EXPECT_EQ(CurrentRecord, &SignalTableAWG[1]);
    OperateCtrl(panelCH_AWG, CH_AWG_OffsetSignInt, 25);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].offset, 0) << "the AWG offset wrote the AFG record";
  });
}

TEST_F(Channels, ChannelPanelsAlign) {
  Session([&] {
    OpenAfg();
    OpenAwg();
    int width = 0;
    GetPanelAttribute(panelCH_AFG, ATTR_WIDTH, &width);
    SetPanelAttribute(panelCH_AFG, ATTR_LEFT, 10);
    SetPanelAttribute(panelCH_AWG, ATTR_LEFT, 750);
    SendPanelEvent(panelCH_AFG, EVENT_LEFT_CLICK, 0, 0);
    int left = 0;
    GetPanelAttribute(panelCH_AFG, ATTR_LEFT, &left);
    EXPECT_EQ(left, 10) << "more than 499 apart: nothing moves";
    SetPanelAttribute(panelCH_AWG, ATTR_LEFT, 400);
    SendPanelEvent(panelCH_AWG, EVENT_LEFT_CLICK, 0, 0);
    int awgLeft = 0;
    GetPanelAttribute(panelCH_AFG, ATTR_LEFT, &left);
    GetPanelAttribute(panelCH_AWG, ATTR_LEFT, &awgLeft);
    // The AFG moved to 400 - width, below the screen's left edge: both moved right (the window
    // system may keep a frame's width from the edge).
    EXPECT_NEAR(awgLeft - left, width, 4);
    EXPECT_NEAR(left, std::max(0, 400 - width), 4);
  });
}

// ------------------------------------------------------------------------------------------
// Waveform files and the editor

TEST_F(Channels, WaveformFileChoiceRefusesBadNames) {
  Session([&] {
    OpenAwg();
    SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    ChooseFileKind();
    ASSERT_EQ(SignalTableAWG[1].type, kTypeWfe);
    EXPECT_EQ(PanelVisible(panelAWG_File), 1);
    for (const char *bad : {"/data/SIG.WFE", "ab"}) {
      shown_.clear();
      chosen_ = bad;
      SendCtrlEvent(panelAWG_File, AWG_File_SelectFile, EVENT_COMMIT, 0, 0);
      EXPECT_TRUE(WasShown("Вами выбран файл с недопустимым расширением.\nДопустимые расширения файла - wfe и wfm"))
          << bad;
      EXPECT_STREQ(SignalTableAWG[1].path, "");
    }
    chosen_ = "/data/good one.wfm";
    SendCtrlEvent(panelAWG_File, AWG_File_SelectFile, EVENT_COMMIT, 0, 0);
    EXPECT_STREQ(SignalTableAWG[1].path, "/data/good one.wfm");
    EXPECT_EQ(Text(panelAWG_File, AWG_File_NameFile), "/data/good one.wfm");
    EXPECT_EQ(sys::CurrentFolder(), WorkingFolder);
    // The cancelled dialog leaves the record alone.
    chosen_.clear();
    SendCtrlEvent(panelAWG_File, AWG_File_SelectFile, EVENT_COMMIT, 0, 0);
    EXPECT_STREQ(SignalTableAWG[1].path, "/data/good one.wfm");
    // Back to a computed kind: its panel replaces the file panel.
    SetCtrlVal(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, 18);
    SetCtrlVal(panelCH_AWG, CH_AWG_TypeSignalAWG, 0);
    SendCtrlEvent(panelCH_AWG, CH_AWG_TypeSignalAWG, EVENT_VAL_CHANGED, 0, 0);
    EXPECT_EQ(SignalTableAWG[1].type, 18);
    EXPECT_EQ(PanelVisible(panelAWG_File), 0);
    EXPECT_EQ(PanelVisible(TypePanelsAWG[18]), 1);
  });
}

// A tab without a signal, activated after a file tab, stays without a signal (the file ring
// still showing the editor file would otherwise turn it into a file record).
TEST_F(Channels, NoneTabAfterAFileTabStaysNone) {
  Session([&] {
    OpenAwg();
    SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    ChooseFileKind();
    ASSERT_EQ(SignalTableAWG[1].type, kTypeWfe);
    SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(SignalTableAWG[2].type, kTypeNone);
    PickTab(panelCH_AWG, CH_AWG_AWG_CANVAS, " S1 ");
    PickTab(panelCH_AWG, CH_AWG_AWG_CANVAS, " S2 ");
    EXPECT_EQ(SignalTableAWG[2].type, kTypeNone);
    EXPECT_EQ(SignalTableAWG[1].type, kTypeWfe);
    EXPECT_EQ(Text(TabsAWG.sheets[2], GrafSig_TEXT_PANEL), "Сигнал не выбран");
  });
}

TEST_F(Channels, LastAwgRecordRefusesAPathItsFileCannotKeep) {
  Session([&] {
    OpenAwg();
    for (int i = 0; i < 12; ++i) SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    ASSERT_EQ(TabsAWG.currentSlot, 12);
    ChooseFileKind();
    chosen_ = "/" + std::string(255, 'd') + ".wfe";
    SendCtrlEvent(panelAWG_File, AWG_File_SelectFile, EVENT_COMMIT, 0, 0);
    EXPECT_TRUE(WasShown("длиннее 250 символов"));
    EXPECT_STREQ(SignalTableAWG[12].path, "");
  });
}

class EditorStart : public Channels {
 protected:
  void SetUp() override {
    Channels::SetUp();
    stand_in_ = home_ / "editor" / "stand_in";
    fs::create_directories(stand_in_.parent_path());
    // Records its folder and its arguments, then stays running for a while.
    std::ofstream(stand_in_) << "#!/bin/sh\n{ pwd; echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> "
                                "\"$0.log\"\nexec sleep 5\n";
    fs::permissions(stand_in_, fs::perms::owner_all);
    setenv("KRTZ_EDITOR", stand_in_.c_str(), 1);
  }
  std::string Log() {
    std::ifstream in(stand_in_.string() + ".log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits until the stand-in has written `lines` lines.
  void WaitLog(std::size_t lines) {
    for (int i = 0; i < 500; ++i) {
      const std::string log = Log();
      if (static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')) >= lines) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the editor wrote no log";
  }
  fs::path stand_in_;
};

TEST_F(EditorStart, PathWithBlanksAndShellCharactersIsOneArgument) {
  const fs::path planted = home_ / "planted";
  AwgFilePath = "/data/my signal;touch " + planted.string() + ";.wfe";
  Session([&] {
    OpenAwg();
    Commit(panelCH_AWG, CH_AWG_AddGraf);
    ChooseFileKind();   // the editor button is on the panel of a waveform-file tab
    SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    ASSERT_NE(EditorProcess, kNoEditor);
    WaitLog(3);
    // A second start while it runs: "Нет" keeps it and starts nothing.
    genericAnswer_ = 2;
    const int first = EditorProcess;
    SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    EXPECT_TRUE(WasShown("Завершить работу редактора с заданным ему файлом?"));
    EXPECT_EQ(EditorProcess, first);
    EXPECT_EQ(sys::ProcessHasTerminated(first), 0);
    // "Да" ends it and starts the editor again.
    genericAnswer_ = 1;
    SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    EXPECT_NE(EditorProcess, first);
    WaitLog(6);
    sys::TerminateProcess(EditorProcess, 0);
  });
  const std::string one = stand_in_.parent_path().string() + "\n1\n" + AwgFilePath + "\n";
  EXPECT_EQ(Log(), one + one);
  EXPECT_FALSE(fs::exists(planted));
}

TEST_F(EditorStart, BlankPathStartsTheEditorAloneAndAFailedStartIsReported) {
  AwgFilePath = " ";
  Session([&] {
    OpenAwg();
    Commit(panelCH_AWG, CH_AWG_AddGraf);
    ChooseFileKind();   // the editor button is on the panel of a waveform-file tab
    SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    EXPECT_NE(EditorProcess, kNoEditor);
    WaitLog(2);
    sys::TerminateProcess(EditorProcess, 0);
    setenv("KRTZ_EDITOR", (home_ / "no-editor").c_str(), 1);
    SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(EditorProcess, kNoEditor);
    EXPECT_TRUE(WasShown("Редактор сигналов не запущен"));
  });
  EXPECT_EQ(Log(), stand_in_.parent_path().string() + "\n0\n");
}

// Escape in the question about the running editor is "Нет", Enter "Да": answered with the real
// keys in the real dialog, whichever button has the focus.
TEST_F(EditorStart, EscapeKeepsTheRunningEditorAndEnterEndsIt) {
  std::vector<std::string> focused;
  Qt::Key key = Qt::Key_Escape;
  PopupResponder script = SetPopupResponder([&](const PopupRequest &r) {
    shown_.push_back({r.title, r.text});
    if (r.kind != PopupRequest::Generic) return Answer(r);
    PopupResponder self = SetPopupResponder({});  // the real dialog for this one
    QTimer::singleShot(0, [&focused, key] {
      QWidget *dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
      auto *button = qobject_cast<QPushButton *>(focus);
      focused.push_back(button ? button->text().toStdString() : std::string());
      QTest::keyClick(focus, key);
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the key left the question open";
        QTest::keyClick(focus, Qt::Key_Space);  // the focused button
      }
    });
    PopupAnswer a;
    a.result = GenericMessagePopup(r.title.c_str(), r.text.c_str(), r.buttons[0].c_str(), r.buttons[1].c_str(),
                                   nullptr, r.activeButton, r.enterButton, r.escapeButton);
    SetPopupResponder(std::move(self));
    return a;
  });
  Session([&] {
    OpenAwg();
    Commit(panelCH_AWG, CH_AWG_AddGraf);
    ChooseFileKind();   // the editor button is on the panel of a waveform-file tab
    SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    const int first = EditorProcess;
    ASSERT_NE(first, kNoEditor);
    WaitLog(2);
    SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    EXPECT_EQ(EditorProcess, first) << "Escape must keep the editor";
    EXPECT_EQ(sys::ProcessHasTerminated(first), 0);
    key = Qt::Key_Return;
    SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
    EXPECT_NE(EditorProcess, first) << "Enter must end the editor and start it again";
    EXPECT_EQ(sys::ProcessHasTerminated(first), 1);
    WaitLog(4);
    sys::TerminateProcess(EditorProcess, 0);
  });
  SetPopupResponder(script);
  EXPECT_EQ(CountShown("Сообщение оператору КРТЗ"), 2);
  EXPECT_EQ(focused, (std::vector<std::string>{"Да", "Да"}));
}

// Children of the process that have ended and wait to be reaped.
std::vector<pid_t> ZombieChildren() {
  std::vector<pid_t> zombies;
  for (const fs::directory_entry &e : fs::directory_iterator("/proc")) {
    std::ifstream in(e.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == ::getpid() && state == 'Z') zombies.push_back(std::stoi(e.path().filename().string()));
  }
  return zombies;
}

// An editor that ends is reaped while the panel runs on, without waiting for it, and a child the
// host started itself keeps its exit status for the host.
TEST_F(EditorStart, AnEndedEditorIsReapedAndOtherChildrenKeepTheirStatus) {
  std::ofstream(stand_in_, std::ios::trunc) << "#!/bin/sh\necho started >> \"$0.log\"\nexit 0\n";
  pid_t hostChild = 0;
  char sh[] = "/bin/sh", dashC[] = "-c", body[] = "sleep 0.3; exit 7";
  char *argv[] = {sh, dashC, body, nullptr};
  ASSERT_EQ(posix_spawn(&hostChild, "/bin/sh", nullptr, nullptr, argv, environ), 0);
  std::vector<pid_t> zombies{-1};
  int editor = kNoEditor;
  void *vg = Init(OpenCarrier());
  Display(vg, {{50,
                [&] {
                  OpenAwg();
                  Commit(panelCH_AWG, CH_AWG_AddGraf);
                  ChooseFileKind();   // the editor button is on the panel of a waveform-file tab
                  SendCtrlEvent(panelAWG_File, AWG_File_DisplayFile, EVENT_COMMIT, 0, 0);
                  editor = EditorProcess;
                }},
               // The editor has long ended; the panel runs on and nobody pressed anything.
               {1500, [&] {
                  zombies = ZombieChildren();
                  zombies.erase(std::remove(zombies.begin(), zombies.end(), hostChild), zombies.end());
                  krtz_close(&vg);
                }}});
  EXPECT_NE(editor, kNoEditor);
  EXPECT_EQ(Log(), "started\n");
  EXPECT_TRUE(zombies.empty()) << "defunct children: " << zombies.size();
  int status = 0;
  ASSERT_EQ(waitpid(hostChild, &status, 0), hostChild);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace

// ------------------------------------------------------------------------------------------
// AWG record and its graph

// The signal graphs of both channels show the signal and no cursor: no cross-hair of the
// toolkit's default cursors (yellow, red) is drawn over a sine.
TEST_F(Channels, SignalGraphsShowNoCursors) {
  Session([&] {
    OpenAfg();
    AddAfg(0);
    OpenAwg();
    AddAwg(0);
    for (int graph : {TabsAFG.graphPanel, TabsAWG.graphPanel}) {
      ASSERT_GT(graph, 0);
      int cursors = -1;
      GetCtrlAttribute(graph, GRAF_GRAPH, ATTR_NUM_CURSORS, &cursors);
      EXPECT_EQ(cursors, 0);
      const QImage picture = CtrlWidget(graph, GRAF_GRAPH)->grab().toImage().convertToFormat(QImage::Format_RGB32);
      int cursorPixels = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
          cursorPixels += c == 0xFF0000 || c == 0xFFFF00;
        }
      EXPECT_EQ(cursorPixels, 0);
    }
  });
}

// A click whose release arrives while the press callback still runs pending events (a quick
// click, or a channel that takes long to come forward) switches a marker on like any other click,
// and the switch does not stay pressed.
TEST_F(Channels, QuickClickOnAMarkerSwitchIsNotLost) {
  Session([&] {
    OpenAwg();
    OpenAfg();  // the AFG is active: the AWG's switch brings its channel forward first
    for (int control : {CH_AWG_stMarker1, CH_AWG_stMarker2}) {
      auto *box = qobject_cast<QAbstractButton *>(CtrlWidget(panelCH_AWG, control));
      ASSERT_NE(box, nullptr);
      const QPointF at(box->width() / 2.0, box->height() / 2.0);
      // Both halves of the click are queued before the press is handled, as a quick click is.
      QCoreApplication::postEvent(box, new QMouseEvent(QEvent::MouseButtonPress, at, box->mapToGlobal(at),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
      QCoreApplication::postEvent(box, new QMouseEvent(QEvent::MouseButtonRelease, at, box->mapToGlobal(at),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
      for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
      EXPECT_EQ(Int(panelCH_AWG, control), 1) << control;
      EXPECT_FALSE(box->isDown()) << control;
    }
    EXPECT_EQ(ActiveChannelPanel, panelCH_AWG);
  });
}

// The external-input switch names the tab it belongs to in the panel's own language: an English
// panel does not turn "Sext" into "Sвнеш" when the operator adds a tab or moves to another one.
TEST_F(Channels, ExternalInputCaptionKeepsThePanelsLanguage) {
  for (const std::string language : {"Russian", "English"}) {
    SCOPED_TRACE(language);
    const std::string prefix = language == "English" ? "Sext*S" : "Sвнеш*S";
    UseLanguage(language);
    Session([&] {
      OpenAfg();
      OpenAwg();
      struct Channel {
        int panel, control, add, canvas;
      };
      const Channel channels[] = {{panelCH_AFG, CH_AFG_SynhrExt, CH_AFG_AddGraf, CH_AFG_AFG_CANVAS},
                                  {panelCH_AWG, CH_AWG_SynhrExt, CH_AWG_AddGraf, CH_AWG_AWG_CANVAS}};
      for (const Channel &ch : channels) {
        EXPECT_EQ(Label(ch.panel, ch.control).rfind(prefix, 0), 0u) << Label(ch.panel, ch.control);
        Commit(ch.panel, ch.add);
        const std::size_t added = TabLabels(ch.panel, ch.canvas).size() - 1;
        EXPECT_EQ(Label(ch.panel, ch.control), prefix + std::to_string(added));
        PickTab(ch.panel, ch.canvas, " S1 ");
        EXPECT_EQ(Label(ch.panel, ch.control), prefix + "1");
      }
    });
  }
}

// The record length of a sine typed on the panel, from block counts other than one: the
// length text shows n / 1024 and the record holds n samples.
TEST_F(Channels, SineRecordLengthFromTheBlockCount) {
  struct Case {
    int blocks;
    double megahertz;
    int n;
    const char *shown;
  } cases[] = {{12, 1.0, 20000, "19.5"}, {20, 1.1, 50000, "48.8"}, {5, 7.0, 10000, "9.8"}, {2, 3.2, 50000, "48.8"}};
  Session([&] {
    OpenAwg();
    AddAwg(0);
    const int sine = TypePanelsAWG[0];
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(c.blocks) + " blocks at " + std::to_string(c.megahertz) + " MHz");
      OperateCtrl(panelCH_AWG, CH_AWG_NumbKSamplDate, c.blocks);
      OperateCtrl(sine, AFG_SIN_F_Date, c.megahertz);
      EXPECT_EQ(RecordLengthAWG, c.n);
      EXPECT_EQ(AwgSampleCount, static_cast<uint32_t>(c.n));
      EXPECT_EQ(Text(panelCH_AWG, CH_AWG_SetKSamplDate), c.shown);
    }
  });
}

TEST_F(Channels, AwgGraphShowsTheRecordAndAnOffsetOnlyMovesIt) {
  Session([&] {
    OpenAwg();
    AddAwg(16);
    const int saw = TypePanelsAWG[16];
    OperateCtrl(panelCH_AWG, kAwgCtrls.WindowSign, 1);
    OperateCtrl(saw, KRTZ_SAW_A_Date, 800);
    OperateCtrl(saw, KRTZ_SAW_F_DateCtrlKrtz, 1.25);  // 2000 samples a period at 2.5 GS/s
    const int graph = TabsAWG.graphPanel;
    ASSERT_GT(graph, 0);
    EXPECT_EQ(AwgSampleCount, 2000u);
    EXPECT_EQ(RecordLengthAWG, 2000);
    EXPECT_EQ(Text(panelCH_AWG, CH_AWG_SetKSamplDate), "2.0");
    EXPECT_EQ(SamplesStateAWG, 1);
    int plots = 0, mode = 0;
    GetPlotCount(graph, GRAF_GRAPH, &plots);
    EXPECT_EQ(plots, 1);
    double lo = 0, hi = 0;
    GetAxisScalingMode(graph, GRAF_GRAPH, VAL_XAXIS, &mode, &lo, &hi);
    EXPECT_NEAR(hi, 2000 * 4e-10, 1e-15) << "two periods asked, the record's one shown";
    GetAxisScalingMode(graph, GRAF_GRAPH, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_NEAR(lo, -0.425, 1e-12);
    EXPECT_NEAR(hi, 0.425, 1e-12);

    // Samples already sent stay sent when only the offset changes, and stay offset-free.
    const std::vector<double> sent(AwgSamples.begin(), AwgSamples.begin() + 2000);
    SamplesStateAWG = 2;
    OperateCtrl(panelCH_AWG, kAwgCtrls.OffsetSignInt, 100);
    EXPECT_EQ(SamplesStateAWG, 2);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), AwgSamples.begin()));
    GetAxisScalingMode(graph, GRAF_GRAPH, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_NEAR(lo, -0.325, 1e-12);
    EXPECT_NEAR(hi, 0.525, 1e-12);
    // Any other change builds the record again.
    OperateCtrl(saw, KRTZ_SAW_F_DateCtrlKrtz, 3);
    EXPECT_EQ(SamplesStateAWG, 1);
    EXPECT_EQ(AwgSampleCount, 10000u);
  });
}

// A later display of the front panel in the same host shows its controls as loaded: the AWG
// samples and their graph follow the sampling rate and the markers that panel shows, not the
// last display's.
TEST_F(Channels, NextDisplayBuildsAwgSamplesAsItsPanelShows) {
  Session([&] {
    OpenAwg();
    OperateCtrl(panelCH_AWG, CH_AWG_FreqSample, 1);
    OperateCtrl(panelCH_AWG, CH_AWG_stMarker1, 1);
    ASSERT_EQ(MarkerMaskAWG, 1);
  });
  Session([&] {
    OpenAwg();
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_FreqSample), 2);
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_stMarker1), 0);
    EXPECT_EQ(MarkerMaskAWG, 0);
    AddAwg(16);
    OperateCtrl(TypePanelsAWG[16], KRTZ_SAW_F_DateCtrlKrtz, 1.25);
    ASSERT_EQ(AwgSampleCount, 2000u) << "a period of 1.25 MHz at 2.5 GS/s";
    int mode = 0;
    double lo = 0, hi = 0;
    GetAxisScalingMode(TabsAWG.graphPanel, GRAF_GRAPH, VAL_XAXIS, &mode, &lo, &hi);
    EXPECT_NEAR(hi, 2000 * 4e-10, 1e-15) << "the graph's time step is the panel's sampling period";
  });
}

TEST_F(Channels, AwgSignalThatCannotBeBuiltSaysWhyAndLeavesNothingToSend) {
  Session([&] {
    OpenAwg();
    AddAwg(16);
    const int saw = TypePanelsAWG[16];
    OperateCtrl(panelCH_AWG, kAwgCtrls.WindowSign, 1);
    OperateCtrl(saw, KRTZ_SAW_A_Date, 800);
    OperateCtrl(saw, KRTZ_SAW_F_DateCtrlKrtz, 1.25);
    ASSERT_EQ(SamplesStateAWG, 1);
    // 200-sample edges do not fit a 125-sample period.
    OperateCtrl(saw, KRTZ_SAW_CtrSpedFront, 0.01);
    OperateCtrl(saw, KRTZ_SAW_F_DateCtrlKrtz, 20);
    EXPECT_TRUE(WasShown("Скорость фронта слишком мала"));
    EXPECT_EQ(std::count_if(shown_.begin(), shown_.end(),
                            [](const Shown &s) { return s.text.find("Скорость фронта") != std::string::npos; }),
              1)
        << "one message per change";
    EXPECT_EQ(SamplesStateAWG, 0);
    EXPECT_EQ(AwgSampleCount, 0u);
    int plots = -1;
    GetPlotCount(TabsAWG.graphPanel, GRAF_GRAPH, &plots);
    EXPECT_EQ(plots, 0);
  });
}
