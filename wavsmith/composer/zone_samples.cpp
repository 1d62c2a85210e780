/*
 * Keeps zone samples in a map from a 32-bit key to a shared, read-only row. Add hands out the next
 * free key and Find looks one up. KeepOnly prunes the rows that no in-use zone component of the
 * given states names, and FillZoneRow copies a row into a double buffer sized for a segment.
 */
#include "composer/zone_samples.h"

#include <algorithm>
#include <set>
#include <utility>

#include "state/limits.h"

namespace wavsmith {

ZoneSamples ZoneRows;

uint32_t ZoneSamples::Add(std::vector<float> samples) {
  // Keys fit the record's 32-bit field as a positive number.
  if (next_ == 0 || next_ > 0x7FFFFFFFu) next_ = 1;
  while (rows_.count(next_) != 0) ++next_;
  // Probing from next_ skips keys still held, so a key that KeepOnly kept is not handed out a
  // second time.
  const uint32_t key = next_++;
  rows_[key] = std::make_shared<const std::vector<float>>(std::move(samples));
  return key;
}

ZoneSampleRow ZoneSamples::Find(uint32_t key) const {
  const auto it = rows_.find(key);
  return it == rows_.end() ? nullptr : it->second;
}

void ZoneSamples::KeepOnly(const SegmentState *const *states, std::size_t count) {
  std::set<uint32_t> used;
  for (std::size_t s = 0; s < count; ++s) {
    if (states[s] == nullptr) continue;
    const int n = std::clamp(states[s]->componentCount, 0, MAX_KOMPON);
    for (int k = 0; k < n; ++k)
      if (IsZoneKomponent(states[s]->records[k])) used.insert(ZoneKey(states[s]->records[k]));
  }
  for (auto it = rows_.begin(); it != rows_.end();) it = used.count(it->first) != 0 ? std::next(it) : rows_.erase(it);
}

bool FillZoneRow(const ZoneSamples &store, const KomponentRec &rec, int32_t nseg, double *row) {
  if (row == nullptr || nseg < 0) return false;
  const std::size_t n = static_cast<std::size_t>(nseg) + 1;
  const ZoneSampleRow samples = store.Find(ZoneKey(rec));
  const std::size_t have = samples == nullptr ? 0 : std::min(samples->size(), n);
  for (std::size_t i = 0; i < have; ++i) row[i] = (*samples)[i];
  // E.g. nseg 3 with 2 kept samples gives the row s0, s1, 0, 0; an unknown key gives four zeros
  // and false.
  std::fill(row + have, row + n, 0.0);
  return samples != nullptr;
}

}  // namespace wavsmith
