// List show, work-list update and set repair: showing, hiding and erasing
// one element or the whole work list with its screen images; the passes of
// the work-list update and the view counters; the repair of the set
// relations of a group of copied elements.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "erase_fixture.h"
#include "support/qz_chains.h"
#include "qzcvt.h"
#include "qzssr.h"

namespace qz::test {
namespace {

constexpr std::int32_t kShowFlags = kShown | kDisplay1;

class ListShow : public qz::test::EraseModel {
 protected:
  std::int32_t flags(const ElementPointer& e) { return status_bits(e, kShowFlags); }
  void set_flags(const ElementPointer& e, std::int32_t f) { set_status_bits(e, kShowFlags, f); }
  // Starts a new work list: what is stored from now on is on it.
  void new_list() { C_mgqry_update(1); }
  // The list show from the start of the model's work list.
  void sho_list(int mode) {
    const ElementPointer start{model, 0};
    C_mgrpl_sho(mode, &start);
  }
};

struct ShowCase {
  int mode;
  std::int32_t before, after;
  std::vector<const char*> calls;  // display calls for the element, in order
};

TEST_F(ListShow, ModesOnOneElement) {
  const ShowCase cases[] = {
      {1, 0, kShown, {"SSR_ssr_ssr 5 0"}},
      {1, kShown | kDisplay1, kShown | kDisplay1, {"SSR_ssr_ssr 5 0"}},  // drawn again, bits kept
      {11, 0, kShown, {}},
      {2, kShown | kDisplay1, 0, {"SSR_ssr_ssr 5 1"}},
      {2, kDisplay1, kDisplay1, {"SSR_ssr_ssr 5 1"}},  // hidden: image erased, no bit changed
      {12, kShown | kDisplay1, 0, {}},
      {12, kDisplay1, kDisplay1, {}},
      {0, kShown, kShown, {}},
      {4, 0, 0, {}},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " from " + std::to_string(c.before));
    const ElementPointer e = build->line(0, 0, 1, 1);
    set_flags(e, c.before);
    qz::display::reset();
    C_mgrpl_sho(c.mode, &e);
    std::vector<std::string> want;
    for (const char* call : c.calls) want.push_back(call + at(e));
    EXPECT_EQ(qz::display::log(), want);
    EXPECT_EQ(flags(e), c.after);
    EXPECT_TRUE(live(e));
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ListShow, EraseModeOnOneElement) {
  const ElementPointer shown = build->point(0, 0), hidden = build->point(1, 1);
  set_flags(hidden, 0);
  qz::display::reset();
  C_mgrpl_sho(3, &shown);
  C_mgrpl_sho(3, &hidden);
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"SSR_ssr_ssr 5 1" + at(shown)}));
  EXPECT_FALSE(live(shown));
  EXPECT_FALSE(live(hidden));
  // An element whose erase is refused stays and gets its image back.
  const ElementPointer marked = build->point(2, 2);
  C_merpl_setersb(1, &marked);
  qz::display::reset();
  C_mgrpl_sho(3, &marked);
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"SSR_ssr_ssr 5 1" + at(marked), "SSR_ssr_ssr 5 0" + at(marked)}));
  EXPECT_TRUE(live(marked));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ListShow, WholeWorkList) {
  const ElementPointer old = build->point(9, 9);  // stored before the list starts
  new_list();
  const ElementPointer a = build->point(0, 0), b = build->line(0, 0, 2, 0), c = build->circle(0, 0, 1);
  qz::display::reset();
  sho_list(2);
  EXPECT_EQ(qz::display::log(),
            (std::vector<std::string>{"SSR_ssr_ssr 5 1" + at(a), "SSR_ssr_ssr 5 1" + at(b), "SSR_ssr_ssr 5 1" + at(c)}));
  for (const ElementPointer& e : {a, b, c}) EXPECT_EQ(flags(e), 0);
  EXPECT_EQ(flags(old), kShown);
  qz::display::reset();
  sho_list(1);
  EXPECT_EQ(qz::display::log(),
            (std::vector<std::string>{"SSR_ssr_ssr 5 0" + at(a), "SSR_ssr_ssr 5 0" + at(b), "SSR_ssr_ssr 5 0" + at(c)}));
  for (const ElementPointer& e : {a, b, c}) EXPECT_EQ(flags(e), kShown);
  // Erase the list: every element goes, the list ends.
  set_flags(b, 0);
  qz::display::reset();
  sho_list(3);
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"SSR_ssr_ssr 5 1" + at(a), "SSR_ssr_ssr 5 1" + at(c)}));
  for (const ElementPointer& e : {a, b, c}) EXPECT_FALSE(live(e));
  EXPECT_TRUE(live(old));
  EXPECT_TRUE(qz::vmi1::work_list(model).empty());
  EXPECT_MODEL_SOUND(model);
}

