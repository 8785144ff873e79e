// Tests of the overlay tables: initialisation, member queries, the active
// and used-slot bookkeeping, the defaults of a new entry and the names by
// model.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "QZOVL/open_overlay.h"
#include "qzclm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
namespace ovy3 = qz::ovy3;

using Tables = qz::test::CleanOverlayState;

// Every word of both blocks and every byte of the member table is dirtied first, so a starting
// value can only pass if C_ovut2_ovinitia writes it. The same fill exposes the words it must leave
// alone, which still read 7 afterwards.
TEST_F(Tables, InitialisationLeavesEveryBlockInItsStartingState) {
  // Dirty every field first, as a previous overlay leaves them.
  for (std::size_t w = 0; w < decltype(FKOVY2)::kWords; ++w) FKOVY2.word(w) = 7;
  for (std::size_t w = 0; w < decltype(FKOVY3)::kWords; ++w) FKOVY3.word(w) = 7;
  // The byte fill turns each two-byte field into 0x5A5A = 23130, which cannot be mistaken for
  // status 9, for zero or for a blank name.
  std::memset(static_cast<void*>(&OVLY), 0x5A, sizeof OVLY);

  C_ovut2_ovinitia();

  EXPECT_EQ(FKOVY2.word(ovy2::kMaxMembers), 200);
  for (std::size_t w : {ovy2::kCurrentMember, ovy2::kMemberCount, ovy2::kOverlayMode, ovy2::kLastUsed,
                        ovy2::kListWindow, ovy2::kShownLoaded}) {
    EXPECT_EQ(FKOVY2.word(w), 0) << "word " << w;
  }
  EXPECT_EQ(FKOVY2.word(ovy2::kFirstUsed), 1);
  // The range takes in entry 0 as well as members 1 to 200, so 201 entries are checked. Status 9
  // marks a free slot, while show and plot start at 1.
  for (int n = 0; n <= 200; ++n) {
    const OvMemberEntry& e = OVLY.member(static_cast<std::size_t>(n));
    ASSERT_EQ(e.status, 9) << n;
    EXPECT_EQ(e.priority, 0);
    EXPECT_EQ(e.colour, 0);
    EXPECT_EQ(e.show, 1);
    EXPECT_EQ(e.plot, 1);
    EXPECT_EQ(e.spare, 0);
    EXPECT_EQ(std::string(e.name, 20), std::string(20, ' '));
    for (unsigned char b : e.reserved) ASSERT_EQ(b, 0) << n;
    EXPECT_EQ(FKOVY2.word(ovy2::member_model(n)), 0) << n;  // n = 0: the overlay drawing's word 7
    EXPECT_EQ(FKOVY2.word(ovy2::load_state(n)), 0) << n;
    EXPECT_EQ(FKOVY2.word(ovy2::not_allocated(n)), 0) << n;
  }
  const auto view = FKOVY3.bytes(ovy3::kSavedViewByte, 2);
  EXPECT_EQ(view[0], ' ');
  EXPECT_EQ(view[1], ' ');
  EXPECT_EQ(FKOVY3.word(ovy3::kViewSaved), 0);
  EXPECT_EQ(FKOVY3.word(ovy3::kCleared), 0);
  // Fields initialisation does not own keep their values (host settings).
  EXPECT_EQ(FKOVY3.word(ovy3::kUseColourPanel), 7);
  EXPECT_EQ(FKOVY3.word(ovy3::kKeepChoose), 7);
  // Word 690 held 7 as the host left it: not a colour mode, so mode 0.
  EXPECT_EQ(FKOVY2.word(ovy2::kColourMode), 0);
  EXPECT_OVERLAY_SOUND();
}

