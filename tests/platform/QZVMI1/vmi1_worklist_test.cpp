// The work list, set lists and free-slot count of the model-interface
// stand-in on long lists: sets above 10,000 members, take back of whole
// sets, entries listed twice, removals from the middle of a list, the room
// check with a slot limit and the walk of the list.
#include <gtest/gtest.h>

#include <vector>

#include "qzvmi1.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

using WorkLists = BuiltModel;

std::vector<int> members_of(const ElementPointer& set) {
  int type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(&set, &type, &count, &parents, &attributes) != 0) return {};
  std::vector<ElementPointer> out(static_cast<std::size_t>(count));
  if (count > 0) C_meqry_getmem(&set, count, 0, out.data());
  std::vector<int> indices;
  for (const ElementPointer& p : out) indices.push_back(p.index);
  return indices;
}

// A set larger than 10,000 members is made with every back link, and taking
// it back (members first in reverse order of storing, then the set) leaves
// the older elements whole.
TEST_F(WorkLists, LargeSetIsMadeAndTakenBackWhole) {
  const ElementPointer old = build->point(-1, -1);
  C_mgqry_update(1);
  constexpr int kMembers = 10050;
  std::vector<ElementPointer> list;
  for (int k = 0; k < kMembers; ++k) list.push_back(build->point(k, 0));
  list.push_back(old);
  list.push_back({model, 0});
  ElementPointer set{};
  int status = -1;
  C_mecrt_makset(3011, 0, 1, list.data(), &set, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(members_of(set).size(), static_cast<std::size_t>(kMembers + 1));
  EXPECT_EQ(C_meqry_qrymem(&old), 1);
  EXPECT_EQ(qz::vmi1::work_list(model).size(), static_cast<std::size_t>(kMembers + 1));

  C_mgqry_update(0);
  C_mgqry_ptrchk(&set, &status);
  EXPECT_EQ(status, 1);
  C_mgqry_ptrchk(&list[kMembers - 1], &status);
  EXPECT_EQ(status, 1);
  C_mgqry_ptrchk(&old, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(C_meqry_qrymem(&old), 0) << "the back link to the taken-back set is gone";
  EXPECT_TRUE(qz::vmi1::work_list(model).empty());
  EXPECT_MODEL_SOUND(model);
}

// Taking an element out of lists: from the middle the later entries move up
// in order; an element listed twice leaves both places.
TEST_F(WorkLists, TakeOutLeavesEveryPlaceOfTheElement) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer b = build->point(1, 0);
  const ElementPointer c = build->point(2, 0);
  const ElementPointer set = build->set(3011, 0, {a, b, c});
  const ElementPointer twice = build->set(3011, 0, {b, a, b});
  EXPECT_EQ(C_meqry_qrymem(&b), 3);
  ASSERT_TRUE(qz::vmi1::take_out(b));
  EXPECT_EQ(members_of(set), (std::vector<int>{a.index, c.index}));
  EXPECT_EQ(members_of(twice), (std::vector<int>{a.index}));
  EXPECT_EQ(C_meqry_qrymem(&a), 2);
  EXPECT_MODEL_SOUND(model);
}

// With a slot limit, the room check counts the free chain as far as the
// request needs, and a store reuses a freed slot even at the limit.
TEST_F(WorkLists, RoomAtTheLimitCountsFreedSlots) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer b = build->point(1, 0);
  build->point(2, 0);
  qz::vmi1::set_limits(model, (MODEL.word(4) - 1) / 12, -1);
  int full = -1;
  C_mgqry_mfulck(1, 0, &full);
  EXPECT_EQ(full, 100);
  ASSERT_TRUE(qz::vmi1::take_out(a));
  ASSERT_TRUE(qz::vmi1::take_out(b));
  C_mgqry_mfulck(2, 0, &full);
  EXPECT_EQ(full, 0);
  C_mgqry_mfulck(3, 0, &full);
  EXPECT_EQ(full, 100);
  const ElementPointer d = build->point(3, 0);
  EXPECT_EQ(d.index, b.index) << "the last freed slot first";
  const ElementPointer e = build->point(4, 0);
  EXPECT_EQ(e.index, a.index);
  C_mgqry_mfulck(1, 0, &full);
  EXPECT_EQ(full, 100);
  qz::vmi1::set_limits(model, -1, -1);
  EXPECT_MODEL_SOUND(model);
}