// A set on the list goes with its members; the next list element is taken
// before the current one is erased, so the walk survives the erase.
TEST_F(ListShow, EraseWorkListWithASet) {
  new_list();
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer s = make_set(3011, {a, b});
  const ElementPointer c = build->point(2, 0);
  sho_list(3);
  for (const ElementPointer& e : {a, b, s, c}) EXPECT_FALSE(live(e)) << e.index;
  EXPECT_MODEL_SOUND(model);
}

// The list ends with the take-back call even when nothing of the model is
// on it: here an element of another model, stored since the last update,
// is taken back by it.
TEST_F(ListShow, EmptyListStillEndsTheList) {
  new_list();
  int other = 0;
  ElementPointer foreign{};
  ASSERT_NO_FATAL_FAILURE(other_model_point(other, foreign));
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  ASSERT_FALSE(qz::vmi1::work_list(other).empty());
  qz::display::reset();
  sho_list(3);
  EXPECT_TRUE(qz::display::log().empty());
  EXPECT_TRUE(qz::vmi1::work_list(other).empty());
  EXPECT_FALSE(qz::test::RawModel{other}.live(foreign.index));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ListShow, NothingWhenTheActiveModelCannotBeMadeCurrent) {
  const ElementPointer e = build->point(0, 0);
  set_flags(e, 0);
  const std::int32_t active = MD.active();
  MD.active() = qz::kMaxModel;  // no model is open under that number
  qz::display::reset();
  C_mgrpl_sho(1, &e);
  C_mgrpl_sho(3, &e);
  MD.active() = active;
  EXPECT_TRUE(qz::display::log().empty());
  EXPECT_EQ(flags(e), 0);
  EXPECT_TRUE(live(e));
}

TEST_F(ListShow, MakesTheActiveModelCurrentFirst) {
  const ElementPointer e = build->point(0, 0);
  set_flags(e, 0);
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  C_mgrpl_sho(11, &e);
  EXPECT_EQ(MD.current(), model);
  EXPECT_EQ(flags(e), kShown);
}

// ---- work-list update ----

class WorkListUpdate : public ListShow {
 protected:
  // A base curve and a derived offset curve in its offset group.
  std::pair<ElementPointer, ElementPointer> offset_pair() {
    const auto curves = offset_curves();
    EXPECT_EQ(join_offset_group(curves.second), 0);
    return curves;
  }
  std::int32_t mark(const ElementPointer& holder, int c) { return qz::test::triple(raw(), holder.index, c, 2); }
  std::int32_t last(const ElementPointer& holder, int c) { return qz::test::triple(raw(), holder.index, c, 1); }
};

// The base curve cannot go while its offset group is used; the pass that
// erases the derived curve (and with it the group) makes another pass run,
// which erases the base curve. An offset group that is still used stays.
TEST_F(WorkListUpdate, PassesUntilNothingIsErased) {
  const ElementPointer outside = build->point(9, 9);
  const ElementPointer kept_member = build->line(5, 5, 6, 6);
  new_list();
  const auto [base, derived] = offset_pair();
  const ElementPointer a = build->point(0, 0);
  const ElementPointer used_group = make_set(3011, {kept_member});  // subtype 0: stays
  ElementPointer other_group{};
  {
    ElementPointer list[] = {build->point(1, 1), {model, 0}};
    int st = -1;
    C_mecrt_makset(3011, 1, 1, list, &other_group, &st);  // another subtype: erased
    ASSERT_EQ(st, 0);
  }
  int st = -1;
  C_mgers_erasee(&base, &st);
  ASSERT_EQ(st, 3);  // refused while its group is used
  C_mgrpl_updat(0);
  for (const ElementPointer& e : {base, derived, a, other_group}) EXPECT_FALSE(live(e)) << e.index;
  EXPECT_TRUE(live(used_group));
  EXPECT_TRUE(live(kept_member));
  EXPECT_TRUE(live(outside));
  EXPECT_TRUE(qz::test::check_model(model).empty()) << qz::test::dump_model(model);
}

