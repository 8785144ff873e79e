// Tests of the dimension move and the witness-line re-fit: the extension
// that joins a text beyond the dimension line, the additional-line forms of
// straight dimensions recorded as 3020, the extension arc of angles, the
// diameter left alone on its centre, the refusals, the quiet preview, the
// turn of the witness lines and a turn that fails half way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "made_dims.h"
#include "qzdlm.h"
#include "qzssr.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;

class MoveRefit : public MadeDims {
 protected:
  void SetUp() override {
    MadeDims::SetUp();
    DMDTA.word(dta::kDimLineEndMark) = 1;
  }
  // A dimension made by the builders in the current dimension type, its
  // members loaded.
  ElementPointer make(int subtype, Def def) {
    ElementPointer set{model, 0};
    int st = -1;
    C_fkdm2_makdim(1, 0, subtype, def.data(), &set, &st);
    EXPECT_EQ(st, 0) << "subtype " << subtype;
    C_fkdm2_dmprim(&set);
    return set;
  }
  // Horizontal: P1 (0, 0), P2 (30, p2y), the dimension line through (15, 20).
  ElementPointer straight(int subtype = 1, double p2y = 10.0) {
    return make(subtype, {15, 20, 30, 0, 0, 30, p2y, 0, -1, 0, 0});
  }
  int move(const ElementPointer& set, Pt to, Pt* previous = nullptr, int mode = 1) {
    Pt p = to;
    Pt prev{-999.0, -999.0};
    int st = -1;
    C_fkdm2_movdim(mode, &set, p.data(), prev.data(), &st);
    if (previous != nullptr) *previous = prev;
    C_fkdm2_dmprim(&set);
    return st;
  }
  int tilt(const ElementPointer& set, double wanted, double* previous = nullptr) {
    double was = -999.0;
    int st = -1;
    C_fkdm2_dmtilt(&set, &wanted, &was, &st);
    if (previous != nullptr) *previous = was;
    C_fkdm2_dmprim(&set);
    return st;
  }
  int member_count(const ElementPointer& set) { return static_cast<int>(members(set).size()); }
  // Draws and erases in the display log (text measurements left out).
  static std::size_t screen_calls() {
    std::size_t n = 0;
    for (const auto& c : qz::display::calls()) {
      n += (c.name == "SSR_ssr_ssr" || c.name.rfind("C_disp_", 0) == 0) ? 1 : 0;
    }
    return n;
  }
  static double angle_of(const Pt& from, const Pt& to) { return std::atan2(to[1] - from[1], to[0] - from[0]); }
};

TEST_F(MoveRefit, TextBeyondAnEndGetsAnExtensionThatGoesWhenMovedBack) {
  const ElementPointer set = straight();
  const int count = member_count(set);
  Pt previous{};
  ASSERT_EQ(move(set, {45.0, 25.0}, &previous), 0);
  EXPECT_TRUE(near(previous, {15.0, 20.0})) << "the old text position";
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {45.0, 25.0}));
  const auto [a, b] = ends(qz::dm::slot(0));
  EXPECT_NEAR(a[1], 25.0, 1e-9) << "the dimension line passes through the new point";
  EXPECT_NEAR(b[0] - a[0], 30.0, 1e-9) << "between the witness lines, from the first to the second";
  const ElementPointer ext = qz::dm::slot(1);
  ASSERT_TRUE(qz::dm::live(ext));
  EXPECT_EQ(C_mgqry_getsgt(&ext), 6);
  EXPECT_EQ(member_count(set), count + 1);
  const auto [s, e] = ends(ext);
  EXPECT_TRUE(near(s, {30.0, 25.0})) << "from the end on the text's side";
  EXPECT_GT(e[0], 45.0) << "past the text";
  EXPECT_NEAR(e[1], 25.0, 1e-9);

  // Beyond the other end: the extension starts there.
  ASSERT_EQ(move(set, {-12.0, 25.0}), 0);
  EXPECT_TRUE(near(ends(qz::dm::slot(1)).first, {0.0, 25.0}));
  EXPECT_EQ(qz::dm::slot(1).index, ext.index) << "the same member rewritten";

  ASSERT_EQ(move(set, {20.0, 30.0}), 0);
  EXPECT_EQ(qz::dm::slot(1).index, 0) << "moved back between the ends";
  EXPECT_FALSE(qz::dm::live(ext));
  EXPECT_EQ(member_count(set), count);
  EXPECT_MODEL_SOUND(model);
}

