// Fixture of the erase tests: a built model with a view, and helpers for
// named sets, offset groups and snapshots.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "qzincl.h"
#include "qzvmi2.h"
#include "support/qz_chains.h"
#include "support/qz_model.h"

namespace qz::test {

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
    C_mgcrt_stoelm_l(v, static_cast<int>(payload.size()), payload.data(), nullptr, &e, &st);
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
  // Adds a derived offset curve to its base curve's offset group; the status.
  int join_offset_group(const ElementPointer& derived) {
    int st = -1;
    C_merpl_addosp(&derived, &st);
    return st;
  }
  std::vector<std::int32_t> members(const ElementPointer& s) { return raw().list(raw().h(s.index + 7)); }
  std::vector<std::int32_t> sets_of(const ElementPointer& e) { return raw().list(raw().h(e.index + 8)); }
  std::vector<std::int32_t> attributes_of(const ElementPointer& e) { return raw().list(raw().h(e.index + 9)); }
  bool live(const ElementPointer& e) { return raw().live(e.index); }
  int erase(const ElementPointer& e) {
    int st = -1;
    C_mgers_erasee(&e, &st);
    return st;
  }
};

}  // namespace qz::test
