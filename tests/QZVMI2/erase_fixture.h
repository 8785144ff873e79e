// Fixture of the erase tests: a built model with a view, and helpers for
// named sets, offset groups and snapshots.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/model_word.h"
#include "qzincl.h"
#include "qzvmi2.h"
#include "support/qz_chains.h"
#include "support/qz_model.h"

namespace qz::test {

// Status bits of an element's display state: shown, and drawn in display 1.
inline constexpr std::int32_t kShown = 0x1;
inline constexpr std::int32_t kDisplay1 = 0x8;

class EraseModel : public BuiltModel {
 protected:
  RawModel& raw() { return build->raw(); }
  // A named set: its name element (3009, subtype 1) first, then members.
  ElementPointer named_set(std::initializer_list<ElementPointer> members) {
    const ElementPointer name = element(3009, 1, {0x41, 0, 0, 0, 0});
    std::vector<ElementPointer> all{name};
    all.insert(all.end(), members);
    return make_set(3012, all);
  }
  ElementPointer make_set(int type, std::vector<ElementPointer> members) {
    members.push_back({model, 0});
    ElementPointer s{};
    int st = -1;
    C_mecrt_makset(type, 0, 1, members.data(), &s, &st);
    EXPECT_EQ(st, 0);
    return s;
  }
  // An element of any type with a payload of words.
  ElementPointer element(int type, int subtype, std::vector<std::int32_t> payload) {
    std::int32_t v[QZ_HEADER_VALUES] = {type, subtype, 1};
    ElementPointer e{};
    int st = -1;
    C_mgcrt_stoelm_l(v, static_cast<int>(payload.size()), payload.data(), qz::vmi::Word{}, &e, &st);
    EXPECT_EQ(st, 0);
    return e;
  }
  // A base curve and a derived offset curve on it (payload word 10 names
  // the base); the derived curve is in no offset group yet.
  std::pair<ElementPointer, ElementPointer> offset_curves() {
    const ElementPointer base = element(15, 0, std::vector<std::int32_t>(12, 0));
    std::vector<std::int32_t> words(12, 0);
    words[10] = base.index;
    return {base, element(15, 2, words)};
  }
  // An element (2002, subtype 5) whose counter, payload word 26, stands at
  // `count`, and a detail reference (2001) naming it in payload word 11.
  std::pair<ElementPointer, ElementPointer> counted_reference(std::int32_t count) {
    std::vector<std::int32_t> target(30, 0);
    target[26] = count;
    const ElementPointer counted = element(2002, 5, target);
    std::vector<std::int32_t> ref(12, 0);
    ref[11] = counted.index;
    return {counted, element(2001, 0, ref)};
  }
  // Adds a derived offset curve to its base curve's offset group; the status.
  int join_offset_group(const ElementPointer& derived) {
    int st = -1;
    C_merpl_addosp(&derived, &st);
    return st;
  }
  // Opens a second model, makes it current, gives it a model header and
  // stores one point in it. Call it under ASSERT_NO_FATAL_FAILURE: a model
  // that does not open ends the test.
  static void other_model_point(int& other, ElementPointer& point) {
    other = C_mltmi_miopen(12, 16);
    ASSERT_GT(other, 0);
    ASSERT_EQ(C_mltmi_micrnt(other), 0);
    ModelBuilder second(other);
    second.model_header();
    point = second.point(0, 0);
  }
  std::vector<std::int32_t> members(const ElementPointer& s) { return raw().list(raw().h(s.index + 7)); }
  std::vector<std::int32_t> sets_of(const ElementPointer& e) { return raw().list(raw().h(e.index + 8)); }
  std::vector<std::int32_t> attributes_of(const ElementPointer& e) { return raw().list(raw().h(e.index + 9)); }
  bool live(const ElementPointer& e) { return raw().live(e.index); }
  // The bits of `mask` in the status word (header word 4) of e, and their
  // direct write.
  std::int32_t status_bits(const ElementPointer& e, std::int32_t mask) { return raw().h(e.index + 4) & mask; }
  void set_status_bits(const ElementPointer& e, std::int32_t mask, std::int32_t bits) {
    raw().set_h(e.index + 4, (raw().h(e.index + 4) & ~mask) | bits);
  }
  // " @model:index", naming an element in a failure message.
  static std::string at(const ElementPointer& e) {
    return " @" + std::to_string(e.model) + ":" + std::to_string(e.index);
  }
  int erase(const ElementPointer& e) {
    int st = -1;
    C_mgers_erasee(&e, &st);
    return st;
  }
};

}  // namespace qz::test
