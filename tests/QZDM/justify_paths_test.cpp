// The text justification of the datum dimensions whose text was moved
// along their witness line (subtypes 21 and 22): an indicated point moves
// the text to its foot on the witness line, which then runs from its start
// to the text; a foot short of the dimension line, or on the other side of
// the witness line's start, is refused; a confirm after a move puts the
// text back. And of a datum radius (subtype 13): the indicated point turns
// the radius round its centre, the extension arc follows it from the
// measured point, and the text stands at the arc's free end.
//
// Workload: one short scripted run per case on a hand-made dimension set.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "made_dims.h"
#include "QZDM/command_run.h"
#include "support/dim_preview.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class JustifyPaths : public MadeDims {
 protected:
  // A datum dimension whose witness line starts at `a`, crosses the
  // dimension line from `l0` to `l1` and ends at the text at `t`.
  ElementPointer moved_datum(int subtype, Pt l0, Pt l1, Pt a, Pt t) {
    const ElementPointer line = seg(1, l0, l1, 1, 0);
    const ElementPointer w = seg(2, a, t, 4);
    const Rec5 r = reals(line);
    return made(3015, subtype, {30.0, 0.0, r[3], r[4]}, {line, w, dim_text(t)});
  }
  int run_just(const ElementPointer& dim, dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command([&](int* event) { C_fkdm1_dmjust(&dim, event); }, std::move(script), out,
                             DimPreviews::options());
  }
  static ElementPointer member(const ElementPointer& set, std::size_t slot) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(slot);
  }
  void expect_text_and_witness(const ElementPointer& set, Pt a, Pt f) {
    EXPECT_TRUE(near(text_at(member(set, qz::dm::kSlotText)), f, 1e-9));
    const auto e = ends(member(set, qz::dm::kSlotWitness1));
    EXPECT_TRUE(near(e.first, a, 1e-9)) << e.first[0] << ", " << e.first[1];
    EXPECT_TRUE(near(e.second, f, 1e-9)) << e.second[0] << ", " << e.second[1];
  }
};

