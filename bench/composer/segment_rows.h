// Parameter rows the composer benchmarks compute their components from: every standard type gets
// a signal over the whole segment of `duration` seconds (1000 periods or cycles, pulses a third
// of the segment long, fronts a 5000th of it, sweeps from 100 kHz to 10 MHz).
#pragma once

#include "composer/synthesis.h"

namespace bench_composer {

inline wavsmith::ParamRows SegmentRows(double duration) {
  wavsmith::ParamRows p;
  const double d = duration;
  p.KOL_CIKL_t5r2 = 1000.0;
  p.PERIOD_KOMP_t5r1 = d / 1000.0;
  p.FREGUENC_t5r0 = 1000.0 / d;
  p.AMPLITUDA2_t6r0 = 2.0;
  p.UROVENI_t6r0 = 1.0;
  p.FASA_t6r1 = 30.0;
  p.ring1 = 2;
  p.OFFS_t6r2 = p.OFFS_t6r3 = p.OFFS_t5r0 = p.OFFS_t5r3 = 0.25;
  p.DO_IMP_t6r1 = d / 3;
  p.DLINA_IMP_t6r2 = d / 3;
  p.DLINA_IMPULS_t6r1 = p.DLINA_FRONTA_t6r2 = p.DLINA_SREZA_t6r3 = d / 5000;
  p.SKVAJN_t6r3 = 40.0;
  p.FREGUENC_0_t5r0 = 1e6;
  p.PERIOD_KOMP_0_t5r1 = 1e-6;
  p.FREGUENC_t5r2 = 1e6;
  p.PERIOD_KOMP_t5r3 = 1e-6;
  p.KOL_CIKL_t5r4 = 5000;
  p.Urov1_t6r0 = 0.0;
  p.Urov2_t6r1 = 1.0;
  p.BEGIN_FREG_t6r1 = 1e5;
  p.END_FREG_t6r2 = 1e7;
  return p;
}

}  // namespace bench_composer
