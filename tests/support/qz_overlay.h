// Overlay fixtures for tests: an invariant checker of the overlay tables
// (OVLY, FKOVY2) against each other and against the member list stored in
// the overlay drawing, and a fixture that opens an overlay drawing with
// loaded members laid out as a started or called overlay leaves them.
//
// The checker reads the stored list straight from the overlay model's arrays
// (the type-3200 element named by word 28 of the model-header record), not
// through the services under test. It checks:
//   - once an overlay is open (FKOVY2 word 3 = 1): exactly one member has
//     status 1;
//   - word 2 = the number of entries 1 to 200 that are not free;
//   - word 488 = the number of members with load state 1 and show 1;
//   - words 5 and 4 bracket the entries that are not free (1 <= word 5,
//     word 4 <= 200);
//   - a member has a model word exactly while its load state is 1, and that
//     model is open; a free slot has no model;
//   - (check_overlay with the stored list) the stored list has word 4
//     entries, byte for byte equal to OVLY entries 1 to word 4.
//
// Workload: 200 entries per check.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qztypes.h"
#include "qzvmi1.h"
#include "support/qz_fixture.h"
#include "support/qz_model.h"

namespace qz::test {

// The member list stored in the overlay drawing `model`, read from its
// arrays: the entries of its type-3200 element (13 words each). `found`
// tells whether the model has such an element at all.
inline std::vector<OvMemberEntry> stored_member_list(int model, bool* found = nullptr) {
  std::vector<OvMemberEntry> out;
  if (found != nullptr) *found = false;
  if (!qz::mlt::is_open(model)) return out;
  RawModel m{model};
  const std::int32_t header_record = m.h(1 + 7);
  if (header_record == 0 || m.d(header_record) < 2 + 29) return out;
  const std::int32_t list = m.d(header_record + 2 + 28);
  if (!m.live(list) || m.type(list) != 3200) return out;
  if (found != nullptr) *found = true;
  const std::int32_t r = m.h(list + 7);
  const std::int32_t n = (m.d(r) - 2) / 13;
  for (std::int32_t k = 0; k < n; ++k) {
    std::int32_t words[13];
    for (int w = 0; w < 13; ++w) words[w] = m.d(r + 2 + 13 * k + w);
    OvMemberEntry e;
    std::memcpy(&e, words, sizeof e);
    out.push_back(e);
  }
  return out;
}

// The problems of the overlay tables (empty: sound). With `stored`, the
// list stored in the overlay drawing must equal the table.
inline std::vector<std::string> check_overlay(bool stored = true) {
  namespace ovy2 = qz::ovy2;
  std::vector<std::string> bad;
  auto fail = [&](const std::string& s) { bad.push_back(s); };
  int actives = 0, used = 0, shown_loaded = 0, lowest = 0, highest = 0;
  for (int n = 1; n <= qz::ovl::kMembers; ++n) {
    const OvMemberEntry& e = OVLY.member(static_cast<std::size_t>(n));
    const std::int32_t model = FKOVY2.word(ovy2::member_model(n));
    const std::int32_t load = FKOVY2.word(ovy2::load_state(n));
    const std::string member = "member " + std::to_string(n);
    if (e.status == qz::ovl::kActive) ++actives;
    if (e.status != qz::ovl::kFree) {
      ++used;
      if (lowest == 0) lowest = n;
      highest = n;
    } else if (model != 0) {
      fail(member + " is a free slot with model " + std::to_string(model));
    }
    if (load == qz::ovl::kLoaded && e.show == 1) ++shown_loaded;
    if ((load == qz::ovl::kLoaded) != (model != 0)) {
      fail(member + " has load state " + std::to_string(load) + " and model " + std::to_string(model));
    }
    if (model != 0 && !qz::mlt::is_open(model)) fail(member + " model " + std::to_string(model) + " is not open");
  }
  if (FKOVY2.word(ovy2::kOverlayMode) == 1 && actives != 1) {
    fail(std::to_string(actives) + " members with status 1 in an open overlay");
  }
  if (FKOVY2.word(ovy2::kMemberCount) != used) {
    fail("word 2 is " + std::to_string(FKOVY2.word(ovy2::kMemberCount)) + ", " + std::to_string(used) + " entries are used");
  }
  if (FKOVY2.word(ovy2::kShownLoaded) != shown_loaded) {
    fail("word 488 is " + std::to_string(FKOVY2.word(ovy2::kShownLoaded)) + ", " + std::to_string(shown_loaded) +
         " members are loaded and shown");
  }
  const std::int32_t first = FKOVY2.word(ovy2::kFirstUsed), last = FKOVY2.word(ovy2::kLastUsed);
  if (first < 1 || last > qz::ovl::kMembers || (used > 0 && (first > lowest || last < highest))) {
    fail("words 5 and 4 (" + std::to_string(first) + ", " + std::to_string(last) + ") do not bracket members " +
         std::to_string(lowest) + " to " + std::to_string(highest));
  }
  if (stored && FKOVY2.word(ovy2::kOverlayMode) == 1) {
    bool found = false;
    const auto list = stored_member_list(FKOVY2.word(ovy2::kOverlayModel), &found);
    if (!found) {
      fail("the overlay drawing has no stored member list");
    } else if (static_cast<std::int32_t>(list.size()) != last) {
      fail("the stored list has " + std::to_string(list.size()) + " entries, word 4 is " + std::to_string(last));
    } else {
      for (std::size_t k = 0; k < list.size(); ++k) {
        if (std::memcmp(&list[k], &OVLY.member(k + 1), sizeof(OvMemberEntry)) != 0) {
          fail("stored entry " + std::to_string(k + 1) + " differs from the table");
        }
      }
    }
  }
  return bad;
}

// gtest helper: EXPECT_OVERLAY_SOUND() prints the problems.
#define EXPECT_OVERLAY_SOUND(...)                                          \
  do {                                                                     \
    const auto qz_problems = ::qz::test::check_overlay(__VA_ARGS__);       \
    std::string qz_text;                                                   \
    for (const auto& p : qz_problems) qz_text += "  " + p + "\n";          \
    EXPECT_TRUE(qz_problems.empty()) << qz_text;                           \
  } while (0)

// A blank-padded 20-character drawing name.
inline std::array<char, 20> drawing_name(const std::string& s) {
  std::array<char, 20> n;
  n.fill(' ');
  std::memcpy(n.data(), s.data(), std::min<std::size_t>(s.size(), n.size()));
  return n;
}

// A clean process whose overlay library starts afresh too: the private
// state of C_ovut2_ckovcolr is back at its load-time values.
class CleanOverlayState : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    C_ovut2_ckovcolr_reset();
  }
  void TearDown() override {
    C_ovut2_ckovcolr_reset();
    CleanState::TearDown();
  }
};

