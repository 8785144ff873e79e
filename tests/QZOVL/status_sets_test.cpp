// Tests of the overlay status sets: packing and unpacking a set, its stored
// form word for word (item 5003 of the overlay drawing's member-list
// element), reading and writing sets over sound, missing and damaged
// items, and applying a set to the open overlay.
#include <gtest/gtest.h>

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
using SetWords = std::vector<std::int32_t>;

constexpr int kItem = 5003;

// A record of `count` rows: member k + first, priority 10 + k, flags 7.
OvStatusSet record_of(int count, int first = 1, int16_t reserved = 0) {
  OvStatusSet r{};
  r.count = static_cast<int16_t>(count);
  r.reserved = reserved;
  for (int k = 0; k < count; ++k)
    r.rows[k] = {static_cast<int16_t>(first + k), static_cast<int16_t>(10 + k), 7, 0};
  return r;
}

std::int32_t row_word(int member, int priority, int flags) { return member | priority << 8 | flags << 16; }

class StatusSets : public qz::test::OpenOverlay {
 protected:
  int members() const override { return 5; }
  void SetUp() override {
    OpenOverlay::SetUp();
    use_overlay();
  }
  void use_overlay() {
    C_mltmi_miactv(overlay);
    C_mltmi_micrnt(overlay);
  }
  static int write(int set, const OvStatusSet& r) { return C_ovut2_rplsbov(set, &r); }
  ElementPointer list_element() {
    ElementPointer e{};
    EXPECT_EQ(C_meqry_getmdlh(3200, &e), 0);
    return e;
  }
  // Item 5003 read from the model's arrays: the additional-data record of
  // the member-list element, walked item by item. found: the item exists.
  SetWords stored_item(bool* found = nullptr) {
    if (found != nullptr) *found = false;
    const ElementPointer e = list_element();
    qz::test::RawModel m{overlay};
    const std::int32_t r = m.h(e.index + 6);
    if (r == 0) return {};
    const std::int32_t payload = m.d(r) - 2;
    for (std::int32_t p = 0; p < payload;) {
      const std::int32_t head = m.d(r + 2 + p);
      const std::int32_t len = head & 0xFFFF;
      if (len < 1) break;
      if ((head >> 16) == kItem) {
        if (found != nullptr) *found = true;
        SetWords w;
        for (std::int32_t k = 1; k < len; ++k) w.push_back(m.d(r + 2 + p + k));
        return w;
      }
      p += len;
    }
    return {};
  }
  // Puts `words` as item 5003 (hostile or sound) through the model interface.
  void put_item(const SetWords& words) {
    const ElementPointer e = list_element();
    ASSERT_EQ(C_mgrpl_repadta(&e, 1, kItem, static_cast<int>(words.size()), words.data()), 0);
  }
};

TEST_F(StatusSets, FirstStoreOfSetThreeAddsTwoEmptySlots) {
  ASSERT_EQ(write(3, record_of(2)), 0);
  EXPECT_EQ(stored_item(), (SetWords{3, 0, 0, 2, row_word(1, 10, 7), row_word(2, 11, 7)}));
  // 1 + 2 + (count + 1) words.
}

TEST_F(StatusSets, ReplacingASetByAnotherRowCountKeepsTheOthers) {
  const OvStatusSet one = record_of(1, 1, 5), two = record_of(3, 2), three = record_of(2, 4);
  ASSERT_EQ(C_ovut2_rplsbov(1, &one), 0);
  ASSERT_EQ(C_ovut2_rplsbov(2, &two), 0);
  ASSERT_EQ(C_ovut2_rplsbov(3, &three), 0);
  const SetWords set1 = {5 << 16 | 1, row_word(1, 10, 7)};
  const SetWords set3 = {2, row_word(4, 10, 7), row_word(5, 11, 7)};
  for (int rows : {1, 5, 3}) {
    ASSERT_EQ(write(2, record_of(rows, 1)), 0) << rows;
    SetWords want{3};
    want.insert(want.end(), set1.begin(), set1.end());
    want.push_back(rows);
    for (int k = 0; k < rows; ++k) want.push_back(row_word(1 + k, 10 + k, 7));
    want.insert(want.end(), set3.begin(), set3.end());
    EXPECT_EQ(stored_item(), want) << rows;
  }
}