TEST_F(JustifyPaths, TheTextMovesToItsFootOnTheWitnessLineBeyondTheDimensionLine) {
  struct Case {
    const char* what;
    int subtype;
    Pt l0, l1, a, t;  // dimension line, witness start, text
    Pt indicated, foot;
  };
  const Case cases[] = {
      {"21, witness line upwards", 21, {0, 20}, {30, 20}, {30, 10}, {30, 26}, {33, 30}, {30, 30}},
      {"22, witness line to the right", 22, {20, 0}, {20, 30}, {10, 30}, {26, 30}, {32, 33}, {32, 30}},
      {"21, the foot right on the dimension line", 21, {0, 20}, {30, 20}, {30, 10}, {30, 26}, {25, 20}, {30, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = moved_datum(c.subtype, c.l0, c.l1, c.a, c.t);
    DialogueRun run;
    EXPECT_EQ(run_just(set, {dlm::indicate(c.indicated[0], c.indicated[1]), dlm::end()}, &run), 6);
    expect_text_and_witness(set, c.a, c.foot);
    EXPECT_EQ(C_mgqry_getsgt(&set), c.subtype) << "the subtype stays";
    EXPECT_EQ(run.shown(), (std::vector<int>{71, 73}));
    ASSERT_EQ(run.waits.size(), 2u);
    EXPECT_EQ(run.waits[0].mask & 0xFFFF, 3) << "no confirm before a move";
    EXPECT_EQ(run.waits[1].mask & 0xFFFF, 11) << "the confirm undoes the move";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(JustifyPaths, AConfirmAfterTheMovePutsTheTextAndWitnessLineBack) {
  for (const int subtype : {21, 22}) {
    SCOPED_TRACE(subtype);
    const ElementPointer set = moved_datum(subtype, {0, 20}, {30, 20}, {30, 10}, {30, 26});
    EXPECT_EQ(run_just(set, {dlm::indicate(33, 30), dlm::confirm(), dlm::end()}), 6);
    expect_text_and_witness(set, {30, 10}, {30, 26});
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(JustifyPaths, AFootShortOfTheDimensionLineOrBehindTheStartIsRefused) {
  struct Case {
    const char* what;
    Pt indicated;
  };
  const Case cases[] = {
      {"between the start and the dimension line", {33, 15}},
      {"behind the witness line's start", {33, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = moved_datum(21, {0, 20}, {30, 20}, {30, 10}, {30, 26});
    DialogueRun run;
    EXPECT_EQ(run_just(set, {dlm::indicate(c.indicated[0], c.indicated[1]), dlm::end()}, &run), 6);
    expect_text_and_witness(set, {30, 10}, {30, 26});
    EXPECT_EQ(C_mgqry_getsgt(&set), 21);
    EXPECT_EQ(run.shown(), (std::vector<int>{71, 71})) << "still the move prompt";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(JustifyPaths, ADatumRadiusTurnsToTheIndicatedPointAndItsArcFollows) {
  // A datum radius of 20 round the origin: its line from the centre to the
  // circle, its extension arc from the measured point M on the circle to the
  // line's end E and on by the overshoot o (the arc end moved o along the
  // tangent, so by atan(o / r) round the centre). The measured point carries
  // the witness mark; the text stands at the arc's other end. Justified
  // with an indicated point, the line turns to the point's direction seen
  // from the centre; the arc goes the short way from M. The justification
  // follows from the line's direction from E to the centre d: 4 when d lies
  // in (0, 180) degrees and the arc's first end has the mark, or outside
  // that range and it has not; 0 otherwise. A confirm after the move turns
  // the radius back.
  DMDTA.word(qz::dm::dta::kWitnessEndMark) = 4;
  DMDTA.set_real(qz::dm::dta::kOvershootByte, 1.0);
  constexpr double r = 20.0, deg = std::numbers::pi / 180.0;
  const double delta = std::atan(1.0 / r);
  struct Case {
    const char* what;
    double measured;   // angle of M, degrees
    double made;       // direction of the location it is made with
    Pt indicated;
    bool undo;
    double theta;      // direction of the line afterwards
    double a0, a1;     // the arc afterwards, radians
    int mark1, mark2;  // its end marks
    int just;
  };
  const Case cases[] = {
      {"turned up to the left", 0, 90, {-30, 30}, false, 135, 0, 135 * deg + delta, 4, 0, 0},
      {"turned down to the left: the arc goes round below", 0, 90, {-30, -30}, false, 225, 225 * deg - delta,
       2 * std::numbers::pi, 0, 4, 0},
      {"turned past the measured point below the centre", 270, 250, {15, -25.980762113533157}, false, 300,
       270 * deg, 300 * deg + delta, 4, 0, 4},
      {"the turn undone", 0, 90, {-30, 30}, true, 90, 0, 90 * deg + delta, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pt m{r * std::cos(c.measured * deg), r * std::sin(c.measured * deg)};
    double def[11] = {25 * std::cos(c.made * deg), 25 * std::sin(c.made * deg), r, m[0], m[1], 0, 0, r, 0, 0, 0};
    ElementPointer set{model, 0};
    int st = -1;
    C_fkdm2_makdim(1, 0, 13, def, &set, &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(C_mgqry_getsgt(&set), 13);
    dlm::Script script{dlm::indicate(c.indicated[0], c.indicated[1])};
    if (c.undo) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    DialogueRun run;
    EXPECT_EQ(run_just(set, std::move(script), &run), 6);
    EXPECT_EQ(run.shown().front(), 71) << "no centring offered";
    EXPECT_EQ(run.waits.at(0).mask & 0xFFFF, 3);

    const Pt e{r * std::cos(c.theta * deg), r * std::sin(c.theta * deg)};
    const auto [s, f] = ends(member(set, qz::dm::kSlotLine));
    EXPECT_TRUE(near(s, {0, 0}, 1e-9)) << s[0] << ", " << s[1];
    EXPECT_TRUE(near(f, e, 1e-9)) << f[0] << ", " << f[1];
    EXPECT_NEAR(special(set, 0), r, 1e-12) << "the value stays";
    const ElementPointer arc = member(set, qz::dm::kSlotWitness1);
    ASSERT_EQ(C_mgqry_getgt(&arc), 3);
    const Rec5 a = reals(arc);
    EXPECT_TRUE(near({a[0], a[1]}, {0, 0}, 1e-12));
    EXPECT_NEAR(a[2], r, 1e-12);
    EXPECT_NEAR(a[3], c.a0, 1e-9);
    EXPECT_NEAR(a[4], c.a1, 1e-9);
    EXPECT_EQ(C_mgqry_gethend1(&arc), c.mark1);
    EXPECT_EQ(C_mgqry_gethend2(&arc), c.mark2);
    const double free_end = c.mark1 != 0 ? c.a1 : c.a0;
    const ElementPointer text = member(set, qz::dm::kSlotText);
    EXPECT_TRUE(near(text_at(text), {r * std::cos(free_end), r * std::sin(free_end)}, 1e-9))
        << text_at(text)[0] << ", " << text_at(text)[1];
    EXPECT_EQ(params(text).ints[5], c.just);
    EXPECT_EQ(params(text).ints[6], 2);
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
