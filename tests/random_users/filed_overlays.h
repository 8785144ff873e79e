// A filed overlay of many members with status sets, for the random users
// of the overlay function: "OVLM" of the native place MECH / ALICE with
// kManyMembers member drawings (member 1 active, every third hidden, every
// fourth not plotted) and kStatusSets status sets in its member list
// element, each making another member active and showing another part of
// them. The overlay cases' users call it by name (dialogue_actions.h) and
// go through its member and status-set commands.
//
// Workload: filed once per test, some thirty drawings of a few elements.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QZDRM1/life_fixture.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzvmi2.h"
#include "support/qz_overlay.h"

namespace qz::test::random_users {

inline constexpr int kManyMembers = 24;
inline constexpr int kStatusSets = 3;
inline const char* const kManyMembersOverlay = "OVLM";

// The name of member n (1 to kManyMembers).
inline std::string many_member_name(int n) { return "MM" + std::to_string(n); }

// Files one new drawing `name` of the native place (volume kWin) with the
// units given, through the library's own start and filing; `fill` runs on
// its model (current and active) before it is filed.
template <class Fill>
void file_new_drawing(const std::string& name, double units, Fill fill) {
  std::int32_t m = 0;
  ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", name.c_str(), 0x800, &m), 0) << name;
  ASSERT_EQ(C_mltmi_miactv(m), 0);
  ASSERT_EQ(C_merpl_setupi(&units), 0);
  fill(m);
  char buffer[21] = {};
  std::memcpy(buffer, name.data(), std::min<std::size_t>(name.size(), 20));
  ASSERT_EQ(C_drm_flfile(m, kWin, "MECH", "ALICE", buffer, 0, file_callback), 0) << name;
  C_drm_flclose(m);
}

// Files the members and the overlay "OVLM" with its status sets.
inline void file_overlay_of_many_members() {
  for (int n = 1; n <= kManyMembers; ++n) file_new_drawing(many_member_name(n), 25.4, [](std::int32_t) {});
  file_new_drawing(kManyMembersOverlay, 25.4, [](std::int32_t m) {
    char field[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
    ASSERT_EQ(C_mltmi_drmatr(0, m, field, type, attributes, compat), 0);
    attributes[0] = 'O';
    ASSERT_EQ(C_mltmi_drmatr(1, m, field, type, attributes, compat), 0);
    std::vector<OvMemberEntry> list(kManyMembers);
    for (int n = 1; n <= kManyMembers; ++n) {
      OvMemberEntry& e = list[static_cast<std::size_t>(n - 1)];
      e = {};
      e.status = static_cast<std::int16_t>(n == 1 ? 1 : 0);
      e.priority = static_cast<std::int16_t>(n);
      e.colour = static_cast<std::int16_t>(n % 16);
      e.show = static_cast<std::int16_t>(n % 3 == 0 ? 0 : 1);
      e.plot = static_cast<std::int16_t>(n % 4 == 0 ? 0 : 1);
      const auto name = drawing_name(many_member_name(n));
      std::memcpy(e.name, name.data(), 20);
    }
    std::vector<std::int32_t> words(list.size() * 13);
    std::memcpy(words.data(), list.data(), list.size() * sizeof(OvMemberEntry));
    ASSERT_EQ(C_merpl_putovly(kManyMembers, words.data()), 0);
    // Set s: member s + 1 active, the members of every (s + 1)-th shown,
    // every one plotted, priorities reversed.
    for (int s = 1; s <= kStatusSets; ++s) {
      OvStatusSet set{};
      set.count = static_cast<std::int16_t>(kManyMembers);
      for (int n = 1; n <= kManyMembers; ++n) {
        OvStatusRow& row = set.rows[n - 1];
        row.member = static_cast<std::int16_t>(n);
        row.priority = static_cast<std::int16_t>(kManyMembers + 1 - n);
        const int status = n == s + 1 ? 1 : 0;
        row.flags = static_cast<std::int16_t>((status << 4) + (n % (s + 1) == 0 || n == s + 1 ? 3 : 0) + 4);
      }
      ASSERT_EQ(C_ovut2_rplsbov(s, &set), 0) << s;
    }
  });
}

}  // namespace qz::test::random_users