TEST_F(WorkListUpdate, ModeTenClearsTheEraseMarkOfNamedSets) {
  for (const int mode : {0, 10}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const ElementPointer p = build->point(0, 0);
    new_list();
    const ElementPointer named = named_set({p});
    C_merpl_setersb(1, &named);
    C_mgrpl_updat(mode);
    // Mode 0 leaves the erase-marked set (the erase refuses it); mode 10
    // clears the mark and erases it in the same pass.
    EXPECT_EQ(live(named), mode == 0);
    EXPECT_TRUE(live(p));
    EXPECT_MODEL_SOUND(model);
    if (mode == 0) {
      EXPECT_EQ(C_mgqry_getersb(&named), 1);
      C_merpl_setersb(0, &named);
      C_mgrpl_updat(0);
      EXPECT_FALSE(live(named));
    }
  }
}

TEST_F(WorkListUpdate, ModeOneMovesEveryMarkToTheEndOfItsChain) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer l = build->line(0, 0, 1, 1);
  // Marks put at the first element of each chain (or the view for an
  // empty chain).
  for (int c = 1; c <= 8; ++c) {
    const std::int32_t first = qz::test::triple(raw(), view.index, c, 0);
    raw().set_d(raw().h(view.index + 7) + 2 + 3 * (c - 1) + 2, first);
  }
  ASSERT_EQ(mark(view, 1), a.index);
  new_list();
  const ElementPointer stored = build->point(2, 0);  // on the list, stays in mode 1
  C_mgrpl_updat(1);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(mark(view, c), last(view, c)) << "chain " << c;
  EXPECT_EQ(mark(view, 1), stored.index);
  EXPECT_EQ(mark(view, 2), l.index);
  EXPECT_EQ(mark(view, 4), view.index);
  EXPECT_TRUE(live(stored));
  EXPECT_TRUE(live(b));
  EXPECT_MODEL_SOUND(model);
  // The active detail is the holder when one is active.
  const ElementPointer detail = build->detail(true);
  const ElementPointer in_detail = build->point(3, 3);
  raw().set_d(raw().h(detail.index + 7) + 2 + 2, detail.index);  // mark of chain 1 off the end
  raw().set_d(raw().h(view.index + 7) + 2 + 2, a.index);
  C_mgrpl_updat(1);
  EXPECT_EQ(mark(detail, 1), in_detail.index);
  EXPECT_EQ(mark(view, 1), a.index);
  EXPECT_MODEL_SOUND(model);
  // Other modes change nothing.
  const auto before = raw().snapshot();
  C_mgrpl_updat(2);
  EXPECT_EQ(raw().snapshot(), before);
}

// ---- set repair after a group copy ----

