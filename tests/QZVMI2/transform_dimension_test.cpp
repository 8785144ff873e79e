// Element transform of dimension sets: a moved and a copied dimension whose
// line runs in two pieces have their line range (special doubles 2-3) taken
// again from the moved pieces; a dimension of another kind keeps its range
// as it was, transformed member by member only.
#include <gtest/gtest.h>

#include <vector>

#include "plane_transforms.h"
#include "qzdm.h"
#include "qzvmi2.h"
#include "support/xform_fixture.h"

namespace qz::test {
namespace {

class DimensionTransform : public XformModel {
 protected:
  // A dimension set of `type` and `subtype` along the x axis (normal (0, 1),
  // so the parameter is x): pieces 0-10 and 20-35, special data (value, 0,
  // 0, 40).
  ElementPointer two_piece_dimension(int type, int subtype) {
    const ElementPointer sub = store_reals(3009, 0, {35.0, 0.0, 0.0, 40.0});
    const ElementPointer a = store_reals(2, 1, {0.0, 1.0, 0.0, 0.0, 10.0});
    const ElementPointer b = store_reals(2, 6, {0.0, 1.0, 0.0, 20.0, 35.0});
    const ElementPointer text = build->text(15.0, 0.0, "35");
    std::vector<ElementPointer> members{sub, a, b, text, {model, 0}};
    ElementPointer set{};
    int status = -1;
    C_mecrt_makset(type, subtype, 1, members.data(), &set, &status);
    EXPECT_EQ(status, 0);
    return set;
  }
  static std::vector<double> range(const ElementPointer& set) {
    std::vector<double> v(2, -1.0);
    C_meqry_getsdt(&set, 2, 2, v.data());
    return v;
  }
  // Runs the element transform in `mode` (0 move, 31 copy) by the shift
  // on the set; the status.
  static int shift(int mode, const ElementPointer& set, ElementPointer& result) {
    int status = -1;
    C_mgrpl_trelem(mode, kIdentity, kShift, &set, &result, &status);
    return status;
  }
  static ElementPointer member(const ElementPointer& set, int i) {
    ElementPointer m{};
    C_meqry_getmem(&set, 1, i, &m);
    return m;
  }
};

TEST_F(DimensionTransform, MovedDimensionIsLaidOutAgain) {
  const ElementPointer set = two_piece_dimension(3016, 1);
  ElementPointer result{};
  ASSERT_EQ(shift(0, set, result), 0);
  // The pieces moved 10 along the line: 10-20 and 30-45.
  EXPECT_EQ(reals(member(set, 1), 5)[3], 10.0);
  EXPECT_EQ(range(set), (std::vector<double>{10.0, 45.0}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DimensionTransform, CopiedDimensionIsLaidOutAgainTheSourceStays) {
  const ElementPointer set = two_piece_dimension(3016, 1);
  ElementPointer copy{};
  ASSERT_EQ(shift(31, set, copy), 0);
  ASSERT_NE(copy.index, set.index);
  EXPECT_EQ(range(copy), (std::vector<double>{10.0, 45.0}));
  EXPECT_EQ(range(set), (std::vector<double>{0.0, 40.0}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DimensionTransform, AngleMadeAs3021IsLaidOutAgain) {
  const ElementPointer set = two_piece_dimension(3015, 7);
  C_utdim_st5dimgt(&set, 3021);
  ElementPointer result{};
  ASSERT_EQ(shift(0, set, result), 0);
  // All four ends positive: smallest to largest.
  EXPECT_EQ(range(set), (std::vector<double>{10.0, 45.0}));
}

TEST_F(DimensionTransform, OtherKindsKeepTheirRange) {
  for (const auto& [type, subtype] : {std::pair{3015, 1}, std::pair{3016, 12}, std::pair{3016, 25},
                                      std::pair{3015, 7}}) {
    const ElementPointer set = two_piece_dimension(type, subtype);
    ElementPointer result{};
    ASSERT_EQ(shift(0, set, result), 0);
    EXPECT_EQ(range(set), (std::vector<double>{0.0, 40.0})) << type << " subtype " << subtype;
    EXPECT_EQ(reals(member(set, 1), 5)[3], 10.0) << "its members moved";
  }
}

}  // namespace
}  // namespace qz::test