// The walk of the list follows storing order; an entry taken out leaves the
// walk, and a walk from an element not on the list ends at once.
TEST_F(WorkLists, WalkFollowsStoringOrderAndSkipsWhatLeft) {
  const ElementPointer old = build->point(-1, 0);
  C_mgqry_update(1);
  const ElementPointer a = build->point(0, 0);
  const ElementPointer b = build->point(1, 0);
  const ElementPointer c = build->point(2, 0);
  ASSERT_TRUE(qz::vmi1::take_out(b));
  std::vector<int> walked;
  ElementPointer e{model, 0};
  for (int guard = 0; guard < 10; ++guard) {
    ElementPointer next{};
    C_mgqry_lst2nx(&e, &next);
    if (next.index == 0) break;
    walked.push_back(next.index);
    e = next;
  }
  EXPECT_EQ(walked, (std::vector<int>{a.index, c.index}));
  ElementPointer next{model, 99};
  C_mgqry_lst2nx(&old, &next);
  EXPECT_EQ(next.model, model);
  EXPECT_EQ(next.index, 0);
}

// The store-mode log records nothing until it is started; then it keeps the
// bracket calls in order with the stores made between them. Stopped, it
// keeps what it recorded and records no more; a reset forgets it with the
// open brackets and leaves it stopped.
TEST_F(WorkLists, StoreModeLogKeepsBracketsAndStoresInOrder) {
  C_mgoper_modset(1, 2);
  build->point(5, 5);
  C_mgoper_modset(2, 2);
  EXPECT_TRUE(qz::vmi1::store_mode_log().empty()) << "not recording";
  EXPECT_TRUE(qz::vmi1::store_modes().empty()) << "the brackets are kept all the same";
  qz::vmi1::start_store_mode_log();
  const std::size_t from = qz::vmi1::store_mode_log().size();
  EXPECT_EQ(from, 0u);
  C_mgoper_modset(1, 6);
  const ElementPointer l = build->line(0, 0, 10, 0);
  C_mgoper_modset(1, 3);
  const ElementPointer p = build->point(1, 1);
  C_mgoper_modset(2, 3);
  C_mgoper_modset(2, 6);
  const auto log = qz::vmi1::store_mode_log();
  ASSERT_EQ(log.size(), from + 6);
  const int ops[] = {1, 0, 1, 0, 2, 2}, brackets[] = {6, 0, 3, 0, 3, 6};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(log[from + k].op, ops[k]) << "entry " << k;
    EXPECT_EQ(log[from + k].bracket, brackets[k]) << "entry " << k;
  }
  EXPECT_EQ(log[from + 1].element.index, l.index);
  EXPECT_EQ(log[from + 3].element.index, p.index);
  EXPECT_TRUE(qz::vmi1::store_modes().empty());
  qz::vmi1::stop_store_mode_log();
  build->point(2, 2);
  C_mgoper_modset(1, 4);
  EXPECT_EQ(qz::vmi1::store_mode_log().size(), from + 6) << "stopped: kept, no more recorded";
  EXPECT_EQ(qz::vmi1::store_modes(), std::vector<int>{4});
  qz::vmi1::start_store_mode_log();
  C_mgoper_modset(1, 6);
  qz::vmi1::reset();
  EXPECT_TRUE(qz::vmi1::store_mode_log().empty());
  EXPECT_TRUE(qz::vmi1::store_modes().empty());
  build->point(3, 3);
  EXPECT_TRUE(qz::vmi1::store_mode_log().empty()) << "a reset stops the log";
}

}  // namespace
}  // namespace qz::test
