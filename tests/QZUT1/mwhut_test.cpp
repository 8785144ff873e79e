// Detail-page windows: making, switching to and closing the pages of the
// details of a drawing, against the window-manager recorder.
#include <string>
#include <vector>

#include "support/qz_model.h"
#include "qzdwm.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzut4.h"

namespace {

using Log = std::vector<std::string>;

// Fixture with a drawing of three details, numbered 1 to 3. The recorder is reset last, so a
// test's log holds only the calls it causes itself.
class DetailPages : public qz::test::BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    for (int k = 0; k < 3; ++k) {
      const ElementPointer d = build->detail();
      char info[24] = {};
      int slot = 0;
      ASSERT_EQ(C_cel_addtinf(1, d.index, info, &slot), 0);  // the drawing's detail record
    }
    qz::display::reset();
  }
  // Only the model (word 70) and the detail (word 74) are filled in; the other words stay zero.
  DwmModelInfo record(int detail) const {
    DwmModelInfo r{};
    r.w[70] = model;
    r.w[74] = detail;
    return r;
  }
  // Builds the log line of a window-manager call as name, model, detail, so that expected logs can
  // be compared as plain strings.
  std::string rec(const char* name, int detail) const {
    return std::string(name) + " " + std::to_string(model) + " " + std::to_string(detail);
  }
  std::string check(int detail) const {
    return "DWM_mwh_CheckVudetNo 1 " + std::to_string(model) + " " + std::to_string(detail);
  }
};

TEST_F(DetailPages, UnknownDetailAsksNothingOfTheWindowManager) {
  // The numbers just below and just above the valid range 1 to 3, and a negative one. Code 4 comes
  // back before even the page check is asked.
  for (int detail : {0, 4, -1}) {
    EXPECT_EQ(C_mwhut_mkdtpage(1, record(detail)), 4) << detail;
    EXPECT_EQ(C_mwhut_cgdtpage(1, record(detail)), 4) << detail;
  }
  EXPECT_TRUE(qz::display::log().empty());
}

TEST_F(DetailPages, MakeThenActivate) {
  // The answer tells what happened: 2 means a page was made, 1 that the page existed and was
  // activated.
  EXPECT_EQ(C_mwhut_mkdtpage(1, record(2)), 2);
  EXPECT_EQ(qz::dwm::pages(), (std::vector<std::pair<int, int>>{{model, 2}}));
  EXPECT_EQ(qz::display::log(), (Log{check(2), rec("DWM_mwh_MakePage", 2)}));

  // Inside a function: the function-key flag is 2 around the activation.
  qz::display::reset();
  EXPECT_EQ(C_mwhut_mkdtpage(1, record(2)), 1);
  EXPECT_EQ(qz::display::log(), (Log{check(2), "DWM_mwh_SetFKFlag 2", rec("DWM_mwh_ActivePage", 2),
                                     "DWM_mwh_SetFKFlag 1"}));
  EXPECT_EQ(qz::dwm::active_page(), std::make_pair(model, 2));

  // Outside a function the flag is left alone.
  qz::display::reset();
  EXPECT_EQ(C_mwhut_mkdtpage(0, record(2)), 1);
  EXPECT_EQ(qz::display::log(), (Log{check(2), rec("DWM_mwh_ActivePage", 2)}));
}

TEST_F(DetailPages, FailuresAreReportedWithTheirKind) {
  qz::dwm::fail_next("DWM_mwh_MakePage", 55);
  EXPECT_EQ(C_mwhut_mkdtpage(0, record(1)), 55);
  // The first number names the failed call: 7 for making a page, 0 for activating one, 1 for
  // changing the window. The last is the window manager's code, which is also the return value.
  EXPECT_EQ(qz::display::log().back(), "C_errut_mwherrut 7 0 55");
  EXPECT_TRUE(qz::dwm::pages().empty());

  // Answer 2 rather than 1 confirms that the failed attempt left no page behind.
  ASSERT_EQ(C_mwhut_mkdtpage(0, record(1)), 2);
  qz::dwm::fail_next("DWM_mwh_ActivePage", 66);
  EXPECT_EQ(C_mwhut_mkdtpage(1, record(1)), 66);
  EXPECT_EQ(qz::display::log().back(), "C_errut_mwherrut 0 0 66");
  EXPECT_EQ(qz::dwm::fk_flag(), 1) << "flag put back after a failed activation";

  qz::display::reset();
  qz::dwm::fail_next("DWM_mwh_ChangeWindow", 77);
  EXPECT_EQ(C_mwhut_cgdtpage(0, record(3)), 77);
  EXPECT_EQ(qz::display::log().back(), "C_errut_mwherrut 1 0 77");
}

