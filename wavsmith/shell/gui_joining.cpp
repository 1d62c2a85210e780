// The joining tool of the zone toolbar: computes a smooth bridge over the marked zone, shows it
// over the main graph and writes it into the signal when the operator saves it.
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/joining.h"
#include "shell/messages.h"
#include "shell/pointer_tools.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {

namespace {

constexpr MessagePair kSaveChanges{"Save changes?", "Сохранить изменения?"};
// The one-arc and the two-arc joining label their buttons differently.
constexpr MessagePair kYesOne{"Yes", "Да"}, kNoOne{"No", "Нет"};
constexpr MessagePair kYesTwo{"Yes ", "Да"}, kNoTwo{" No", "Нет"};

void CouplingMessage(Msg msg) { MessagePopup(Pick(kCouplingTitle, LangFlag), Pick(MessageTexts(msg), LangFlag)); }

void Preview(const joining::Result &r) {
  for (const joining::Piece &p : r.pieces)
    PlotWaveform(panelMP, MP_GRAPH, p.values.data(), p.values.size(), VAL_FLOAT, 1.0, 0.0,
                 static_cast<double>(p.first) * DateSignal.dt, DateSignal.dt, VAL_FAT_LINE, VAL_SOLID_SQUARE,
                 VAL_SOLID, 1, static_cast<int>(p.colour));
  ProcessSystemEvents();
}

bool AskSave(joining::Kind kind) {
  const bool two = kind == joining::Kind::kTwoArcs;
  return GenericMessagePopup(Pick(kCouplingTitle, LangFlag), Pick(kSaveChanges, LangFlag),
                             Pick(two ? kYesTwo : kYesOne, LangFlag), Pick(two ? kNoTwo : kNoOne, LangFlag),
                             nullptr, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_NO_CTRL) == 1;
}

}  // namespace

int CollbakSoprjagen(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT || !ZonaExists || ZonaEndIdx <= ZonaStartIdx) return 0;
  const uint32_t N = MainGraphMap().N;
  joining::View v;
  v.dt = DateSignal.dt;
  v.windowWidth = DateSignal.windowWidth;
  v.plotWidth = PlotWidth;
  v.plotHeight = PlotHeight;
  v.diapazonY = DiapazonY;
  const joining::Result r = joining::Join(MasSignal.data(), N, ZonaStartIdx, ZonaEndIdx, v);
  switch (r.status) {
    case joining::Status::kNothing: return 0;
    case joining::Status::kIncreaseWidth: CouplingMessage(Msg::kJoinIncreaseWidth); return 0;
    case joining::Status::kChangeWidth: CouplingMessage(Msg::kJoinChangeWidth); return 0;
    case joining::Status::kOk: break;
  }
  Preview(r);
  if (!AskSave(r.kind)) return 0;
  // An accepted bridge is a change of the signal like any other: it is offered for saving at exit.
  SignalEdited(joining::WritePieces(MasSignal.data(), N, ZonaStartIdx, ZonaEndIdx, r));
  return 0;
}

}  // namespace wavsmith
