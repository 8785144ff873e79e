// Tests of the member changes of a dimension, as case tables on dimensions
// built in the model: the witness line a point means (one or none live, the
// nearer one, the zero-value rule, refused kinds), witness line marks, the
// arrow at one end of a one-part and a two-part dimension line with the
// raising rule (and of a line bridged to a text beyond its end, which is
// one part), the reversal of all arrows with the line styles of type 3016,
// the text height, the refused and empty modes, the text put back in the
// middle of a line and of an arc, hiding and showing the dimension line and
// the start of a datum dimension line.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "QZDM/dm_change_fixture.h"
#include "qzincl_dim.h"
#include "qzincl_text.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace spc = qz::dm::spc;

class MemberChange : public DimChange {
 protected:
  int chgdim(int mode, const ElementPointer& set, double* point, int* value) {
    int status = -1;
    C_fkdm1_chgdim(mode, &set, point, value, &status);
    return status;
  }
  static bool hidden(const ElementPointer& e) { return C_mgqry_gethidb(&e) == 1; }
  static void erase(const ElementPointer& e) {
    int status = 1;
    C_mgers_erasee(&e, &status);
    ASSERT_EQ(status, 0);
  }
};

// ---- witness lines ----

TEST_F(MemberChange, WitnessLineMeantByThePoint) {
  struct Case {
    const char* what;
    bool live1, live2;
    double value;
    double x, y;
    int chosen;  // 1, 2, or 0 refused
  };
  const Case cases[] = {
      {"only witness 2, point at witness 1", false, true, 30.0, 0.5, 5.0, 2},
      {"only witness 2, point far away", false, true, 30.0, -100.0, 300.0, 2},
      {"only witness 1, point at witness 2", true, false, 30.0, 29.0, 5.0, 1},
      {"none live", false, false, 30.0, 1.0, 5.0, 0},
      {"nearer is 1", true, true, 30.0, 3.0, 5.0, 1},
      {"nearer is 2", true, true, 30.0, 27.0, 5.0, 2},
      // Value 0: the side along the line direction (b, -a) = (1, 0) from
      // witness 1 decides, not the distance: a point behind witness 1 means
      // witness 1, any point ahead of it witness 2.
      {"zero value, point ahead", true, true, 0.0, 3.0, 5.0, 2},
      {"zero value, point behind", true, true, 0.0, -3.0, 5.0, 1},
  };
  for (const Case& c : cases) {
    for (int mode : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + (mode == 1 ? ", mode 1" : ", mode 2"));
      const Straight d = straight(c.value, kFrame + "30" + kFrame);
      if (!c.live1) erase(d.w1);
      if (!c.live2) erase(d.w2);
      double point[4] = {c.x, c.y, 0, 0};
      int value[2] = {9, -1};
      const int status = chgdim(mode, d.set, point, value);
      EXPECT_EQ(status, c.chosen == 0 ? 9 : 0);
      for (int k : {1, 2}) {
        const ElementPointer w = k == 1 ? d.w1 : d.w2;
        if ((k == 1 && !c.live1) || (k == 2 && !c.live2)) continue;
        const bool meant = k == c.chosen;
        if (mode == 1) {
          EXPECT_EQ(hidden(w), meant) << "witness " << k;
        } else {
          EXPECT_EQ(end_marks(w)[0], meant ? 9 : 0) << "witness " << k;
        }
      }
      EXPECT_EQ(value[1], c.chosen != 0 && mode == 2 ? 0 : -1) << "the old mark";
    }
  }
}

TEST_F(MemberChange, WitnessToggleAndKinds) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  double point[4] = {1.0, 5.0, 0, 0};
  int value[2] = {0, 0};
  ASSERT_EQ(chgdim(1, d.set, point, value), 0);
  EXPECT_TRUE(hidden(d.w1));
  ASSERT_EQ(chgdim(1, d.set, point, value), 0);
  EXPECT_FALSE(hidden(d.w1)) << "shown again";
  // The witness slots are put back after the change.
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotWitness1).index, d.w1.index);
  // A witness line of kind 12 is refused.
  C_mgrpl_chgsgt(&d.w1, 12);
  EXPECT_EQ(chgdim(1, d.set, point, value), 9);
  EXPECT_FALSE(hidden(d.w1));
}

