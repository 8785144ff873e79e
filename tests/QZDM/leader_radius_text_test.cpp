// Tests of a leader-form radius or diameter dimension whose text changes
// length: the dimension is made by the radius and diameter command through
// the scripted dialogue (the leader item of its sub-menu, dimension type
// 3), then its value text is composed again with more decimal places, and the
// shoulder under the text must still reach past the text's place by the
// text's half width, as the builder lays it, with the dimension line left
// as it was.
//
// Workload: one command run and one text change per case.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "QZDM/creation_fixture.h"
#include "QZDM/internal/dm_members.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

class LeaderRadiusText : public DimCreate {
 protected:
  void SetUp() override {
    DimCreate::SetUp();
    C_utdim_stdimtyp(3);
    DMDTA.word(dta::kPrimaryUnit) = 1;  // millimetres
    DMDTA.word(dta::kLengthDecimals) = 0;
  }
  // The command in mode 1 (radius) or 2 (diameter), entered as the menu
  // loop enters it, with the script and an end.
  DialogueRun rdia(int mode, dlm::Script script) {
    script.push_back(dlm::end());
    DMDTA.word(dta::kMenuItem) = mode == 2 ? 6 : 5;
    DLM_menu_setid(1);
    DLM_menu_change(1, 1, mode == 2 ? 6 : 5);
    return run_dialogue([&] {
      C_fkdm2_dmrdia(mode, &last_event);
      return 1;
    }, std::move(script), DimPreviews::options());
  }
  static std::array<double, 5> reals(const ElementPointer& e) {
    std::array<double, 5> r{};
    EXPECT_EQ(C_mgqry_retrve(&e, 5, 0, r.data()), 0);
    return r;
  }
  static double half_width(const ElementPointer& t) {
    double h = 0.0;
    C_fkdm2_dmtlen(&t, &h);
    return h;
  }
};

TEST_F(LeaderRadiusText, ALongerTextLengthensTheShoulderByTheChangeOfItsHalfWidth) {
  struct Case {
    const char* what;
    int mode;
    int subtype;
  };
  for (const Case& c : {Case{"radius", 1, 25}, Case{"diameter", 2, 26}}) {
    SCOPED_TRACE(c.what);
    for (const ElementPointer& d : dimensions()) {
      for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
      qz::vmi1::take_out(d);
    }
    // The leader at the starting angle of 45 degrees reaches the height of
    // the indicated (30, 30) there; the shoulder runs on from it.
    const ElementPointer arc = build->arc(0, 0, 10, 0.0, 3.0);
    C_mgqry_update(1);
    EXPECT_TRUE(rdia(c.mode, {dlm::menu(1, 3), pick_on(arc, 10, 0), dlm::confirm(), dlm::indicate(30, 30)}).sound());
    const ElementPointer set = the_dimension();
    ASSERT_EQ(C_mgqry_getsgt(&set), c.subtype);
    ASSERT_EQ(C_mgqry_getgt(&set), 3015);
    C_fkdm2_dmprim(&set);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    const ElementPointer shoulder = qz::dm::slot(qz::dm::kSlotWitness1);
    const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
    ASSERT_NE(shoulder.index, 0);
    const auto line0 = reals(line), shoulder0 = reals(shoulder);
    const double h0 = half_width(text);

    int status = -1;
    C_fkdm1_chgtxt(3, &set, 4, 99, &status);
    ASSERT_EQ(status, 0);
    C_fkdm2_dmprim(&set);
    const ElementPointer shoulder1 = qz::dm::slot(qz::dm::kSlotWitness1);
    const double h1 = half_width(qz::dm::slot(qz::dm::kSlotText));
    ASSERT_GT(h1, h0) << "four decimal places are wider than none";
    const auto line1 = reals(qz::dm::slot(qz::dm::kSlotLine)), s1 = reals(shoulder1);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(line1[i], line0[i], 1e-9) << "dimension line real " << i;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(s1[i], shoulder0[i], 1e-9) << "shoulder real " << i;
    EXPECT_NEAR(s1[4], shoulder0[4] + (h1 - h0), 1e-9) << "the shoulder's end";
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
