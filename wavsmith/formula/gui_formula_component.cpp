// FormulaToComponent: the formula engine's one entry on the segment panel. It compiles a
// formula, evaluates it at every sample of the segment into the slot's row, smooths the row
// when asked, and registers the slot as a new component or updates the component under edit.
// A failure shows its message and leaves the row, the record and the panel as they were.
#include <array>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "state/composer_state.h"
#include "formula/formula_hook.h"
#include "formula/formula_compiler.h"
#include "formula/formula_component.h"
#include "formula/gui_formula.h"
#include "state/handles.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {

namespace {

void ShowFailure(const FormulaOutcome &outcome) {
  // The caller shows the busy cursor while the formula is worked on; an error message is read
  // with the normal one. An empty text leaves the cursor alone.
  if (outcome.result < 0) SetMouseCursor(VAL_DEFAULT_CURSOR);
  MessagePopup(outcome.title.c_str(), outcome.text.c_str());
}

// The components a formula in `slot` may name: those on the segment now. Map entries that
// still point at slots the list no longer holds (the list was emptied) name nothing.
struct SegmentComponents {
  std::array<int32_t, kFormulaKomponNumbers> map{};
  FormulaComponents components;

  explicit SegmentComponents(int slot) {
    const int32_t inUse = DateSignal.segment.componentCount;
    for (int n = 0; n < kFormulaKomponNumbers; ++n) {
      const int32_t entry = DateSignal.KomponMap[n];
      const int32_t s = entry - 1;
      const bool onSegment = entry > 0 && s < MAX_KOMPON && (s < inUse || s == slot);
      map[static_cast<std::size_t>(n)] = onSegment ? entry : 0;
    }
    components.komponMap = map.data();
    components.ownSlot = slot;
    components.row = [](int s) -> std::span<const double> {
      const double *row = MasDateKOMPON.Row(s);
      if (row == nullptr) return {};
      return {row, MasDateKOMPON.Samples(s)};
    };
  }
};

void PlotSlot(int slot, std::size_t samples, int colour) {
  const double *row = MasDateKOMPON.Row(slot);
  if (row == nullptr) return;
  PlotWaveform(panelPR, PR_GRAPH, row, samples, VAL_DOUBLE, 1.0, 0.0, 0.0, DateSignal.dt, VAL_THIN_LINE,
               VAL_SOLID_SQUARE, VAL_SOLID, 1, colour);
}

// A new component in `slot`: name button, tree item, row controls, plot and the counts.
void Register(int slot, std::size_t samples) {
  const KomponentRec &rec = DateSignal.segment.records[slot];
  const FormulaRegistration g =
      MakeFormulaRegistration(rec.number, KomponCounter, std::string_view(rec.text, strnlen(rec.text, sizeof rec.text)));
  SetFormulaKind(slot, g.type, g.brokenRef);
  // Column 1 names the kind in Russian in both interface languages; column 2 shows the text.
  ShowNewComponent(slot, g.column1.c_str(), g.column2.c_str());
  PlotSlot(slot, samples, rec.colour);
  CountRegisteredKomponent();
}

// The component under edit was computed again: end the edit unless it stays open, replot,
// and show the formula, without a smoothing prefix, in its tree item.
void Update(int slot, const char *text) {
  if (RedaktSticky == 0) {
    if (RedaktIndex >= 0 && RedaktIndex < MAX_KOMPON) SetCtrlVal(panelPR, PR_RED_K[RedaktIndex], 0);
    if (panelPAN2 > 0) HidePanel(panelPAN2);
  }
  PlotKomponents();
  SetTreeCellAttribute(panelPR, PR_TREE, slot, 2, ATTR_LABEL_TEXT_CELL, text);
}

}  // namespace

int FormulaToComponent(const char *text, int slot) {
  const bool english = LangFlag != 0;
  const std::string_view typed = text != nullptr ? std::string_view(text) : std::string_view();
  if (typed.empty()) {
    ShowFailure(FormulaFailure(FormulaError::Empty, english));
    return 1;
  }
  if (slot < 0 || slot >= MAX_KOMPON) return -1;

  const SegmentComponents segment(slot);
  FormulaJob job;
  job.text = typed;
  job.nseg = DateSignal.segment.Nseg;
  job.dt = DateSignal.dt;
  job.components = segment.components;
  job.english = english;
  job.smoothMode = SmoothMode;
  const std::size_t samples = job.nseg < 0 ? 0 : static_cast<std::size_t>(job.nseg) + 1;
  job.threads = samples >= kFormulaParallelSamples ? 0u : 1u;
  // The slot's row is sized only once the formula has compiled, so a refused formula leaves it.
  const FormulaRowResult r = FormulaToRow(job, [slot, &job](std::size_t n) -> std::span<double> {
    try {
      double *row = MasDateKOMPON.Prepare(slot, job.nseg);
      return row != nullptr ? std::span<double>(row, n) : std::span<double>();
    } catch (const std::bad_alloc &) {
      return {};
    }
  });
  if (r.outcome.result != 0) {
    ShowFailure(r.outcome);
    return r.outcome.result;
  }

  ClearBrokenReference(slot);
  if (RedaktMode == 0) {
    Register(slot, samples);
  } else if (RedaktMode == 1) {
    Update(slot, r.formula.c_str());
  }
  return 0;
}

}  // namespace wavsmith
