// List show, work-list update and set repair: showing, hiding and erasing
// one element or the whole work list with its screen images; the passes of
// the work-list update and the view counters; the repair of the set
// relations of a group of copied elements.
#include <string>
#include <vector>

#include "erase_fixture.h"
#include "support/qz_chains.h"
#include "qzssr.h"

namespace {

constexpr std::int32_t kShown = 0x1;
constexpr std::int32_t kDisplay1 = 0x8;
constexpr std::int32_t kFlags = kShown | kDisplay1;

class ListShow : public qz::test::EraseModel {
 protected:
  std::int32_t flags(const ElementPointer& e) { return raw().h(e.index + 4) & kFlags; }
  void set_flags(const ElementPointer& e, std::int32_t f) {
    raw().set_h(e.index + 4, (raw().h(e.index + 4) & ~kFlags) | f);
  }
  static std::string at(const ElementPointer& e) {
    return " @" + std::to_string(e.model) + ":" + std::to_string(e.index);
  }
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
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  qz::test::ModelBuilder second(other);
  second.model_header();
  const ElementPointer foreign = second.point(0, 0);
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
    const ElementPointer base = element(15, 0, std::vector<std::int32_t>(12, 0));
    std::vector<std::int32_t> words(12, 0);
    words[10] = base.index;
    const ElementPointer derived = element(15, 2, words);
    int st = -1;
    C_merpl_addosp(&derived, &st);
    EXPECT_EQ(st, 0);
    return {base, derived};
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
  EXPECT_TRUE(problems_except_offset_groups().empty()) << qz::test::dump_model(model);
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

}  // namespace
