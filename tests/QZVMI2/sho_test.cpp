// List show, work-list update and set repair: showing, hiding and erasing
// one element or the whole work list with its screen images; the passes of
// the work-list update and the view counters; the repair of the set
// relations of a group of copied elements.
#include <string>
#include <vector>

#include "erase_fixture.h"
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

}  // namespace
