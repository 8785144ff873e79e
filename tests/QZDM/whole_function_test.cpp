// The whole dimensioning function as a new user meets it: one script file,
// played from the module entry to its end, that changes the settings in the
// settings dialog, makes a horizontal, a parallel, a radius, an angle
// and an arc-length dimension with their previews, edits one, breaks one
// up, and hides and shows them all; then the drawing's save and load order
// of the dimension type codes runs over what was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzmlt.h"
#include "qzpop1.h"
#include "settings_windows.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;

class WholeFunction : public DimCreate {
 protected:
  void SetUp() override {
    DimCreate::SetUp();
    C_merpl_setdim(2);
    C_utdim_stdimtyp(2);
    declare_settings_windows();
  }
};

TEST_F(WholeFunction, ScriptedRunFromTheEntryToTheEnd) {
  // The drawing the script names, element by element.
  const std::vector<std::pair<ElementPointer, int>> drawn{
      {build->line(0, 0, 30, 0), 25},
      {build->point(100, 0), 37},
      {build->point(130, 40), 49},
      {build->arc(200, 0, 10, 0, 3.0), 61},
      {build->line(290, 0, 310, 0), 73},
      {build->line(300, -10, 300, 10), 85},
      {build->arc(400, 0, 10, 0, 1.5707963267948966), 97},
  };
  for (const auto& [e, index] : drawn) ASSERT_EQ(e.index, index) << "the script names the fixture's elements";
  C_mgqry_update(1);  // the drawing is kept

  const DialogueRun r = run_dialogue_file(C_fkdm2_maindm, QZ_WHOLE_RUN_SCRIPT, DimPreviews::options());
  EXPECT_TRUE(r.sound());
  EXPECT_DOUBLE_EQ(DMDTA.real(dta::kTextHeightByte), 5.0) << "the dialog's setting";

  // Each creation previewed its dimension before it was placed.
  int armed = 0;
  for (const dlm::Wait& w : r.waits) armed += w.armed ? 1 : 0;
  EXPECT_GE(armed, 5);
  EXPECT_FALSE(r.previews.empty());

  // What is left: the horizontal, the radius, the arc length and the
  // parallel dimension; the angle was broken up into plain elements.
  struct Made {
    int subtype;
    double value;
  };
  std::vector<std::pair<int, double>> made;
  for (const ElementPointer& d : dimensions()) made.emplace_back(C_mgqry_getsgt(&d), special(d, 0));
  const std::vector<Made> expected{{1, 30.0}, {5, 10.0}, {8, 5.0 * std::numbers::pi}, {3, 50.0}};
  ASSERT_EQ(made.size(), expected.size()) << dump_model(model);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(made[k].first, expected[k].subtype) << "dimension " << k;
    EXPECT_NEAR(made[k].second, expected[k].value, 1e-9) << "dimension " << k;
  }
  const ElementPointer angle{model, 109};
  EXPECT_FALSE(qz::dm::live(angle) && is_dimension(C_mgqry_getgt(&angle))) << "broken up";
  // The radius carries the tolerance keyed in the change command, and
  // every dimension's text has the height set in the dialog.
  for (const ElementPointer& d : dimensions()) {
    C_fkdm2_dmprim(&d);
    double height = 0.0;
    C_fkdm1_dminfo(1, &d, &height);
    EXPECT_NEAR(height, 5.0, 1e-6) << "dimension " << d.index;
  }
  const ElementPointer radius{model, 181};
  C_fkdm2_dmprim(&radius);
  const ElementPointer radius_text{DMSPC.word(qz::dm::spc::slot_word(4)), DMSPC.word(qz::dm::spc::slot_word(4) + 1)};
  C_fkdm1_dmbrkt(1, &radius_text);
  const std::string whole(reinterpret_cast<const char*>(DMTXT.bytes(qz::dm::txt::kWholeByte, qz::dm::txt::kWholeBytes).data()),
                          static_cast<std::size_t>(std::max(0, DMTXT.word(qz::dm::txt::kWholeLenWord))));
  EXPECT_NE(whole.find("0.1"), std::string::npos) << whole;
  EXPECT_NE(whole.find("0.05"), std::string::npos) << whole;

  // The drawing's save, then its load, over what was made.
  std::vector<ElementPointer> sets = dimensions();
  C_utdim_cvdimtyp(1);
  std::vector<int> saved;
  for (const ElementPointer& d : sets) {
    saved.push_back(build->raw().type(d.index));
    EXPECT_TRUE(is_dimension(saved.back())) << "dimension " << d.index << " saved as " << saved.back();
  }
  C_utdim_cvdimtyp(0);
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const ElementPointer& d = sets[k];
    const int type = build->raw().type(d.index);
    EXPECT_TRUE(type == 3015 || type == 3016) << "dimension " << d.index << " loaded as " << type;
    EXPECT_EQ(C_utdim_gt5dimgt(&d), saved[k] == 3015 || saved[k] == 3016 ? type : saved[k])
        << "the specific code recorded for dimension " << d.index;
  }
  EXPECT_EQ(dimensions().size(), sets.size());
  EXPECT_MODEL_SOUND(model);
  EXPECT_TRUE(dlm::blocks_balanced());
  EXPECT_EQ(C_mgoper_rsttrv(2), 1) << "no traversal selection left saved";
}

}  // namespace
}  // namespace qz::test