// A straight dimension recorded as 3020 (dimension type 6) with a vertical
// dimension line on x = 20 between P1 (0, 0) and P2 (10, 30).
TEST_F(MoveRefit, Type3020DraggedBeyondAWitnessLineTakesItsAdditionalLineForm) {
  C_utdim_stdimtyp(6);
  struct Case {
    int plain, additional;
  };
  for (const Case& c : {Case{1, 30}, Case{2, 28}, Case{3, 29}}) {
    const ElementPointer set = make(c.plain, {20, 15, 30, 0, 0, 10, 30, 1, 0, 0, 0});
    ASSERT_EQ(C_utdim_gt5dimgt(&set), 3020);
    const int count = member_count(set);

    Pt previous{};
    ASSERT_EQ(move(set, {25.0, -20.0}, &previous), 0) << c.plain;
    EXPECT_EQ(C_mgqry_getsgt(&set), c.additional);
    EXPECT_TRUE(near(previous, {-999.0, -999.0})) << "no previous position in this case";
    EXPECT_NEAR(reals(qz::dm::slot(0))[0] * 20.0, reals(qz::dm::slot(0))[2], 1e-9)
        << "the line stays on x = 20 through the old text";
    const ElementPointer extra = qz::dm::slot(7);
    ASSERT_TRUE(qz::dm::live(extra)) << c.plain;
    EXPECT_EQ(member_count(set), count + 1);
    const auto [x, loc] = ends(extra);
    EXPECT_TRUE(near(x, {20.0, -20.0}));
    EXPECT_NEAR(loc[1], -20.0, 1e-9) << "toward the location (the text clearance trims it)";
    EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {25.0, -20.0}));

    ASSERT_EQ(move(set, {25.0, 15.0}), 0);
    EXPECT_EQ(C_mgqry_getsgt(&set), c.plain) << "back between the witness lines";
    EXPECT_EQ(qz::dm::slot(7).index, 0);
    EXPECT_FALSE(qz::dm::live(extra));
    EXPECT_EQ(member_count(set), count);
    EXPECT_NEAR(reals(qz::dm::slot(0))[0] * 25.0, reals(qz::dm::slot(0))[2], 1e-9) << "the line follows the point";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(MoveRefit, AngleExtensionArcLiesOnTheSideOfTheSmallerOvershoot) {
  QZPF2.set_real(192, 0.0);  // no gap: the arc ends half a text past the text
  const double pi = std::numbers::pi;
  struct Case {
    double at;       // angle of the new text point
    bool past_end;   // the arc grows from the dimension's end
  };
  for (const Case& c : {Case{2.0 * pi / 3.0, true}, Case{-pi / 6.0, false}}) {
    const ElementPointer set = make(7, {6, 6, 90, 12, 0, 0, 12, 0, pi / 2.0, 0, 0});
    const double radius = std::hypot(6.0, 6.0);
    const Pt p{radius * std::cos(c.at), radius * std::sin(c.at)};
    ASSERT_EQ(move(set, p), 0);
    const Rec5 line = reals(qz::dm::slot(0));
    const ElementPointer ext = qz::dm::slot(1);
    ASSERT_TRUE(qz::dm::live(ext)) << c.at;
    EXPECT_EQ(C_mgqry_getgt(&ext), 3);
    const Rec5 arc = reals(ext);
    double half = 0.0;
    const ElementPointer text = qz::dm::slot(4);
    C_fkdm2_dmtlen(&text, &half);
    const double e = std::atan(half / radius);
    EXPECT_NEAR(arc[2], line[2], 1e-9) << "on the dimension line's circle";
    if (c.past_end) {
      EXPECT_NEAR(arc[3], line[4], 1e-9);
      EXPECT_NEAR(arc[4], c.at + e, 1e-9);
    } else {
      EXPECT_NEAR(arc[3], c.at - e, 1e-9);
      EXPECT_NEAR(arc[4], line[3], 1e-9);
    }
  }
}

