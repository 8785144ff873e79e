// A filed overlay of many members with status sets, for the random users
// of the overlay function: "OVLM" of the native place MECH / ALICE with
// kManyMembers member drawings (member 1 active, every third hidden, every
// fourth not plotted) and kStatusSets status sets in its member list
// element, each making another member active and showing another part of
// them. The overlay cases' users call it by name (dialogue_actions.h) and
// go through its member and status-set commands. And the put-back of the
// filed drawings before each overlay run, which copies only what a run
// changed.
//
// Workload: filed once per test, some twenty drawings of a few elements;
// put back before each of some hundreds of runs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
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

inline constexpr int kManyMembers = 16;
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

// Puts the files below `dir` back as `pristine` holds them, touching only
// what a run changed: a file or folder the run added, or a file whose size
// or modification time differs from its pristine copy, goes; what is then
// missing is copied back with the pristine copy's time. A many-member
// overlay's files are so left alone by the runs that only read them.
inline void put_back_files(const std::filesystem::path& pristine, const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto same = [&](const fs::path& a, const fs::path& b) {
    std::error_code e1, e2, e3, e4;
    return fs::is_regular_file(a, e1) && fs::is_regular_file(b, e2) && fs::file_size(a, e1) == fs::file_size(b, e2) &&
           fs::last_write_time(a, e3) == fs::last_write_time(b, e4) && !e1 && !e2 && !e3 && !e4;
  };
  std::vector<fs::path> gone;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path source = pristine / it->path().lexically_relative(dir);
    const bool folder = it->is_directory();
    if (folder ? !fs::is_directory(source) : !same(source, it->path())) {
      gone.push_back(it->path());
      if (folder) it.disable_recursion_pending();
    }
  }
  for (const fs::path& p : gone) fs::remove_all(p, ec);
  fs::create_directories(dir, ec);
  for (auto it = fs::recursive_directory_iterator(pristine, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path target = dir / it->path().lexically_relative(pristine);
    std::error_code e;
    if (it->is_directory()) {
      fs::create_directories(target, e);
    } else if (!fs::exists(target, e)) {
      fs::copy_file(it->path(), target, e);
      fs::last_write_time(target, fs::last_write_time(it->path(), e), e);
    }
  }
}

}  // namespace qz::test::random_users
