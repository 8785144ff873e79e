// Tests of the member list stored in the overlay drawing: writing and
// reading it back, normalising it, the show flag it records, and damaged
// lists as a drawing file may bring them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "QZOVL/open_overlay.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
using PlainDrawing = qz::test::BuiltModel;

OvMemberEntry stored_entry(int status, const char* name, int show = 1) {
  OvMemberEntry e{};
  e.status = static_cast<std::int16_t>(status);
  e.priority = 4;
  e.colour = -1000;
  e.show = static_cast<std::int16_t>(show);
  e.plot = 1;
  const auto n = qz::test::drawing_name(name);
  std::memcpy(e.name, n.data(), 20);
  return e;
}

// Writes entries as the stored list of the active model (as the model layer
// does).
int store_raw(const std::vector<OvMemberEntry>& entries) {
  std::vector<std::int32_t> words(entries.size() * 13);
  if (!entries.empty()) std::memcpy(words.data(), entries.data(), words.size() * 4);
  return C_merpl_putovly(static_cast<int>(entries.size()), words.data());
}

// The overlay drawing's model active and current, as the overlay call has it
// when it normalises the list it read.
class StoredList : public OpenOverlay {
 protected:
  void SetUp() override {
    OpenOverlay::SetUp();
    ASSERT_EQ(C_mltmi_miactv(overlay), 0);
    ASSERT_EQ(C_mltmi_micrnt(overlay), 0);
  }
};

TEST_F(OpenOverlay, StoredListIsWrittenAndReadBackByteForByte) {
  // Entries with every field and every name byte used, also the reserved
  // bytes after the name.
  for (int n = 1; n <= 3; ++n) {
    OvMemberEntry& e = OVLY.member(static_cast<std::size_t>(n));
    for (int b = 0; b < 20; ++b) e.name[b] = static_cast<char>(0x80 + 20 * n + b);
    e.colour = static_cast<std::int16_t>(-n);
    e.reserved[19] = static_cast<unsigned char>(n);
  }
  ASSERT_EQ(store_list(), 0);
  EXPECT_OVERLAY_SOUND();

  // Read back from a member's model being current: the current model comes
  // back, the active one is the active member's.
  ASSERT_EQ(C_mltmi_micrnt(member_model(2)), 0);
  std::array<OvMemberEntry, 200> back{};
  int count = -1;
  ASSERT_EQ(C_ovut2_ovlyget(&count, back.data()), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::memcmp(back.data(), &OVLY.member(1), 3 * sizeof(OvMemberEntry)), 0);
  EXPECT_EQ(MD.current(), member_model(2));
  EXPECT_EQ(MD.active(), member_model(1));
}

TEST_F(OpenOverlay, StoringLeavesTheActiveMembersModelActive) {
  OVLY.member(1).status = 0;
  OVLY.member(3).status = 1;
  ASSERT_EQ(C_mltmi_miactv(member_model(2)), 0);
  ASSERT_EQ(store_list(), 0);
  EXPECT_EQ(MD.active(), member_model(3));
  EXPECT_EQ(qz::test::stored_member_list(overlay).size(), 3u);
  EXPECT_EQ(qz::test::stored_member_list(member_model(2)).size(), 0u) << "nothing stored in a member";
}

TEST_F(OpenOverlay, StoringRefusesCountsOutsideTheTable) {
  const auto before = qz::test::stored_member_list(overlay);
  EXPECT_EQ(C_ovut2_ovlyput(201, &OVLY.member(1)), 1);
  EXPECT_EQ(C_ovut2_ovlyput(-1, &OVLY.member(1)), 1);
  EXPECT_EQ(C_ovut2_ovlyput(2, nullptr), 1);
  EXPECT_EQ(qz::test::stored_member_list(overlay).size(), before.size());
  EXPECT_EQ(C_ovut2_ovlyput(0, nullptr), 0) << "an empty list is a list";
  bool found = false;
  EXPECT_TRUE(qz::test::stored_member_list(overlay, &found).empty());
  EXPECT_TRUE(found);
}

TEST_F(OpenOverlay, StoringIntoAFullModelPassesTheStatusOn) {
  add_loaded(4, open_drawing(), "M4");  // a longer list: its element must grow
  C_ovut2_setcur();
  qz::vmi1::fail_store(1);
  EXPECT_EQ(store_list(), 100);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(qz::test::stored_member_list(overlay).size(), 3u) << "the old list stays";
}

TEST_F(StoredList, NormalisingFreesNamelessInactiveEntriesAndCutsTheList) {
  // [0 "A", 3 "B", 0 blank, 9]: 3 becomes 0, the blank inactive entry free,
  // the list ends after entry 2.
  ASSERT_EQ(store_raw({stored_entry(0, "A"), stored_entry(3, "B"), stored_entry(0, ""), stored_entry(9, "C")}), 0);
  int status = -1;
  C_ovut2_ovchng(&status);
  ASSERT_EQ(status, 0);
  const auto list = qz::test::stored_member_list(overlay);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].status, 0);
  EXPECT_EQ(list[1].status, 0);
  EXPECT_EQ(std::string(list[1].name, 20), std::string(qz::test::drawing_name("B").data(), 20));
  EXPECT_EQ(list[1].colour, -1000) << "other fields are kept";
}