// The copies stand on the work list with their old header indices in their
// work words; their set lists and the copied sets' member lists still hold
// old indices.
class SetRepair : public ListShow {
 protected:
  void SetUp() override {
    ListShow::SetUp();
    qz::cvt::reset_set_max();
    new_list();
  }
  void TearDown() override {
    qz::cvt::reset_set_max();
    ListShow::TearDown();
  }
  // A copied element: stored, then its work word set to its old index.
  ElementPointer copy(int type, int subtype, std::vector<std::int32_t> payload, std::int32_t old) {
    const ElementPointer e = element(type, subtype, std::move(payload));
    raw().set_h(e.index + 3, old);
    return e;
  }
  // Writes the set list of e as the copy left it (old indices).
  void old_set_list(const ElementPointer& e, std::vector<std::int32_t> sets) {
    std::int32_t idx = 0;
    ASSERT_EQ(C_mgcrt_expdata(3, &e, static_cast<int>(sets.size()) + 1, 0, &idx), 0);
    raw().set_d(idx + 2, static_cast<std::int32_t>(sets.size()));
    for (std::size_t k = 0; k < sets.size(); ++k) raw().set_d(idx + 3 + static_cast<std::int32_t>(k), sets[k]);
  }
  // A copied set with its member list of old indices and `spare` zero words.
  ElementPointer copied_set(int type, int subtype, std::vector<std::int32_t> old_members, std::int32_t old) {
    std::vector<std::int32_t> payload{static_cast<std::int32_t>(old_members.size())};
    payload.insert(payload.end(), old_members.begin(), old_members.end());
    return copy(type, subtype, payload, old);
  }
  std::string name_of(const ElementPointer& name_element) {
    std::string s(20, '?');
    std::int32_t w[5] = {};
    EXPECT_EQ(C_mgqry_retrve_l(&name_element, 5, 0, w), 0);
    std::memcpy(s.data(), w, 20);
    return s;
  }
  std::int32_t bits(const ElementPointer& e) { return raw().h(e.index + 4); }
  static constexpr std::int32_t kErase = 0x4;
  static constexpr std::int32_t kPartDelete = 0x10000;
};