// Pins the byte layout that readers by offset depend on. An entry takes 52 bytes, so member 7
// starts at byte 364, with its colour at 368 and its name at 376. Moving or resizing a field of
// OvMemberEntry breaks these reads. The negative colour also checks that the half-word is read
// with its sign.
TEST_F(Tables, TypedEntriesSitWhereTheOtherLibrariesReadThem) {
  C_ovut2_ovinitia();
  OVLY.member(7).status = 1;
  OVLY.member(7).colour = -1000;
  std::memcpy(OVLY.member(7).name, "ABC", 3);
  EXPECT_EQ(OVLY.half(52 * 7), 1);        // status at byte 52n, as QZUT1 and QZDM read it
  EXPECT_EQ(OVLY.half(52 * 7 + 4), -1000);
  EXPECT_EQ(OVLY.bytes(52 * 7 + 12, 3)[2], 'C');
  int member = 0;
  // C_ovut2_setcur has not run, so the last-used word is still 0. Finding member 7 shows that the
  // search for the active member does not stop at that word.
  C_ovut2_getact(&member);
  EXPECT_EQ(member, 7);
}

TEST_F(Tables, StatusSetTableIsClearedToFreeRows) {
  std::array<OvStatusTableEntry, 200> table;
  std::memset(table.data(), 0x33, sizeof table);
  C_ovut2_ovtblclr(table.data());
  for (const OvStatusTableEntry& row : table) {
    ASSERT_EQ(row.status, 9);
    // The OR is 0 only if all five fields are 0. Show and plot are cleared here too, unlike in the
    // member table, where initialisation sets them to 1.
    EXPECT_EQ(row.priority | row.colour | row.show | row.plot | row.spare, 0);
  }
  C_ovut2_ovtblclr(nullptr);  // ignored
}

TEST_F(OpenOverlay, ActiveMemberAndModelNumbers) {
  EXPECT_OVERLAY_SOUND();
  int member = -1, model = -1;
  C_ovut2_getact(&member);
  EXPECT_EQ(member, 1);
  C_ovut2_ovactmno(&model);
  EXPECT_EQ(model, member_model(1));
  C_ovut2_ovparmno(&model);
  EXPECT_EQ(model, overlay);

  OVLY.member(1).status = 0;  // no active member: the overlay drawing's model
  C_ovut2_getact(&member);
  EXPECT_EQ(member, 0);
  C_ovut2_ovactmno(&model);
  EXPECT_EQ(model, overlay);
}

// The models come back packed: slot 2, in use but with model word 0, and the free slot 4 leave no
// gaps in the array.
TEST_F(OpenOverlay, LoadedMembersModelsInMemberOrder) {
  // Member 2 purged (not loaded), member 5 loaded after a free slot 4.
  FKOVY2.word(ovy2::member_model(2)) = 0;
  FKOVY2.word(ovy2::load_state(2)) = qz::ovl::kExists;
  const int m5 = open_drawing();
  add_loaded(5, m5, "M5");
  // The new member lies beyond the last-used word, still 3, until this call raises it to 5.
  C_ovut2_setcur();
  std::array<int, 200> models{};
  int count = -1;
  C_ovut2_ovflmno(&count, models.data());
  ASSERT_EQ(count, 3);
  EXPECT_EQ(models[0], member_model(1));
  EXPECT_EQ(models[1], member_model(3));
  EXPECT_EQ(models[2], m5);
  // A damaged last-used word does not lead the walk outside the tables.
  FKOVY2.word(ovy2::kLastUsed) = 5000;
  // A null array asks for the count alone. The count stays 3 although the last-used word is far
  // above the 200 slots.
  C_ovut2_ovflmno(&count, nullptr);
  EXPECT_EQ(count, 3);
}

// The current-member word decides which member becomes active: member 2 gets status 1, and the
// other two drop to 0, in use but not active.
TEST_F(OpenOverlay, SetActKeepsExactlyOneActiveMember) {
  OVLY.member(3).status = 1;  // two active members, as a half-done switch leaves them
  FKOVY2.word(ovy2::kCurrentMember) = 2;
  C_ovut2_setact();
  EXPECT_EQ(OVLY.member(1).status, 0);
  EXPECT_EQ(OVLY.member(2).status, 1);
  EXPECT_EQ(OVLY.member(3).status, 0);
  ASSERT_EQ(store_list(), 0);
  EXPECT_OVERLAY_SOUND();
}