TEST_F(StoredList, NormalisingKeepsActiveAndNamedEntriesAndFreesInTheMiddle) {
  ASSERT_EQ(store_raw({stored_entry(0, ""), stored_entry(1, ""), stored_entry(9, "X"), stored_entry(0, "D"),
                       stored_entry(3, "")}),
            0);
  int status = -1;
  C_ovut2_ovchng(&status);
  ASSERT_EQ(status, 0);
  const auto list = qz::test::stored_member_list(overlay);
  ASSERT_EQ(list.size(), 5u);
  const int expected[] = {9, 1, 9, 0, 0};  // a purge mark without a name stays a member
  for (int k = 0; k < 5; ++k) EXPECT_EQ(list[static_cast<std::size_t>(k)].status, expected[k]) << k;

  ASSERT_EQ(store_raw({stored_entry(0, ""), stored_entry(9, "")}), 0);
  C_ovut2_ovchng(&status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(qz::test::stored_member_list(overlay).empty());
}

TEST_F(PlainDrawing, NormalisingWithoutAStoredListReportsTheRead) {
  int status = -1;
  C_ovut2_ovchng(&status);
  EXPECT_EQ(status, 1);
  bool found = true;
  qz::test::stored_member_list(model, &found);
  EXPECT_FALSE(found) << "nothing is written";
}

TEST_F(StoredList, ShowFlagOfTheStoredList) {
  ASSERT_EQ(store_raw({stored_entry(0, "A", 1), stored_entry(0, "B", 0), stored_entry(0, "C", 7)}), 0);
  struct Case {
    int member;
    int shown;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{3, 1}, Case{4, 1}, Case{0, 1}, Case{-3, 1}, Case{500, 1}}) {
    int shown = -1;
    C_ovut2_ovchksho(c.member, &shown);
    EXPECT_EQ(shown, c.shown) << c.member;
  }
}

// Damaged lists: a record whose length is no multiple of 13, a list longer
// than 200 entries, and statuses and names of any bytes.
TEST_F(StoredList, DamagedStoredListsAreReadWithinBounds) {
  ElementPointer list{};
  ASSERT_EQ(C_meqry_getmdlh(3200, &list), 0);
  std::vector<std::int32_t> words(13 * 230 + 7);
  for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int32_t>(0x9E3779B9u * (k + 1));
  // Pseudo-random words: statuses, names and counts of any bytes.
  ASSERT_EQ(C_merpl_putovly(static_cast<int>(words.size() / 13), words.data()), 0);
  std::array<OvMemberEntry, 200> back{};
  int count = -1;
  ASSERT_EQ(C_ovut2_ovlyget(&count, back.data()), 0);
  EXPECT_EQ(count, 200) << "at most 200 entries are read";

  // A record cut in the middle of an entry: only whole entries count.
  std::vector<std::int32_t> cut(13 * 2 + 5, 0);
  ASSERT_EQ(C_merpl_putovly(2, cut.data()), 0);
  qz::test::RawModel raw{overlay};
  const std::int32_t r = raw.h(list.index + 7);
  raw.set_d(r, raw.d(r) - 8);  // the record now ends 8 words early
  ASSERT_EQ(C_ovut2_ovlyget(&count, back.data()), 0);
  EXPECT_EQ(count, 1);

  int status = -1;
  C_ovut2_ovchng(&status);
  EXPECT_EQ(status, 0);
  const auto normalised = qz::test::stored_member_list(overlay);
  for (const OvMemberEntry& e : normalised) EXPECT_NE(e.status, 3);
  if (!normalised.empty()) {
    EXPECT_NE(normalised.back().status, 9);
  }
}

TEST_F(StoredList, NormalisingHostileListsLeavesNoPurgeMarkAndNoTrailingFreeSlot) {
  std::vector<std::int32_t> words(13 * 200);
  for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int32_t>(0x9E3779B9u * (k + 3));
  for (int k = 0; k < 200; ++k) {  // statuses 0, 1, 3, 9 and others
    const std::int16_t status = static_cast<std::int16_t>(k % 5 == 4 ? 9 : (k % 7 == 0 ? 3 : k % 11));
    std::memcpy(&words[static_cast<std::size_t>(13 * k)], &status, 2);
  }
  ASSERT_EQ(C_merpl_putovly(200, words.data()), 0);
  int status = -1;
  C_ovut2_ovchng(&status);
  ASSERT_EQ(status, 0);
  const auto list = qz::test::stored_member_list(overlay);
  ASSERT_FALSE(list.empty());
  EXPECT_NE(list.back().status, 9);
  for (const OvMemberEntry& e : list) EXPECT_NE(e.status, 3);
}

}  // namespace
