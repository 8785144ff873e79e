// End-to-end runs of the offset function along its less travelled paths:
// further copies of a continuous offset by a picked second element that
// lie on the previous copy, further copies of a continuous chain offset,
// the editable copy of a curve that may not be changed, the protection and
// zero-distance draw of an overlay, the failure and the model-full steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "offset_run_fixture.h"
#include "qz_tolerance.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzssr.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

constexpr int kPartInstance = 3410;
constexpr int kModelFullMask = 0x200000;

class OffsetPaths : public OffsetFunction {
 protected:
  void TearDown() override {
    FKOVY2.word(qz::ovy2::kOverlayMode) = 0;
    OffsetFunction::TearDown();
  }
  // A part instance in the view: what it holds may not be changed while no
  // part is open.
  ElementPointer part_instance() {
    const ElementPointer inst = store_words(kPartInstance, 0, std::vector<std::int32_t>(31, 0));
    const std::int32_t d = build->raw().h(inst.index + 7);
    for (int k = 0; k < 24; ++k) build->raw().set_d(d + 2 + k, inst.index);
    return inst;
  }
  // New elements go into `holder` from now on.
  void store_into(const ElementPointer& holder) { ASSERT_EQ(C_meqry_stnexte(&holder), 0); }
  // Opens the part instance for change: the elements of the view may not
  // be changed any more, new elements go into the part.
  void open_part(const ElementPointer& inst) {
    qz::vmi1::set_current_part(model, inst.index);
    MODEL.word(27) = inst.index;
    store_into(inst);
  }
  // Times the element was drawn (mode 5).
  static long draws(const ElementPointer& e) {
    long n = 0;
    for (const auto& c : qz::display::calls())
      if (c.name == "SSR_ssr_ssr" && !c.args.empty() && c.args[0] == 5 && c.element.model == e.model &&
          c.element.index == e.index)
        ++n;
    return n;
  }
  // The live elements of a type, in header order.
  std::vector<ElementPointer> of_type(int wanted) {
    std::vector<ElementPointer> out;
    for (int h = 1; h < MODEL.word(4); h += 12) {
      const ElementPointer e{model, h};
      int type = 0, subtype = 0, shown_flag = 0, n = 0;
      if (live(e) && C_mgqry_gethdr(&e, &type, &subtype, &shown_flag, &n) == 0 && type == wanted) out.push_back(e);
    }
    return out;
  }
  int subtype_of(const ElementPointer& e) {
    int type = 0, subtype = 0, shown_flag = 0, n = 0;
    C_mgqry_gethdr(&e, &type, &subtype, &shown_flag, &n);
    return subtype;
  }
  int shown_flag_of(const ElementPointer& e) {
    int type = 0, subtype = 0, shown_flag = 0, n = 0;
    C_mgqry_gethdr(&e, &type, &subtype, &shown_flag, &n);
    return shown_flag;
  }
  std::pair<int, int> group_of(const ElementPointer& curve) {
    int count = -1, group = -1;
    EXPECT_EQ(C_meqry_getoffsp(&curve, &count, &group), 0);
    return {count, group};
  }
  // The members of a set (header indices).
  std::vector<int> members(int set) {
    const ElementPointer s{model, set};
    std::int32_t count = 0;
    EXPECT_EQ(C_mgqry_retrve_l(&s, 1, 0, &count), 0);
    std::vector<std::int32_t> m(static_cast<std::size_t>(count));
    if (count > 0) {
      EXPECT_EQ(C_mgqry_retrve_l(&s, count, 1, m.data()), 0);
    }
    return {m.begin(), m.end()};
  }
  // The messages shown, in order, from the first `first` on.
  static std::vector<int> shown_from(const DialogueRun& r, int first) {
    const auto s = r.shown();
    const auto at = std::find(s.begin(), s.end(), first);
    return {at, s.end()};
  }
};

// ------------------------------------------------------------- continuous --

