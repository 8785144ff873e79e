// End-to-end runs of the offset function through its entry: normal offsets
// (copies, key-ins, second elements, confirm and take back, both sides, the
// update question when no copy is visible), chain offsets (the automatic
// follow and its tolerances, picks) and the entry's menu handling; and the
// stand-in walk that the chain follow relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "common/model_range.h"
#include "offset_run_fixture.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzmlt.h"
#include "qzssr.h"

namespace qz::test {
namespace {

// ---------------------------------------------------------------- normal --

TEST_F(OffsetFunction, ThreeCopiesTowardTheNegativeSideEachFromTheOriginal) {
  const ElementPointer l = line(0, 0, 10, 0);
  ASSERT_NEAR(real(l, 1), 1.0, 1e-12);
  const DialogueRun r = run({dlm::pick(l, 5, 0), dlm::indicate(5, -3), dlm::key("10,3"), dlm::end()});
  expect_near_all(line_offsets({l.index}), {-30.0, -20.0, -10.0});
  EXPECT_EQ(distance(), 10.0);
  EXPECT_EQ(OFCM1.word(of1::kCopyCount), 3);
  EXPECT_NEAR(real(l, 2), 0.0, 1e-12) << "the original is unchanged";
  EXPECT_TRUE(shown(r, 7));
  EXPECT_EQ(OFCM1.word(of1::kOffsetFunction), 0);
  EXPECT_EQ(ELPUTL.word(qz::corner::elp::kSimilarEllipse), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetFunction, KeyInsOfTheDistanceStep) {
  struct Case {
    const char* keyed;
    double distance_after;
    int count_after;
    int message;   // shown when not 0
    int copies;
  };
  const Case cases[] = {
      {",3", 4.0, 3, 0, 3},    // the comma keeps the distance
      {"5,100", 5.0, 1, 17, 0},  // too many copies: the valid distance stays
      {"-2", 4.0, 1, 11, 0},   // negative distance
      {"6,0", 6.0, 1, 11, 0},  // a count below 1
      {"7", 7.0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyed);
    SetUp();
    OFCM1.set_real(of1::kDistanceByte, 4.0);
    const ElementPointer l = line(0, 0, 10, 0);
    const DialogueRun r = run({dlm::pick(l, 5, 0), dlm::indicate(5, 3), dlm::key(c.keyed), dlm::end()});
    EXPECT_EQ(distance(), c.distance_after);
    if (c.copies > 0) {
      EXPECT_EQ(OFCM1.word(of1::kCopyCount), c.count_after);
    }
    if (c.message != 0) {
      EXPECT_TRUE(shown(r, c.message));
    }
    EXPECT_EQ(line_offsets({l.index}).size(), static_cast<std::size_t>(c.copies));
    TearDown();
  }
}

// Distances that are no number or would put a copy beyond the model's
// values (+-1e9) are refused as a bad key-in; a kept distance of that kind
// is refused by the confirm, and a kept copy count above what a key-in
// admits is held to 99.
TEST_F(OffsetFunction, DistancesBeyondTheModelAreRefused) {
  struct Case {
    const char* what;
    double kept;       // the distance kept from the last use
    int kept_count;    // the copy count kept from the last use
    dlm::Step step;    // at the distance prompt
    int copies;        // made in the end
    double distance;   // kept afterwards: a refused key-in leaves the kept one
  };
  const Case cases[] = {
      {"keyed 1e300", 4.0, 1, dlm::key("1e300"), 0, 4.0},
      {"keyed 2e9", 4.0, 1, dlm::key("2e9"), 0, 4.0},
      {"keyed 1e300 with a count", 4.0, 1, dlm::key("1e300,2"), 0, 4.0},
      // A distance the model holds, whose second copy it does not.
      {"keyed 6e8 twice over", 4.0, 1, dlm::key("6e8,2"), 0, 6e8},
      {"kept infinity confirmed", HUGE_VAL, 1, dlm::confirm(), 0, HUGE_VAL},
      {"kept nan confirmed", std::nan(""), 1, dlm::confirm(), 0, std::nan("")},
      {"kept 1e300 confirmed", 1e300, 1, dlm::confirm(), 0, 1e300},
      {"kept count above 99", 1.0, 100000, dlm::confirm(), 99, 1.0},
      {"keyed 5e8 twice over", 4.0, 1, dlm::key("5e8,2"), 2, 5e8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    OFCM1.set_real(of1::kDistanceByte, c.kept);
    OFCM1.word(of1::kCopyCount) = c.kept_count;
    const ElementPointer l = line(0, 0, 100, 0);
    const DialogueRun r = run({dlm::pick(l, 50, 0), dlm::indicate(50, -3), c.step, dlm::end()});
    const auto made = line_offsets({l.index});
    ASSERT_EQ(made.size(), static_cast<std::size_t>(c.copies));
    for (const double y : made) EXPECT_TRUE(std::isfinite(y) && std::fabs(y) <= 1e9) << y;
    if (std::isnan(c.distance)) {
      EXPECT_TRUE(std::isnan(distance()));
    } else {
      EXPECT_EQ(distance(), c.distance);
    }
    if (c.copies == 0) {
      EXPECT_TRUE(shown(r, 11));
    } else {
      EXPECT_EQ(OFCM1.word(of1::kCopyCount), c.copies);
    }
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// Where a copy lands decides, not the distance alone: a copy beyond the
// model's values (+-1e9) is refused (message 11, every copy of the offset
// taken back), one that lands within them is made however far it moved. A
// slanted line's distance from the origin counts as well as its ends: a
// line across the diagonal at 1.1e9 from the origin has its ends at about
// 7.8e8 in x and y, within the limit, and is still beyond the model.
TEST_F(OffsetFunction, CopiesBeyondTheModelAreRefusedWhereverTheyStart) {
  enum class Base { line, slanted, circle };
  struct Case {
    const char* what;
    // A line at y = at; a line across the diagonal at `at` from the origin
    // (normal (1, 1) / sqrt 2, 100 long); a circle about (0, at) of radius
    // 1e7.
    Base base;
    double at;
    double side;      // the side indicated: at + side along the line's normal
    const char* keyed;
    std::vector<double> made;  // line copies at these distances; for a circle, the number of arcs made
  };
  const Case cases[] = {
      {"line moved past the model", Base::line, 9e8, 3.0, "5e8", {}},
      {"line moved toward the origin twice", Base::line, 9e8, -3.0, "6e8,2", {-3e8, 3e8}},
      {"the third copy past the model", Base::line, 0.0, -3.0, "4e8,3", {}},
      {"line to the model's edge", Base::line, 5e8, 3.0, "5e8", {1e9}},
      {"slanted line past the model, its ends within", Base::slanted, 9e8, 3.0, "2e8", {}},
      {"slanted line moved within the model", Base::slanted, 7e8, 3.0, "2e8", {9e8}},
      {"circle grown past the model", Base::circle, 9e8, 1e7 + 3.0, "2e8", {}},
      {"circle grown within the model", Base::circle, 7e8, 1e7 + 3.0, "2e8", {1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    OFCM1.set_real(of1::kDistanceByte, 4.0);
    const double diagonal = c.at / std::sqrt(2.0), side = (c.at + c.side) / std::sqrt(2.0);
    ElementPointer base{};
    double pick[2] = {0.0, c.at}, towards[2] = {0.0, c.at + c.side};
    switch (c.base) {
      case Base::line:
        base = line(0, c.at, 100, c.at);
        ASSERT_NEAR(real(base, 1), 1.0, 1e-12) << "the line's normal is +y, its c its y";
        break;
      case Base::slanted:
        base = line(diagonal - 50, diagonal + 50, diagonal + 50, diagonal - 50);
        ASSERT_NEAR(real(base, 0), std::sqrt(0.5), 1e-9) << "the line's normal is (1, 1) / sqrt 2";
        ASSERT_NEAR(real(base, 2), c.at, 1.0) << "its c its distance from the origin";
        pick[0] = pick[1] = diagonal;
        towards[0] = towards[1] = side;
        break;
      case Base::circle:
        base = arc(0, c.at, 1e7, 0, 2 * kPi);
        pick[1] = c.at + 1e7;
        break;
    }
    const DialogueRun r = run(
        {dlm::pick(base, pick[0], pick[1]), dlm::indicate(towards[0], towards[1]), dlm::key(c.keyed), dlm::end()});
    if (c.base == Base::circle) {
      std::size_t arcs = 0;
      for (int h = 1; h < MODEL.word(4); h += 12) {
        const ElementPointer e{model, h};
        if (h == base.index || !live(e) || C_mgqry_getgt(&e) != 3) continue;
        ++arcs;
        EXPECT_NEAR(real(e, 2), 1e7 + 2e8, 1.0) << "the radius grows by the distance";
      }
      EXPECT_EQ(arcs, c.made.size());
    } else {
      // The slanted line's distance comes from its ends, to within a few
      // units in the last place of 1e9.
      const auto got = line_offsets({base.index});
      ASSERT_EQ(got.size(), c.made.size());
      for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], c.made[k], c.base == Base::slanted ? 1e-3 : 1e-9) << k;
    }
    EXPECT_EQ(shown(r, 11), c.made.empty());
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// An offset curve keeps its offset from its base: two copies of a curve at
// 6e8 would keep 1.2e9, beyond the model's values, and the offset is
// refused; at 5e8 the farther copy keeps 1e9, the model's limit.
TEST_F(OffsetFunction, AnOffsetCurveBeyondTheModelIsRefused) {
  struct Case {
    const char* keyed;
    std::vector<double> offsets;  // kept by the offset curves made, sorted
  };
  for (const Case& c : {Case{"5e8,2", {-1e9, -5e8}}, Case{"6e8,2", {}}}) {
    SCOPED_TRACE(c.keyed);
    SetUp();
    const ElementPointer base = build->spline({{0, 0}, {50, 0}, {100, 0}});
    const DialogueRun r = run({dlm::pick(base, 50, 0), dlm::indicate(50, -3), dlm::key(c.keyed), dlm::end()});
    std::vector<double> offsets;
    for (int h = 1; h < MODEL.word(4); h += 12) {
      const ElementPointer e{model, h};
      if (!live(e) || C_mgqry_getgt(&e) != 15 || C_mgqry_getsgt(&e) != 2) continue;
      offsets.push_back(real(e, 4));
    }
    std::sort(offsets.begin(), offsets.end());
    expect_near_all(offsets, c.offsets);
    EXPECT_EQ(shown(r, 11), c.offsets.empty());
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

TEST_F(OffsetFunction, PointElementGivesOneCopyThroughItAndStoresTheViewDistance) {
  qz::vmi1::view_state().scale = 2.0;
  OFCM1.word(of1::kCopyCount) = 3;
  const ElementPointer l = line(0, 0, 10, 0);
  const ElementPointer p = build->point(3, 7);
  run({dlm::pick(l, 5, 0), dlm::pick(p, 3, 7), dlm::end()});
  expect_near_all(line_offsets({l.index}), {7.0});
  EXPECT_NEAR(distance(), 3.5, 1e-12);
  EXPECT_EQ(OFCM1.word(of1::kCopyCount), 1);
}

TEST_F(OffsetFunction, CircleCentredOnTheLineOffsetsByItsRadius) {
  const ElementPointer l = line(0, 0, 10, 0);
  const ElementPointer c = build->circle(4, 0, 2.5);
  run({dlm::pick(l, 5, 0), dlm::pick(c, 4, 2.5), dlm::end()});
  expect_near_all(line_offsets({l.index}), {2.5});
  EXPECT_NEAR(distance(), 2.5, 1e-12);
}

TEST_F(OffsetFunction, ConfirmHidesTheCopiesAndAPickDiscardsThemAndStartsOver) {
  const ElementPointer a = line(0, 0, 10, 0);
  const ElementPointer b = line(0, 50, 10, 50);
  const DialogueRun r = run({dlm::pick(a, 5, 0), dlm::indicate(5, 3), dlm::key("10"), dlm::confirm(),
                             dlm::pick(b, 5, 50), dlm::indicate(5, 53), dlm::key("2"), dlm::end()});
  expect_near_all(line_offsets({a.index, b.index}), {52.0});
  const auto sho = qz::vmi1::selection();
  (void)sho;
  EXPECT_MODEL_SOUND(model);
  EXPECT_EQ(times_shown(r, 7), 2);
}

TEST_F(OffsetFunction, ConfirmTwiceShowsTheCopiesAgainAndThePickKeepsThem) {
  const ElementPointer a = line(0, 0, 10, 0);
  const ElementPointer b = line(0, 50, 10, 50);
  run({dlm::pick(a, 5, 0), dlm::indicate(5, 3), dlm::key("10"), dlm::confirm(), dlm::confirm(),
       dlm::pick(b, 5, 50), dlm::end()});
  expect_near_all(line_offsets({a.index, b.index}), {10.0});
}

TEST_F(OffsetFunction, BothSidesMakesEachCopyTwice) {
  menus(1, 1, 2, 1);
  const ElementPointer l = line(0, 0, 10, 0);
  run({dlm::pick(l, 5, 0), dlm::key("10,2"), dlm::end()});
  expect_near_all(line_offsets({l.index}), {-20.0, -10.0, 10.0, 20.0});
}

TEST_F(OffsetFunction, NoCopyVisibleAsksTheUpdateQuestion) {
  for (const int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    SetUp();
    qz::display::set_window_rectangle(qz::display::Rectangle{-1000, 500, 1000, 1000});
    dlm::script_msgbox({answer});
    const ElementPointer l = line(0, 0, 10, 0);
    const DialogueRun r = run({dlm::pick(l, 5, 0), dlm::indicate(5, 3), dlm::key("10"), dlm::end()});
    EXPECT_EQ(line_offsets({l.index}).size(), answer == 1 ? 1u : 0u);
    EXPECT_EQ(times_shown(r, 1), 2) << "the command starts again";
    int boxes = 0;
    for (const auto& m : dlm::messages()) boxes += m.kind == "msgbox" ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

TEST_F(OffsetFunction, PicksFindTheClassesOfTheCommand) {
  const ElementPointer l = line(0, 0, 10, 0);
  run({dlm::pick(l, 5, 0), dlm::menu(-1, 3), dlm::end()});
  // After the menu step the entry sets the traversal again and the next
  // command's first pick selects classes 2 to 5.
  const auto s = qz::vmi1::selection();
  EXPECT_EQ(s.classes[0], 0) << "the command resets the traversal list at its end";
  EXPECT_EQ(qz::mlt::traversal_calls().size(), 2u);
}

TEST_F(OffsetFunction, ContinuousOffsetStepsOnFromThePreviousCopyOrTheFirstElement) {
  struct Case {
    int switch_before;  // OFCM1 word 1 when the function starts
    bool toggle;        // a confirm at the first prompt toggles it
    std::vector<double> offsets;
  };
  const Case cases[] = {
      {0, false, {-15.0, -10.0}},  // from the previous copy: 10, then 5 more
      {1, false, {-10.0, -5.0}},   // from the first element
      {1, true, {-15.0, -10.0}},   // toggled to 0 at the first prompt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switch_before);
    SCOPED_TRACE(c.toggle);
    SetUp();
    menus(1, 1, 1, 2);
    OFCM1.word(of1::kMeasureSwitch) = c.switch_before;
    const ElementPointer l = line(0, 0, 10, 0);
    dlm::Script script;
    if (c.toggle) script.push_back(dlm::confirm());
    for (const auto& step : {dlm::pick(l, 5, 0), dlm::indicate(5, -3), dlm::key("10"), dlm::key("5"), dlm::end()})
      script.push_back(step);
    const DialogueRun r = run(script);
    expect_near_all(line_offsets({l.index}), c.offsets);
    EXPECT_TRUE(shown(r, 18));
    EXPECT_EQ(OFCM1.word(of1::kMeasureSwitch), c.toggle ? 1 - c.switch_before : c.switch_before);
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// The measure switch survives from one use to the next, so a host may keep
// any word there: one outside 0 and 1 reads by its parity, as the toggle
// (word + 1) mod 2 takes it, in the prompt, in where the further copies are
// measured from and in the toggle, which gives 0 or 1 and never adds to the
// kept word. Normal offsets as in the test above (10, then 5); chain offsets
// of an L (a along y = 0, b up x = 10) at 1, then 2.
TEST_F(OffsetFunction, AKeptMeasureSwitchReadsByItsParity) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::vector<double> kNormalFromFirst = {-10.0, -5.0}, kNormalStepped = {-15.0, -10.0};
  const std::vector<double> kChainFromFirst = {-12.0, -11.0, -2.0, -1.0};
  const std::vector<double> kChainStepped = {-13.0, -11.0, -3.0, -1.0};
  struct Case {
    bool chain;
    std::int32_t kept;   // OFCM1 word 1 when the function starts
    bool toggle;         // a confirm at the first prompt
    int prompt;          // the first prompt: 2 measured from the first element, 3 from the previous copy
    const std::vector<double>& offsets;
    std::int32_t after;  // the word afterwards
  };
  const Case cases[] = {
      {false, kMax, false, 2, kNormalFromFirst, kMax},
      {false, kMax, true, 2, kNormalStepped, 0},
      {false, 2, false, 3, kNormalStepped, 2},
      {false, kMin, true, 3, kNormalFromFirst, 1},
      {false, -1, false, 2, kNormalFromFirst, -1},
      {true, kMax, true, 2, kChainStepped, 0},
      {true, kMax, false, 2, kChainFromFirst, kMax},
      {true, 2, false, 3, kChainStepped, 2},
      {true, kMin, true, 3, kChainFromFirst, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.chain ? "chain " : "normal ") << c.kept << (c.toggle ? " toggled" : ""));
    SetUp();
    menus(1, c.chain ? 2 : 1, 1, 2);
    OFCM1.word(of1::kMeasureSwitch) = c.kept;
    const ElementPointer a = line(0, 0, 10, 0);
    const ElementPointer b = c.chain ? line(10, 0, 10, 10) : ElementPointer{};
    dlm::Script script;
    if (c.toggle) script.push_back(dlm::confirm());
    if (c.chain) {
      for (const auto& step : {dlm::pick(a, 5, 0), dlm::indicate(1, 0), dlm::confirm(), dlm::indicate(5, -3),
                               dlm::key("1"), dlm::key("2"), dlm::end()})
        script.push_back(step);
    } else {
      for (const auto& step : {dlm::pick(a, 5, 0), dlm::indicate(5, -3), dlm::key("10"), dlm::key("5"), dlm::end()})
        script.push_back(step);
    }
    const DialogueRun r = run(script);
    const auto prompts = r.shown();
    const auto first = std::find_if(prompts.begin(), prompts.end(), [](int m) { return m == 2 || m == 3; });
    ASSERT_NE(first, prompts.end());
    EXPECT_EQ(*first, c.prompt);
    expect_near_all(line_offsets({a.index, b.index}), c.offsets);
    EXPECT_EQ(OFCM1.word(of1::kMeasureSwitch), c.after);
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

TEST_F(OffsetFunction, ContinuousIndicatedSideStartsANewSeriesFromTheLastCopy) {
  menus(1, 1, 1, 2);
  OFCM1.word(of1::kMeasureSwitch) = 0;
  const ElementPointer l = line(0, 0, 10, 0);
  run({dlm::pick(l, 5, 0), dlm::indicate(5, -3), dlm::key("10"), dlm::indicate(5, -20), dlm::key("4"),
       dlm::end()});
  expect_near_all(line_offsets({l.index}), {-14.0, -10.0});
}

TEST_F(OffsetFunction, ContinuousSecondElementMakesAFurtherCopyOfTheFirstElement) {
  struct Case {
    int measure;     // OFCM1 word 1
    bool point;      // a point element, else a circle of radius 4 centred on the line
    double further;  // where the further copy lies
  };
  const Case cases[] = {
      {0, false, -14.0},  // the radius beyond the previous copy at -10
      {1, false, -4.0},   // the radius from the first element
      {0, true, -25.0},   // through the point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.measure << " " << c.point);
    SetUp();
    menus(1, 1, 1, 2);
    OFCM1.word(of1::kMeasureSwitch) = c.measure;
    const ElementPointer l = line(0, 0, 10, 0);
    const ElementPointer second = c.point ? build->point(3, -25) : build->circle(40, 0, 4);
    run({dlm::pick(l, 5, 0), dlm::indicate(5, -3), dlm::key("10"),
         c.point ? dlm::pick(second, 3, -25) : dlm::pick(second, 40, -4), dlm::end()});
    std::vector<double> want = {c.further, -10.0};
    std::sort(want.begin(), want.end());
    expect_near_all(line_offsets({l.index}), want);
    TearDown();
  }
}

// A curve offset, hidden by a confirm and discarded by a pick, leaves no
// dead member or dead group behind: the same curve offsets again, and the
// kept copy is the only member of its group.
TEST_F(OffsetFunction, TakeBackOfACurveOffsetKeepsTheOffsetGroup) {
  const ElementPointer curve = store_reals(15, 0, qz::test::hump_reals());
  const ElementPointer other = line(0, 50, 10, 50);
  auto offset_curve = [&](const char* distance, bool discard) {
    dlm::Script s = {dlm::pick(curve, 5, 10), dlm::indicate(5, 12), dlm::key(distance)};
    if (discard) {
      s.push_back(dlm::confirm());
      s.push_back(dlm::pick(other, 5, 50));
    }
    s.push_back(dlm::end());
    const DialogueRun r = run(s);
    EXPECT_FALSE(shown(r, 11)) << "the offset service accepted the curve";
    int count = -1, group = -1;
    EXPECT_EQ(C_meqry_getoffsp(&curve, &count, &group), 0);
    return std::pair{count, group};
  };
  // The group made with a discarded offset goes with it.
  EXPECT_EQ(offset_curve("1", true), (std::pair{0, 0}));
  EXPECT_MODEL_SOUND(model);
  const auto kept = offset_curve("2", false);
  EXPECT_EQ(kept.first, 1);
  EXPECT_NE(kept.second, 0);
  // An older group stays; the discarded member leaves it.
  EXPECT_EQ(offset_curve("3", true), kept);
  EXPECT_MODEL_SOUND(model);
  EXPECT_EQ(offset_curve("4", false), (std::pair{2, kept.second}));
  EXPECT_MODEL_SOUND(model);
}

// ----------------------------------------------------------------- chain --

class ChainOffset : public OffsetFunction {
 protected:
  void SetUp() override {
    OffsetFunction::SetUp();
    menus(1, 2, 1, 1);
  }
};

TEST_F(ChainOffset, ClosedSquareFollowedFromOneEndStopsAtTheFirstElement) {
  const ElementPointer a = line(0, 0, 10, 0), b = line(10, 0, 10, 10), c = line(10, 10, 0, 10),
                       d = line(0, 10, 0, 0);
  run({dlm::pick(a, 5, 0), dlm::indicate(1, 0), dlm::end()});
  ASSERT_EQ(chain_count(), 4);
  EXPECT_EQ(chain_entry(2).index, b.index);
  EXPECT_EQ(chain_entry(3).index, c.index);
  EXPECT_EQ(chain_entry(4).index, d.index);
}

TEST_F(ChainOffset, FollowedChainIsOffsetAsOneSequence) {
  const ElementPointer a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
  const DialogueRun r = run({dlm::pick(a, 5, 0), dlm::indicate(1, 0), dlm::confirm(), dlm::indicate(5, 5),
                             dlm::key("1"), dlm::end()});
  EXPECT_EQ(chain_count(), 2);
  EXPECT_EQ(live_count(), 4 + 2) << "two copies beside the model header, view and the chain";
  EXPECT_TRUE(shown(r, 7));
  (void)b;
  EXPECT_MODEL_SOUND(model);
}

// A chain near the model's edge: offset outward by 1 it is made; by 2e8 the
// copy of its upper line would lie at y = 1.1e9, beyond the model's values,
// and the offset is refused (message 11) with nothing left of it.
TEST_F(ChainOffset, ACopyOfTheChainBeyondTheModelIsRefused) {
  struct Case {
    const char* keyed;
    int copies;
  };
  for (const Case& c : {Case{"1", 2}, Case{"2e8", 0}}) {
    SCOPED_TRACE(c.keyed);
    SetUp();
    const ElementPointer a = line(0, 9e8, 10, 9e8), b = line(10, 9e8, 10, 9e8 - 10);
    const int before = live_count();
    const DialogueRun r = run({dlm::pick(a, 5, 9e8), dlm::indicate(1, 9e8), dlm::confirm(),
                               dlm::indicate(5, 9e8 + 5), dlm::key(c.keyed), dlm::end()});
    EXPECT_EQ(live_count(), before + c.copies);
    EXPECT_EQ(shown(r, 11), c.copies == 0);
    // Every line left, the copies among them, lies within the model.
    for (const double y : line_offsets({a.index, b.index})) EXPECT_TRUE(qz::model::within_model(y)) << y;
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

// Both sides of a chain of one arc of radius 5, picked on the arc, at 2 with
// three copies: the outward copies are at 7, 9 and 11, the inward ones at 3
// and 1; the third inward copy would pass the centre and cuts the sequence
// short, so the offset counts 3 - 1 = 2 copies.
TEST_F(ChainOffset, BothSidesCutShortInTheSecondPassCountsTheCopiesBeforeIt) {
  menus(1, 2, 2, 1);
  const ElementPointer a = arc(0, 0, 5, 0, 1.5707963267948966);
  const DialogueRun r = run({dlm::pick(a, 5, 0), dlm::indicate(5, 0), dlm::confirm(), dlm::key("2,3"), dlm::end()});
  EXPECT_TRUE(shown(r, 33));
  EXPECT_EQ(OFCM1.word(of1::kCopyCount), 2);
  const auto m = std::find_if(r.messages.begin(), r.messages.end(),
                              [](const dlm::Message& x) { return x.number == 7 && x.reals.size() == 2; });
  ASSERT_NE(m, r.messages.end());
  EXPECT_EQ(m->reals[0], 2.0);
  EXPECT_EQ(m->reals[1], 2.0) << "the copy count shown";
  std::vector<double> radii;
  for (int h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{model, h};
    if (h == a.index || !live(e) || C_mgqry_getgt(&e) != 3) continue;
    radii.push_back(real(e, 2));
  }
  std::sort(radii.begin(), radii.end());
  expect_near_all(radii, {1.0, 3.0, 7.0, 9.0, 11.0});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(ChainOffset, ThreeLinesMeetingAtOnePointStopWithABranch) {
  const ElementPointer a = line(0, 0, 10, 0);
  line(10, 0, 10, 10);
  line(10, 0, 20, 5);
  const DialogueRun r = run({dlm::pick(a, 5, 0), dlm::indicate(1, 0), dlm::end()});
  EXPECT_TRUE(shown(r, 32));
  EXPECT_EQ(chain_count(), 1);
}

TEST_F(ChainOffset, PickingTheOnlyElementAgainRestarts) {
  const ElementPointer a = line(0, 0, 10, 0);
  const DialogueRun r = run({dlm::pick(a, 5, 0), dlm::pick(a, 5, 0), dlm::end()});
  EXPECT_EQ(chain_count(), 0);
  EXPECT_EQ(times_shown(r, 1), 2);
}

TEST_F(ChainOffset, FollowMeetsWithinTenResolutionsAPickOnlyWithinOne) {
  const double res = qz::geom::resolution();
  for (const double gap : {0.0, 5.0}) {
    SCOPED_TRACE(gap);
    SetUp();
    const ElementPointer a = line(0, 0, 10, 0);
    const ElementPointer b = line(10 + 5 * res, 0, 10, 10);  // the follow takes it
    // Two lines leave b's far end `gap` resolutions away: a branch.
    const ElementPointer c = line(10 + gap * res, 10, 20, 10);
    line(10 + gap * res, 10, 10, 20);
    const DialogueRun r = run({dlm::pick(a, 5, 0), dlm::indicate(1, 0), dlm::pick(c, 15, 10), dlm::end()});
    EXPECT_TRUE(shown(r, 32));
    ASSERT_EQ(chain_count(), 3);
    EXPECT_EQ(chain_entry(2).index, b.index) << "the follow took b";
    EXPECT_EQ(chain_entry(3).index, c.index);
    // c meets the chain end only without the gap: the follow goes on (mask
    // 9); otherwise it was appended as a manual pick (mask 11).
    ASSERT_FALSE(dlm::waits().empty());
    EXPECT_EQ(dlm::waits().back().mask, gap == 0.0 ? 9 : 11);
    TearDown();
  }
}

TEST_F(ChainOffset, LargeCoordinatesMeetWithinAHundredResolutions) {
  const double res = qz::geom::resolution();
  const ElementPointer a = line(20000, 0, 20010, 0);
  const ElementPointer b = line(20010 + 50 * res, 0, 20010, 10);
  line(20010 + 50 * res, 10 + 500 * res, 20000, 10);  // too far even there
  run({dlm::pick(a, 20005, 0), dlm::indicate(20001, 0), dlm::end()});
  ASSERT_EQ(chain_count(), 2);
  EXPECT_EQ(chain_entry(2).index, b.index);
}

TEST_F(ChainOffset, MultiLineTouchingTheChainEndIsNotFollowed) {
  const ElementPointer a = line(0, 0, 10, 0);
  multi_line({{10, 0}, {10, 10}, {20, 10}});
  run({dlm::pick(a, 5, 0), dlm::indicate(1, 0), dlm::end()});
  EXPECT_EQ(chain_count(), 1);
}

// ----------------------------------------------------------------- entry --

TEST_F(OffsetFunction, EntryMenusAndTraversal) {
  DLM_menu_change(1, 1, 0);
  DLM_menu_change(2, 4, 2);
  OFCM1.word(of1::kCopyAttributes) = 1;
  const DialogueRun r = run({dlm::menu(0, 0), dlm::end()});
  EXPECT_EQ(OFCM2.word(of2::kMenu1Item), 1);
  EXPECT_EQ(dlm::selected_item(1, 1), 1);
  EXPECT_EQ(dlm::item_enabled(2, 5, -2), 0);
  EXPECT_EQ(OFCM1.word(of1::kCopyAttributes), 1) << "kept while column 5 is greyed";
  EXPECT_EQ(OFCM1.word(of1::kInherit), 1);
  const auto& t = qz::mlt::traversal_calls();
  ASSERT_EQ(t.size(), 2u) << "set again after the selection outside the function's menus";
  EXPECT_EQ(t[1].a, 2);
  EXPECT_EQ(t[1].c, 1);
  EXPECT_EQ(OFCM1.word(of1::kOffsetFunction), 0);
  EXPECT_EQ(ELPUTL.word(qz::corner::elp::kSimilarEllipse), 0);
  EXPECT_EQ(r.returned, 1);
}

TEST_F(OffsetFunction, MenuSelectionOfTheFunctionReadsTheMenusAgain) {
  const ElementPointer a = line(0, 0, 10, 0);
  line(10, 0, 10, 10);
  // The user switches to chain offset in column 1 of menu 2.
  run({dlm::menu(1, 2), dlm::pick(a, 5, 0), dlm::indicate(1, 0), dlm::end()});
  EXPECT_EQ(OFCM2.word(of2::kOffsetKind), 2);
  EXPECT_EQ(chain_count(), 2);
  EXPECT_EQ(qz::mlt::traversal_calls().size(), 1u);
}

TEST_F(OffsetFunction, CopyAttributesFollowColumnFive) {
  DLM_menu_change(2, 5, 1);
  run({dlm::end()});
  EXPECT_EQ(OFCM1.word(of1::kCopyAttributes), 1);
  EXPECT_EQ(dlm::item_enabled(2, 5, -2), 1);
}

// ------------------------------------------------------ stand-in walk 4 --

TEST_F(OffsetFunction, WalkOfClassFourTakesTheSelectedClasses) {
  const ElementPointer l = line(0, 0, 10, 0);
  const ElementPointer c = build->circle(0, 0, 1);
  const ElementPointer m = multi_line({{0, 0}, {1, 1}});
  auto walk = [&] {
    std::vector<int> out;
    ElementPointer at{model, 0}, next{}, owner{};
    int st = 0;
    for (;;) {
      C_mgqry_nextall(4, &at, &next, &owner, &st);
      if (next.index == 0) break;
      out.push_back(next.index);
      at = next;
    }
    return out;
  };
  C_mgoper_sttrvs(2, 3, 0, 0, 0, 0, 0, 0, 0);
  const auto got = walk();
  EXPECT_NE(std::find(got.begin(), got.end(), l.index), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), c.index), got.end());
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
  C_mgoper_sttrvs(5, 0, 0, 0, 0, 0, 0, 0, 0);
  const auto other = walk();
  EXPECT_EQ(std::find(other.begin(), other.end(), l.index), other.end());
  (void)m;
}

TEST_F(OffsetFunction, DrawReportsVisibilityAgainstTheWindowRectangle) {
  const ElementPointer in = line(0, 0, 10, 0), out = line(0, 100, 10, 100);
  std::int32_t v = -1;
  SSR_ssr_ssr(5, 0, &out, &v);
  EXPECT_EQ(v, 1) << "visible by default";
  qz::display::set_window_rectangle(qz::display::Rectangle{-1, -1, 20, 20});
  SSR_ssr_ssr(5, 0, &in, &v);
  EXPECT_EQ(v, 1);
  SSR_ssr_ssr(5, 0, &out, &v);
  EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace qz::test
