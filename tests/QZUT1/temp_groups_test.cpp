// The second temporary list and the services that seed, clear and copy the
// temporary lists: a randomized run of adds, removes, copies, clears and
// group turn-offs over slots around the page boundaries, checked after
// every step against plain sets (marks, counts, bitmaps and the header
// group bits); then the refusals of the checked add, the membership
// query, the walks past protected elements, the hold switch, the
// turn-off's checked writer, the string table reset of the command start,
// the marker words and the redisplay of the selection.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "qzpd1.h"
#include "qzssr.h"
#include "qzvmi2.h"
#include "support/qz_fixture.h"
#include "support/qz_model.h"

namespace {

// GPCOM2 words.
constexpr int kGroupFirst = 0, kGroupLast = 4, kGroupCount = 11;  // + group
constexpr int kCurrent = 9, kTempFirst = 10, kTempLast = 11, kTempCount = 16, kMode = 17, kSeeded = 18;
constexpr int kSecondFirst = 20, kSecondLast = 21, kSecondCount = 22, kHold = 23, kSecondModel = 26;
constexpr int kTempModel = 27;

using Slots = std::set<int>;

// The list words a reference set calls for: first, last, count.
struct Words {
  int first, last, count;
  bool operator==(const Words&) const = default;
};
Words words_of(const Slots& s) {
  return s.empty() ? Words{0, 0, 0} : Words{*s.begin(), *s.rbegin(), static_cast<int>(s.size())};
}
Words words_at(int first, int last, int count) { return {GPCOM2.word(first), GPCOM2.word(last), GPCOM2.word(count)}; }
std::string text(const Words& w) {
  return std::to_string(w.first) + "/" + std::to_string(w.last) + "/" + std::to_string(w.count);
}

// A model of n plain elements (header indices 1, 13, ...) and a chain that
// covers them, as in the bitmap tests: the lists look at headers only.
class TempGroups : public qz::test::OneModel {
 protected:
  void SetUp() override {
    OneModel::SetUp();
    qz::pdu::reset();
    qz::display::reset();
  }
  void TearDown() override {
    qz::pdu::reset();
    OneModel::TearDown();
  }
  void make_slots(int n) {
    reserve(12 * n, kDataWords);
    slot().data_block[0] = 2;
    for (int s = 1; s <= n; ++s) {
      slot().header_block[12 * (s - 1)] = 2 << 16;
      slot().header_block[12 * (s - 1) + 7] = 1;
    }
    MODEL.word(4) = 12 * n + 1;
    MODEL.word(3) = MODEL.word(4);
    MODEL.word(18) = 12 * n;
    ASSERT_EQ(C_group_makgpbit(n), 0);
  }
  ElementPointer at(int s) const { return {model, 12 * s - 11}; }