// A slot counts as used when its status is not 9, so both 0 and 3 count. Only the lowest and
// highest used slots matter; the free slots 5 to 149 between them do not. With no member the pair
// stays 1 and 0, so a walk from first to last does nothing.
TEST_F(Tables, SetCurBracketsTheUsedSlots) {
  C_ovut2_ovinitia();
  C_ovut2_setcur();  // no member: both words stay
  EXPECT_EQ(FKOVY2.word(ovy2::kFirstUsed), 1);
  EXPECT_EQ(FKOVY2.word(ovy2::kLastUsed), 0);
  OVLY.member(4).status = 0;
  OVLY.member(150).status = 3;
  C_ovut2_setcur();
  EXPECT_EQ(FKOVY2.word(ovy2::kFirstUsed), 4);
  EXPECT_EQ(FKOVY2.word(ovy2::kLastUsed), 150);
}

// A new entry gets the highest priority in use plus one, 2 when there is no member, and 200 at
// most: 7 gives 8, while 199 and 200 both give 200.
TEST_F(Tables, NewEntryPriorityIsAboveEveryMembersAndAtMost200) {
  struct Case {
    const char* what;
    std::vector<int> priorities;  // of members 1..
    int expected;
  };
  const Case cases[] = {
      {"no member", {}, 2},
      {"priorities 0 and 1", {0, 1, 1}, 2},
      {"highest 7", {3, 7, 2}, 8},
      {"a member at 199", {199}, 200},
      {"a member at 200", {1, 200}, 200},
  };
  for (const Case& c : cases) {
    C_ovut2_ovinitia();
    int n = 0;
    for (int p : c.priorities) {
      ++n;
      OVLY.member(static_cast<std::size_t>(n)).status = 0;
      OVLY.member(static_cast<std::size_t>(n)).priority = static_cast<std::int16_t>(p);
    }
    C_ovut2_setcur();
    // Number -1 asks for a free slot. Members 1 to n are in use, so n + 1 is taken and becomes the
    // current member. Its status stays 9, so the slot still counts as free until the caller sets
    // one.
    C_ovut2_savovy(-1);
    const int slot = n + 1;
    EXPECT_EQ(FKOVY2.word(ovy2::kCurrentMember), slot) << c.what;
    const OvMemberEntry& e = OVLY.member(static_cast<std::size_t>(slot));
    EXPECT_EQ(e.priority, c.expected) << c.what;
    EXPECT_EQ(e.show, 1);
    EXPECT_EQ(e.plot, 1);
    EXPECT_EQ(e.status, 9) << "status is the caller's";
  }
}

// A proposal from 1 to 120 is used as it stands. Any other, such as 0, 121 or -3, gives way to the
// slot number wrapped into 1 to 120: slot 120 keeps 120, 121 becomes 1 and 200 becomes 80.
TEST_F(Tables, NewEntryColourIsTheInstallationsOrTheSlotNumber) {
  struct Case {
    int member;
    int proposal;  // answer of the colour library
    int expected;
  };
  const Case cases[] = {
      {5, 0, 5}, {120, 0, 120}, {121, 0, 1}, {200, 0, 80}, {7, 33, 33}, {7, 120, 120}, {7, 121, 7}, {7, -3, 7},
  };
  for (const Case& c : cases) {
    C_ovut2_ovinitia();
    qz::clm::reset();
    qz::clm::set_overlay_colour(c.member, c.proposal);
    C_ovut2_savovy(c.member);
    EXPECT_EQ(OVLY.member(static_cast<std::size_t>(c.member)).colour, c.expected)
        << "member " << c.member << " proposal " << c.proposal;
    // The colour library is asked exactly once, with the slot number; the reset at the top of each
    // case keeps earlier queries out of the list.
    EXPECT_EQ(qz::clm::queries(), std::vector<int>{c.member});
  }
}

