// The composer's stored records: one component record per slot and the segment
// state that holds them. Up to the texts they are laid out as the component-set
// file lays them out (checked at compile time); the file reader and writer
// (files/component_set.h) carry the texts between the file's Windows-1251 and UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "limits.h"

namespace wavsmith {

// The component-set file holds a record's text in 511 characters and its type name in 127, one
// byte a character in Windows-1251, each with a terminator. In memory the texts are UTF-8, in
// which a character of that code page takes up to three bytes: the fields hold as many
// characters as the file's, so every text the file carries is read whole.
inline constexpr std::size_t kTextChars = 511;
inline constexpr std::size_t kTypeNameChars = 127;
inline constexpr std::size_t kTextBytes = kTextChars * 3 + 1;
inline constexpr std::size_t kTypeNameBytes = kTypeNameChars * 3 + 1;

// Characters a text field of N bytes takes: the record's two text fields take what the file's
// fields hold; any other field as many as its bytes allow.
template <std::size_t N>
constexpr std::size_t FieldChars() {
  return N == kTextBytes ? kTextChars : N == kTypeNameBytes ? kTypeNameChars : N - 1;
}

// One component: its type, identity, plot colour and the parameter values the
// synthesis used. Types 1..20 are standard shapes, -1 a formula component.
struct KomponentRec {
  int32_t type;              // 1..20 standard, -1 formula, -2 a zone of the signal
  int32_t number;            // K number, 1..31
  int32_t shown;             // 0/1: the tree item is marked
  int32_t brokenRef;         // 0/1: formula names a deleted component
  int32_t creationCounter;   // KomponCounter at registration
  int32_t reserved;          // a zone component (type -2): key of its samples; else zero
  int32_t toggle;            // two-state toggle of types 7, 8, 10, 11, 15
  int32_t colour;            // 0xRRGGBB
  double amplitude;          // V
  double level;              // V, type 1
  double frequency;          // Hz
  double carrierFrequency;   // Hz, type 19
  double period;             // s, whole sampling periods
  double carrierPeriod;      // s, type 19
  double cycles;             // periods per segment
  double shiftVoltage;       // V
  double duty;               // %, type 13
  double pulseDuration;      // s
  double riseDuration;       // s
  double fallDuration;       // s
  double delay;              // s
  double initialFrequency;   // Hz, type 18
  double finalFrequency;     // Hz, type 18
  double initialAmplitude;   // V, type 17
  double finalAmplitude;     // V, type 17
  double initialPhase;       // unit of the first phase ring
  double finalPhase;         // unit of the second phase ring, type 19
  double sincShift;          // s, type 3
  double sincInterval;       // s, type 3
  double timeConstant;       // s, types 8, 9, 12
  char text[kTextBytes];          // formula text or parameter summary, UTF-8
  char typeName[kTypeNameBytes];  // type name as chosen, UTF-8
};

static_assert(offsetof(KomponentRec, type) == 0);
static_assert(offsetof(KomponentRec, number) == 4);
static_assert(offsetof(KomponentRec, shown) == 8);
static_assert(offsetof(KomponentRec, brokenRef) == 12);
static_assert(offsetof(KomponentRec, creationCounter) == 16);
static_assert(offsetof(KomponentRec, reserved) == 20);
static_assert(offsetof(KomponentRec, toggle) == 24);
static_assert(offsetof(KomponentRec, colour) == 28);
static_assert(offsetof(KomponentRec, amplitude) == 32);
static_assert(offsetof(KomponentRec, level) == 40);
static_assert(offsetof(KomponentRec, frequency) == 48);
static_assert(offsetof(KomponentRec, carrierFrequency) == 56);
static_assert(offsetof(KomponentRec, period) == 64);
static_assert(offsetof(KomponentRec, carrierPeriod) == 72);
static_assert(offsetof(KomponentRec, cycles) == 80);
static_assert(offsetof(KomponentRec, shiftVoltage) == 88);
static_assert(offsetof(KomponentRec, duty) == 96);
static_assert(offsetof(KomponentRec, pulseDuration) == 104);
static_assert(offsetof(KomponentRec, riseDuration) == 112);
static_assert(offsetof(KomponentRec, fallDuration) == 120);
static_assert(offsetof(KomponentRec, delay) == 128);
static_assert(offsetof(KomponentRec, initialFrequency) == 136);
static_assert(offsetof(KomponentRec, finalFrequency) == 144);
static_assert(offsetof(KomponentRec, initialAmplitude) == 152);
static_assert(offsetof(KomponentRec, finalAmplitude) == 160);
static_assert(offsetof(KomponentRec, initialPhase) == 168);
static_assert(offsetof(KomponentRec, finalPhase) == 176);
static_assert(offsetof(KomponentRec, sincShift) == 184);
static_assert(offsetof(KomponentRec, sincInterval) == 192);
static_assert(offsetof(KomponentRec, timeConstant) == 200);
static_assert(offsetof(KomponentRec, text) == 208);

// The segment settings and the component records: the undo unit of the
// composer. The current one follows the editor's header record; five copies
// follow it as the undo history.
struct SegmentState {
  double spare;              // 0.5 at start, carried along, never read
  double segmentDuration;    // s
  int32_t Nseg;              // points per segment; a row holds Nseg + 1 samples
  int32_t componentCount;    // slots in use, 0..15
  int32_t treeItemCount;     // items of the component tree
  int32_t reserved;          // zero as written, never read
  KomponentRec records[MAX_KOMPON];
};

static_assert(offsetof(SegmentState, spare) == 0);
static_assert(offsetof(SegmentState, segmentDuration) == 8);
static_assert(offsetof(SegmentState, Nseg) == 16);
static_assert(offsetof(SegmentState, componentCount) == 20);
static_assert(offsetof(SegmentState, treeItemCount) == 24);
static_assert(offsetof(SegmentState, reserved) == 28);
static_assert(offsetof(SegmentState, records) == 32);

// Default colours of new components, indexed by the component counter at
// registration. The last entry also serves as a fixed plot colour.
inline constexpr int32_t ColorKompon[MAX_KOMPON_NUMBERS] = {
    0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808000, 0x008080,
    0x800080, 0xFF8080, 0x80FF80, 0x8080FF, 0xFFFF80, 0xFF80FF, 0x80FFFF, 0x800000,
    0x008000, 0x000080, 0x80FF00, 0x0080FF, 0xFF0080, 0xFF8000, 0x00FF80, 0x8000FF,
    0x808040, 0x408080, 0x804080, 0x408000, 0x004080, 0x800040, 0x6666CC,
};
static_assert(ColorKompon[MAX_KOMPON_NUMBERS - 1] == 0x6666CC);

// A fresh segment state as the editor starts with it.
inline SegmentState MakeInitialSegmentState() {
  SegmentState s{};
  s.spare = 0.5;
  return s;
}

}  // namespace wavsmith