  // Adds slot s to group g the way a pick in group mode does (and so to the
  // temporary list); the selection mode is put back to 0.
  void add_to_group(int g, int s) {
    GPCOM2.word(kMode) = 1;
    GPCOM2.word(kCurrent) = g;
    GPCOM2.word(kSeeded) = g;
    const ElementPointer e = at(s);
    C_group_addgpbit(&e);
    GPCOM2.word(kMode) = 0;
  }
  // The bit of slot s in group g's bitmap (asked in group mode).
  int group_bit(int g, int s) {
    const int mode = GPCOM2.word(kMode), current = GPCOM2.word(kCurrent);
    GPCOM2.word(kMode) = 1;
    GPCOM2.word(kCurrent) = g;
    const ElementPointer e = at(s);
    const int bit = C_group_chkgpbit(&e);
    GPCOM2.word(kMode) = mode;
    GPCOM2.word(kCurrent) = current;
    return bit;
  }
  int temp_bit(int s) {
    const int mode = GPCOM2.word(kMode);
    GPCOM2.word(kMode) = 0;
    const ElementPointer e = at(s);
    const int bit = C_group_chkgpbit(&e);
    GPCOM2.word(kMode) = mode;
    return bit;
  }
  int second_bit(int s) {
    const ElementPointer e = at(s);
    return C_group_sbchkgpb(&e);
  }
  std::vector<int> second_walk(void (*next_of)(const ElementPointer*, ElementPointer*)) {
    std::vector<int> slots;
    ElementPointer prev{0, 0}, next{0, 0};
    for (int guard = 0; guard < 100000; ++guard) {
      next_of(&prev, &next);
      if (next.index == 0) break;
      slots.push_back((next.index - 1) / 12 + 1);
      prev = next;
    }
    return slots;
  }
};

TEST_F(TempGroups, ListsAgainstReferenceSetsAcrossPages) {
  make_slots(20000);
  ASSERT_EQ(GPCOM2.word(0), 4);
  GPCOM2.word(kSecondModel) = model;
  GPCOM2.word(kTempModel) = model;
  std::vector<int> pool;
  for (int b : {1, 6400, 12800, 19200}) {
    for (int d = -24; d <= 24; ++d) {
      if (b + d >= 1 && b + d <= 20000) pool.push_back(b + d);
    }
  }
  std::array<Slots, 5> group;  // groups 1 to 4
  Slots temp, second;
  std::mt19937 rng(105);
  enum Op { kGroupAdd, kSecondAdd, kSecondRemove, kSecondCopy, kSecondClear, kSecondInit, kTempInit, kTempInitHeld,
            kTempInitFree, kBitsOff, kOps };
  // Adds and removes are drawn more often than the whole-list operations.
  const std::array<int, kOps> weight{12, 12, 10, 1, 1, 1, 1, 1, 1, 1};
  std::discrete_distribution<int> pick_op(weight.begin(), weight.end());
  for (int step = 0; step < 1500; ++step) {
    const int op = pick_op(rng);
    const int g = 1 + static_cast<int>(rng() % 4);
    const int s = pool[rng() % pool.size()];
    GPCOM2.word(kCurrent) = g;
    GPCOM2.word(kHold) = 0;
    switch (op) {
      case kGroupAdd:
        add_to_group(g, s);
        group[g].insert(s);
        temp.insert(s);
        break;
      case kSecondAdd: {
        const ElementPointer e = at(s);
        C_group_sbaddtmp(&e);
        second.insert(s);
        break;
      }
      case kSecondRemove: {
        const ElementPointer e = at(s);
        C_group_sbdeltmp(&e);
        second.erase(s);
        break;
      }
      case kSecondCopy:
        C_group_sbcptmpb();
        second = group[g];
        break;
      case kSecondClear:
        C_group_sbclrtmp();
        second.clear();
        break;
      case kSecondInit:
        C_group_sbinttmp();
        second = group[g];
        break;
      case kTempInit:
        C_group_inttmp2();
        temp = group[g];
        EXPECT_EQ(GPCOM2.word(kSeeded), g);
        break;
      case kTempInitHeld:
        GPCOM2.word(kHold) = 1;
        C_group_intcptm2();  // held: the temporary list stays
        GPCOM2.word(kHold) = 0;
        break;
      case kTempInitFree:
        C_group_intcptm2();
        temp = group[g];
        break;
      case kBitsOff:
        EXPECT_EQ(C_group_gpbitoff(), 0);
        group[g].clear();
        temp.clear();
        break;
    }
    SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(op) + ", group " +
                 std::to_string(g) + ", slot " + std::to_string(s));
    ASSERT_EQ(GPCOM2.word(kMode), 0) << "the selection mode is put back";
    ASSERT_EQ(words_at(kSecondFirst, kSecondLast, kSecondCount), words_of(second))
        << text(words_at(kSecondFirst, kSecondLast, kSecondCount));
    ASSERT_EQ(words_at(kTempFirst, kTempLast, kTempCount), words_of(temp))
        << text(words_at(kTempFirst, kTempLast, kTempCount));
    for (int k = 1; k <= 4; ++k) {
      ASSERT_EQ(words_at(kGroupFirst + k, kGroupLast + k, kGroupCount + k), words_of(group[k])) << "group " << k;
    }
    ASSERT_EQ(GPCOM2.word(kSecondModel), model);
    if (step % 50 == 49) {
      for (int p : pool) {
        ASSERT_EQ(second_bit(p), second.count(p) ? 1 : 0) << "second list, slot " << p;
        ASSERT_EQ(temp_bit(p), temp.count(p) ? 1 : 0) << "temporary list, slot " << p;
        for (int k = 1; k <= 4; ++k) {
          ASSERT_EQ(group_bit(k, p), group[k].count(p) ? 1 : 0) << "group " << k << ", slot " << p;
          const ElementPointer e = at(p);
          ASSERT_EQ(C_mgqry_getgrpb(k, &e) != 0, group[k].count(p) == 1) << "header bit of group " << k << ", slot " << p;
        }
      }
    }
  }
  EXPECT_EQ(second_walk(C_group_sbnxtmp2), std::vector<int>(second.begin(), second.end()));
  EXPECT_EQ(second_walk(C_group_sbnxtmp3), std::vector<int>(second.begin(), second.end()))
      << "nothing protected: nothing dropped";
}

