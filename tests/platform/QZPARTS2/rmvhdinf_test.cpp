// Parts-library stand-in: removal of an element's hidden-line data (item
// 5101) with the other additional-data items kept, and the call record.
#include <gtest/gtest.h>

#include <cstdint>

#include "qzparts2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace {

using qz::test::BuiltModel;

class HiddenData : public BuiltModel {};

TEST_F(HiddenData, OnlyTheHiddenLineItemGoes) {
  const std::int32_t w[2] = {7, 8};
  const ElementPointer both = build->point(1, 1);
  ASSERT_EQ(C_mgrpl_repadta(&both, -1, 5002, 1, w), 0);
  ASSERT_EQ(C_mgrpl_repadta(&both, -1, 5101, 2, w), 0);
  ASSERT_EQ(C_mgrpl_repadta(&both, -1, 5003, 1, w + 1), 0);
  const ElementPointer alone = build->point(2, 2);
  ASSERT_EQ(C_mgrpl_repadta(&alone, -1, 5101, 1, w), 0);
  const ElementPointer none = build->point(3, 3);
  ASSERT_EQ(C_mgqry_gthiden(&both), 1);

  C_parts_rmvhdinf(&both);
  C_parts_rmvhdinf(&alone);
  C_parts_rmvhdinf(&none);

  EXPECT_EQ(C_mgqry_gthiden(&both), 0);
  std::int32_t out = 0;
  EXPECT_EQ(C_mgqry_retadta(&both, 1, 1, 5002, -1, &out), 0);
  EXPECT_EQ(out, 7);
  EXPECT_EQ(C_mgqry_retadta(&both, 1, 1, 5003, -1, &out), 0);
  EXPECT_EQ(out, 8) << "the item after the removed one moved up intact";
  EXPECT_EQ(C_mgqry_gthiden(&alone), 0);
  EXPECT_EQ(C_mgqry_getd2ptr(&alone), 0) << "a record left empty is given up";
  EXPECT_EQ(C_mgqry_getd2ptr(&none), 0);
  const auto& calls = qz::parts::hidden_data_removals();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].index, both.index);
  EXPECT_EQ(calls[2].index, none.index);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
