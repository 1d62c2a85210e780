/*
 * Holds the composer's shared state: global counters and modes that the panel callbacks read and
 * set, and KomponRows, which owns one sample vector per component slot. RedaktMode selects add
 * (0), edit (1) or rebuild (2); KomponIndex names the slot a computation writes and RedaktIndex
 * the slot under edit. KomponCounter counts the component numbers handed out. ResetComposerGlobals
 * puts every value back to its start, including the history position and all sample rows.
 */
#include "state/composer_state.h"

#include <algorithm>
#include <new>
#include <utility>

#include "composer/undo_history.h"

namespace wavsmith {

int32_t KomponCounter = 0;
int32_t KomponIndex = 0;
int32_t RedaktMode = 0;
int32_t RedaktIndex = 0;
int32_t RedaktSticky = 0;
int32_t SmoothMode = 0;
// Each toggle keeps its state and its complement; every toggle starts as {1, 0}.
int32_t PolarState[4][2] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}};
int32_t VstavkaShown = 0;
double KolLast = 1.0;
int32_t ZonaEditMode = 0;

KomponRows MasDateKOMPON;

void ResetComposerGlobals() {
  KomponCounter = 0;
  KomponIndex = 0;
  RedaktMode = 0;
  RedaktIndex = 0;
  RedaktSticky = 0;
  ResetHistoryPosition();
  SmoothMode = 0;
  for (auto &pair : PolarState) {
    pair[0] = 1;
    pair[1] = 0;
  }
  VstavkaShown = 0;
  KolLast = 1.0;
  ZonaEditMode = 0;
  MasDateKOMPON.Clear();
}

void ComposerAtStart() {
  RedaktMode = 0;
  KomponCounter = 0;
}

void SetInsertionZoneShown(bool shown) { VstavkaShown = shown ? 1 : 0; }

void KeepInsertionLength(double kol) { KolLast = kol; }

void NextKomponentNumber() { ++KomponCounter; }

void GiveBackKomponentNumber(int32_t number) {
  // Only the last number handed out can be given back: with the counter at 5, giving back 5 leaves
  // 4, while giving back 3 leaves 5.
  if (number == KomponCounter) --KomponCounter;
}

void ForgetKomponentNumbers() { KomponCounter = 0; }

void ContinueNumbersFrom(int32_t counter) { KomponCounter = counter; }

void ComputeInSlot(int slot) { KomponIndex = slot; }

void BeginEditing(int slot) {
  RedaktIndex = slot;
  RedaktMode = 1;
}

void EndEdit() { RedaktMode = 0; }

void ResetEditing() {
  RedaktMode = 0;
  RedaktSticky = 0;
}

void KeepEditOpen(bool open) { RedaktSticky = open ? 1 : 0; }

void BeginSegmentRebuild() { RedaktMode = 2; }

void BeginListRebuild() {
  RedaktMode = 0;
  KomponCounter = 0;
}

void RebuildSlot(int slot) {
  KomponIndex = slot;
  RedaktIndex = slot;
}

void EndRebuild() {
  RedaktMode = 0;
  KomponIndex = 0;
}

void SetSmoothMode(int32_t mode) { SmoothMode = mode; }

void SetPolarState(int toggle, int32_t s) {
  // Toggles are numbered 1 to 4; any other number changes nothing.
  if (toggle < 1 || toggle > 4) return;
  PolarState[toggle - 1][0] = s;
  PolarState[toggle - 1][1] = 1 - s;
}

int32_t FlipPolarState(int toggle) {
  if (toggle < 1 || toggle > 4) return 0;
  int32_t *pair = PolarState[toggle - 1];
  pair[0] = 1 - pair[0];
  pair[1] = 1 - pair[1];
  // Both halves flip together, so {1, 0} becomes {0, 1} and 0 is returned.
  return pair[0];
}

void BeginZoneEdit() { ZonaEditMode = 1; }

void EndZoneEdit() { ZonaEditMode = 0; }

double *KomponRows::Prepare(int slot, int32_t nseg) {
  if (slot < 0 || slot >= MAX_KOMPON || nseg < 0 || nseg > MAX_POINTS) return nullptr;
  auto &row = rows_[static_cast<std::size_t>(slot)];
  // With nseg 100 the row holds 102 doubles, and Samples reports 101.
  const std::size_t size = static_cast<std::size_t>(nseg) + 2;  // samples + guard
  try {
    // A reused row keeps its old values; only elements added by the resize start at 0.
    row.resize(size, 0.0);
  } catch (const std::bad_alloc &) {
    return nullptr;  // no memory for the samples: the row stays as it was
  }
  // The guard is zeroed on every call, because shrinking a longer row would leave an old sample in
  // its place.
  row[size - 1] = 0.0;
  return row.data();
}

double *KomponRows::Row(int slot) {
  if (slot < 0 || slot >= MAX_KOMPON) return nullptr;
  auto &row = rows_[static_cast<std::size_t>(slot)];
  return row.empty() ? nullptr : row.data();
}

const double *KomponRows::Row(int slot) const {
  if (slot < 0 || slot >= MAX_KOMPON) return nullptr;
  const auto &row = rows_[static_cast<std::size_t>(slot)];
  return row.empty() ? nullptr : row.data();
}

std::size_t KomponRows::Samples(int slot) const {
  if (slot < 0 || slot >= MAX_KOMPON) return 0;
  const auto &row = rows_[static_cast<std::size_t>(slot)];
  // The guard element is not counted.
  return row.empty() ? 0 : row.size() - 1;
}

void KomponRows::EraseSlot(int slot) {
  if (slot < 0 || slot >= MAX_KOMPON) return;
  // Swapping moves each later row down one slot without copying samples, and the erased row ends
  // up last.
  for (int k = slot; k + 1 < MAX_KOMPON; ++k)
    std::swap(rows_[static_cast<std::size_t>(k)], rows_[static_cast<std::size_t>(k + 1)]);
  rows_[MAX_KOMPON - 1] = std::vector<double>();
}

void KomponRows::Clear() {
  for (auto &row : rows_) row = std::vector<double>();
}

bool KomponNumberAvailable(int32_t komponCounter) {
  // Another number can be handed out only while the counter is below MAX_KOMPON_NUMBERS.
  return komponCounter >= 0 && komponCounter < MAX_KOMPON_NUMBERS;
}

UserMessage KomponNumberLimitMessage() {
  return UserMessage{
      "Signal editor",
      "All 31 component numbers are in use. Delete the last component or empty the list "
      "to add a new one.",
      "Редактор сигналов",
      "Все 31 номер компонент использованы. Удалите последнюю компоненту или очистите "
      "список, чтобы добавить новую.",
  };
}

UserMessage NoMemoryForKomponentMessage() {
  return UserMessage{"Signal editor", "Not enough memory for the samples of the component; it was not computed.",
                     "Редактор сигналов", "Недостаточно памяти для отсчётов компоненты; она не рассчитана."};
}

}  // namespace wavsmith