TEST_F(MoveRefit, DiameterOnItsCentreIsNotRebuilt) {
  const ElementPointer set = make(6, {25, 5, 20, 12, 0, 2, 0, 10, 0, 0, 0});
  const Rec5 before = reals(qz::dm::slot(0));
  ASSERT_EQ(move(set, {2.0, 0.0}), 0);
  EXPECT_EQ(reals(qz::dm::slot(0)), before) << "the line keeps its direction";
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {2.0, 0.0}));

  ASSERT_EQ(move(set, {2.0, 14.0}), 0);
  // Elsewhere it is rebuilt through the centre (2, 0) towards the new text
  // point (2, 14): now vertical, a diameter of the circle of radius 10.
  const auto [a, b] = ends(qz::dm::slot(0));
  EXPECT_NEAR(a[0], 2.0, 1e-9) << "elsewhere it is rebuilt: now vertical";
  EXPECT_NEAR(b[0], 2.0, 1e-9) << "elsewhere it is rebuilt: now vertical";
  // The line runs through the centre along the direction to the text
  // point, its range from one radius before the centre to one after it.
  EXPECT_NEAR(a[1], -10.0, 1e-9);
  EXPECT_NEAR(b[1], 10.0, 1e-9);
}

TEST_F(MoveRefit, RefusedMovesAnswerOne) {
  // Subtypes 23 and 24, with message 99 outside a preview only.
  for (int rubber : {0, 1}) {
    for (int subtype : {23, 24}) {
      const ElementPointer set = make(subtype == 23 ? 5 : 6, {25, 5, 20, 12, 0, 2, 0, 10, 0, 0, 0});
      C_mgrpl_chgsgt(&set, subtype);
      C_fkdm2_dmprim(&set);
      const Rec5 line = reals(qz::dm::slot(0));
      const Pt text = text_at(qz::dm::slot(4));
      qz::dlm::reset();
      DMDTA.word(dta::kRubberBandWait) = rubber;
      EXPECT_EQ(move(set, {40.0, 40.0}), 1) << subtype;
      DMDTA.word(dta::kRubberBandWait) = 0;
      EXPECT_EQ(qz::dlm::shown_messages(), rubber == 0 ? std::vector<int>{99} : std::vector<int>{});
      EXPECT_EQ(reals(qz::dm::slot(0)), line);
      EXPECT_TRUE(near(text_at(qz::dm::slot(4)), text));
    }
  }
  // An inclined dimension whose witness feet no longer run along its line.
  const ElementPointer set = straight(1, 10.0);
  const double inclined[1] = {15.0};
  int st = -1;
  C_merpl_putsdt(&set, 1, 1, inclined, &st);
  ASSERT_EQ(st, 0);
  const Rec5 line = reals(qz::dm::slot(0));
  qz::dlm::reset();
  EXPECT_EQ(move(set, {15.0, 30.0}), 1);
  EXPECT_EQ(qz::dlm::shown_messages(), std::vector<int>{99});
  EXPECT_EQ(reals(qz::dm::slot(0)), line);
}