// With all 200 slots in use, -1 finds none, and 0 and 201 lie outside the valid numbers. Each call
// must leave the whole table byte for byte as it was.
TEST_F(Tables, NewEntryWithoutAFreeSlotOrWithABadNumberChangesNothing) {
  C_ovut2_ovinitia();
  for (int n = 1; n <= 200; ++n) OVLY.member(static_cast<std::size_t>(n)).status = 0;
  const auto before = OVLY;
  C_ovut2_savovy(-1);
  C_ovut2_savovy(0);
  C_ovut2_savovy(201);
  EXPECT_EQ(std::memcmp(&before, &OVLY, sizeof OVLY), 0);
  EXPECT_EQ(FKOVY2.word(ovy2::kCurrentMember), 0);
}

// The buffer needs 21 bytes: 20 for the blank-padded name and one for the terminator. Filling it
// with 'x' shows that the function writes the terminator itself.
TEST_F(OpenOverlay, NamesByModel) {
  char name[21];
  std::memset(name, 'x', sizeof name);
  ASSERT_EQ(C_ovut2_gtovpnfn(overlay, name), 0);
  EXPECT_EQ(std::string(name, 20), std::string(qz::test::drawing_name("OVL").data(), 20));
  EXPECT_EQ(name[20], '\0');

  std::memset(name, 'x', sizeof name);
  ASSERT_EQ(C_ovut2_gtovpnfn(member_model(2), name), 0);
  EXPECT_EQ(std::string(name, 20), std::string(qz::test::drawing_name("M2").data(), 20));
  EXPECT_EQ(name[20], '\0');

  // Unknown models: 1, name untouched. Model 0 is no model, although
  // unloaded slots have model word 0.
  for (int model : {999, 0, -1}) {
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(C_ovut2_gtovpnfn(model, name), 1) << model;
    EXPECT_EQ(name[0], 'x');
  }
}

// A member's name lives in its table entry, the overlay drawing's in FKOVY2. Exactly 20 bytes are
// replaced in either place, so the zero byte after the overlay's name survives.
TEST_F(OpenOverlay, RenameByModel) {
  const auto renamed = qz::test::drawing_name("RENAMED");
  ASSERT_EQ(C_ovut2_stovpnfn(member_model(3), renamed.data()), 0);
  EXPECT_EQ(std::memcmp(OVLY.member(3).name, renamed.data(), 20), 0);
  ASSERT_EQ(C_ovut2_stovpnfn(overlay, renamed.data()), 0);
  EXPECT_EQ(std::memcmp(FKOVY2.bytes(ovy2::kOverlayNameByte, 20).data(), renamed.data(), 20), 0);
  EXPECT_EQ(FKOVY2.bytes(ovy2::kOverlayNameByte + 20, 1)[0], 0) << "the terminator stays";

  // Taken after the valid renames, so the comparison sees only what the refused calls do.
  const auto before = OVLY;
  EXPECT_EQ(C_ovut2_stovpnfn(999, renamed.data()), 1);
  EXPECT_EQ(C_ovut2_stovpnfn(0, renamed.data()), 1);
  EXPECT_EQ(std::memcmp(&before, &OVLY, sizeof OVLY), 0);
}

// With the last-used word at 3, the search ends before slot 5 and answers 1. Code that fills a
// slot must therefore call C_ovut2_setcur before it looks up names by model.
TEST_F(OpenOverlay, NamesAreSearchedOnlyUpToTheLastUsedSlot) {
  const int m5 = open_drawing();
  add_loaded(5, m5, "M5");  // word 4 still 3
  char name[21];
  EXPECT_EQ(C_ovut2_gtovpnfn(m5, name), 1);
  C_ovut2_setcur();
  EXPECT_EQ(C_ovut2_gtovpnfn(m5, name), 0);
}

}  // namespace