// The checked add refuses what the model interface does not know, an
// element that may not be changed as the first of the list, and elements
// of another model once the list has one; it never touches the temporary
// list.
TEST_F(TempGroups, CheckedAddToTheSecondList) {
  make_slots(10);
  const int other = C_mltmi_miopen(120, 16);
  GPCOM2.word(kSecondModel) = 0;
  const ElementPointer none{model, 0}, misaligned{model, 14}, beyond{model, 12 * 10 + 1}, foreign{other, 1};
  for (const ElementPointer& e : {none, misaligned, beyond, foreign}) {
    C_group_sbaddtmp(&e);
    EXPECT_EQ(GPCOM2.word(kSecondCount), 0) << e.model << ":" << e.index;
    EXPECT_EQ(GPCOM2.word(kSecondModel), 0) << "no model fixed by a refused element";
  }
  const ElementPointer first = at(4), second = at(9);
  C_group_sbaddtmp(&first);
  EXPECT_EQ(GPCOM2.word(kSecondModel), model) << "the first element fixes the list's model";
  C_group_sbaddtmp(&second);
  C_group_sbaddtmp(&first);
  EXPECT_EQ(words_at(kSecondFirst, kSecondLast, kSecondCount), (Words{4, 9, 2})) << "adding twice counts once";
  C_group_sbaddtmp(&foreign);
  EXPECT_EQ(GPCOM2.word(kSecondCount), 2) << "another model is ignored once the list has one";
  EXPECT_EQ(GPCOM2.word(kSecondModel), model);
  EXPECT_EQ(GPCOM2.word(kTempCount), 0) << "the temporary list is not touched";
  EXPECT_EQ(temp_bit(4), 0);
}

// The membership query asks the bit only for a pointer of the list's model
// with a header index, while the list is not empty; the plain bit test
// knows slots only and gives 0 beyond the chain.
TEST_F(TempGroups, MembershipOfTheSecondList) {
  make_slots(100);
  ASSERT_EQ(GPCOM2.word(0), 2);
  const ElementPointer member = at(7), outsider = at(8);
  C_group_sbaddtmp(&member);
  struct Case {
    ElementPointer e;
    int in;
  } cases[] = {{member, 1}, {outsider, 0}, {{model, 0}, 0}, {{model + 1, member.index}, 0}};
  for (const Case& c : cases) {
    int in = -1;
    C_group_sbinqtmp(&c.e, &in);
    EXPECT_EQ(in, c.in) << c.e.model << ":" << c.e.index;
  }
  const ElementPointer same_slot_other_model{model + 1, member.index};
  EXPECT_EQ(C_group_sbchkgpb(&same_slot_other_model), 1) << "the bit test looks at the slot only";
  const ElementPointer uncovered = at(12801);
  EXPECT_EQ(C_group_sbchkgpb(&uncovered), 0);
  C_group_sbaddgpb(&uncovered);
  EXPECT_EQ(GPCOM2.word(kSecondCount), 1) << "a slot beyond the chain is not added";
  C_group_sbdeltmp(&member);
  int in = -1;
  C_group_sbinqtmp(&member, &in);
  EXPECT_EQ(in, 0) << "an empty list holds nothing";
  EXPECT_EQ(words_at(kSecondFirst, kSecondLast, kSecondCount), (Words{0, 0, 0}));
}

