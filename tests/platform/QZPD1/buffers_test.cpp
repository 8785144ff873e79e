// Protected-element stand-in: the display buffers held for the elements of
// the protected-element service and their release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzpd1.h"
#include "support/qz_model.h"

namespace {

using qz::test::BuiltModel;

class Buffers : public BuiltModel {};

TEST_F(Buffers, EachBufferIsReleasedOnce) {
  const ElementPointer e = build->point(1, 1);
  qz::pdu::hold_buffers(e, 4, 16);
  EXPECT_TRUE(qz::pdu::held(e).table);
  EXPECT_TRUE(qz::pdu::held(e).mask);
  EXPECT_EQ(C_pdu_cptfree(&e), 0);
  EXPECT_FALSE(qz::pdu::held(e).table);
  EXPECT_TRUE(qz::pdu::held(e).mask) << "the mask is released on its own";
  EXPECT_EQ(C_pdu_cptfree(&e), 1) << "nothing held any more";
  EXPECT_EQ(C_pdu_mfree(&e), 0);
  EXPECT_FALSE(qz::pdu::held(e).mask);
  EXPECT_EQ(C_pdu_mfree(&e), 1);
  EXPECT_EQ(C_pdu_mfree(nullptr), 1);
  const std::string at = std::to_string(model) + ":" + std::to_string(e.index);
  EXPECT_EQ(qz::pdu::buffer_log(), (std::vector<std::string>{"cptfree " + at + " live 0", "cptfree " + at + " live 1",
                                                              "mfree " + at + " live 0", "mfree " + at + " live 1"}));
}

TEST_F(Buffers, TheLogTellsWhetherTheElementWasStillThere) {
  const ElementPointer e = build->point(1, 1);
  qz::pdu::hold_buffers(e, 1, 1);
  ASSERT_TRUE(qz::vmi1::take_out(e));
  EXPECT_EQ(C_pdu_cptfree(&e), 0);
  EXPECT_EQ(qz::pdu::buffer_log().back(), "cptfree " + std::to_string(model) + ":" + std::to_string(e.index) + " dead 0");
  qz::pdu::reset();
  EXPECT_TRUE(qz::pdu::buffer_log().empty());
  EXPECT_FALSE(qz::pdu::held(e).mask);
}

}  // namespace
