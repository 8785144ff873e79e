// The element-building steps that the host program and the tests share:
// a line is stored as the model's own queries read lines, whatever its
// direction (the unit normal to the left of the direction from the first
// point to the second, t1 at the first point, t1 < t2).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "support/qz_model.h"

namespace {

class LineBuilder : public qz::test::BuiltModel {};

TEST_F(LineBuilder, LinesRunFromTheFirstPointToTheSecondInEveryDirection) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"to the right", 1, 2, 11, 2},   {"to the left", 11, 2, 1, 2},   {"upwards", 3, -4, 3, 6},
      {"downwards", 3, 6, 3, -4},      {"up and right", 0, 0, 3, 4},   {"down and left", 3, 4, 0, 0},
      {"up and left", 5, -1, -7, 4},   {"down and right", -7, 4, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer e = build->line(c.x1, c.y1, c.x2, c.y2);
    ASSERT_NE(e.index, 0);
    const std::int32_t rec = build->raw().h(e.index + 7);
    double r[5];
    std::memcpy(r, &build->raw().slot().data_block[rec + 2 - 1], sizeof r);
    const double len = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
    // A unit normal; the direction (ny, -nx) is the unit vector from the
    // first point to the second.
    EXPECT_NEAR(std::hypot(r[0], r[1]), 1.0, 1e-15);
    EXPECT_NEAR(r[1], (c.x2 - c.x1) / len, 1e-15);
    EXPECT_NEAR(-r[0], (c.y2 - c.y1) / len, 1e-15);
    // Both points lie on the line; the parameters grow by the length.
    EXPECT_NEAR(r[0] * c.x1 + r[1] * c.y1, r[2], 1e-12);
    EXPECT_NEAR(r[0] * c.x2 + r[1] * c.y2, r[2], 1e-12);
    EXPECT_LT(r[3], r[4]);
    EXPECT_NEAR(r[4] - r[3], len, 1e-12);
    // The model's end-point query gives the points back in the order given,
    // and the running direction from the first to the second.
    double start[2] = {}, end[2] = {}, sdir[2] = {}, edir[2] = {};
    int status = -1;
    C_mgqry_endpts(&e, start, end, sdir, edir, &status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(start[0], c.x1, 1e-12);
    EXPECT_NEAR(start[1], c.y1, 1e-12);
    EXPECT_NEAR(end[0], c.x2, 1e-12);
    EXPECT_NEAR(end[1], c.y2, 1e-12);
    EXPECT_NEAR(sdir[0], (c.x2 - c.x1) / len, 1e-15);
    EXPECT_NEAR(sdir[1], (c.y2 - c.y1) / len, 1e-15);
    EXPECT_NEAR(edir[0], sdir[0], 1e-15);
    EXPECT_NEAR(edir[1], sdir[1], 1e-15);
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(LineBuilder, TwoEqualPointsMakeNoLine) {
  qz::host::ElementBuilder quiet(model);
  const ElementPointer e = quiet.line(4, 4, 4, 4);
  EXPECT_EQ(e.index, 0);
  EXPECT_EQ(quiet.faults(), 1);
}

// A list record whose length and count words are damaged to millions is
// read only up to the end of the data array: its first entries come back as
// stored and no read runs past the array (the checker and the dump both
// read lists this way).
TEST_F(LineBuilder, AListOfADamagedLengthEndsAtTheDataArray) {
  const ElementPointer a = build->line(0, 0, 10, 0);
  const ElementPointer b = build->line(10, 0, 10, 5);
  const ElementPointer set = build->set(3012, 0, {a, b});
  ASSERT_NE(set.index, 0);
  const qz::host::RawModel& raw = build->raw();
  const std::int32_t rec = raw.h(set.index + 7);
  ASSERT_GT(rec, 0);
  ASSERT_EQ(raw.list(rec), (std::vector<std::int32_t>{a.index, b.index}));
  raw.set_d(rec, 2'000'000'000);
  raw.set_d(rec + 2, 2'000'000'000);
  const std::vector<std::int32_t> entries = raw.list(rec);
  const auto in_array = static_cast<std::size_t>(raw.slot().data_capacity) - static_cast<std::size_t>(rec) - 2;
  EXPECT_EQ(entries.size(), in_array);
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0], a.index);
  EXPECT_EQ(entries[1], b.index);
}

}  // namespace