// The walks of the second list skip what the protection check refuses;
// the dropping walk also takes each refused element out of the second
// list and, outside group mode, out of the temporary list, and hands the
// shown and highlighted ones to the highlight reset.
TEST_F(TempGroups, SecondListWalksPastProtectedElements) {
  make_slots(13000);
  for (const int mode : {0, 1}) {
    SCOPED_TRACE("selection mode " + std::to_string(mode));
    qz::pdu::reset();
    C_group_sbclrtmp();
    C_group_cltmplst();
    GPCOM2.word(kMode) = 0;
    GPCOM2.word(kCurrent) = 1;
    GPCOM2.word(kSeeded) = 1;
    GPCOM2.word(kTempModel) = model;
    for (int s : {2, 3, 6400, 6401, 12801}) {
      const ElementPointer e = at(s);
      C_group_sbaddtmp(&e);
    }
    for (int s : {3, 6401}) {
      const ElementPointer e = at(s);
      C_group_addgpbit(&e);  // also in the temporary list
    }
    qz::pdu::protect(at(3));
    qz::pdu::protect(at(6401));
    qz::pdu::protect(at(12801));
    const ElementPointer bright = at(6401);
    C_mgrpl_setshob(1, &bright);
    C_mgrpl_setbrtb(1, &bright);
    const ElementPointer dull = at(3);
    C_mgrpl_setshob(1, &dull);
    C_mgrpl_setbrtb(0, &dull);

    EXPECT_EQ(second_walk(C_group_sbnxtmp2), (std::vector<int>{2, 6400}));
    EXPECT_EQ(GPCOM2.word(kSecondCount), 5) << "the skipping walk drops nothing";
    EXPECT_EQ(GPCOM2.word(kTempCount), 2);

    GPCOM2.word(kMode) = mode;
    qz::display::reset();
    EXPECT_EQ(second_walk(C_group_sbnxtmp3), (std::vector<int>{2, 6400}));
    GPCOM2.word(kMode) = 0;
    EXPECT_EQ(words_at(kSecondFirst, kSecondLast, kSecondCount), (Words{2, 6400, 2}));
    if (mode == 0) {
      EXPECT_EQ(words_at(kTempFirst, kTempLast, kTempCount), (Words{0, 0, 0})) << "dropped from the temporary list";
    } else {
      EXPECT_EQ(words_at(kTempFirst, kTempLast, kTempCount), (Words{3, 6401, 2})) << "group mode keeps it";
    }
    std::vector<std::string> resets;
    for (const std::string& line : qz::display::log()) {
      if (line.rfind("C_disp_compbr", 0) == 0) resets.push_back(line);
    }
    EXPECT_EQ(resets, std::vector<std::string>{"C_disp_compbr 1 @" + std::to_string(model) + ":" +
                                                std::to_string(bright.index)})
        << "only the shown and highlighted refused element";
  }
  // A walk of an empty list ends at once.
  C_group_sbclrtmp();
  ElementPointer next{5, 5};
  const ElementPointer zero{0, 0};
  C_group_sbnxtmp3(&zero, &next);
  EXPECT_EQ(next.model, 0);
  EXPECT_EQ(next.index, 0);
}

// Copying the current group into the second list takes its bitmap in
// every page and its marks and count, and leaves the list's model; the
// clear empties every page and the words, the model again kept.
TEST_F(TempGroups, SecondListCopyAndClearKeepItsModel) {
  make_slots(13000);
  for (int s : {5, 6401, 12801}) add_to_group(3, s);
  const ElementPointer kept = at(7);
  C_group_sbaddtmp(&kept);
  GPCOM2.word(kSecondModel) = 42;
  GPCOM2.word(kCurrent) = 3;
  C_group_sbcptmpb();
  EXPECT_EQ(words_at(kSecondFirst, kSecondLast, kSecondCount), (Words{5, 12801, 3}));
  EXPECT_EQ(GPCOM2.word(kSecondModel), 42);
  for (int s : {5, 6401, 12801}) EXPECT_EQ(second_bit(s), 1) << s;
  EXPECT_EQ(second_bit(7), 0) << "the copy replaces the bitmap";
  C_group_sbclrtmp();
  EXPECT_EQ(words_at(kSecondFirst, kSecondLast, kSecondCount), (Words{0, 0, 0}));
  for (int s : {5, 6401, 12801}) EXPECT_EQ(second_bit(s), 0) << s;
  EXPECT_EQ(GPCOM2.word(kSecondModel), 42);
  EXPECT_EQ(words_at(kGroupFirst + 3, kGroupLast + 3, kGroupCount + 3), (Words{5, 12801, 3})) << "the group stays";
  GPCOM2.word(kCurrent) = 2;  // an empty group
  C_group_sbaddtmp(&kept);
  C_group_sbinttmp();
  EXPECT_EQ(words_at(kSecondFirst, kSecondLast, kSecondCount), (Words{0, 0, 0}));
  EXPECT_EQ(second_bit(7), 0);
}