TEST_F(MemberChange, WitnessMarkAtTheFarEndForExtensionArcs) {
  // Subtype 15 (witness 1 an extension line whose first end has no mark):
  // the second mark changes; with a first mark the first.
  for (int first : {0, 4}) {
    SCOPED_TRACE(first);
    const ElementPointer l = line(1, 0, 20, 30, 20, 1, 1);
    const ElementPointer w1 = line(2, 0, 0, 0, 21, first, 0);
    const ElementPointer t = text(kFrame + "30" + kFrame);
    const ElementPointer set = loaded(3015, 15, {30.0, 0.0}, {l, w1, t});
    double point[4] = {0.0, 5.0, 0, 0};
    int value[2] = {17, -1};
    ASSERT_EQ(chgdim(2, set, point, value), 0);
    EXPECT_EQ(end_marks(w1), (first == 0 ? std::array<int, 2>{0, 17} : std::array<int, 2>{17, 0}));
    EXPECT_EQ(value[1], first == 0 ? 0 : 4);
  }
}

// ---- arrows of the dimension line ----

TEST_F(MemberChange, ArrowAtTheNearerEndOfAOnePartLine) {
  struct Case {
    const char* what;
    int subtype;
    int m1, m2;
    double x;
    int kind;
    std::array<int, 2> after;
    int old;
  };
  const Case cases[] = {
      {"end 2, end 1 outward: raised", 1, 2, 1, 29.0, 9, {2, 10}, 1},
      {"end 2, end 1 inward", 1, 1, 1, 29.0, 9, {1, 9}, 1},
      {"end 1, end 2 outward: raised", 1, 1, 12, 1.0, 17, {18, 12}, 1},
      {"outward kind is not raised further", 1, 1, 12, 1.0, 32, {32, 12}, 1},
      {"not an arrow kind", 1, 1, 12, 1.0, 4, {4, 12}, 1},
      {"subtype 11 always end 1", 11, 1, 1, 29.0, 31, {31, 1}, 1},
      {"subtype 14 always end 2", 14, 1, 3, 1.0, 9, {1, 9}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, c.subtype, c.m1, c.m2);
    double point[4] = {c.x, 20.0, 0, 0};
    int value[2] = {c.kind, -1};
    ASSERT_EQ(chgdim(3, d.set, point, value), 0);
    EXPECT_EQ(end_marks(d.line), c.after);
    EXPECT_EQ(value[1], c.old);
    EXPECT_EQ(DMSPC.word(spc::kHeaderBufferWord + 7), c.after[1]) << "the header values kept in DMSPC";
  }
}

TEST_F(MemberChange, ArrowOnAClosedArcGoesByTheAngleOfThePoint) {
  // An arc-length dimension whose arc closes (both ends at angle 0): the
  // end whose remaining angle to the arc's end is below a half turn.
  struct Case {
    double angle;
    std::array<int, 2> after;
  };
  const double pi = std::numbers::pi;
  for (const Case& c : {Case{1.5 * pi, {1, 9}}, Case{0.25 * pi, {9, 1}}, Case{1.01 * pi, {1, 9}}}) {
    SCOPED_TRACE(c.angle);
    const ElementPointer a = arc(1, 0, 0, 10, 0.0, 2 * pi, 1, 1);
    const ElementPointer t = text(kFrame + "62.8" + kFrame, 0, 12);
    const ElementPointer set = loaded(3015, 8, {62.8, 0.0}, {a, t});
    double point[4] = {10 * std::cos(c.angle), 10 * std::sin(c.angle), 0, 0};
    int value[2] = {9, -1};
    ASSERT_EQ(chgdim(3, set, point, value), 0);
    EXPECT_EQ(end_marks(a), c.after);
  }
}

