// Computing a stored list of 15 components again (a step in the history, a component-set file,
// a new segment length), interleaved with its floor in the same run (bench/common/interleaved.h):
// the same synthesis and formula calls in a plain loop, one component after the other, into the
// same rows. The rebuild computes the standard rows on every core, then the formulas in slot
// order. Segments of 1,000,009 and 5,000,009 samples.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "../common/interleaved.h"
#include "segment_rows.h"
#include "composer/komponent_list.h"
#include "formula/formula_component.h"

namespace {

using namespace wavsmith;

constexpr double kDt = 8e-10;

// Twelve standard components of varied cost and three formulas naming them.
struct StoredList {
  SegmentState seg = MakeInitialSegmentState();
  int32_t map[MAX_KOMPON_NUMBERS] = {};
  const char *formulas[3] = {"K1*2+K2", "sin(K3)*K4", "ЛСГ3(K1-K5)"};

  explicit StoredList(int32_t nseg) {
    seg.Nseg = nseg;
    seg.segmentDuration = kDt * nseg;
    const int types[12] = {2, 4, 5, 6, 13, 16, 17, 18, 19, 7, 10, 14};
    std::vector<double> row(static_cast<std::size_t>(nseg) + 1);
    for (int k = 0; k < 12; ++k) {
      ParamRows p = Rows();
      KomponentRec &r = seg.records[k];
      SynthesizeKomponent(types[k], p, {kDt, nseg, seg.segmentDuration}, 1, r, row.data(), row.size());
      r.number = k + 1;
    }
    for (int k = 12; k < 15; ++k) {
      KomponentRec &r = seg.records[k];
      r.type = -1;
      r.number = k + 1;
      CopyUtf8Field(r.text, formulas[k - 12]);
    }
    seg.componentCount = 15;
    RebuildKomponMap(seg, map);
  }

  ParamRows Rows() const {
    ParamRows p = bench_composer::SegmentRows(seg.segmentDuration);
    p.DLINA_SREZA_t6r3 = seg.segmentDuration / 10;
    return p;
  }

  void Formula(int slot, KomponRows &rows) {
    FormulaJob job;
    const KomponentRec &r = seg.records[slot];
    job.text = r.text;
    job.nseg = seg.Nseg;
    job.dt = kDt;
    job.components.komponMap = map;
    job.components.ownSlot = slot;
    job.components.row = [&rows](int s) -> std::span<const double> {
      return rows.Row(s) ? std::span<const double>(rows.Row(s), rows.Samples(s)) : std::span<const double>();
    };
    job.threads = 0;
    double *row = rows.Prepare(slot, seg.Nseg);
    const FormulaRowResult res = FormulaToRow(job, std::span<double>(row, static_cast<std::size_t>(seg.Nseg) + 1));
    if (res.outcome.result != 0) std::abort();
  }
};

void BM_Rebuild(benchmark::State &state) {
  StoredList list(static_cast<int32_t>(state.range(0)));
  KomponRows rows;
  const ParamRows panel;
  // The floor: each record shown into the rows and computed, then each formula, one by one.
  auto floor = [&] {
    ParamRows shown = panel;
    for (int k = 0; k < 12; ++k) {
      KomponentRec &r = list.seg.records[k];
      ApplyShownParams(ParamsOfRecord(r), shown);
      ParamRows p = shown;
      double *row = rows.Prepare(k, list.seg.Nseg);
      if (!SynthesizeKomponent(r.type, p, {kDt, list.seg.Nseg, list.seg.segmentDuration}, 1, r, row,
                               static_cast<std::size_t>(list.seg.Nseg) + 1)
               .ok)
        std::abort();
    }
    for (int k = 12; k < 15; ++k) list.Formula(k, rows);
  };
  auto subject = [&] {
    for (const RebuiltSlot &s : ComputeStandardRows(list.seg, kDt, panel, 1, rows, false, 0))
      if (s.standard && !s.result.ok) std::abort();
    for (int k = 12; k < 15; ++k) list.Formula(k, rows);
  };
  suite_bench::Interleaved(state, "the same calls one by one", floor, subject);
  benchmark::DoNotOptimize(rows.Row(14));
}
BENCHMARK(BM_Rebuild)->Arg(1000009)->Arg(MAX_POINTS)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