// The command-start seeding of the temporary list from the current group,
// with and without the hold switch.
TEST_F(TempGroups, TemporaryListSeededFromTheCurrentGroup) {
  make_slots(13000);
  for (int s : {3, 6500}) add_to_group(2, s);
  struct Case {
    void (*seed)();
    int hold;
    bool seeded;
  } cases[] = {{C_group_inttmp2, 0, true}, {C_group_inttmp2, 1, true}, {C_group_intcptm2, 0, true},
               {C_group_intcptm2, 1, false}};
  for (const Case& c : cases) {
    C_group_cltmplst();
    GPCOM2.word(kCurrent) = 4;
    GPCOM2.word(kSeeded) = 4;
    const ElementPointer other = at(9);
    C_group_addgpbit(&other);  // the temporary list holds slot 9, seeded from group 4
    ASSERT_EQ(words_at(kTempFirst, kTempLast, kTempCount), (Words{9, 9, 1}));
    GPCOM2.word(kCurrent) = 2;
    GPCOM2.word(kHold) = c.hold;
    c.seed();
    GPCOM2.word(kHold) = 0;
    SCOPED_TRACE(std::string(c.seed == C_group_inttmp2 ? "inttmp2" : "intcptm2") + ", hold " +
                 std::to_string(c.hold));
    if (c.seeded) {
      EXPECT_EQ(words_at(kTempFirst, kTempLast, kTempCount), (Words{3, 6500, 2}));
      EXPECT_EQ(temp_bit(9), 0);
      EXPECT_EQ(temp_bit(6500), 1);
      EXPECT_EQ(GPCOM2.word(kSeeded), 2);
    } else {
      EXPECT_EQ(words_at(kTempFirst, kTempLast, kTempCount), (Words{9, 9, 1}));
      EXPECT_EQ(temp_bit(9), 1);
      EXPECT_EQ(GPCOM2.word(kSeeded), 4);
    }
  }
}

// Services on a built model: the group turn-off, the command start with the
// string table, the marker words and the redisplay.
class GroupServices : public qz::test::BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    C_group_chggpmdl();
    C_group_intcurgp();
    for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
    qz::display::reset();
  }
  void group_mode(int g) {
    GPCOM2.word(kCurrent) = g;
    GPCOM2.word(kSeeded) = g;
    GPCOM2.word(kMode) = 1;
  }
  // A line inside a part instance while no part is open: not editable.
  ElementPointer locked_line() {
    std::vector<std::int32_t> payload(31, 0);
    std::int32_t v[QZ_HEADER_VALUES] = {3410, 10, 1};
    ElementPointer instance{};
    int status = -1;
    int work = 0;
    C_mgcrt_stoelm_l(v, 31, payload.data(), &work, &instance, &status);
    EXPECT_EQ(status, 0);
    qz::test::RawModel raw{model};
    const std::int32_t d = raw.h(instance.index + 7);
    for (int k = 0; k < 24; ++k) raw.set_d(d + 2 + k, instance.index);
    EXPECT_EQ(C_mgoper_activd(1, &instance), 0);
    const ElementPointer line = build->line(0, 0, 1, 1);
    EXPECT_EQ(C_mgoper_activv(&view), 0);
    return line;
  }
};

// Turning the current group off clears its members' header bits through
// the writer that keeps the edit gate (a member that may not be changed
// keeps its bit, where the abort clears it), empties the group and the
// temporary list, keeps the other groups, the mode word and the view mode.
TEST_F(GroupServices, TurningTheCurrentGroupOff) {
  const ElementPointer a = build->line(0, 0, 1, 0), b = build->line(0, 0, 0, 1);
  const ElementPointer locked = locked_line();
  for (const int mode : {0, 1}) {
    SCOPED_TRACE("selection mode " + std::to_string(mode));
    group_mode(1);
    C_group_addgpbit(&a);
    group_mode(2);
    C_group_addgpbit(&a);
    C_group_addgpbit(&b);
    C_group_addgpbit(&locked);
    C_mgrpl_setgrpb2(2, 1, &locked);  // the header bit, past the edit gate
    ASSERT_EQ(GPCOM2.word(kGroupCount + 2), 3);
    ASSERT_NE(C_mgqry_getgrpb(2, &locked), 0);
    C_group_setgrpmd(0, 2);
    GPCOM2.word(kMode) = mode;
    EXPECT_EQ(C_group_gpbitoff(), 0);
    EXPECT_EQ(GPCOM2.word(kMode), mode) << "the mode word is put back";
    EXPECT_EQ(C_mgqry_getgrpb(2, &a), 0);
    EXPECT_EQ(C_mgqry_getgrpb(2, &b), 0);
    EXPECT_NE(C_mgqry_getgrpb(2, &locked), 0) << "the checked writer leaves an element that may not be changed";
    EXPECT_NE(C_mgqry_getgrpb(1, &a), 0) << "another group's bit";
    EXPECT_EQ(words_at(kGroupFirst + 2, kGroupLast + 2, kGroupCount + 2), (Words{0, 0, 0}));
    EXPECT_EQ(words_at(kTempFirst, kTempLast, kTempCount), (Words{0, 0, 0}));
    EXPECT_EQ(GPCOM2.word(kGroupCount + 1), 1) << "group 1 keeps its member";
    EXPECT_EQ(C_group_grpvumod(), 0) << "the view mode is not touched";
    C_group_setgrpmd(1, 2);
    C_mgrpl_setgrpb2(2, 0, &locked);
    C_mgrpl_setgrpb2(1, 0, &a);
    C_group_clrgplst();
  }
  // The abort of the same group clears the bit without the gate.
  group_mode(2);
  C_group_addgpbit(&locked);
  C_mgrpl_setgrpb2(2, 1, &locked);
  C_group_abtcurgp();
  EXPECT_EQ(C_mgqry_getgrpb(2, &locked), 0);
  EXPECT_MODEL_SOUND(model);
}

