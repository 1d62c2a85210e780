// The active channel: which channel's current record the parameter callbacks, the replot and the
// start sequences work on, how a click or a change on a panel makes its channel active, the AM
// keying source controls of the AFG and the side-by-side placement of the channel panels.
#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "param_entry.h"
#include "type_fields.h"
#include "uikit/uikit.h"

namespace krtz {

SignalRecord *CurrentRecord = nullptr;
int CurrentGraphPanel = 0;

namespace {

bool IsShownType(const ChannelTabs &t, int type) { return type >= 0 && type < t.typePanelCount; }

int TypePanelOf(const ChannelTabs &t, int type) { return IsShownType(t, type) ? t.typePanels[type] : 0; }

// The first steps of both activations: the indicators, the active panel and graph, the type
// panel shown last hidden. Returns that panel and the channel's current record, whose type
// becomes the current type (a type the channel does not have counts as none; the table files
// are checked on reading).
int BeginActivation(ChannelTabs &t, SignalRecord **record) {
  const bool afg = t.channel == Channel::AFG;
  if (panelCH_AWG > 0) SetCtrlVal(panelCH_AWG, kAwgCtrls.ActivPanelLED, afg ? 0 : 1);
  if (panelCH_AFG > 0) SetCtrlVal(panelCH_AFG, kAfgCtrls.ActivPanelLED, afg ? 1 : 0);
  ActiveChannelPanel = *t.panel;
  CurrentGraphPanel = t.graphPanel;
  const int last = TypePanelOf(t, t.lastShownType);
  if (last > 0) HidePanel(last);
  *record = &t.table[t.currentSlot];
  CurrentType = IsChannelType(t.channel, (*record)->type) ? (*record)->type : kTypeNone;
  return last;
}

}  // namespace

void ActivateChanAFG() {
  ChannelTabs &t = TabsAFG;
  SignalRecord *record = nullptr;
  const int last = BeginActivation(t, &record);
  CurrentRecord = record;
  CurrentTypePanel = last;
  if (CurrentType != kTypeNone) {
    t.lastShownType = CurrentType;
    CurrentTypePanel = TypePanelOf(t, CurrentType);
    if (CurrentTypePanel > 0) DisplayPanel(CurrentTypePanel);
  }
  DisplayPanel(panelCH_AFG);
  if (CurrentGraphPanel > 0) {
    if (CurrentType == kTypeNone)
      HidePanel(CurrentGraphPanel);
    else
      DisplayPanel(CurrentGraphPanel);
  }
  ProcessSystemEvents();
  SamplesStateAWG = 0;
}

void ActivateChanAWG() {
  ChannelTabs &t = TabsAWG;
  SignalRecord *current = nullptr;
  const int last = BeginActivation(t, &current);
  SignalRecord &record = *current;
  // The current record and type panel are the AWG's also for "none", so the offset and length
  // controls of this panel never write the other channel's record, and hiding the type panel of
  // a "none" tab never hides the other channel's.
  CurrentRecord = &record;
  CurrentTypePanel = last;
  if (CurrentType != kTypeNone) {
    if (CurrentType >= 100) {
      CurrentTypePanel = panelAWG_File;
    } else {
      t.lastShownType = CurrentType;
      CurrentTypePanel = TypePanelOf(t, CurrentType);
    }
  }
  SetCtrlVal(panelCH_AWG, kAwgCtrls.OffsetSignInt, 1000 * record.offset);
  // The length in blocks is a whole number within the control's limits; anything else counts
  // as not set and takes the control's value.
  double most = 65536;
  GetCtrlAttribute(panelCH_AWG, CH_AWG_NumbKSamplDate, ATTR_MAX_VALUE, &most);
  const int blocks = WholeField(record.p56, 1, WholeField(most, 1, 65536, 65536), 0);
  if (blocks != 0) {
    SetCtrlVal(panelCH_AWG, CH_AWG_NumbKSamplDate, blocks);
  } else {
    int blocks = 0;
    GetCtrlVal(panelCH_AWG, CH_AWG_NumbKSamplDate, &blocks);
    record.p56 = blocks;
  }
  if (CurrentType != kTypeNone) {
    DisplayPanel(panelCH_AWG);
    if (CurrentTypePanel > 0) DisplayPanel(CurrentTypePanel);
    if (CurrentGraphPanel > 0) {
      if (CurrentType >= 100)
        HidePanel(CurrentGraphPanel);
      else
        DisplayPanel(CurrentGraphPanel);
    }
  }
  ProcessSystemEvents();
  SamplesStateAWG = 0;
}

SignalRecord *RecordOfPanel(int panel) {
  if (panel > 0) {
    if (panel == panelCH_AFG || panel == panelCH_AWG) {
      if (panel != ActiveChannelPanel) (panel == panelCH_AFG ? ActivateChanAFG : ActivateChanAWG)();
    } else if (panel == TypePanelOf(TabsAFG, TabsAFG.lastShownType) && panel != CurrentTypePanel) {
      ActivateChanAFG();
    } else if ((panel == TypePanelOf(TabsAWG, TabsAWG.lastShownType) || panel == panelAWG_File) &&
               panel != CurrentTypePanel) {
      ActivateChanAWG();
    }
  }
  return CurrentRecord;
}

void SetActivPanelCh_CtrlSign(int panel, int control) {
  if (panel != CurrentTypePanel) {
    if (panel == TypePanelOf(TabsAFG, TabsAFG.lastShownType))
      ActivateChanAFG();
    else if (panel == TypePanelOf(TabsAWG, TabsAWG.lastShownType) || panel == panelAWG_File)
      ActivateChanAWG();
  }
  if (control != 0) SetActiveCtrl(panel, control);
  ProcessSystemEvents();
}

void SetActivPanelCh_CtrlCh(int panel, int control) {
  if (panel != ActiveChannelPanel) {
    if (panel == panelCH_AFG)
      ActivateChanAFG();
    else if (panel == panelCH_AWG)
      ActivateChanAWG();
  }
  if (control != 0) SetActiveCtrl(panel, control);
  ProcessSystemEvents();
}

int CallAuxilPanelParam(int panel, int event, void *, int, int) {
  if (event == EVENT_LEFT_CLICK) SetActivPanelCh_CtrlSign(panel, 0);
  return 0;
}

int CallPanelGraf(int panel, int event, void *, int, int) {
  if (event != EVENT_LEFT_CLICK || panel == CurrentGraphPanel) return 0;
  if (panel == TabsAFG.graphPanel)
    ActivateChanAFG();
  else if (panel == TabsAWG.graphPanel)
    ActivateChanAWG();
  return 0;
}

void SetAmSourceCtrls() {
  if (panelCH_AFG <= 0) return;
  if (CurrentType == 1 && CurrentRecord != nullptr && ActiveChannelPanel == panelCH_AFG) {
    const bool external = CurrentRecord->p32 != 0;
    const int am = TypePanelsAFG[1];
    for (int control : {AFG_AM_FamDate, AFG_AM_PamDate, AFG_AM_Mean}) SetCtrlAttribute(am, control, ATTR_DIMMED, external);
    SetCtrlVal(am, AFG_AM_SourceSext, external ? 1 : 0);
    for (int control : {kAfgCtrls.SynhrExt, kAfgCtrls.OffsetSignExtW, kAfgCtrls.modeInpSext})
      SetCtrlAttribute(panelCH_AFG, control, ATTR_VISIBLE, 0);
  } else {
    int sync = 0;
    GetCtrlVal(panelCH_AFG, kAfgCtrls.SynhrExt, &sync);
    SetCtrlAttribute(panelCH_AFG, kAfgCtrls.SynhrExt, ATTR_VISIBLE, 1);
    SetCtrlAttribute(panelCH_AFG, kAfgCtrls.OffsetSignExtW, ATTR_VISIBLE, sync != 0);
    SetCtrlAttribute(panelCH_AFG, kAfgCtrls.modeInpSext, ATTR_VISIBLE, sync != 0);
  }
  InputSentAFG = 0;
}

void AlignChanPanels() {
  if (panelCH_AFG <= 0 || panelCH_AWG <= 0) return;
  int shownAfg = 0, shownAwg = 0;
  GetPanelAttribute(panelCH_AFG, ATTR_VISIBLE, &shownAfg);
  GetPanelAttribute(panelCH_AWG, ATTR_VISIBLE, &shownAwg);
  if (!shownAfg || !shownAwg) return;
  int leftA = 0, widthA = 0, leftB = 0, widthB = 0;
  GetPanelAttribute(panelCH_AFG, ATTR_LEFT, &leftA);
  GetPanelAttribute(panelCH_AFG, ATTR_WIDTH, &widthA);
  GetPanelAttribute(panelCH_AWG, ATTR_LEFT, &leftB);
  GetPanelAttribute(panelCH_AWG, ATTR_WIDTH, &widthB);
  int newA = leftA, newB = leftB;
  if (!AlignSideBySide(leftA, widthA, leftB, widthB, &newA, &newB)) return;
  if (newA != leftA) SetPanelAttribute(panelCH_AFG, ATTR_LEFT, newA);
  if (newB != leftB) SetPanelAttribute(panelCH_AWG, ATTR_LEFT, newB);
}

}  // namespace krtz