TEST_F(MemberChange, ArrowsOfATwoPartLine) {
  // A type-3016 dimension cut by its text into two parts: end 1 is the
  // first part's first mark, end 2 the second part's second mark. Then one
  // bridged to a text beyond its end, which is one part.
  struct Case {
    double x;
    int kind;
    std::array<int, 2> first, second;
  };
  const Case cases[] = {
      {1.0, 9, {9, 0}, {0, 1}},
      {29.0, 9, {1, 0}, {0, 9}},
      {29.0, 10, {1, 0}, {0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const ElementPointer l = line(1, 0, 20, 12, 20, 1, 0);
    const ElementPointer p2 = line(6, 18, 20, 30, 20, 0, 1);
    const ElementPointer t = text(kFrame + "30" + kFrame);
    const ElementPointer set = loaded(3016, 1, {30.0, 0.0, 0.0, 30.0}, {l, p2, t});
    double point[4] = {c.x, 20.0, 0, 0};
    int value[2] = {c.kind, -1};
    ASSERT_EQ(chgdim(3, set, point, value), 0);
    EXPECT_EQ(end_marks(l), c.first);
    EXPECT_EQ(end_marks(p2), c.second);
  }
  // Raising between the two parts: the first part's outward mark raises a
  // new inward kind at the second part's end.
  const ElementPointer l = line(1, 0, 20, 12, 20, 2, 0);
  const ElementPointer p2 = line(6, 18, 20, 30, 20, 0, 1);
  const ElementPointer t = text(kFrame + "30" + kFrame);
  const ElementPointer set = loaded(3016, 1, {30.0, 0.0, 0.0, 30.0}, {l, p2, t});
  double point[4] = {29.0, 20.0, 0, 0};
  int value[2] = {9, -1};
  ASSERT_EQ(chgdim(3, set, point, value), 0);
  EXPECT_EQ(end_marks(p2), (std::array<int, 2>{0, 10}));
  // A text at (60, 20), beyond the line's end at x = 30: the clearance
  // keeps the line from 0 to 30 with both arrows and bridges the gap to the
  // box with the second part, which carries no mark. The line is not
  // crossed, so it counts as one part: a point near x = 30 means the line's
  // own end there.
  const ElementPointer own = line(1, 0, 20, 30, 20, 1, 0);
  const ElementPointer bridge = line(6, 0, 20, 30, 20, 0, 1);
  const ElementPointer beyond = loaded(3016, 1, {30.0, 0.0, 0.0, 30.0},
                                       {own, bridge, text(kFrame + "30" + kFrame, 60.0, 20.0)});
  int status = -1;
  C_fkdm2_isoans(&beyond, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(end_marks(own), (std::array<int, 2>{1, 1}));
  ASSERT_EQ(end_marks(bridge), (std::array<int, 2>{0, 0}));
  const std::array<double, 5> span = reals(bridge);
  ASSERT_NEAR(span[3], 30.0, 1e-12) << "the bridge starts at the line's end";
  ASSERT_GT(span[4], 30.0);
  EXPECT_EQ(C_utdim_ckanswit(&beyond), 1);
  double near_end[4] = {29.0, 20.0, 0, 0};
  int kinds[2] = {9, -1};
  ASSERT_EQ(chgdim(3, beyond, near_end, kinds), 0);
  EXPECT_EQ(end_marks(own), (std::array<int, 2>{1, 9}));
  EXPECT_EQ(kinds[1], 1) << "the old kind at x = 30";
  EXPECT_EQ(end_marks(bridge), (std::array<int, 2>{0, 0}));
}

TEST_F(MemberChange, ReversedArrows) {
  struct Case {
    const char* what;
    int type;
    std::array<int, 2> line_marks, second_marks;
    std::array<int, 2> line_after, second_after;
    int line_style, second_style;  // -1: not changed from 1
  };
  const Case cases[] = {
      {"one-part 3015", 3015, {1, 12}, {0, 0}, {2, 11}, {0, 0}, 1, 1},
      {"mark 0 stays", 3015, {0, 31}, {0, 0}, {0, 32}, {0, 0}, 1, 1},
      {"3016 pieces get style 9 with an outward mark", 3016, {1, 0}, {0, 2}, {2, 0}, {0, 1}, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer l = line(1, 0, 20, 12, 20, c.line_marks[0], c.line_marks[1]);
    const ElementPointer p2 = line(6, 18, 20, 30, 20, c.second_marks[0], c.second_marks[1]);
    const ElementPointer t = text(kFrame + "30" + kFrame);
    const ElementPointer set = loaded(c.type, 1, {30.0, 0.0, 0.0, 30.0}, {l, p2, t});
    int value[2] = {0, 0};
    ASSERT_EQ(chgdim(7, set, nullptr, value), 0);
    EXPECT_EQ(end_marks(l), c.line_after);
    EXPECT_EQ(line_style(l), c.line_style);
    if (c.type == 3016) {
      EXPECT_EQ(end_marks(p2), c.second_after);
      EXPECT_EQ(line_style(p2), c.second_style);
    } else {
      EXPECT_EQ(end_marks(p2), c.second_marks) << "the second piece of 3015 is an extension";
    }
  }
}

TEST_F(MemberChange, CurveDimensionArrowsOnItsFurtherLines) {
  // Subtype 12: the two further lines (slots 5 and 6) take the arrows; the
  // dimension line's slots are put back afterwards.
  const ElementPointer l = line(1, 0, 20, 30, 20);
  const ElementPointer a = line(4, 0, 10, 0, 20, 0, 1), b = line(5, 30, 10, 30, 20, 0, 2);
  const ElementPointer t = text(kFrame + "30" + kFrame);
  const ElementPointer set = loaded(3015, 12, {30.0, 0.0}, {l, a, b, t});
  double point[4] = {1.0, 15.0, 0, 0};
  int value[2] = {9, -1};
  ASSERT_EQ(chgdim(3, set, point, value), 0);
  EXPECT_EQ(end_marks(a), (std::array<int, 2>{0, 10})) << "raised: the other line's mark is outward";
  EXPECT_EQ(value[1], 1);
  ASSERT_EQ(chgdim(7, set, nullptr, value), 0);
  EXPECT_EQ(end_marks(a), (std::array<int, 2>{0, 9}));
  EXPECT_EQ(end_marks(b), (std::array<int, 2>{0, 1}));
  EXPECT_EQ(end_marks(l), (std::array<int, 2>{0, 0}));
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotLine).index, l.index);
}

// ---- text height ----

TEST_F(MemberChange, TextHeight) {
  struct Case {
    const char* what;
    float height;
  };
  for (const Case& c : {Case{"from 3.5", 3.5f}, Case{"from 0.0: the default sizes", 0.0f}}) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(30.0, kFrame + "30" + kFrame);
    TextParameters p = parameters(d.text);
    p.reals[0] = c.height;
    p.reals[3] = 0.25f;
    int status = 1;
    C_cptxt_modtxt(2, &d.text, nullptr, nullptr, &p, 0, nullptr, &status);
    ASSERT_EQ(status, 0);
    // The default text parameters of the host (TXTDF).
    const double defaults[4] = {2.5, 2.0, 0.5, 1.0};
    for (int i = 0; i < 4; ++i) TXTDF.set_real(qz::txtblk::kRealByte + 8 * i, defaults[i]);
    TextParameters from = p;
    if (c.height == 0.0f) C_cptxt_txtprm(1, &from);
    ASSERT_GT(from.reals[0], 0.0f);
    const double k = 7.0 / from.reals[0];
    double point[4] = {7.0, -1.0, 0, 0};
    int value[2] = {0, 0};
    ASSERT_EQ(chgdim(8, d.set, point, value), 0);
    EXPECT_EQ(point[1], from.reals[0]) << "the old height";
    const TextParameters now = parameters(d.text);
    EXPECT_EQ(now.reals[0], 7.0f);
    for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(now.reals[i], static_cast<float>(from.reals[i] * k)) << i;
  }
}

TEST_F(MemberChange, RefusedAndEmptyModesWriteNothing) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  const std::string before = dump_model(model);
  double point[4] = {1.0, 5.0, 0, 0};
  int value[2] = {9, -1};
  for (int mode : {6, 13, 14, 18, 20, 0, -1}) {
    EXPECT_EQ(chgdim(mode, d.set, point, value), 9) << mode;
  }
  int status = 1234;
  C_fkdm1_chgdim(4, &d.set, point, value, &status);
  EXPECT_EQ(status, 1234) << "mode 4 leaves the status";
  EXPECT_EQ(dump_model(model), before);
  EXPECT_EQ(value[1], -1);
}

