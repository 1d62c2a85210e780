// The AWG channel's data path on the panels: the header of the waveform file of an AWG record,
// and the button that sends the samples into the module (the AWG start runs it first). The file
// reading, the marker coding and the transfers are in krtz_core (awg_data).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "afg_sequence.h"
#include "awg_data.h"
#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"

namespace krtz {

int AwgFileSampleCount = 0;

namespace {

// The header of the file prepared last, and its path: the transfer reopens the file and checks
// that it still says the same.
AwgFileHeader g_header;
std::string g_path;

bool IsFileType(int type) { return type == 100 || type == 101; }

AwgMarker MarkerControls(int on, int length, int offset, int periodic) {
  AwgMarker m;
  m.on = CtrlInt(panelCH_AWG, on) != 0;
  m.duration = CtrlNumber(panelCH_AWG, length);
  m.offset = CtrlNumber(panelCH_AWG, offset);
  m.periodic = CtrlInt(panelCH_AWG, periodic) != 0;
  return m;
}

// The end of a failed transfer: the start toggle goes off (not for a busy module, which may
// take the samples at the next try) and the invoking button goes back up.
int Failed(int panel, int control, bool busy) {
  if (panelCH_AWG > 0 && !busy) SetCtrlVal(panelCH_AWG, CH_AWG_StartGenAWG, 0);
  if (panel != 0) SetCtrlVal(panel, control, 0);
  return 1;
}

int ShowTransferFailure(const AwgTransferResult &r, int panel, int control) {
  if (r.outcome == AwgTransferOutcome::DriverError) {
    ShowDriverMessage(r.status);
    return Failed(panel, control, r.status == VEXNOR_ERROR_AWG_BUSY);
  }
  PanelMessage(r.message.Text(LanguageFlag).c_str());
  return Failed(panel, control, false);
}

}  // namespace

int ReadFileHeaderAWG(SignalRecord &record, int graphPanel) {
  AwgFileSampleCount = 0;
  SamplesStateAWG = 0;
  const std::string path(record.path, strnlen(record.path, sizeof record.path));
  AwgFileHeader h;
  AwgDataMessage why;
  if (!ReadAwgFileHeader(path, h, why)) {
    // The length shown is that of no file, not of the file read before.
    if (panelCH_AWG > 0) SetCtrlVal(panelCH_AWG, CH_AWG_SetKSamplDate, "0.0");
    // A record whose file is not chosen yet is plotted empty; only a transfer says so.
    if (!path.empty() || graphPanel == 0) PanelMessage(why.Text(LanguageFlag).c_str());
    return 1;
  }
  FileMarkersAWG = h.wfe ? h.markersFlag : 0;
  // A rate or offset other than the one the module was given must be sent again.
  const int index = AwgRateIndexOfPeriod(h.period);
  if (SampleRateTable[index].period != CurrentPeriodAWG || record.offset != h.offset) ParamsSentAWG = 0;
  record.offset = h.offset;
  // The offset field shows the record's offset, now the file's.
  if (panelCH_AWG > 0 && &record == &SignalTableAWG[TabsAWG.currentSlot])
    SetCtrlVal(panelCH_AWG, kAwgCtrls.OffsetSignInt, 1000 * record.offset);
  CurrentPeriodAWG = SampleRateTable[index].period;
  CurrentRateAWG = SampleRateTable[index].rate;
  if (panelCH_AWG > 0) SetCtrlVal(panelCH_AWG, CH_AWG_FreqSample, index);
  const uint64_t prepared = std::min<uint64_t>(h.sampleCount, kAwgBlockSamples);
  if (AllocBufAWG(prepared) < 0) return 1;
  if (h.bytesPerSample == 4 && AllocBufFloat(prepared) < 0) return 1;
  AwgFileSampleCount = static_cast<int>(h.sampleCount);
  if (panelCH_AWG > 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.1f", static_cast<double>(static_cast<uint32_t>(h.sampleCount)) / 1024);
    SetCtrlVal(panelCH_AWG, CH_AWG_SetKSamplDate, text);
  }
  g_header = h;
  g_path = path;
  SamplesStateAWG = 1;
  return 0;
}

int WriteDataAWG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  if (panel != 0) ProcessSystemEvents();
  // The AWG's own record, whichever channel is active.
  const SignalRecord &record = SignalTableAWG[std::clamp(TabsAWG.currentSlot, 0, kAwgRecords - 1)];
  if (record.type == kTypeNone) {
    PanelMessage(NoSignalText(LanguageFlag));
    return Failed(panel, control, false);
  }
  const bool file = IsFileType(record.type);
  // A file's header is read again before each transfer, so the transfer follows the file as it
  // is now; computed samples are built when none are prepared.
  if (SamplesStateAWG == 0 || file) {
    // The synthesis and the header read say themselves why nothing could be prepared.
    if (CalcSignalAWG(0) != 0) return Failed(panel, control, false);
    if (SamplesStateAWG == 0) {
      PanelMessage(NoSignalText(LanguageFlag));
      return Failed(panel, control, false);
    }
  }
  if (file) {
    const AwgTransferResult r = StreamAwgFile(DriverSession, g_path, g_header, AwgSamples, FloatSamples);
    // The next transfer reads the file again from its start.
    SamplesStateAWG = 0;
    if (r.outcome != AwgTransferOutcome::Sent) return ShowTransferFailure(r, panel, control);
  } else {
    if (AwgSamples.size() < AwgSampleCount || AwgSampleCount == 0) {
      PanelMessage(NoSignalText(LanguageFlag));
      return Failed(panel, control, false);
    }
    if (MarkersCodedAWG == 0) {
      SetMarkersAWG(AwgSamples.data(), AwgSampleCount,
                    MarkerControls(CH_AWG_stMarker1, CH_AWG_Marker1_t, CH_AWG_OffsetMarker1, CH_AWG_FrequMarker1),
                    MarkerControls(CH_AWG_stMarker2, CH_AWG_Marker2_t, CH_AWG_OffsetMarker2, CH_AWG_FrequMarker2),
                    CurrentPeriodAWG);
      MarkersCodedAWG = 1;
      // The module holds the samples with the old marker bits: they go again.
      if (SamplesStateAWG == 2) SamplesStateAWG = 1;
    }
    if (SamplesStateAWG == 1 || panel != 0) {
      const AwgTransferResult r = SendAwgRecord(DriverSession, AwgSamples.data(), AwgSampleCount);
      if (r.outcome != AwgTransferOutcome::Sent) return ShowTransferFailure(r, panel, control);
      SamplesStateAWG = 2;
    }
  }
  if (panel != 0) SetCtrlVal(panel, control, 0);
  return 0;
}

}  // namespace krtz
