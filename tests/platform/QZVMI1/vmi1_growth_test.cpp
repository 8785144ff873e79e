// Growth of the model-interface stand-in's arrays and list records: the
// capacity words name what is allocated while the ends stay exact, blocks
// grow geometrically, a full list grows in place at the data end or moves
// with room to spare, and the room checks of set making count those words.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

#include "qzcrt.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

using Growth = BuiltModel;

// Every word up to a capacity word is readable (ASan catches a capacity
// that names more than the block) and every word past the end reads 0.
void expect_capacity_allocated(const RawModel& m) {
  const ModelSlot& s = m.slot();
  const std::int32_t* h = s.header_block;
  const std::int32_t* d = s.data_block;
  const std::int64_t header_used = m.header_end() - 1, data_used = m.data_end() - 1;
  EXPECT_EQ(std::count(h + header_used, h + s.header_capacity, 0), s.header_capacity - header_used);
  EXPECT_EQ(std::count(d + data_used, d + s.data_capacity, 0), s.data_capacity - data_used);
}

TEST_F(Growth, CapacityNamesTheAllocationAndTheEndsStayExact) {
  RawModel m{model};
  qz::crt::reset();
  constexpr int kPoints = 3000;
  std::int64_t data_end = m.data_end();
  for (int k = 0; k < kPoints; ++k) {
    const std::int32_t header_end = m.header_end();
    build->point(k, -k);
    data_end += 2 + 4;  // length, owner and two doubles
    ASSERT_EQ(m.header_end(), header_end + 12) << "point " << k;
    ASSERT_EQ(m.data_end(), data_end) << "point " << k;
    ASSERT_EQ(m.words().word(18), m.header_end() - 1);
    ASSERT_EQ(m.words().word(19), m.data_end() - 1);
    ASSERT_EQ(m.words().word(30), static_cast<std::int32_t>(m.slot().header_capacity));
    ASSERT_EQ(m.words().word(31), static_cast<std::int32_t>(m.slot().data_capacity));
    // A block that grows at least doubles, from the words it must hold: the
    // capacity stays below twice the words in use.
    ASSERT_LT(m.slot().header_capacity, 2u * static_cast<std::uint32_t>(m.header_end() - 1));
    ASSERT_LT(m.slot().data_capacity, 2u * static_cast<std::uint32_t>(m.data_end() - 1));
  }
  // Doubling from the fixture's few elements to 3,000 takes a dozen
  // reallocations of each array, not one per element.
  EXPECT_LE(qz::crt::calls(), 2 * 16);
  expect_capacity_allocated(m);
  EXPECT_MODEL_SOUND(model);
}

// The model layer's grow step reallocates only when the capacity is below
// the word it writes: it relies on the capacity the stand-in leaves.
TEST_F(Growth, ModelLayerGrowStepAfterTheStandInsGrowth) {
  RawModel m{model};
  for (int k = 0; k < 40; ++k) build->point(k, 0);
  const ElementPointer last = build->point(99, 99);
  const std::uint32_t capacity = m.slot().header_capacity;
  ASSERT_GT(capacity, static_cast<std::uint32_t>(m.header_end() - 1)) << "spare capacity after doubling";
  qz::crt::reset();
  C_mgrpl_chgstptr(&last, 0);  // header word 8 of the last element: inside the capacity
  EXPECT_EQ(qz::crt::calls(), 0);
  EXPECT_EQ(m.slot().header_capacity, capacity);
  expect_capacity_allocated(m);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Growth, FullListMovesWithItsLengthDoubledAndFillsInPlace) {
  RawModel m{model};
  const ElementPointer p = build->point(0, 0);
  // Set list of p after each new set {p}: its data index and length. The
  // first set creates it (count and one entry); each later set's record is
  // stored before the back link, so a full list is never at the data end and
  // moves with twice its length; then it fills its spare words in place.
  struct Step {
    bool moved;          // the list is at a new place (the old one freed)
    std::int32_t length;  // its record length afterwards
  };
  const Step steps[] = {{true, 4},  {true, 8},  {false, 8},  {false, 8}, {false, 8},
                        {true, 16}, {false, 16}, {false, 16}};
  std::int32_t list = 0;
  std::vector<ElementPointer> sets;
  for (const Step& s : steps) {
    const std::size_t n = sets.size() + 1;
    sets.push_back(build->set(3012, 0, {p}));
    const std::int32_t now = m.h(p.index + 8);
    EXPECT_EQ(now != list, s.moved) << "set " << n;
    if (list != 0 && now != list) {
      EXPECT_EQ(m.d(list + 1), 0) << "the old place is a free record";
    }
    list = now;
    EXPECT_EQ(m.d(list), s.length) << "set " << n;
    EXPECT_EQ(m.d(list + 2), static_cast<std::int32_t>(n)) << "payload word 0 keeps the count";
    for (std::int32_t k = static_cast<std::int32_t>(n) + 1; k < s.length - 2; ++k)
      EXPECT_EQ(m.d(list + 2 + k), 0) << "spare word " << k << " after set " << n;
  }
  std::vector<std::int32_t> expected;
  for (const ElementPointer& s : sets) expected.push_back(s.index);
  EXPECT_EQ(m.list(list), expected);
  EXPECT_EQ(C_meqry_qrymem(&p), static_cast<int>(sets.size()));
  EXPECT_MODEL_SOUND(model);
}