TEST_F(MemberChange, InclinationThroughTheRefit) {
  // Mode 5 hands the wanted inclination to the re-fit and takes its status
  // and the previous inclination.
  struct Case {
    double wanted;
    int status;
  };
  for (const Case& c : {Case{10.0, 0}, Case{95.0, 9}}) {
    SCOPED_TRACE(c.wanted);
    const Straight d = straight(30.0, kFrame + "30" + kFrame);
    double point[4] = {c.wanted, -1.0, 0, 0};
    int value[2] = {0, 0};
    EXPECT_EQ(chgdim(5, d.set, point, value), c.status);
    EXPECT_EQ(special(d.set, 1), c.status == 0 ? c.wanted : 0.0);
    if (c.status == 0) {
      EXPECT_NEAR(point[1], 0.0, 1e-9) << "upright before";
    }
  }
}

// ---- text back to the middle ----

TEST_F(MemberChange, TextBackToTheMiddle) {
  {
    SCOPED_TRACE("line");
    const ElementPointer l = line(1, 0, 20, 30, 20);
    const ElementPointer ext = line(6, 30, 20, 40, 20);
    const ElementPointer t = text(kFrame + "30" + kFrame, 38.0, 20.0);
    const ElementPointer set = loaded(3015, 1, {30.0, 0.0}, {l, ext, t});
    double point[4] = {};
    int value[2] = {0, 0};
    ASSERT_EQ(chgdim(10, set, point, value), 0);
    EXPECT_EQ(position(t), (std::array<double, 2>{15.0, 20.0}));
    EXPECT_EQ(point[2], 38.0) << "the old position";
    EXPECT_EQ(parameters(t).ints[5], 2);
    EXPECT_EQ(value[0], 4) << "the character count";
    EXPECT_FALSE(qz::dm::live(ext)) << "the extension is deleted";
    EXPECT_EQ(members(set).size(), 3u);
    EXPECT_MODEL_SOUND(model);
  }
  {
    SCOPED_TRACE("arc");
    const ElementPointer a = arc(1, 0, 0, 10, 0.0, std::numbers::pi / 2);
    const ElementPointer t = text(kFrame + "90" + kFrame, 1.0, 12.0);
    const ElementPointer set = loaded(3015, 7, {90.0, 0.0}, {a, t});
    double point[4] = {};
    int value[2] = {0, 0};
    ASSERT_EQ(chgdim(10, set, point, value), 0);
    const double m = std::numbers::pi / 4;
    const auto at = position(t);
    EXPECT_NEAR(at[0], 10 * std::cos(m), 1e-12);
    EXPECT_NEAR(at[1], 10 * std::sin(m), 1e-12);
    int angle = 0, just = 0;
    C_fkdm2_txtang(std::cos(m), std::sin(m), &angle, &just);
    EXPECT_EQ(parameters(t).ints[0], angle);
    EXPECT_EQ(parameters(t).ints[5], 2);
    EXPECT_EQ(parameters(t).ints[6], 0);
  }
  {
    SCOPED_TRACE("refused: a leader, a datum line");
    const ElementPointer l = line(1, 0, 20, 30, 20);
    const ElementPointer leg = line(4, 15, 20, 20, 30);
    const ElementPointer t = text(kFrame + "30" + kFrame, 25.0, 30.0);
    const ElementPointer set = loaded(3015, 1, {30.0, 0.0}, {l, leg, t});
    double point[4] = {};
    int value[2] = {0, 0};
    EXPECT_EQ(chgdim(10, set, point, value), 9);
    EXPECT_EQ(position(t), (std::array<double, 2>{25.0, 30.0}));
    const Straight datum = straight(30.0, kFrame + "30" + kFrame, 3015, 9);
    EXPECT_EQ(chgdim(10, datum.set, point, value), 9);
  }
}

