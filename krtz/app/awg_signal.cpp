// Record length and synthesis of the AWG channel's computed signals, the sample buffers and the
// AWG graph. The arithmetic is in krtz_core (awg_synthesis); this file reads the record and the
// channel panel, shows refusals and the quantised values, and keeps the sample state.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>

#include "awg_synthesis.h"
#include "type_fields.h"
#include "channel_state.h"
#include "front_state.h"
#include "uikit/graph.h"

namespace krtz {

uint32_t AwgSampleCount = 0;
std::vector<float> FloatSamples;

namespace {

// The refusal CalcLengthAWG showed last; the synthesis right after it does not show it again.
AwgRefusal g_refusalShown = AwgRefusal::kNone;
// The plot range of the last synthesis without the offset, which the graph adds.
double g_plotLow = 0, g_plotHigh = 0;

bool Computed(int type) { return type == kAwgSine || (type >= kAwgLevel && type <= kAwgFmSine); }

AwgSignal SignalOf(const SignalRecord &r) {
  AwgSignal s;
  s.type = r.type;
  s.amplitude = r.amplitude;
  s.frequency = r.frequency;
  s.phase = r.phase;
  s.deviation = r.p32;
  s.direction = r.p40;
  s.blocks = r.p56;
  s.edgeSpeed = r.p72;
  s.duty = r.p80;
  if (r.type == kAwgNoise) {
    // The noise record keeps its kind in the frequency field and the "new sequence" switch in
    // the phase field: new noise at every build, or the same noise every time.
    s.noiseKind = WholeField(r.frequency, 0, 2, 0);
    s.noiseSeed = r.phase != 0 ? -1 : 1;
  }
  s.fractionalPeriod = panelCH_AWG > 0 && CtrlInt(panelCH_AWG, CH_AWG_KOEFFpr) != 0;
  return s;
}

void ShowRefusal(AwgRefusal refusal) {
  if (refusal == AwgRefusal::kTooLong)
    MessagePopup("", Msg(1));
  else
    MessagePopup(Msg(0), AwgRefusalText(refusal, LanguageFlag));
}

void ShowBlocks(double blocks) {
  if (panelCH_AWG <= 0) return;
  char text[64];
  std::snprintf(text, sizeof text, "%0.1f", blocks);
  SetCtrlVal(panelCH_AWG, CH_AWG_SetKSamplDate, text);
}

int ClampToInt(uint64_t n) { return static_cast<int>(std::min<uint64_t>(n, INT_MAX)); }

}  // namespace

int AllocBufAWG(uint64_t n) {
  try {
    AwgSamples.assign(n + kAwgSpareSamples, 0.0);
    return 0;
  } catch (const std::bad_alloc &) {
    AwgSamples.clear();
    AwgSamples.shrink_to_fit();
    MessagePopup(Msg(0), Msg(2));
    return -1;
  }
}

int AllocBufFloat(uint64_t n) {
  try {
    FloatSamples.assign(n, 0.0f);
    return 0;
  } catch (const std::bad_alloc &) {
    FloatSamples.clear();
    FloatSamples.shrink_to_fit();
    MessagePopup(Msg(0), Msg(2));
    return -1;
  }
}

int AllocBufAFG(uint64_t m) {
  try {
    AfgSamples.assign(m + kAwgSpareSamples, 0.0);
    return 0;
  } catch (const std::bad_alloc &) {
    AfgSamples.clear();
    AfgSamples.shrink_to_fit();
    MessagePopup(Msg(0), " Ошибка запроса области памяти для генерации.");
    return -1;
  }
}

void CalcLengthAWG() {
  if (CurrentRecord == nullptr || !Computed(CurrentRecord->type)) return;
  const AwgLength length = AwgRecordLength(SignalOf(*CurrentRecord), CurrentRateAWG);
  RecordLengthAWG = length.refusal == AwgRefusal::kNone ? ClampToInt(length.n) : 0;
  g_refusalShown = AwgRefusal::kNone;
  if (length.refusal == AwgRefusal::kNone) {
    ShowBlocks(length.shownBlocks);
  } else if (length.refusal != AwgRefusal::kFmOutOfRange && length.refusal != AwgRefusal::kFmTooLong) {
    ShowRefusal(length.refusal);
    g_refusalShown = length.refusal;
  }
}

int CalcSignalAWG(int graphPanel) {
  // The AWG's own record, whichever channel is active.
  SignalRecord &r = SignalTableAWG[std::clamp(TabsAWG.currentSlot, 0, kAwgRecords - 1)];
  if (r.type == 100 || r.type == 101) return ReadFileHeaderAWG(r, graphPanel);
  if (!Computed(r.type)) return 0;
  const AwgRefusal alreadyShown = g_refusalShown;
  g_refusalShown = AwgRefusal::kNone;
  const bool noise = r.type == kAwgNoise;
  if (SamplesStateAWG == 0 || noise) {
    const AwgSignal signal = SignalOf(r);
    AwgSynthesis result;
    try {
      result = SynthesizeAwg(signal, CurrentRateAWG, AwgSamples);
    } catch (const std::bad_alloc &) {
      AwgSamples.clear();
      AwgSamples.shrink_to_fit();
      MessagePopup(Msg(0), Msg(2));
      result.refusal = AwgRefusal::kTooLong;
      result.n = 0;
      OffsetReplotAWG = 0;
      SamplesStateAWG = 0;
      return 1;
    }
    if (result.refusal != AwgRefusal::kNone) {
      // Nothing usable is left: the graph and the sample state say so.
      AwgSampleCount = 0;
      SamplesStateAWG = 0;
      OffsetReplotAWG = 0;
      // A transfer (no graph) always says why it has nothing to send.
      const bool fm = result.refusal == AwgRefusal::kFmOutOfRange || result.refusal == AwgRefusal::kFmTooLong;
      if (graphPanel == 0 || (result.refusal != alreadyShown && !fm)) ShowRefusal(result.refusal);
      if (graphPanel > 0) DeleteGraphPlot(graphPanel, GRAF_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
      return 1;
    }
    if (r.type == kAwgFmSine) {
      r.phase = result.fmModulation;
      if (const int fm = TypePanelsAWG[kAwgFmSine]; fm > 0) {
        SetCtrlVal(fm, KRTZ_SinFM_F_Date, result.fmCarrier * 1e-6);
        SetCtrlVal(fm, KRTZ_SinFM_DeptInfl, r.phase / 1000);
        SetCtrlVal(fm, KRTZ_SinFM_F_DateCtrlDevLFM, result.fmDeviation / 1000);
      }
    }
    ShowBlocks(r.type == kAwgLevel ? r.p56 : static_cast<double>(result.n) / 1024);
    AwgSampleCount = static_cast<uint32_t>(result.n);
    RecordLengthAWG = ClampToInt(result.n);
    PlotCountAWG = ClampToInt(result.plotCount);
    PlotStepAWG = CurrentPeriodAWG;
    g_plotLow = result.plotMin;
    g_plotHigh = result.plotMax;
    // New samples carry no marker bits, whatever made them be computed again; new noise also
    // replaces what was sent.
    MarkersCodedAWG = 0;
    if (noise) SamplesStateAWG = 0;
  }
  if (OffsetReplotAWG) {
    OffsetReplotAWG = 0;
    if (SamplesStateAWG == 0) SamplesStateAWG = 1;
  } else {
    SamplesStateAWG = 1;
  }
  if (graphPanel > 0) {
    // The offset is drawn, not added to the samples the module gets.
    PlotMinAWG = r.offset + g_plotLow;
    PlotMaxAWG = r.offset + g_plotHigh;
    PlotSignal(1, graphPanel, 1, r.offset);
    PlotSignal(0, graphPanel, 1, r.offset);
  }
  return 0;
}

}  // namespace krtz