TEST_F(MoveRefit, AClearedDimensionWhoseTextIsGoneFailsTheMove) {
  // A 3016 dimension, and an angle recorded 3021, end their move with the
  // text clearance; a text member that is no longer there makes the
  // clearance report it, and the move fails with that status (message 99
  // outside a preview).
  struct Case {
    const char* what;
    int type_style, dimension_type;  // dimension type 0: the fixture's
    bool angle;
    int code;  // the set type (3016) or the specific type code it records (3021)
  };
  const Case cases[] = {
      {"3016", 1, 0, false, 3016},
      {"3021 angle", 0, 5, true, 3021},
  };
  for (const Case& c : cases) {
    for (int rubber : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.what << ", rubber band " << rubber);
      if (c.dimension_type != 0) C_utdim_stdimtyp(c.dimension_type);
      DMDTA.word(dta::kTypeStyle) = c.type_style;
      const ElementPointer set =
          c.angle ? make(7, {6, 6, 90, 12, 0, 0, 12, 0, std::numbers::pi / 2.0, 0, 0}) : straight();
      ASSERT_EQ(c.angle ? C_utdim_gt5dimgt(&set) : C_mgqry_getgt(&set), c.code);
      const ElementPointer text = qz::dm::slot(4);
      int st = 1;
      C_mgers_erasee(&text, &st);
      ASSERT_EQ(st, 0);
      qz::dlm::reset();
      DMDTA.word(dta::kRubberBandWait) = rubber;
      Pt to{c.angle ? 0.0 : 20.0, c.angle ? 8.0 : 30.0}, previous{};
      st = 0;
      C_fkdm2_movdim(1, &set, to.data(), previous.data(), &st);
      DMDTA.word(dta::kRubberBandWait) = 0;
      EXPECT_NE(st, 0);
      EXPECT_EQ(qz::dlm::shown_messages(), rubber == 0 ? std::vector<int>{99} : std::vector<int>{});
    }
  }
}

TEST_F(MoveRefit, InclinedDimensionIsTiltedAgainAfterTheMove) {
  const ElementPointer set = straight(1, 0.0);
  ASSERT_EQ(tilt(set, 20.0), 0);
  ASSERT_EQ(move(set, {15.0, 30.0}), 0);
  double previous = 0.0;
  ASSERT_EQ(tilt(set, 20.0, &previous), 0);
  EXPECT_NEAR(previous, 20.0, 1e-9) << "the moved dimension stands at its inclination";
  EXPECT_NEAR(special(set, 1), 20.0, 1e-12);
}

TEST_F(MoveRefit, APreviewDrawsAndErasesNothing) {
  const ElementPointer set = straight();
  qz::display::reset();
  DMDTA.word(dta::kRubberBandWait) = 1;
  ASSERT_EQ(move(set, {45.0, 25.0}), 0);
  ASSERT_EQ(move(set, {15.0, 30.0}), 0);
  DMDTA.word(dta::kRubberBandWait) = 0;
  EXPECT_EQ(screen_calls(), 0u) << testing::PrintToString(qz::display::log());
  EXPECT_TRUE(qz::dlm::shown_messages().empty());

  ASSERT_EQ(move(set, {45.0, 25.0}), 0);
  EXPECT_GT(screen_calls(), 0u) << "outside a preview the move redraws";
}

TEST_F(MoveRefit, OneWitnessDimensionMovesAlongItsWitnessLine) {
  // P1 (0, 0), P2 (15, 0), witness line up x = 15; the text at its end.
  const ElementPointer set = make(9, {30, 20, 15, 0, 0, 15, 0, 0, 1, 0, 0});
  ASSERT_EQ(move(set, {40.0, 27.0}), 0);
  const auto [a, b] = ends(qz::dm::slot(0));
  EXPECT_NEAR(a[1], 27.0, 1e-9) << "the point went to its foot on the witness line";
  EXPECT_NEAR(b[1], 27.0, 1e-9);
  const auto [ws, we] = ends(qz::dm::slot(2));
  EXPECT_TRUE(near(ws, {15.0, 0.0}));
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), we)) << "the text stands at the witness line's end";
  EXPECT_NEAR(we[0], 15.0, 1e-9);
  const Rec5 w = reals(qz::dm::slot(2));
  int angle = 0, just = 0;
  C_fkdm2_txtang(w[0], w[1], &angle, &just);
  EXPECT_EQ(params(qz::dm::slot(4)).ints[5], just);
  EXPECT_EQ(params(qz::dm::slot(4)).ints[6], 2);
}

