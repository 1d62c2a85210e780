// Samples of the components made from a zone of the signal ("Редактирование" of the zone menu).
// Such a component has no parameters to compute it from: its samples are kept here, named by a
// key that its record holds, so a state put back from the undo history or read from a
// component-set file gets the very samples the zone had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "state/segment_state.h"

namespace wavsmith {

// Record type of a component made from a zone of the signal: neither one of the standard types
// 1..20 nor a formula (-1). Its record's `reserved` field holds the key of its samples.
inline constexpr int32_t kZoneKomponType = -2;

inline bool IsZoneKomponent(const KomponentRec &rec) { return rec.type == kZoneKomponType; }
inline uint32_t ZoneKey(const KomponentRec &rec) { return static_cast<uint32_t>(rec.reserved); }
// What the component list shows as the type of such a component.
inline const char *ZoneKomponentName(int langFlag) { return langFlag ? "Editing signal" : "Редактирование сигнала"; }

// A zone's samples as taken from the signal (single precision, as the signal holds them).
using ZoneSampleRow = std::shared_ptr<const std::vector<float>>;

class ZoneSamples {
 public:
  // Keeps `samples` and returns their new key (1 and up; never 0).
  uint32_t Add(std::vector<float> samples);
  // The samples of `key`, or nullptr when none are kept under it.
  ZoneSampleRow Find(uint32_t key) const;
  // Drops every row that none of `states` names (components in use only).
  void KeepOnly(const SegmentState *const *states, std::size_t count);
  std::size_t Size() const { return rows_.size(); }
  void Clear() { rows_.clear(); }

 private:
  std::map<uint32_t, ZoneSampleRow> rows_;
  uint32_t next_ = 1;
};

extern ZoneSamples ZoneRows;

// Writes the zone samples of `rec` into a row prepared for `nseg` points (nseg + 1 samples): the
// first samples of the zone as far as they reach, zeros after them. False when no samples are
// kept under the record's key (the row is then all zero).
bool FillZoneRow(const ZoneSamples &store, const KomponentRec &rec, int32_t nseg, double *row);

}  // namespace wavsmith