TEST_F(StatusSets, SetsReadBackAsWritten) {
  const OvStatusSet written = record_of(4, 2, 9);
  ASSERT_EQ(C_ovut2_rplsbov(7, &written), 0);
  ASSERT_EQ(write(2, record_of(1)), 0);
  OvStatusSet read{};
  ASSERT_EQ(C_ovut2_retsbov(7, &read), 0);
  EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
  struct Case {
    int set;
    int result;
  };
  // 1 to 6 but 2 are empty slots, 8 lies beyond the stored ones, 0 and 21
  // are no set numbers.
  for (const Case c : {Case{1, 1}, Case{2, 0}, Case{6, 1}, Case{8, 1}, Case{20, 1}, Case{0, 2}, Case{21, 2}}) {
    EXPECT_EQ(C_ovut2_retsbov(c.set, &read), c.result) << c.set;
  }
}

TEST_F(StatusSets, WritesThatAreRefused) {
  EXPECT_EQ(write(0, record_of(1)), 1);
  EXPECT_EQ(write(21, record_of(1)), 1);
  EXPECT_EQ(write(1, record_of(0)), 1);  // an empty set is never written
  OvStatusSet too_many = record_of(1);
  too_many.count = 201;
  EXPECT_EQ(C_ovut2_rplsbov(1, &too_many), 1);
  bool found = true;
  stored_item(&found);
  EXPECT_FALSE(found);
}

TEST_F(StatusSets, AMissingItemCountsAsEmpty) {
  // The element has additional data, but none of the sets' item.
  const ElementPointer e = list_element();
  const std::int32_t other = 42;
  ASSERT_EQ(C_mgrpl_repadta(&e, 1, 5004, 1, &other), 0);
  OvStatusSet read{};
  EXPECT_EQ(C_ovut2_retsbov(1, &read), 1);
  ASSERT_EQ(write(2, record_of(1)), 0);
  EXPECT_EQ(stored_item(), (SetWords{2, 0, 1, row_word(1, 10, 7)}));
  EXPECT_EQ(C_ovut2_retsbov(2, &read), 0);
}

TEST_F(StatusSets, DamagedItemsAreRefused) {
  struct Case {
    const char* what;
    SetWords item;
    int set;
    int read;   // result of reading `set`
    int write;  // result of writing `set`
  };
  const std::int32_t r = row_word(1, 1, 7);
  const Case cases[] = {
      {"slot of 201 rows", [] { SetWords w{1, 201}; w.resize(203, row_word(1, 1, 7)); return w; }(), 1, 2, 1},
      {"rows past the item", {1, 5, r, r}, 1, 2, 1},
      {"a slot before runs past", {2, 60000, r}, 2, 2, 1},
      {"head word past the item", {3, 1, r}, 2, 2, 1},
      {"count word only", {4}, 1, 2, 1},
      {"sound slot behind a damaged one", {2, 1, r, 300, r}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    put_item(c.item);
    OvStatusSet read{};
    EXPECT_EQ(C_ovut2_retsbov(c.set, &read), c.read) << c.what;
    EXPECT_LE(read.count, 200) << c.what;
    EXPECT_EQ(write(c.set, record_of(1)), c.write) << c.what;
  }
  // Writing past N keeps only the stored slots: words behind slot N belong
  // to no set and are dropped.
  put_item({1, 1, r, 77, 78});
  ASSERT_EQ(write(2, record_of(1, 3)), 0);
  EXPECT_EQ(stored_item(), (SetWords{2, 1, r, 1, row_word(3, 10, 7)}));
}

TEST_F(StatusSets, PackRecordsMembersInOrderWithTheirFlags) {
  OvStatusTableEntry table[200];
  C_ovut2_ovtblclr(table);
  const OvStatusTableEntry rows[5] = {
      {0, 4, 3, 1, 1, 0},  // shown, plotted, inactive: 7
      {1, 9, 5, 1, 0, 0},  // shown, not plotted, active: 19
      {0, 2, 1, 0, 1, 0},  // hidden, plotted: 4
      {0, 1, 1, 0, 0, 0},  // hidden, not plotted: 0
      {0, 7, 1, 1, 1, 0},
  };
  const int slots[5] = {2, 3, 10, 11, 200};
  for (int k = 0; k < 5; ++k) table[slots[k] - 1] = rows[k];
  FKOVY2.word(ovy2::kMemberCount) = 5;
  OvStatusSet set{};
  ASSERT_EQ(C_ovut2_sbovlydt(1, table, &set), 0);
  ASSERT_EQ(set.count, 5);
  EXPECT_EQ(set.reserved, 0);
  const int flags[5] = {7, 19, 4, 0, 7};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(set.rows[k].member, slots[k]) << k;
    EXPECT_EQ(set.rows[k].priority, rows[k].priority) << k;
    EXPECT_EQ(set.rows[k].flags, flags[k]) << k;
    EXPECT_EQ(set.rows[k].zero, 0) << k;
  }
  // A member count that claims more rows than there are members: the count
  // is what was packed.
  FKOVY2.word(ovy2::kMemberCount) = 9;
  ASSERT_EQ(C_ovut2_sbovlydt(1, table, &set), 0);
  EXPECT_EQ(set.count, 5);
  EXPECT_EQ(C_ovut2_sbovlydt(3, table, &set), 1);
}