// A continuous offset of the line y = 0 toward y < 0 by 10, then a point
// picked as second element of a further copy. With OFCM1 word 1 = 0 a copy
// through the point that lies on the previous copy (or on the line itself)
// is taken back with messages 29, 7 and 30, and the wait admits only a
// pick, a position or a key-in; a following key-in steps on from the
// previous copy as if the refused copy had not been made.
TEST_F(OffsetPaths, ContinuousFurtherCopyOnThePreviousOneIsTakenBack) {
  const double res = qz::geom::resolution();
  struct Case {
    const char* what;
    int measure;      // OFCM1 word 1
    double point_y;   // the picked point element (3, point_y)
    const char* then; // keyed after the pick, nullptr: none
    bool taken_back;
    std::vector<double> copies;
  };
  const Case cases[] = {
      {"on the previous copy", 0, -10.0, nullptr, true, {-10.0}},
      {"within the resolution of it", 0, -10.0 + 0.5 * res, "5", true, {-15.0, -10.0}},
      {"twice the resolution away", 0, -10.0 + 2 * res, nullptr, false, {-10.0, -10.0 + 2 * res}},
      {"on the line itself", 0, 0.5 * res, nullptr, true, {-10.0}},
      {"the mirror of the previous copy", 0, 10.0, nullptr, false, {-10.0, 10.0}},
      {"measured from the first element", 1, -10.0, nullptr, false, {-10.0, -10.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    menus(1, 1, 1, 2);
    OFCM1.word(of1::kMeasureSwitch) = c.measure;
    const ElementPointer l = line(0, 0, 10, 0);
    const ElementPointer p = build->point(3, c.point_y);
    dlm::Script s = {dlm::pick(l, 5, 0), dlm::indicate(5, -3), dlm::key("10"), dlm::pick(p, 3, c.point_y)};
    if (c.then != nullptr) s.push_back(dlm::key(c.then));
    s.push_back(dlm::end());
    const DialogueRun r = run(s);
    expect_near_all(line_offsets({l.index}), c.copies);
    EXPECT_EQ(shown(r, 29), c.taken_back);
    EXPECT_EQ(shown(r, 30), c.taken_back);
    if (c.taken_back) {
      const auto after = shown_from(r, 29);
      ASSERT_GE(after.size(), 3u);
      EXPECT_EQ((std::vector<int>{after[0], after[1], after[2]}), (std::vector<int>{29, 7, 30}));
      // The wait after the take back: the fourth wait of the run.
      ASSERT_GE(dlm::waits().size(), 5u);
      EXPECT_EQ(dlm::waits()[4].mask, 7);
      bool cleared = false;
      for (const auto& m : dlm::messages()) cleared = cleared || (m.kind == "clrfld" && m.number == 29);
      EXPECT_TRUE(cleared);
    }
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// A continuous chain offset of an L (a along y = 0, b up x = 10), first
// copy outside at 1. What follows makes a further copy of the chain (or of
// its last copy) and never starts a new chain.
TEST_F(OffsetPaths, ContinuousChainOffsetMakesFurtherCopiesOfTheChain) {
  struct Case {
    const char* what;
    int measure;  // OFCM1 word 1
    bool indicate;
    bool point;   // a point element at (5, -4) picked
    const char* keyed;
    std::vector<double> copies;  // c of the copies: a at -c... (a: y = c; b: x = -c)
  };
  const Case cases[] = {
      {"a point picked: through it", 0, false, true, nullptr, {-14.0, -11.0, -4.0, -1.0}},
      {"a key-in steps on from the previous copy", 0, false, false, "2", {-13.0, -11.0, -3.0, -1.0}},
      {"a key-in measured from the chain", 1, false, false, "2", {-12.0, -11.0, -2.0, -1.0}},
      {"a side from the last copy", 0, true, false, "2", {-13.0, -11.0, -3.0, -1.0}},
      {"a side from the chain", 1, true, false, "2", {-12.0, -11.0, -2.0, -1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    menus(1, 2, 1, 2);
    OFCM1.word(of1::kMeasureSwitch) = c.measure;
    const ElementPointer a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
    ASSERT_NEAR(real(b, 2), -10.0, 1e-12);
    const ElementPointer p = build->point(5, -4);
    dlm::Script s = {dlm::pick(a, 5, 0), dlm::indicate(1, 0), dlm::confirm(), dlm::indicate(5, -3), dlm::key("1")};
    if (c.indicate) s.push_back(dlm::indicate(5, -20));
    if (c.point) s.push_back(dlm::pick(p, 5, -4));
    if (c.keyed != nullptr) s.push_back(dlm::key(c.keyed));
    s.push_back(dlm::end());
    const DialogueRun r = run(s);
    expect_near_all(line_offsets({a.index, b.index}), c.copies);
    EXPECT_EQ(chain_count(), 2) << "no new chain";
    EXPECT_EQ(times_shown(r, c.measure == 1 ? 2 : 3), 1) << "the chain command prompts for a first pick once";
    EXPECT_TRUE(shown(r, 23));
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// ------------------------------------------------------------ protection --

// A curve that may not be changed (the view's elements while a part is
// open) is offset through an editable copy in the part. The copy is hidden
// and holds its own offset group; the original's group, its members and
// its two words stay as they were. Picking the original's offset curve
// re-makes it on the copy first.
TEST_F(OffsetPaths, CurveThatMayNotBeChangedIsOffsetThroughAnEditableCopy) {
  for (const bool derived : {false, true}) {
    SCOPED_TRACE(derived);
    SetUp();
    const ElementPointer curve = store_reals(15, 0, qz::test::hump_reals());
    const Offset first = offset(0, curve, 5, 12, 1.0);
    ASSERT_EQ(first.status, 0);
    const auto group = group_of(curve);
    ASSERT_EQ(group.first, 1);
    const std::vector<int> group_members = members(group.second);
    const ElementPointer inst = part_instance();
    open_part(inst);
    ASSERT_EQ(C_parts_modelm(&curve), 0);

    const ElementPointer picked = derived ? first.made : curve;
    const DialogueRun r = run({dlm::pick(picked, 5, 10), dlm::indicate(5, 14), dlm::key("2"), dlm::end()});
    EXPECT_FALSE(shown(r, 11));
    EXPECT_EQ(group_of(curve), group) << "the original's words";
    EXPECT_EQ(members(group.second), group_members) << "the original's group";

    // The curves in the part: the hidden copy, (derived) the hidden
    // re-made offset, and the new offset, all on the copy.
    std::vector<ElementPointer> in_part;
    for (const ElementPointer& e : of_type(15))
      if (C_mgqry_getvwptr(&e) == inst.index) in_part.push_back(e);
    ASSERT_EQ(in_part.size(), derived ? 3u : 2u);
    const ElementPointer copy = in_part[0];
    EXPECT_EQ(subtype_of(copy), 0);
    EXPECT_EQ(shown_flag_of(copy), 0);
    const auto copy_group = group_of(copy);
    EXPECT_EQ(copy_group.first, derived ? 2 : 1);
    EXPECT_NE(copy_group.second, group.second);
    for (std::size_t k = 1; k < in_part.size(); ++k) {
      EXPECT_EQ(subtype_of(in_part[k]), 2);
      EXPECT_EQ(word(in_part[k], 10), copy.index) << "an offset of the copy";
    }
    EXPECT_EQ(shown_flag_of(in_part.back()), 1);
    if (derived) {
      EXPECT_EQ(shown_flag_of(in_part[1]), 0);
      EXPECT_NEAR(real(in_part[1], 4), real(first.made, 4), 1e-12) << "re-made at the original's offset";
    }
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// In overlay mode an element that may not be changed offset at distance 0
// (a copy in place, which the user makes to change the copy) is drawn once
// more after the offset; every other combination draws it once.
TEST_F(OffsetPaths, ZeroDistanceCopyOfAProtectedElementInOverlayModeIsDrawnAgain) {
  struct Case {
    int overlay;
    bool protected_line;
    const char* keyed;
    double c;    // where the copy lies
    long draws;  // times the copy is drawn
  };
  const Case cases[] = {
      {1, true, "0", 0.0, 2},
      {1, false, "0", 0.0, 1},
      {0, true, "0", 0.0, 1},
      {1, true, "3", -3.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.overlay << " " << c.protected_line << " " << c.keyed);
    SetUp();
    FKOVY2.word(qz::ovy2::kOverlayMode) = c.overlay;
    ElementPointer l{};
    if (c.protected_line) {
      const ElementPointer inst = part_instance();
      store_into(inst);
      l = line(0, 0, 10, 0);
      store_into(view);
      ASSERT_EQ(C_parts_modelm(&l), 0);
    } else {
      l = line(0, 0, 10, 0);
    }
    const DialogueRun r = run({dlm::pick(l, 5, 0), dlm::indicate(5, -3), dlm::key(c.keyed), dlm::end()});
    const auto copies = of_type(2);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NEAR(real(copies[1], 2), c.c, 1e-12);
    EXPECT_EQ(draws(copies[1]), c.draws);
    EXPECT_FALSE(shown(r, 11));
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// The same for a chain offset at distance 0 in overlay mode: the copies
// are drawn once more only when no element of the chain may be changed; a
// chain with an element that may be changed draws them once.
TEST_F(OffsetPaths, ZeroDistanceChainCopyInOverlayModeIsDrawnAgainOnlyWhenNoElementMayChange) {
  struct Case {
    const char* what;
    bool protect_a, protect_b;
    long draws;  // times each copy is drawn
  };
  const Case cases[] = {
      {"both protected", true, true, 2},
      {"only the first protected", true, false, 1},
      {"only the second protected", false, true, 1},
      {"neither protected", false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    menus(1, 2, 1, 1);
    FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
    const ElementPointer inst = part_instance();
    auto make = [&](bool protect, double x1, double y1, double x2, double y2) {
      if (protect) store_into(inst);
      const ElementPointer e = line(x1, y1, x2, y2);
      if (protect) store_into(view);
      return e;
    };
    const ElementPointer a = make(c.protect_a, 0, 0, 10, 0), b = make(c.protect_b, 10, 0, 10, 10);
    ASSERT_EQ(C_parts_modelm(&a) == 0, c.protect_a);
    ASSERT_EQ(C_parts_modelm(&b) == 0, c.protect_b);
    // The chain picked element by element, then offset.
    run({dlm::pick(a, 5, 0), dlm::pick(b, 10, 5), dlm::confirm(), dlm::indicate(5, 5), dlm::key("0"), dlm::end()});
    ASSERT_EQ(chain_count(), 2);
    std::vector<ElementPointer> copies;
    for (const ElementPointer& e : of_type(2))
      if (e.index != a.index && e.index != b.index) copies.push_back(e);
    ASSERT_EQ(copies.size(), 2u);
    for (const ElementPointer& e : copies) EXPECT_EQ(draws(e), c.draws) << e.index;
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// ------------------------------------------------------ failure and full --

// Three inward copies of an arc of radius 25 at 10: the third has no
// radius left, so the whole offset is taken back, message 11 is shown and
// the command prompts for a first pick again.
TEST_F(OffsetPaths, RefusedCopyTakesBackTheWholeOffset) {
  const ElementPointer a = arc(0, 0, 25, 0, 3);
  const DialogueRun r = run({dlm::pick(a, 25, 0), dlm::indicate(1, 1), dlm::key("10,3"), dlm::end()});
  EXPECT_EQ(of_type(3).size(), 1u);
  EXPECT_TRUE(shown(r, 11));
  EXPECT_FALSE(shown(r, 7));
  EXPECT_EQ(times_shown(r, 1), 2);
  EXPECT_MODEL_SOUND(model);
}

// A store refused for want of room takes the offset back; the wait that
// follows admits only a menu selection or the end. After a menu selection
// outside the function it reads the menus and starts again.
TEST_F(OffsetPaths, ModelFullTakesBackAndWaitsForMenuOrEnd) {
  struct Case {
    const char* what;
    bool curve;     // a curve that may not be changed (its copy is the first store)
    long fail_at;   // the store that fails
    bool menu;      // a menu selection at the full wait, else the end
  };
  const Case cases[] = {
      {"second of three copies", false, 2, false},
      {"second of three copies, then a menu", false, 2, true},
      {"the editable copy of a curve", true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ElementPointer picked{};
    if (c.curve) {
      picked = store_reals(15, 0, qz::test::hump_reals());
      open_part(part_instance());
    } else {
      picked = line(0, 0, 10, 0);
    }
    const int before = live_count();
    C_mgqry_update(1);
    qz::vmi1::fail_store(c.fail_at);
    dlm::Script s = {dlm::pick(picked, 5, 0)};
    if (!c.curve) {
      s.push_back(dlm::indicate(5, -3));
      s.push_back(dlm::key("10,3"));
    }
    // A menu selection at the full wait ends the function as the end does.
    s.push_back(c.menu ? dlm::menu(-1, 2) : dlm::end());
    const DialogueRun r = run(s);
    EXPECT_EQ(live_count(), before) << "nothing of the offset is left";
    const auto& waits = dlm::waits();
    const auto full = std::find_if(waits.begin(), waits.end(), [](const auto& w) { return w.mask == kModelFullMask; });
    ASSERT_NE(full, waits.end());
    EXPECT_EQ(full->event, c.menu ? 5 : 6);
    EXPECT_EQ(qz::mlt::traversal_calls().size(), 1u) << "the function is not entered again";
    EXPECT_EQ(OFCM2.word(of2::kLastEvent), 6);
    EXPECT_FALSE(shown(r, 7));
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

}  // namespace
}  // namespace qz::test