// ---- dimension line ----

TEST_F(MemberChange, HideAndShowTheDimensionLine) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  int value[2] = {0, 0};
  ASSERT_EQ(chgdim(11, d.set, nullptr, value), 0);
  EXPECT_TRUE(hidden(d.line));
  ASSERT_EQ(chgdim(12, d.set, nullptr, value), 0);
  EXPECT_FALSE(hidden(d.line));
}

TEST_F(MemberChange, DatumStartMovesAndPlacesItsText) {
  for (int mode : {9, 19}) {
    SCOPED_TRACE(mode);
    const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, 17);
    const auto text_before = position(d.text);
    double point[4] = {5.0, 40.0, 0, 0};
    int value[2] = {0, 0};
    ASSERT_EQ(chgdim(mode, d.set, point, value), 0);
    double p1[2], p2[2];
    C_fkdm1_dmendp(&d.line, p1, p2);
    EXPECT_NEAR(p1[0], 5.0, 1e-12);
    EXPECT_NEAR(p1[1], 20.0, 1e-12);
    EXPECT_NEAR(p2[0], 30.0, 1e-12);
    EXPECT_NEAR(p2[1], 20.0, 1e-12);
    if (mode == 9) {
      EXPECT_EQ(position(d.text), text_before);
    } else {
      const auto placed = position(d.text);
      C_fkdm2_dt2pos(3015, &d.line, &d.text);
      EXPECT_EQ(position(d.text), placed) << "placed as the datum text rule places it";
      EXPECT_NE(placed, text_before);
    }
    // A start on the second end cannot make a line.
    const auto line_before = reals(d.line);
    double onto_end[4] = {30.0, 50.0, 0, 0};
    EXPECT_EQ(chgdim(mode, d.set, onto_end, value), 9);
    EXPECT_EQ(reals(d.line), line_before);
  }
}

}  // namespace
}  // namespace qz::test