TEST_F(SetRepair, NamedSetGetsNewIndicesANumberAndABlankName) {
  std::int32_t name_words[5];
  std::memcpy(name_words, "COPIED NAME OF SET  ", 20);
  const ElementPointer name = copy(3009, 1, std::vector<std::int32_t>(name_words, name_words + 5), 501);
  const ElementPointer m1 = copy(1, 0, {0, 0, 0, 0}, 513);
  const ElementPointer m2 = copy(2, 0, std::vector<std::int32_t>(10, 0), 525);
  // 549 names no copy: that member is dropped.
  const ElementPointer s = copied_set(3012, 0, {501, 513, 549, 525}, 537);
  for (const ElementPointer& e : {name, m1, m2}) old_set_list(e, {537});
  old_set_list(m1, {537, 999});  // 999: a set that was not copied
  EXPECT_EQ(C_mgrpl_setfix(0, 5), 0);
  EXPECT_EQ(members(s), (std::vector<std::int32_t>{name.index, m1.index, m2.index}));
  EXPECT_EQ(raw().d(raw().h(s.index + 7) + 2 + 4), 0);  // the freed entry
  EXPECT_EQ(sets_of(m1), (std::vector<std::int32_t>{s.index}));
  EXPECT_EQ(sets_of(m2), (std::vector<std::int32_t>{s.index}));
  EXPECT_EQ(C_mgqry_gethls(&s), 6);
  EXPECT_EQ(name_of(name), std::string(20, ' '));
  for (const ElementPointer& e : {name, m1, m2, s}) EXPECT_EQ(bits(e) & (kErase | kPartDelete), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SetRepair, KeepNamesAndSetsOutsideTheCopy) {
  std::int32_t name_words[5];
  std::memcpy(name_words, "KEPT NAME           ", 20);
  const ElementPointer name = copy(3009, 1, std::vector<std::int32_t>(name_words, name_words + 5), 601);
  const ElementPointer m = copy(1, 0, {0, 0, 0, 0}, 613);
  const ElementPointer s = copied_set(3012, 0, {601, 613}, 625);
  old_set_list(name, {625});
  old_set_list(m, {625});
  // A set stored on the list that is no copy (work word 0) names its real
  // members and is left as it is.
  const ElementPointer p = build->point(7, 7);
  const ElementPointer real = make_set(3030, {p});
  EXPECT_EQ(C_mgrpl_setfix(1, 0), 0);
  EXPECT_EQ(members(s), (std::vector<std::int32_t>{name.index, m.index}));
  EXPECT_EQ(name_of(name), "KEPT NAME           ");
  EXPECT_EQ(C_mgqry_gethls(&s), 1);  // numbered after 0
  EXPECT_EQ(members(real), (std::vector<std::int32_t>{p.index}));
  EXPECT_MODEL_SOUND(model);
}

// Members of part sets are marked for erase and part delete and get the
// part-set item; named sets of subtype 1 mark theirs for erase only; the
// sets passed on the way get their marks as well.
TEST_F(SetRepair, MarksOfSetsAndTheirMembers) {
  const ElementPointer a = copy(1, 0, {0, 0, 0, 0}, 701);
  const ElementPointer b = copy(1, 0, {0, 0, 0, 0}, 713);
  const ElementPointer sub = copy(3009, 2, {0, 0}, 725);
  const ElementPointer part = copied_set(3030, 0, {701, 725}, 737);
  const ElementPointer named1 = copied_set(3012, 1, {713}, 749);
  old_set_list(a, {737});
  old_set_list(sub, {737});
  old_set_list(b, {749});
  EXPECT_EQ(C_mgrpl_setfix(1, 0), 0);
  EXPECT_EQ(bits(a) & (kErase | kPartDelete), kErase | kPartDelete);
  EXPECT_EQ(bits(b) & (kErase | kPartDelete), kErase);
  std::int32_t item[2] = {-1, -1};
  EXPECT_EQ(C_mgqry_retadta(&a, 2, 1, 4001, -1, item), 0);
  EXPECT_EQ(item[0], 0);
  EXPECT_EQ(item[1], 0);
  EXPECT_NE(C_mgqry_retadta(&sub, 2, 1, 4001, -1, item), 0);  // a sub-data element gets no item
  EXPECT_NE(C_mgqry_retadta(&b, 2, 1, 4001, -1, item), 0);
  EXPECT_EQ(bits(part) & (kErase | kPartDelete), kErase | kPartDelete);
  EXPECT_EQ(bits(named1) & (kErase | kPartDelete), kErase);
  EXPECT_EQ(members(part), (std::vector<std::int32_t>{a.index, sub.index}));
  EXPECT_EQ(members(named1), (std::vector<std::int32_t>{b.index}));
  EXPECT_EQ(C_mgqry_gethls(&named1), 1);  // renumbered: named sets below subtype 100
  EXPECT_MODEL_SOUND(model);
}

// Mended: a number equal to the maximum was accepted and the set then
// numbered past it. The number a set would get may not pass the maximum;
// the sets numbered before stay numbered.
TEST_F(SetRepair, NumberAtTheMaximumIsRefused) {
  struct Case {
    int max, number, result, first, second;  // first, second: the sets' numbers after
  };
  const Case cases[] = {{5, 5, 1, 0, 0}, {5, 4, 1, 5, 0}, {6, 4, 0, 5, 6}, {1000, 0, 0, 1, 2}};
  std::int32_t old = 801;
  for (const Case& c : cases) {
    SCOPED_TRACE("max " + std::to_string(c.max) + " number " + std::to_string(c.number));
    new_list();
    qz::cvt::set_set_max(c.max);
    const ElementPointer m1 = copy(1, 0, {0, 0, 0, 0}, old), m2 = copy(1, 0, {0, 0, 0, 0}, old + 12);
    const ElementPointer s1 = copied_set(3012, 0, {old}, old + 24), s2 = copied_set(3012, 0, {old + 12}, old + 36);
    old_set_list(m1, {old + 24});
    old_set_list(m2, {old + 36});
    old += 48;
    EXPECT_EQ(C_mgrpl_setfix(1, c.number), c.result);
    EXPECT_EQ(C_mgqry_gethls(&s1), c.first);
    EXPECT_EQ(C_mgqry_gethls(&s2), c.second);
    EXPECT_EQ(members(s1), (std::vector<std::int32_t>{m1.index}));  // repaired before the number
  }
}

TEST_F(SetRepair, NoRoomForThePartSetItem) {
  const ElementPointer a = copy(1, 0, {0, 0, 0, 0}, 901);
  const ElementPointer part = copied_set(3031, 0, {901}, 913);
  old_set_list(a, {913});
  qz::vmi1::fail_store(1);
  EXPECT_EQ(C_mgrpl_setfix(0, 0), 2);
  qz::vmi1::fail_store(0);
  // The set list was repaired before; the member list was not reached.
  EXPECT_EQ(sets_of(a), (std::vector<std::int32_t>{part.index}));
  EXPECT_EQ(members(part), (std::vector<std::int32_t>{901}));
}

}  // namespace
}  // namespace qz::test