TEST_F(StatusSets, UnpackSkipsRowsOfNoMember) {
  OvStatusSet set{};
  set.count = 4;
  set.rows[0] = {3, 8, 19, 0};
  set.rows[1] = {0, 5, 7, 0};    // no member
  set.rows[2] = {201, 5, 7, 0};  // no member
  set.rows[3] = {200, 6, 4, 0};
  OvStatusTableEntry table[200];
  ASSERT_EQ(C_ovut2_sbovlydt(2, table, &set), 0);
  int recorded = 0;
  for (const auto& t : table) recorded += t.status != 9 ? 1 : 0;
  EXPECT_EQ(recorded, 2);
  const OvStatusTableEntry three = table[2], last = table[199];
  EXPECT_EQ(three.status, 1);
  EXPECT_EQ(three.priority, 8);
  EXPECT_EQ(three.colour, -9999);
  EXPECT_EQ(three.show, 1);
  EXPECT_EQ(three.plot, 0);
  EXPECT_EQ(last.status, 0);
  EXPECT_EQ(last.show, 0);
  EXPECT_EQ(last.plot, 1);
  set.count = 30000;  // a count beyond the record reads at most its 200 rows
  EXPECT_EQ(C_ovut2_sbovlydt(2, table, &set), 0);
}

TEST_F(StatusSets, ApplyingASetRestoresActiveShowPlotAndPriority) {
  // Stored state: member 3 active, 2 hidden, 4 unplotted, priorities
  // reversed; member 5 deleted since.
  OvStatusTableEntry table[200];
  C_ovut2_ovtblclr(table);
  table[0] = {0, 5, 0, 1, 1, 0};
  table[1] = {0, 4, 0, 0, 1, 0};
  table[2] = {1, 3, 0, 1, 1, 0};
  table[3] = {0, 2, 0, 1, 0, 0};
  table[4] = {0, 1, 0, 1, 1, 0};
  OVLY.member(5).status = qz::ovl::kFree;
  const int colours[4] = {OVLY.member(1).colour, OVLY.member(2).colour, OVLY.member(3).colour,
                          OVLY.member(4).colour};
  int failed = -1;
  EXPECT_EQ(C_ovut1_chgstat(table, 5, &failed), 0);
  EXPECT_EQ(failed, 0);
  int active = 0;
  C_ovut2_getact(&active);
  EXPECT_EQ(active, 3);
  const int show[4] = {1, 0, 1, 1}, plot[4] = {1, 1, 1, 0}, priority[4] = {5, 4, 3, 2};
  for (int n = 1; n <= 4; ++n) {
    const OvMemberEntry& e = OVLY.member(n);
    EXPECT_EQ(e.show, show[n - 1]) << n;
    EXPECT_EQ(e.plot, plot[n - 1]) << n;
    EXPECT_EQ(e.priority, priority[n - 1]) << n;
    EXPECT_EQ(e.colour, colours[n - 1]) << n;
  }
  EXPECT_EQ(OVLY.member(5).status, qz::ovl::kFree);
  EXPECT_EQ(OVLY.member(5).priority, 5);  // the deleted member is skipped
}

}  // namespace
