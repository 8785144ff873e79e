// Drawings of pop-up drawing areas: the call and start halves with their
// window-manager steps and undo, the area forms and the shown window, the
// allocation, resize and free of an area, the page, the posted model copy
// and the window display of the dialogs.
#include <gtest/gtest.h>

#include <algorithm>

#include "QZDRM1/windows/windows_fixture.h"
#include "qzpop1.h"

namespace qz::test {
namespace {

constexpr int kPopWindow = 40;
constexpr int kArea = 3;

class PopupAreas : public WindowsFixture {
 protected:
  void SetUp() override {
    WindowsFixture::SetUp();
    ASSERT_EQ(DLM_pop_MakeWindow(kPopWindow), 0);
  }
  static bool logged(const std::string& line) {
    const auto& log = qz::display::log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  std::string restore_of_window_model() const { return "DWM_mwh_RestoreData " + n(window_model); }
  // Closes what a successful form left open.
  void close(int m) {
    C_dwgut_popclose(m);
    C_mltmi_micrnt(window_model);
    qz::dwm::set_model_info(qz::dwm::window_data(window_model));
    qz::display::reset();
  }
};

// The call half: 0x8 is the plain life-cycle call, once and without the
// overlay completion; without it the overlay-aware call completes an
// overlay drawing. The call kind goes to the pre-call and post-call.
TEST_F(PopupAreas, TheCallHalfCallsTheDrawingOnceAsItsOptionsSay) {
  struct Case {
    int window_options;
    bool completion;
  };
  for (const Case c : {Case{0x8, false}, Case{0x8 | 0x40, false}, Case{0, true}}) {
    SCOPED_TRACE(c.window_options);
    reset_completion();
    qz::display::reset();
    int32_t m = 0;
    ASSERT_EQ(C_dwgut_popcal_pre(c.window_options, kWin, "MECH", "ALICE", "OVL1", 0, 6, call_callback, &m), 0);
    EXPECT_TRUE(qz::mlt::is_open(m));
    EXPECT_TRUE(qz::dwm::holds(m));
    EXPECT_EQ(model_in_force(), m) << "the post-call's window data stay in force";
    EXPECT_EQ(completion().ovgetpar_calls.empty(), !c.completion);
    EXPECT_EQ(lines("DWM_mwh_PreCall").size(), 1u);
    EXPECT_TRUE(logged("DWM_mwh_PreCall " + n(window_model) + " 6"));
    EXPECT_EQ(lines("DWM_mwh_PostCall " + n(m) + " 6 ").size(), 1u);
    close(m);
  }
}

// The window manager's refusals and a failed call: the result, the report
// (none with 0x20), the window data given back and no model left open.
TEST_F(PopupAreas, FailuresOfTheCallAndStartHalves) {
  struct Case {
    const char* what;
    const char* fail;  // the manager call made to fail, "" none
    int code;
    const char* name;  // drawing called or started
    int result;
    const char* report;  // the report line, "" none
    bool restored;       // the window model's data given back
  };
  const Case cases[] = {
      {"pre-call refused", "DWM_mwh_PreCall", 103, "PART1", 400, "C_errut_mwherrut 5 0 103", false},
      {"pre-call failed", "DWM_mwh_PreCall", 7, "PART1", 200, "C_errut_mwherrut 5 0 7", false},
      {"post-call failed", "DWM_mwh_PostCall", 5, "PART1", 200, "C_errut_pop_errut", true},
      {"no such drawing", "", 0, "NOSUCH", -1, "", true},
  };
  for (bool start : {false, true}) {
    for (const Case& c : cases) {
      for (int quiet : {0, 0x20}) {
        SCOPED_TRACE(testing::Message() << c.what << (start ? " start" : " call") << " quiet " << quiet);
        if (start && std::string(c.name) == "NOSUCH") continue;  // a start makes a new drawing
        qz::display::reset();
        const int open = MD.open_models();
        if (*c.fail != '\0') qz::dwm::fail_next(c.fail, c.code);
        int32_t m = 9;
        const char* name = start ? "NEWONE" : c.name;
        const int r = start ? C_dwgut_popsta_pre(quiet, kWin, "MECH", "ALICE", name, 0, 1, &m)
                            : C_dwgut_popcal_pre(quiet, kWin, "MECH", "ALICE", name, 0, 1, call_callback, &m);
        if (c.result >= 0) {
          EXPECT_EQ(r, c.result);
        } else {
          EXPECT_NE(r, 0);
          EXPECT_NE(r, 200);
          EXPECT_NE(r, 400);
        }
        EXPECT_EQ(MD.open_models(), open) << "no model left open";
        EXPECT_EQ(logged(c.report), quiet == 0 && *c.report != '\0');
        EXPECT_EQ(lines("C_errut_").size(), quiet == 0 && *c.report != '\0' ? 1u : 0u);
        EXPECT_EQ(logged(restore_of_window_model()), c.restored);
        if (c.result == 200 && std::string(c.fail) == "DWM_mwh_PostCall") {
          EXPECT_EQ(m, 0);
        }
      }
    }
  }
}

// The start half starts with the caller's options, sets word 72 to 0 and
// makes no axis step; 0x4 switches the model type around the start.
TEST_F(PopupAreas, TheStartHalfPostsNoOverlay) {
  int32_t m = 0;
  ASSERT_EQ(C_dwgut_popsta_pre(0x2 | 0x4, kWin, "MECH", "ALICE", "NEWONE", 0, 2, &m), 0);
  EXPECT_TRUE(logged("DWM_mwh_PostCall " + n(m) + " 2 0 0"));
  EXPECT_TRUE(qz::dwm::holds(m));
  close(m);
}

// The area forms: the area shows the model; the w forms show the window.
// A refused area (or window) closes the drawing just called or started and
// removes it from the manager without giving window data back.
TEST_F(PopupAreas, AreaFormsAllocateAndCloseOnFailure) {
  enum class Fail { none, area, display };
  for (int form = 0; form < 4; ++form) {
    const bool call = form < 2, show = form % 2 == 1;
    for (Fail fail : {Fail::none, Fail::area, Fail::display}) {
      if (fail == Fail::display && !show) continue;
      SCOPED_TRACE(testing::Message() << "form " << form << " fail " << static_cast<int>(fail));
      qz::display::reset();
      DLM_pop_FreeDrawArea(kPopWindow, kArea);
      const int open = MD.open_models();
      if (fail == Fail::area) qz::pop1::fail_draw_area(kPopWindow);
      if (fail == Fail::display) qz::pop1::fail_display(kPopWindow);
      int32_t m = 0;
      const int r =
          call ? (show ? C_dwgut_popcalw : C_dwgut_popcalut)(0, kWin, "MECH", "ALICE", "PART1", 0, 1, kPopWindow,
                                                             kArea, 11, 12, call_callback, &m)
               : (show ? C_dwgut_popstaw : C_dwgut_popstaut)(0, kWin, "MECH", "ALICE", "NEWONE", 0, 1, kPopWindow,
                                                             kArea, 11, 12, &m);
      if (fail == Fail::none) {
        ASSERT_EQ(r, 0);
        EXPECT_EQ(qz::pop1::draw_area(kPopWindow, kArea), m);
        EXPECT_TRUE(qz::dwm::holds(m));
        close(m);
        continue;
      }
      EXPECT_EQ(r, 200);
      EXPECT_EQ(m, 0);
      EXPECT_EQ(MD.open_models(), open);
      EXPECT_EQ(qz::dwm::held_models(), std::vector<int>{window_model}) << "removed from the manager";
      EXPECT_FALSE(logged(restore_of_window_model())) << "no window data given back";
      EXPECT_EQ(lines("C_errut_pop_errut").size(), 1u);
    }
  }
}

// Allocation and resize of an area for an open model: a refusal closes the
// model; only the resize gives back the window data in force on entry.
TEST_F(PopupAreas, AllocateAndResizeOfAnArea) {
  for (bool resize : {false, true}) {
    for (int quiet : {0, 0x20}) {
      SCOPED_TRACE(testing::Message() << "resize " << resize << " quiet " << quiet);
      auto run = [&](int model) {
        return resize ? C_dwgut_Reallocate_dwg(quiet, kPopWindow, kArea, 1, 2, model)
                      : C_dwgut_allocate_dwg(quiet, kPopWindow, kArea, 1, 2, model);
      };
      int32_t m = 0;
      ASSERT_EQ(C_dwgut_popcal_pre(0x8, kWin, "MECH", "ALICE", "PART1", 0, 1, call_callback, &m), 0);
      qz::display::reset();
      ASSERT_EQ(run(m), 0);
      EXPECT_EQ(qz::pop1::draw_area(kPopWindow, kArea), m);
      EXPECT_TRUE(qz::mlt::is_open(m));
      qz::pop1::fail_draw_area(kPopWindow);
      EXPECT_EQ(run(m), 200);
      EXPECT_FALSE(qz::mlt::is_open(m));
      EXPECT_FALSE(qz::dwm::holds(m));
      EXPECT_EQ(logged("DWM_mwh_RestoreData " + n(m)), resize) << "the data in force on entry were the model's";
      EXPECT_EQ(lines("C_errut_pop_errut").size(), quiet == 0 ? 1u : 0u);
      C_mltmi_micrnt(window_model);
      qz::dwm::set_model_info(qz::dwm::window_data(window_model));
    }
  }
}

TEST_F(PopupAreas, FreeingAnAreaTheServiceRefusesGives200AndNothingElse) {
  ASSERT_EQ(DLM_pop_AllocateDrawArea(kPopWindow, kArea, window_model, 0, 0), 0);
  qz::display::reset();
  EXPECT_EQ(C_dwgut_FreeDrawArea(kPopWindow, kArea), 0);
  EXPECT_EQ(qz::pop1::draw_area(kPopWindow, kArea), -1);
  EXPECT_EQ(C_dwgut_FreeDrawArea(kPopWindow, kArea), 200);
  EXPECT_TRUE(qz::display::log().empty()) << "nothing reported";
  EXPECT_TRUE(qz::mlt::is_open(window_model));
  EXPECT_TRUE(qz::dwm::holds(window_model));
}

TEST_F(PopupAreas, ARefusedPageClosesTheModelOfTheRecord) {
  for (int quiet : {0, 0x20}) {
    int32_t m = 0;
    ASSERT_EQ(C_dwgut_popcal_pre(0x8, kWin, "MECH", "ALICE", "PART1", 0, 1, call_callback, &m), 0);
    DwmModelInfo r = qz::dwm::window_data(m);
    ASSERT_EQ(C_dwgut_make_dwgwin(quiet, r), 0);
    qz::display::reset();
    qz::dwm::fail_next("DWM_mwh_MakePage", 8);
    EXPECT_EQ(C_dwgut_make_dwgwin(quiet, r), 200);
    EXPECT_EQ(logged("C_errut_mwherrut 7 0 8"), quiet == 0);
    EXPECT_FALSE(qz::mlt::is_open(m));
    EXPECT_FALSE(qz::dwm::holds(m));
    C_mltmi_micrnt(window_model);
  }
}

// The copy of a model posted as a pop-up drawing: word 71 is 2 with 0x100,
// else the current window's; the copy holds the source's elements and the
// source's window data are in force.
TEST_F(PopupAreas, AModelCopyIsPostedWithItsCallKind) {
  int32_t source = 0;
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, call_callback, &source), 0);
  C_mltmi_micrnt(window_model);
  for (int wo : {0, 0x100}) {
    SCOPED_TRACE(wo);
    DwmModelInfo r = qz::dwm::model_info();
    r.w[71] = 5;
    qz::dwm::set_model_info(r);
    ASSERT_EQ(DWM_mwh_PreCall(r), 0) << "the host announces the pop-up drawing";
    qz::display::reset();
    int32_t copy = 0;
    ASSERT_EQ(C_dwgut_mdlcopy_pre(wo, source, &copy), 0);
    EXPECT_NE(copy, source);
    EXPECT_TRUE(qz::dwm::holds(copy));
    EXPECT_TRUE(logged("DWM_mwh_SaveData " + n(window_model)));
    EXPECT_TRUE(logged("DWM_mwh_RestoreData " + n(source)));
    EXPECT_TRUE(logged("DWM_mwh_PostCall " + n(copy) + (wo != 0 ? " 2 0 " : " 5 0 ") + "0"));
    EXPECT_EQ(MD.slot(copy)->data_capacity, MD.slot(source)->data_capacity);
    EXPECT_TRUE(std::equal(MD.slot(source)->data_block, MD.slot(source)->data_block + MD.slot(source)->data_capacity,
                           MD.slot(copy)->data_block));
    C_dwgut_popclose(copy);
    C_mltmi_micrnt(window_model);
    qz::dwm::set_model_info(qz::dwm::window_data(window_model));
  }
  C_drm_flclose(source);
}

TEST_F(PopupAreas, FailuresOfTheModelCopy) {
  struct Case {
    const char* what;
    const char* fail;
    bool source_open;
    const char* report;
    bool restored;
  };
  const Case cases[] = {
      {"window data not kept", "DWM_mwh_SaveData", true, "C_errut_mwherrut 5 0 4", false},
      {"copy failed", "", false, "C_errut_pop_errut", true},
      {"post-call refused", "DWM_mwh_PostCall", true, "C_errut_pop_errut", true},
  };
  for (const Case& c : cases) {
    for (int quiet : {0, 0x20}) {
      SCOPED_TRACE(testing::Message() << c.what << " quiet " << quiet);
      int32_t source = 0;
      ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, call_callback, &source), 0);
      C_mltmi_micrnt(window_model);
      if (!c.source_open) C_drm_flclose(source);
      ASSERT_EQ(DWM_mwh_PreCall(qz::dwm::model_info()), 0);
      qz::display::reset();
      if (*c.fail != '\0') qz::dwm::fail_next(c.fail, 4);
      const int open = MD.open_models();
      int32_t copy = 7;
      EXPECT_EQ(C_dwgut_mdlcopy_pre(quiet, source, &copy), 200);
      EXPECT_EQ(copy, 0);
      EXPECT_EQ(MD.open_models(), open) << "no copy left open";
      EXPECT_EQ(logged(c.report), quiet == 0);
      EXPECT_EQ(logged(restore_of_window_model()), c.restored);
      if (c.source_open) C_drm_flclose(source);
      C_mltmi_micrnt(window_model);
    }
  }
}

TEST_F(PopupAreas, TheWindowDisplayReturnsTheServicesCode) {
  EXPECT_EQ(C_dwgut_DisplayWindow(kPopWindow), 0);
  qz::pop1::fail_display(kPopWindow);
  EXPECT_EQ(C_dwgut_DisplayWindow(kPopWindow), 1);
  EXPECT_EQ(C_dwgut_DisplayWindow(kPopWindow + 1), 1) << "a window that is not open";
  EXPECT_TRUE(qz::pop1::is_open(kPopWindow)) << "nothing else done";
}

}  // namespace
}  // namespace qz::test