// The command start that also resets the string table: the temporary list
// is seeded unless held, and in both cases GPCOM word 35 is cleared and the
// temporary strings are erased.
TEST_F(GroupServices, CommandStartResetsTheStringTable) {
  const ElementPointer a = build->line(0, 0, 1, 0), other = build->line(0, 0, 2, 0);
  group_mode(1);
  C_group_addgpbit(&a);
  GPCOM2.word(kMode) = 0;
  for (const int hold : {0, 1}) {
    SCOPED_TRACE("hold " + std::to_string(hold));
    C_group_cltmplst();
    GPCOM2.word(kSeeded) = 1;
    C_group_addgpbit(&other);
    const ElementPointer s1 = build->text(0, 0, "A");
    STRTBL.word(200) = s1.index;
    STRTBL.word(601) = 1;
    STRTBL.word(5) = 9;
    STRTBL.word(1003) = 4;
    GPCOM.word(35) = 7;
    GPCOM2.word(kHold) = hold;
    C_group_intcptmp();
    GPCOM2.word(kHold) = 0;
    if (hold == 0) {
      EXPECT_EQ(words_at(kTempFirst, kTempLast, kTempCount), (Words{(a.index - 1) / 12 + 1, (a.index - 1) / 12 + 1, 1}))
          << "seeded from group 1";
    } else {
      EXPECT_EQ(words_at(kTempFirst, kTempLast, kTempCount),
                (Words{(other.index - 1) / 12 + 1, (other.index - 1) / 12 + 1, 1}))
          << "held";
    }
    EXPECT_EQ(GPCOM.word(35), 0);
    int status = -1;
    C_mgqry_ptrchk(&s1, &status);
    EXPECT_NE(status, 0) << "the temporary string is erased";
    EXPECT_EQ(STRTBL.word(601), 0);
    EXPECT_EQ(STRTBL.word(600), -1);
    EXPECT_EQ(STRTBL.word(1002), -1);
    EXPECT_EQ(STRTBL.word(1003), 0);
    EXPECT_EQ(STRTBL.word(5), 0);
    EXPECT_EQ(STRTBL.word(200), 0);
  }
  EXPECT_MODEL_SOUND(model);
}

// The marker words: 33, 78 and 79 cleared, their neighbours kept.
TEST_F(GroupServices, MarkerWordsCleared) {
  for (int w : {32, 33, 34, 35, 77, 78, 79, 80}) GPCOM.word(static_cast<std::size_t>(w)) = 100 + w;
  C_group_intset();
  for (int w : {33, 78, 79}) EXPECT_EQ(GPCOM.word(static_cast<std::size_t>(w)), 0) << w;
  for (int w : {32, 34, 35, 77, 80}) EXPECT_EQ(GPCOM.word(static_cast<std::size_t>(w)), 100 + w) << w;
}

// The redisplay clears the drawing windows and then shows the temporary
// highlight again, and leaves the selection and the elements' bits alone.
TEST_F(GroupServices, RedisplayOfTheSelection) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  C_group_addtmp(&a);
  C_mgrpl_setbrtb(1, &a);
  qz::display::reset();
  C_group_shogrp();
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"C_disp_clrwdw", "C_disp_ssrtmp 0"}));
  EXPECT_EQ(GPCOM2.word(kTempCount), 1);
  EXPECT_EQ(C_mgqry_getbrtb(&a), 1);
  EXPECT_EQ(C_mgqry_getshob(&a), 1);
}

}  // namespace