TEST_F(DetailPages, ChangeWindowForADetailWithoutPage) {
  // Answer 3 means the window was changed to a detail that has no page.
  EXPECT_EQ(C_mwhut_cgdtpage(0, record(3)), 3);
  EXPECT_EQ(qz::display::log(), (Log{check(3), rec("DWM_mwh_ChangeWindow", 3),
                                     "DWM_mwh_TitleString " + std::to_string(model)}));
  EXPECT_TRUE(qz::dwm::pages().empty()) << "no page is made";

  // The title refresh's code is handed back unreported.
  qz::display::reset();
  qz::dwm::fail_next("DWM_mwh_TitleString", 9);
  EXPECT_EQ(C_mwhut_cgdtpage(0, record(3)), 9);
  for (const auto& line : qz::display::log()) EXPECT_EQ(line.find("C_errut"), std::string::npos) << line;

  // A detail with a page is activated as by mkdtpage.
  ASSERT_EQ(C_mwhut_mkdtpage(0, record(3)), 2);
  EXPECT_EQ(C_mwhut_cgdtpage(0, record(3)), 1);
}

TEST_F(DetailPages, CloseEveryDetailPage) {
  for (int d : {1, 3}) ASSERT_EQ(C_mwhut_mkdtpage(0, record(d)), 2);
  ASSERT_EQ(C_mwhut_mkdtpage(0, record(3)), 1);
  qz::display::reset();
  EXPECT_EQ(C_mwhut_clsdtwin(), 0);
  EXPECT_TRUE(qz::dwm::pages().empty());
  EXPECT_EQ(qz::dwm::active_page(), std::make_pair(model, 0));
  // Each detail is checked in turn. Only those with a page get a delete, with the function-key
  // flag at 2 around it, so detail 2 shows just its check. The main page, detail 0, is activated
  // last.
  EXPECT_EQ(qz::display::log(),
            (Log{check(1), "DWM_mwh_SetFKFlag 2", rec("DWM_mwh_DeletePage", 1), "DWM_mwh_SetFKFlag 1", check(2),
                 check(3), "DWM_mwh_SetFKFlag 2", rec("DWM_mwh_DeletePage", 3), "DWM_mwh_SetFKFlag 1",
                 rec("DWM_mwh_ActivePage", 0)}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DetailPages, CloseStopsAtAFailedDeleteAndStillActivatesTheMainPage) {
  for (int d : {1, 2, 3}) ASSERT_EQ(C_mwhut_mkdtpage(0, record(d)), 2);
  // Detail 1 has lost its page already, so the first delete asked is detail 2's.
  ASSERT_EQ(DWM_mwh_DeletePage(record(1)), 0);
  qz::dwm::fail_next("DWM_mwh_DeletePage", 31);
  // A failed delete ends the loop but is not returned: the answer is that of the final activation,
  // which succeeds.
  EXPECT_EQ(C_mwhut_clsdtwin(), 0);
  EXPECT_EQ(qz::dwm::pages(), (std::vector<std::pair<int, int>>{{model, 2}, {model, 3}}))
      << "detail 3 keeps its page";
  EXPECT_EQ(qz::dwm::active_page(), std::make_pair(model, 0));
}

TEST_F(DetailPages, CloseWorksOnTheActiveModelAndPutsTheCurrentOneBack) {
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  // Current and active model now differ: details are looked up in the current one, while the close
  // works on the active one.
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  ASSERT_EQ(C_mwhut_mkdtpage(0, record(1)), 4) << "details are looked up in the current model";
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  ASSERT_EQ(C_mwhut_mkdtpage(0, record(1)), 2);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  qz::dwm::fail_next("DWM_mwh_ActivePage", 12);
  // Unlike a failed delete, a failed activation of the main page is both reported and returned.
  EXPECT_EQ(C_mwhut_clsdtwin(), 12);
  EXPECT_EQ(qz::display::log().back(), "C_errut_mwherrut 0 0 12");
  EXPECT_TRUE(qz::dwm::pages().empty());
  // The close had to switch to the active model to find its details, and even after the failure it
  // must hand back the model that was current on entry.
  EXPECT_EQ(MD.current(), other);
}

TEST_F(DetailPages, CloseUsesTheOverlayDrawingsModelNumber) {
  // With word 3 set, the number in word 7 replaces the model's own in the call to the window
  // manager, so 42 is logged.
  FKOVY2.word(3) = 1;
  FKOVY2.word(7) = 42;
  EXPECT_EQ(C_mwhut_clsdtwin(), 0);
  EXPECT_EQ(qz::display::log().back(), "DWM_mwh_ActivePage 42 0");
}

class NoDetails : public qz::test::BuiltModel {};

// Without details the close answers 4 before any window-manager call. On this way out the active
// model stays current, whereas a close that finds details puts the earlier one back.
TEST_F(NoDetails, CloseAnswers4AndTouchesNoPage) {
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  qz::display::reset();
  EXPECT_EQ(C_mwhut_clsdtwin(), 4);
  EXPECT_TRUE(qz::display::log().empty());
  EXPECT_EQ(MD.current(), model) << "the active model stays current";
}

}  // namespace
