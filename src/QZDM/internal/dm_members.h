// What the dimensioning services share about the dimension in hand: the
// member slots of DMSPC, its text parameters, the liveness of an element,
// the element and dimension set types, the test of a value against a list
// and the one-sided line test.
//
// Workload: a few slot and field accesses per service call; all inline.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "qzincl.h"
#include "qzincl_dim.h"
#include "qztypes.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

// 1 when n·p − c of the line (unit normal n = line[0..1], distance c =
// line[2]) is at least the length resolution, else 0: the point lies on the
// positive side of the line by one resolution or more. One-sided.
extern "C" int C_ptonln(const double* line, const double* p);

namespace qz::dm {

// Member slots of DMSPC.
inline constexpr std::size_t kSlotLine = 0;      // dimension line
inline constexpr std::size_t kSlotExtension = 1; // second dimension-line element or extension
inline constexpr std::size_t kSlotWitness1 = 2;
inline constexpr std::size_t kSlotWitness2 = 3;
inline constexpr std::size_t kSlotText = 4;
inline constexpr std::size_t kSlotLeader1 = 5;
inline constexpr std::size_t kSlotLeader2 = 6;
inline constexpr std::size_t kSlotAdditional = 7;

inline ElementPointer slot(std::size_t k) {
  return ElementPointer{DMSPC.word(spc::slot_word(k)), DMSPC.word(spc::slot_word(k) + 1)};
}
inline void set_slot(std::size_t k, const ElementPointer& e) {
  DMSPC.word(spc::slot_word(k)) = e.model;
  DMSPC.word(spc::slot_word(k) + 1) = e.index;
}

// True when the pointer names a live element.
inline bool live(const ElementPointer& e) {
  int status = 1;
  C_mgqry_ptrchk(&e, &status);
  return status == 0;
}

// Element types (C_mgqry_getgt) of the members a dimension is made of and
// measured from.
inline constexpr int kPoint = 1;
inline constexpr int kLine = 2;
inline constexpr int kArc = 3;
inline constexpr int kCurve = 15;

// The dimension set types.
inline bool is_dimension_type(int type) {
  return type == 3015 || type == 3016 || type == 3019 || type == 3020 || type == 3021;
}

// True when v is one of the listed values (a subtype among those a rule
// names).
inline bool one_of(int v, std::initializer_list<int> list) {
  for (int x : list) {
    if (v == x) return true;
  }
  return false;
}

// The text parameters at DMSPC words 0-13, copied in and out whole.
inline TextParameters text_parameters() {
  TextParameters p{};
  static_assert(sizeof p == 4 * spc::kTextParamsWords);
  std::memcpy(&p, DMSPC.bytes(0, sizeof p).data(), sizeof p);
  return p;
}
inline void set_text_parameters(const TextParameters& p) {
  std::memcpy(DMSPC.bytes(0, sizeof p).data(), &p, sizeof p);
}

// Room of the buffers handed to the text services for a text.
inline constexpr std::size_t kTextBuffer = 520;

// The byte that stands before and after the value of a dimension text (in
// a two-byte text the second byte of the cell 0x00 0xFF).
inline constexpr unsigned char kValueMarker = 0xFF;

}  // namespace qz::dm

namespace qz::dm {

// The set types and subtypes whose text can be aligned with a witness line:
// not 3016, 3020 or 3021, subtype 1, 2, 3 or 7.
inline bool aligns_with_witness(const ElementPointer* set) {
  const int type = C_mgqry_getgt(set), subtype = C_mgqry_getsgt(set);
  return type != 3016 && type != 3020 && type != 3021 &&
         (subtype == 1 || subtype == 2 || subtype == 3 || subtype == 7);
}

// Hides the witness line of the dimension in hand that `noshow` names (1
// the first, 2 the second; the one that lies on a witness line of a
// dimension it was lined up with) and clears `noshow`.
inline void hide_named_witness(int& noshow) {
  if (noshow == 1 || noshow == 2) {
    const ElementPointer w = slot(noshow == 1 ? kSlotWitness1 : kSlotWitness2);
    C_mgrpl_sethidb(1, &w);
  }
  noshow = 0;
}

}  // namespace qz::dm
