// Through point of an offset: the table of first and second elements, the
// two-arc rule around sqrt(r2^2 + D^2), parallel lines, a circle centred on
// the line, curves and similar ellipses, and the multi-line segment kept
// from the first pick.
#include <gtest/gtest.h>

#include <cmath>

#include "offset_fixture.h"

namespace qz::test {
namespace {

struct Through {
  int status = -1;
  double x = 0, y = 0;
};

class ThroughPoint : public OffsetModel {
 protected:
  void SetUp() override {
    OffsetModel::SetUp();
    qz::fk3::global_MLTLN_segment = 0;
  }
  Through through(const ElementPointer& e, const ElementPointer& second, double px, double py, double mlx = 0,
                  double mly = 0) {
    Through t;
    const double pick[2] = {px, py};
    double points[4] = {-777, -777, mlx, mly};
    C_fkof1_newoff(&e, &second, pick, points, &t.status);
    t.x = points[0];
    t.y = points[1];
    return t;
  }
};

TEST_F(ThroughPoint, APointElementGivesThatPoint) {
  const ElementPointer p = build->point(3, 4);
  for (const ElementPointer& first : {line(0, 0, 10, 0), arc(0, 0, 5, 0, 1), build->text(1, 1, "A"),
                                      store_reals(15, 0, qz::test::hump_reals())}) {
    const Through t = through(first, p, 50, 50);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.x, 3);
    EXPECT_EQ(t.y, 4);
  }
}

TEST_F(ThroughPoint, Arcs) {
  const ElementPointer a = arc(0, 0, 5, 0, 1);
  const ElementPointer b = arc(10, 0, 3, 0, 1);
  const double root = std::sqrt(109.0);
  const struct {
    double px, py;
    int status;
    double x;
  } cases[] = {
      {root, 0, 0, 7},       // at sqrt(109): not farther
      {0, 10.4, 0, 7},
      {0, root + 1e-6, 0, 13},
      {-12, 0, 0, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pick (" << c.px << ", " << c.py << ")");
    const Through t = through(a, b, c.px, c.py);
    EXPECT_EQ(t.status, c.status);
    EXPECT_NEAR(t.x, c.x, 1e-12);
    EXPECT_NEAR(t.y, 0, 1e-12);
  }
  EXPECT_EQ(through(a, a, 1, 1).status, 1) << "the same arc";
  EXPECT_EQ(through(a, arc(0, 0, 8, 0, 1), 1, 1).status, 1) << "concentric arcs";
  // An arc and a line or a multi-line segment: the foot of the centre.
  const Through foot = through(arc(2, 3, 1, 0, 1), line(0, -1, 10, -1), 50, 50);
  EXPECT_EQ(foot.status, 0);
  EXPECT_NEAR(foot.x, 2, 1e-12);
  EXPECT_NEAR(foot.y, -1, 1e-12);
  const ElementPointer ml = multi_line({{0, 0}, {10, 0}, {10, 10}});
  const Through on_segment = through(arc(2, 3, 1, 0, 1), ml, 10, 6, 10, 6);
  EXPECT_EQ(on_segment.status, 0);
  EXPECT_NEAR(on_segment.x, 10, 1e-12);
  EXPECT_NEAR(on_segment.y, 3, 1e-12);
}

TEST_F(ThroughPoint, LineAndCircle) {
  const ElementPointer l = line(0, 0, 10, 0);
  const ElementPointer c = arc(5, 5, 2, 0, 6.283185307179586);
  Through t = through(l, c, 5, 3.5);
  EXPECT_EQ(t.status, 0);
  EXPECT_NEAR(t.x, 5, 1e-12);
  EXPECT_NEAR(t.y, 3, 1e-12);
  t = through(l, c, 5, 8);
  EXPECT_NEAR(t.y, 7, 1e-12);
  // The centre on the line (within the resolution): the distance is the radius.
  t = through(l, arc(4, 0.0005, 2, 0, 1), 4, 1);
  EXPECT_EQ(t.status, 2);
  EXPECT_EQ(t.x, -777) << "no point written";
}

TEST_F(ThroughPoint, TwoLines) {
  const ElementPointer a = line(0, 0, 10, 0);
  Through t = through(a, line(10, 4, 0, 4), 5, 5);
  EXPECT_EQ(t.status, 0) << "parallel: the middle of the feet of the origin";
  EXPECT_NEAR(t.x, 0, 1e-12);
  EXPECT_NEAR(t.y, 2, 1e-12);
  // Nearly parallel (cross product 5e-5) counts as parallel.
  t = through(a, line(0, 4, 10000, 4.5), 5, 5);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(through(a, line(0, 4, 10000, 6), 5, 5).status, 1) << "cross product 2e-4";
  EXPECT_EQ(through(a, line(0, 0, 10, 10), 5, 5).status, 1);
  EXPECT_EQ(through(build->text(0, 0, "A"), a, 5, 5).status, 1) << "other combinations";
}

TEST_F(ThroughPoint, Curves) {
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  // A line and a curve: the curve's point whose tangent is parallel.
  Through t = through(line(0, -1, 10, -1), hump, 5, 3);
  EXPECT_EQ(t.status, 0);
  EXPECT_NEAR(t.x, 5, 1e-6);
  EXPECT_NEAR(t.y, 2.5, 1e-6);
  // A curve and a line: the foot of that point on the line.
  t = through(hump, line(0, -1, 10, -1), 5, 3);
  EXPECT_EQ(t.status, 0);
  EXPECT_NEAR(t.x, 5, 1e-6);
  EXPECT_NEAR(t.y, -1, 1e-6);
  EXPECT_EQ(through(line(0, 0, 2, 1), hump, 5, 3).status, 0);
  EXPECT_EQ(through(line(0, 0, 1, 5), hump, 5, 3).status, 1) << "no tangent of that direction";
  EXPECT_EQ(through(hump, arc(0, 0, 1, 0, 1), 5, 3).status, 1);
}

TEST_F(ThroughPoint, EllipseAsSimilarEllipse) {
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 10, 5, 0}));
  const ElementPointer l = line(0, 20, 20, 0);  // x + y = 20
  const double s = std::sqrt(125.0);
  const double px = 100 / s, py = 25 / s;  // the touching point of that direction
  Through t = through(ellipse, l, 15, 15);
  EXPECT_EQ(t.status, 0);
  const double h = (20 - px - py) / 2;
  EXPECT_NEAR(t.x, px + h, 1e-6) << "the foot of the touching point";
  EXPECT_NEAR(t.y, py + h, 1e-6);
  ELPUTL.word(qz::corner::elp::kSimilarEllipse) = 1;
  t = through(ellipse, l, 15, 15);
  EXPECT_EQ(t.status, 0);
  const double k = 20 / (px + py);
  EXPECT_NEAR(t.x, px * k, 1e-6) << "on the line from the centre";
  EXPECT_NEAR(t.y, py * k, 1e-6);
}

TEST_F(ThroughPoint, MultiLineFirstKeepsItsFirstSegment) {
  const ElementPointer ml = multi_line({{0, 0}, {10, 0}, {10, 10}});
  const ElementPointer parallel = line(0, 4, 10, 4);
  Through t = through(ml, parallel, 5, 5, 5, 0);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(qz::fk3::global_MLTLN_segment, 1);
  EXPECT_NEAR(t.y, 2, 1e-12);
  // Later calls keep segment 1 whatever the pick point says.
  t = through(ml, parallel, 5, 5, 10, 5);
  EXPECT_EQ(t.status, 0);
  EXPECT_NEAR(t.y, 2, 1e-12);
  qz::fk3::global_MLTLN_segment = 0;
  EXPECT_EQ(through(ml, parallel, 5, 5, 10, 5).status, 1) << "segment 2 is not parallel";
  EXPECT_EQ(qz::fk3::global_MLTLN_segment, 2);
}

}  // namespace
}  // namespace qz::test