// A list that ends the data array takes the next word in place: a set that
// lists one member twice adds two back links to the list it just created.
TEST_F(Growth, ListAtTheDataEndGrowsInPlace) {
  RawModel m{model};
  const ElementPointer p = build->point(0, 0);
  const ElementPointer s = build->set(3012, 0, {p, p});
  const std::int32_t list = m.h(p.index + 8);
  EXPECT_EQ(list, m.h(s.index + 7) + 5) << "created right after the set's record (length 5)";
  EXPECT_EQ(m.d(list), 5) << "one word more in place, not moved";
  EXPECT_EQ(m.data_end(), list + 5);
  EXPECT_EQ(m.list(list), (std::vector<std::int32_t>{s.index, s.index}));
  EXPECT_MODEL_SOUND(model);
}

// n sets sharing a member move its list O(log n) times and use O(n) data
// words. With 2,000 sets the list has the lengths 4, 8, ..., 2,048 (the
// last holds up to 2,045 entries), one place each; the data array holds
// the sets' records of four words and every place the list had.
TEST_F(Growth, SetsSharingAMemberGrowLinearly) {
  RawModel m{model};
  const ElementPointer p = build->point(0, 0);
  const std::int64_t start = m.data_end();
  constexpr int kSets = 2000;
  std::set<std::int32_t> places;
  for (int k = 0; k < kSets; ++k) {
    build->set(3012, 0, {p});
    places.insert(m.h(p.index + 8));
  }
  EXPECT_EQ(places.size(), 10u);
  EXPECT_EQ(m.d(m.h(p.index + 8)), 2048);
  const std::int64_t lists = 2 * 2048 - 4;  // 4 + 8 + ... + 2,048
  EXPECT_EQ(m.data_end() - start, 4 * kSets + lists);
  EXPECT_EQ(C_meqry_qrymem(&p), kSets);
  EXPECT_MODEL_SOUND(model);
}

// The room check of set making counts the words the back links take by the
// growth rule: a full list that moves takes twice its length.
TEST_F(Growth, SetMakingChecksRoomForTheGrownLists) {
  RawModel m{model};
  const ElementPointer p = build->point(0, 0);
  build->set(3012, 0, {p});  // p's list: length 4, full, not at the end after the next record
  // The next set {p}: its record (length, owner, count, one member) and p's
  // list moved with length 8.
  constexpr std::int64_t kNeed = 4 + 8;
  struct Case {
    std::int64_t room;
    int status;
  };
  for (const Case c : {Case{kNeed - 1, 100}, Case{kNeed, 0}}) {
    const auto snap = m.snapshot();
    qz::vmi1::set_limits(model, -1, m.data_end() - 1 + c.room);
    const ElementPointer members[] = {p, {model, 0}};
    ElementPointer set{};
    int status = -1;
    C_mecrt_makset(3012, 0, 1, members, &set, &status);
    qz::vmi1::set_limits(model, -1, -1);
    EXPECT_EQ(status, c.status) << "room " << c.room;
    if (c.status != 0) {
      EXPECT_EQ(m.snapshot(), snap) << "nothing written";
    }
  }
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
