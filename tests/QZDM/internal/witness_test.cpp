// Tests of the witness lines the builders make through their shared step:
// the alignment reference of the normal dimension command goes to the line
// it belongs to (switch 1 the first, 2 the second, 3 both, each with its
// own reference) and the command's values are put back afterwards; a
// creation whose line cannot be built is retried short, a refused store is
// not.
#include <gtest/gtest.h>

#include <array>

#include "QZDM/dm_fixture.h"
#include "QZDM/internal/builders.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"

namespace qz::test {
namespace {

class Witness : public DimModel {
 protected:
  void SetUp() override {
    DimModel::SetUp();
    for (std::size_t k = 0; k < qz::dm::spc::kSlots; ++k) qz::dm::set_slot(k, ElementPointer{model, 0});
  }
  void TearDown() override {
    qz::dm::ext_line_data_exist = 0;
    DimModel::TearDown();
  }
  static std::array<double, 5> reals5(const ElementPointer& e) {
    std::array<double, 5> r{};
    EXPECT_EQ(C_mgqry_retrve(&e, 5, 0, r.data()), 0);
    return r;
  }
};

TEST_F(Witness, EachLineTakesOnlyItsOwnReference) {
  // Two nearly horizontal witness lines at heights 5 and 7; the references
  // are the exact horizontals there, the second one given turned round.
  const std::array<double, 3> first{0.0, 1.0, 5.0}, second{0.0, -1.0, -7.0};
  struct Case {
    int sw;
    bool aligned1, aligned2;
  };
  for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{3, true, true}, Case{0, false, false}}) {
    qz::dm::ext_line = first;
    qz::dm::ext_line2 = second;
    qz::dm::ext_line_data_exist = c.sw;
    const double away[2] = {0.0, 1.0};
    {
      qz::dm::WitnessAlignment alignment;
      const double p1[2] = {0.0, 5.0}, f1[2] = {10.0, 5.0 + 1e-8};
      const double p2[2] = {0.0, 7.0}, f2[2] = {10.0, 7.0 + 1e-8};
      ASSERT_EQ(qz::dm::witness(1, 2, p1, f1, away, qz::dm::kSlotWitness1, &alignment, 1), 0);
      ASSERT_EQ(qz::dm::witness(1, 3, p2, f2, away, qz::dm::kSlotWitness2, &alignment, 2), 0);
    }
    const auto w1 = reals5(qz::dm::slot(qz::dm::kSlotWitness1)), w2 = reals5(qz::dm::slot(qz::dm::kSlotWitness2));
    EXPECT_EQ(w1[0] == 0.0 && w1[2] == 5.0, c.aligned1) << "switch " << c.sw;
    EXPECT_EQ(w2[0] == 0.0 && w2[2] == 7.0, c.aligned2) << "switch " << c.sw;
    EXPECT_EQ(qz::dm::ext_line_data_exist, c.sw) << "the switch is put back";
    EXPECT_EQ(qz::dm::ext_line, first) << "switch " << c.sw;
    EXPECT_EQ(qz::dm::ext_line2, second) << "switch " << c.sw;
  }
}

TEST_F(Witness, RetriedShortOnlyWhenTheLineCannotBeBuilt) {
  const double p[2] = {3.0, 4.0}, away[2] = {0.0, -1.0};
  ASSERT_EQ(qz::dm::witness(1, 2, p, p, away, qz::dm::kSlotWitness1, nullptr, 1), 0);
  const auto w = reals5(qz::dm::slot(qz::dm::kSlotWitness1));
  EXPECT_NEAR(w[4] - w[3], qz::dm::millimetre() + DMDTA.real(qz::dm::dta::kOvershootByte), 1e-9);

  qz::dm::set_slot(qz::dm::kSlotWitness2, ElementPointer{model, 0});
  const double foot[2] = {3.0, 10.0};
  qz::vmi1::fail_store(1);
  EXPECT_EQ(qz::dm::witness(1, 3, p, foot, away, qz::dm::kSlotWitness2, nullptr, 2), 100);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotWitness2).index, 0) << "no line elsewhere";
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