TEST_F(MoveRefit, AMoveDropsTheLeader) {
  const ElementPointer set = straight();
  double record[6] = {40.0, 35.0, 15.0, 20.0, std::numbers::pi / 4.0, 0.0};
  int st = -1;
  C_fkdm1_chgldr(3, &set, record, &st);
  ASSERT_EQ(st, 0);
  const ElementPointer leg1 = qz::dm::slot(5), leg2 = qz::dm::slot(6);
  const int count = member_count(set);
  ASSERT_EQ(move(set, {20.0, 30.0}), 0);
  EXPECT_EQ(qz::dm::slot(5).index, 0);
  EXPECT_EQ(qz::dm::slot(6).index, 0);
  EXPECT_FALSE(qz::dm::live(leg1));
  EXPECT_FALSE(qz::dm::live(leg2));
  EXPECT_EQ(member_count(set), count - 2);
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {20.0, 30.0}));
  EXPECT_MODEL_SOUND(model);
}

// ---- re-fit ----

TEST_F(MoveRefit, InclinationLimitsAreEightyNineDegrees) {
  struct Case {
    double wanted;
    int status;
  };
  for (const Case& c : {Case{89.0, 0}, Case{-89.0, 0}, Case{89.0001, 9}, Case{-89.0001, 9}}) {
    const ElementPointer set = straight(1, 0.0);
    const Rec5 w1 = reals(qz::dm::slot(2));
    qz::dlm::reset();
    EXPECT_EQ(tilt(set, c.wanted), c.status) << c.wanted;
    if (c.status == 0) {
      EXPECT_EQ(special(set, 1), c.wanted);
      EXPECT_TRUE(qz::dlm::shown_messages().empty());
    } else {
      EXPECT_EQ(qz::dlm::shown_messages(), std::vector<int>{99});
      EXPECT_EQ(special(set, 1), 0.0);
      EXPECT_EQ(reals(qz::dm::slot(2)), w1);
    }
  }
}

TEST_F(MoveRefit, WitnessLinesTurnAboutTheirStarts) {
  const ElementPointer set = straight(1, 0.0);
  const Rec5 line = reals(qz::dm::slot(0));
  double previous = -1.0;
  ASSERT_EQ(tilt(set, 30.0, &previous), 0);
  EXPECT_NEAR(previous, 0.0, 1e-9) << "upright before";
  EXPECT_NEAR(special(set, 1), 30.0, 1e-12);
  const auto [s1, e1] = ends(qz::dm::slot(2));
  const auto [s2, e2] = ends(qz::dm::slot(3));
  EXPECT_TRUE(near(s1, {0.0, 0.0}));
  EXPECT_TRUE(near(s2, {30.0, 0.0}));
  const double pi = std::numbers::pi;
  EXPECT_NEAR(angle_of(s1, e1), pi / 3.0, 1e-9) << "turned by 30 degrees toward +x";
  EXPECT_NEAR(angle_of(s1, e1), angle_of(s2, e2), 1e-9) << "both the same way";
  // The dimension line stays on its line, between the new crossings.
  const Rec5 now = reals(qz::dm::slot(0));
  EXPECT_NEAR(now[2], line[2], 1e-9);
  const auto [a, b] = ends(qz::dm::slot(0));
  EXPECT_NEAR(a[1], 20.0, 1e-9);
  EXPECT_NEAR(b[0] - a[0], 30.0, 1e-9);
  EXPECT_NEAR(a[0], 20.0 * std::tan(pi / 6.0), 1e-9) << "the crossing of the turned witness line 1, at x = +11.547";

  ASSERT_EQ(tilt(set, -20.0, &previous), 0);
  EXPECT_NEAR(previous, 30.0, 1e-9);
  EXPECT_NEAR(special(set, 1), -20.0, 1e-12);
}