// A clean process with an open overlay: the overlay drawing's model and one
// model per member (each with a model-header element and a view "PV"),
// members 1 to N in the table with status 0 (member 1 active), load state 1,
// show 1, names "M1", "M2", ..., priorities 1 to N, colours 1 to N, each
// member's model with the overlay as its parent; the overlay drawing's model
// is active and current, word 3 = 1, and the list is stored in it.
class OpenOverlay : public CleanOverlayState {
 protected:
  void SetUp() override {
    CleanOverlayState::SetUp();
    C_ovut2_ovinitia();
    member_models.clear();
    overlay = open_drawing();
    for (int n = 1; n <= members(); ++n) member_models.push_back(open_drawing());
    ASSERT_EQ(C_mltmi_micrnt(overlay), 0);
    ASSERT_EQ(C_mltmi_miactv(overlay), 0);
    FKOVY2.word(qz::ovy2::kOverlayModel) = overlay;
    C_mltmi_miattr(overlay, 2, overlay);
    const auto oname = drawing_name("OVL");
    std::memcpy(FKOVY2.bytes(qz::ovy2::kOverlayNameByte, 20).data(), oname.data(), 20);
    for (int n = 1; n <= members(); ++n) add_loaded(n, member_models[static_cast<std::size_t>(n - 1)], "M" + std::to_string(n));
    OVLY.member(1).status = qz::ovl::kActive;
    FKOVY2.word(qz::ovy2::kCurrentMember) = 1;
    FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
    C_ovut2_setcur();
    ASSERT_EQ(store_list(), 0);
  }
  // Number of members the fixture opens.
  virtual int members() const { return 3; }

  // Opens a model with a model-header element and a view "PV" (made
  // current); the current model is left as it was.
  int open_drawing() {
    const int previous = MD.current();
    const int m = C_mltmi_miopen(12, 16);
    EXPECT_GT(m, 0);
    EXPECT_EQ(C_mltmi_micrnt(m), 0);
    ModelBuilder b(m);
    b.model_header();
    const ElementPointer v = b.view();
    EXPECT_EQ(qz::vmi1::set_view_id(v, "PV"), 0);
    if (previous != 0) C_mltmi_micrnt(previous);
    return m;
  }
  // Puts member n into the table as a loaded, shown, inactive member.
  void add_loaded(int n, int model, const std::string& name) {
    OvMemberEntry& e = OVLY.member(static_cast<std::size_t>(n));
    e.status = qz::ovl::kInactive;
    e.priority = static_cast<std::int16_t>(n);
    e.colour = static_cast<std::int16_t>(n);
    e.show = 1;
    e.plot = 1;
    const auto nm = drawing_name(name);
    std::memcpy(e.name, nm.data(), 20);
    FKOVY2.word(qz::ovy2::member_model(n)) = model;
    FKOVY2.word(qz::ovy2::load_state(n)) = qz::ovl::kLoaded;
    FKOVY2.word(qz::ovy2::kMemberCount) += 1;
    FKOVY2.word(qz::ovy2::kShownLoaded) += 1;
    C_mltmi_miattr(model, 2, overlay);
  }
  // Stores OVLY entries 1 to word 4 into the overlay drawing.
  int store_list() { return C_ovut2_ovlyput(FKOVY2.word(qz::ovy2::kLastUsed), &OVLY.member(1)); }
  int member_model(int n) const { return member_models[static_cast<std::size_t>(n - 1)]; }

  int overlay = 0;
  std::vector<int> member_models;
};

}  // namespace qz::test