TEST_F(MoveRefit, ALeaderIsRebuiltOnTheNewLine) {
  const ElementPointer set = straight(1, 0.0);
  double record[6] = {40.0, 35.0, 15.0, 20.0, std::numbers::pi / 4.0, 0.0};
  int st = -1;
  C_fkdm1_chgldr(3, &set, record, &st);
  ASSERT_EQ(st, 0);
  const Rec5 leg2 = reals(qz::dm::slot(6));
  ASSERT_EQ(tilt(set, 25.0), 0);
  ASSERT_TRUE(qz::dm::live(qz::dm::slot(5)));
  const auto [a, b] = ends(qz::dm::slot(0));
  EXPECT_TRUE(near(ends(qz::dm::slot(5)).first, {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0}, 1e-9))
      << "leg 1 from the middle of the new dimension line";
  const Rec5 again = reals(qz::dm::slot(6));
  EXPECT_NEAR(again[0], leg2[0], 1e-9) << "leg 2 keeps its direction";
  EXPECT_NEAR(again[1], leg2[1], 1e-9);
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {40.0, 35.0}, 1e-9));
}

TEST_F(MoveRefit, ReFitRefusesOtherSubtypes) {
  for (int subtype : {4, 5, 7, 9}) {
    const ElementPointer line = seg(1, {0.0, 20.0}, {30.0, 20.0});
    const ElementPointer set = made(3015, subtype, {30.0, 0.0}, {line, dim_text({15.0, 20.0})});
    qz::dlm::reset();
    EXPECT_EQ(tilt(set, 10.0), 9) << subtype;
    EXPECT_EQ(qz::dlm::shown_messages(), std::vector<int>{99});
  }
}

// Witness line 2 runs along the dimension line's direction, so its turned
// form cannot be built; the turn fails after witness line 1 was worked
// out. The dimension stays as it was, its extension included.
TEST_F(MoveRefit, AFailedTurnLeavesEveryMemberAndSpecialDouble) {
  const ElementPointer line = seg(1, {0.0, 20.0}, {30.0, 20.0}, 1, 1);
  const ElementPointer w1 = seg(2, {0.0, 0.0}, {0.0, 22.0}, 4);
  const ElementPointer w2 = seg(3, {30.0, 0.0}, {40.0, 0.0}, 4);
  const ElementPointer ext = seg(6, {30.0, 20.0}, {45.0, 20.0});
  const Rec5 r = reals(line);
  const ElementPointer set =
      made(3015, 1, {30.0, 5.0, r[3], r[4]}, {line, ext, w1, w2, dim_text({42.0, 20.0})});
  ASSERT_EQ(qz::dm::slot(1).index, ext.index);
  std::vector<Rec5> before;
  for (const ElementPointer& e : {line, ext, w1, w2}) before.push_back(reals(e));
  const int count = member_count(set);
  int st = -1;
  double wanted = 30.0, was = 0.0;
  C_fkdm2_dmtilt(&set, &wanted, &was, &st);
  EXPECT_NE(st, 0);
  EXPECT_NE(st, 9) << "a construction failure, not a refusal";
  EXPECT_EQ(member_count(set), count);
  EXPECT_TRUE(qz::dm::live(ext));
  EXPECT_EQ(qz::dm::slot(1).index, ext.index);
  std::size_t i = 0;
  for (const ElementPointer& e : {line, ext, w1, w2}) EXPECT_EQ(reals(e), before[i++]) << "member " << i;
  EXPECT_EQ(special(set, 1), 5.0);
  EXPECT_EQ(special(set, 2), r[3]);
}

}  // namespace
}  // namespace qz::test
