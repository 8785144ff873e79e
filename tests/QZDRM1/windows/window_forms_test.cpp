// The window protocol of the drawing-window forms: plain life-cycle calls
// without window option 0x1, the pre-call and its refusals, the post-call,
// the page and the window map, the undo after each failure (drawing
// closed, window data and models back), the FK flag of the window forms,
// the axis step and the saved-screen step.
#include <gtest/gtest.h>

#include <array>

#include "QZDRM1/windows/windows_fixture.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

enum class F { calut, staut, call, call2, start, calw, staw };

struct FormInfo {
  F form;
  const char* name;
  bool start;      // a start form
  bool post_only;  // pre-call and post-call only
  bool window;     // a window form
};
const std::vector<FormInfo> kForms = {
    {F::calut, "dwgcalut", false, true, false}, {F::staut, "dwgstaut", true, true, false},
    {F::call, "dwgcall", false, false, false},  {F::call2, "dwgcall2", false, false, false},
    {F::start, "dwgstart", true, false, false}, {F::calw, "dwgcalw", false, false, true},
    {F::staw, "dwgstaw", true, false, true},
};

class WindowForms : public WindowsFixture {
 protected:
  // Runs a form on the native place: call forms call `name` ("PART1" by
  // default), start forms start "NEWONE".
  int run(F f, int window_options, int options, int32_t* model, int32_t* status = nullptr,
          const char* name = nullptr, int volume = kWin) {
    const char* called = name != nullptr ? name : "PART1";
    const char* started = name != nullptr ? name : "NEWONE";
    int32_t no_status = 0;
    if (status == nullptr) status = &no_status;
    switch (f) {
      case F::calut:
        return C_dwgut_dwgcalut(window_options, volume, "MECH", "ALICE", called, options, call_callback, model, status);
      case F::staut:
        return C_dwgut_dwgstaut(window_options, volume, "MECH", "ALICE", started, options, model);
      case F::call:
        return C_dwgut_dwgcall(window_options, volume, "MECH", "ALICE", called, options, call_callback, model, status);
      case F::call2:
        return C_dwgut_dwgcall2(window_options, volume, "MECH", "ALICE", called, options, call_callback,
                                member_callback, model, status);
      case F::start:
        return C_dwgut_dwgstart(window_options, volume, "MECH", "ALICE", started, options, model);
      case F::calw:
        return C_dwgut_dwgcalw(window_options, volume, "MECH", "ALICE", called, options, call_callback, model, status);
      case F::staw:
        return C_dwgut_dwgstaw(window_options, volume, "MECH", "ALICE", started, options, model);
    }
    return -1;
  }
  // Window option 0x1 where a form needs it to use the window protocol.
  static int protocol(const FormInfo& f) { return f.form == F::call || f.form == F::call2 || f.form == F::start ? 1 : 0; }
  // Closes what a successful form left open and puts the window model back.
  void close_and_back(int m) {
    C_dwgut_dwgclose(m);
    C_mltmi_micrnt(window_model);
    C_mltmi_miactv(window_model);
    qz::dwm::set_model_info(qz::dwm::window_data(window_model));
    qz::display::reset();
    callback_log() = {};
  }
  // The names of the manager calls of the log, in order.
  static std::vector<std::string> manager_call_names() {
    std::vector<std::string> out;
    for (const auto& l : manager_lines()) out.push_back(l.substr(0, l.find(' ')));
    return out;
  }
};

// Without window option 0x1 the page forms are the life-cycle call or start
// with the caller's arguments: the same outside calls, no window call, no
// overlay reset added, no completion, the status untouched.
TEST_F(WindowForms, WithoutTheProtocolBitTheyAreThePlainLifeCycle) {
  int32_t m = 0, status = 77;
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "OVL1", 0x2, call_callback, &m), 0);
  const std::vector<std::string> direct = qz::display::log();
  C_drm_flclose(m);
  C_mltmi_micrnt(window_model);
  for (F f : {F::call, F::call2}) {
    qz::display::reset();
    ASSERT_EQ(run(f, 0, 0x2, &m, &status, "OVL1"), 0);
    EXPECT_EQ(qz::display::log(), direct);
    EXPECT_EQ(status, 77);
    EXPECT_TRUE(completion().ovgetpar_calls.empty()) << "no overlay completion";
    EXPECT_TRUE(qz::mlt::is_open(m));
    C_drm_flclose(m);
    C_mltmi_micrnt(window_model);
  }
  // The start adds no 0x200: the overlay tables are left as they are.
  FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
  OVLY.member(5).status = 1;
  qz::display::reset();
  ASSERT_EQ(run(F::start, 0x2 | 0x10 | 0x80, 0, &m), 0);
  EXPECT_TRUE(manager_lines().empty());
  EXPECT_EQ(FKOVY2.word(qz::ovy2::kOverlayMode), 1);
  EXPECT_EQ(OVLY.member(5).status, 1);
  EXPECT_EQ(MD.current(), m);
}

// A refused pre-call: the result, one report (none with 0x20), and nothing
// else called; the window forms with 0x80 set the FK flag to 1.
TEST_F(WindowForms, ARefusedPreCallCallsNothingElse) {
  for (const FormInfo& f : kForms) {
    for (int code : {103, 7}) {
      for (int quiet : {0, 0x20}) {
        SCOPED_TRACE(testing::Message() << f.name << " code " << code << " quiet " << quiet);
        qz::display::reset();
        callback_log() = {};
        const int open = MD.open_models();
        qz::dwm::fail_next("DWM_mwh_PreCall", code);
        int32_t m = 9;
        const int wo = protocol(f) | quiet | 0x10 | (f.window ? 0x80 : 0);
        const int result = code == 103 ? 400 : 200;
        EXPECT_EQ(run(f.form, wo, 0, &m), result);
        const int kind = f.post_only ? 1 : 2;
        std::vector<std::string> expected = {"DWM_mwh_PreCall " + n(window_model) + " " + n(kind)};
        if (quiet == 0) expected.push_back("C_errut_mwherrut 5 0 " + n(f.post_only ? result : code));
        if (f.window) expected.push_back("DWM_mwh_SetFKFlag 1");
        EXPECT_EQ(qz::display::log(), expected);
        EXPECT_EQ(MD.open_models(), open);
        EXPECT_TRUE(callback_log().calls.empty());
        expect_models_before();
      }
    }
  }
}

// The record of the pre-call names the drawing; the post-call gives the
// called model, page 0 and the overlay flag; the forms make the steps of
// their kind; the new drawing is held by the manager with its data in
// force and its drawing name.
TEST_F(WindowForms, SuccessfulFormsMakeTheirSteps) {
  const std::map<F, std::vector<std::string>> steps = {
      {F::calut, {"DWM_mwh_PreCall", "DWM_mwh_PostCall"}},
      {F::staut, {"DWM_mwh_PreCall", "DWM_mwh_PostCall"}},
      {F::call, {"DWM_mwh_PreCall", "DWM_mwh_PostCall", "DWM_mwh_MakePage"}},
      {F::call2, {"DWM_mwh_PreCall", "DWM_mwh_PostCall", "DWM_mwh_MakePage"}},
      {F::start, {"DWM_mwh_PreCall", "DWM_mwh_PostCall", "DWM_mwh_MakePage"}},
      {F::calw, {"DWM_mwh_PreCall", "DWM_mwh_PostCall", "DWM_mwh_MakePage", "DWM_mwh_MapWindow"}},
      {F::staw, {"DWM_mwh_PreCall", "DWM_mwh_PostCall", "DWM_mwh_MakePage", "DWM_mwh_MapWindow"}},
  };
  for (const FormInfo& f : kForms) {
    SCOPED_TRACE(f.name);
    int32_t m = 0;
    ASSERT_EQ(run(f.form, protocol(f), 0, &m), 0);
    EXPECT_EQ(manager_call_names(), steps.at(f.form));
    EXPECT_EQ(lines("DWM_mwh_PostCall"), std::vector<std::string>{"DWM_mwh_PostCall " + n(m) + " 1 0 0"});
    const DwmModelInfo pre = qz::dwm::last_precall();
    EXPECT_EQ(pre.w[70], window_model);
    EXPECT_EQ(static_cast<unsigned char>(reinterpret_cast<const char*>(pre.w)[0]), kWin);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pre.w) + 1, 9), "MECHALICE");
    EXPECT_TRUE(qz::dwm::holds(m));
    EXPECT_EQ(model_in_force(), m) << "the window data of the new drawing are in force";
    const std::string name = f.start ? "NEWONE" : "PART1";
    EXPECT_EQ(qz::dwm::draw_name(m), name + std::string(20 - name.size(), ' '));
    EXPECT_EQ(qz::dwm::mapped_models(), f.window ? std::vector<int>{m} : std::vector<int>{});
    EXPECT_TRUE(lines("C_errut_").empty());
    close_and_back(m);
    qz::dwm::reset_models();
    qz::dwm::hold(window_model, qz::dwm::model_info());
  }
}

TEST_F(WindowForms, OptionBitsOfThePageAndWindowForms) {
  // 0x10: call kind 2 for the pre-call; the post-call has kind 1.
  int32_t m = 0;
  ASSERT_EQ(run(F::call, 0x1 | 0x10, 0, &m), 0);
  EXPECT_EQ(lines("DWM_mwh_PreCall"), std::vector<std::string>{"DWM_mwh_PreCall " + n(window_model) + " 2"});
  EXPECT_EQ(lines("DWM_mwh_PostCall"), std::vector<std::string>{"DWM_mwh_PostCall " + n(m) + " 1 0 0"});
  close_and_back(m);

  // The start forms add 0x200: the overlay tables are initialised.
  for (F f : {F::start, F::staw}) {
    OVLY.member(5).status = 1;
    ASSERT_EQ(run(f, 0x1, 0, &m), 0);
    EXPECT_EQ(OVLY.member(5).status, 9);
    close_and_back(m);
  }
  OVLY.member(5).status = 1;
  ASSERT_EQ(run(F::staut, 0, 0, &m), 0);
  EXPECT_EQ(OVLY.member(5).status, 1) << "the start without a page adds nothing";
  close_and_back(m);

  // 0x8: the life-cycle call instead of the overlay-aware one; 0x40: the
  // quiet completion.
  int32_t status = 77;
  ASSERT_EQ(run(F::call, 0x1 | 0x8, 0, &m, &status, "OVL1"), 0);
  EXPECT_TRUE(completion().ovgetpar_calls.empty());
  EXPECT_EQ(status, 77);
  close_and_back(m);
  ASSERT_EQ(run(F::calw, 0x40, 0x80000, &m, &status, "OVL1"), 0);
  ASSERT_EQ(completion().ovgetpar_calls.size(), 1u);
  EXPECT_EQ(completion().ovgetpar_calls[0].mode, 10);
  close_and_back(m);
  reset_completion();
  ASSERT_EQ(run(F::calut, 0x40 | 0x8, 0, &m, &status, "OVL1"), 0);
  ASSERT_EQ(completion().ovgetpar_calls.size(), 1u) << "the forms without a page read neither 0x8 nor 0x40";
  EXPECT_EQ(completion().ovgetpar_calls[0].mode, 1);
  close_and_back(m);

  // The overlay flag of the post-call follows the overlay mode the
  // completion set; the start forms give 0.
  reset_completion();
  completion().ovgetpar = [](const CompletionCall&) {
    FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
    return 0;
  };
  ASSERT_EQ(run(F::call2, 0x1, 0, &m, &status, "OVL1"), 0);
  EXPECT_EQ(lines("DWM_mwh_PostCall"), std::vector<std::string>{"DWM_mwh_PostCall " + n(m) + " 1 1 0"});
  EXPECT_EQ(completion().ovgetpar_calls[0].callback, &member_callback);
  close_and_back(m);
  FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
  ASSERT_EQ(run(F::staw, 0, 0x80, &m), 0);  // 0x80 of the start: the new model active only
  EXPECT_EQ(lines("DWM_mwh_PostCall"), std::vector<std::string>{"DWM_mwh_PostCall " + n(m) + " 1 0 0"});
  close_and_back(m);
  FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
  ASSERT_EQ(run(F::staut, 0, 0, &m), 0);
  EXPECT_EQ(lines("DWM_mwh_PostCall"), std::vector<std::string>{"DWM_mwh_PostCall " + n(m) + " 1 1 0"});
  close_and_back(m);
}

// A failed life-cycle step gives the window data back and stops.
TEST_F(WindowForms, AFailedLifeCycleStepGivesTheWindowDataBack) {
  for (const FormInfo& f : kForms) {
    SCOPED_TRACE(f.name);
    qz::display::reset();
    int32_t m = 0;
    const int r = f.start ? run(f.form, protocol(f), 0, &m, nullptr, "NEWONE", kNoHost)
                          : run(f.form, protocol(f), 0, &m, nullptr, "NOSUCH");
    EXPECT_NE(r, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(manager_call_names(), (std::vector<std::string>{"DWM_mwh_PreCall", "DWM_mwh_RestoreData"}));
    EXPECT_EQ(lines("DWM_mwh_RestoreData"), std::vector<std::string>{"DWM_mwh_RestoreData " + n(window_model)});
    EXPECT_EQ(model_in_force(), window_model);
  }
}

// Every failure past the life-cycle step closes the drawing again; the
// window data and the models are those from before.
TEST_F(WindowForms, FailuresAfterTheLifeCycleStepUndoIt) {
  struct Case {
    F form;
    const char* call;
    int code;
    int result;
    int reported;  // the code of the report
    int op;        // the report's operation
  };
  const std::vector<Case> cases = {
      {F::calut, "DWM_mwh_PostCall", 5, 200, 200, 6}, {F::staut, "DWM_mwh_PostCall", 5, 200, 200, 6},
      {F::call, "DWM_mwh_PostCall", 5, 200, 5, 6},    {F::call, "DWM_mwh_MakePage", 309, 309, 309, 7},
      {F::call2, "DWM_mwh_MakePage", 12, 200, 12, 7}, {F::start, "DWM_mwh_MakePage", 309, 309, 309, 7},
      {F::calw, "DWM_mwh_MakePage", 309, 309, 309, 7}, {F::staw, "DWM_mwh_PostCall", 8, 200, 8, 6},
      {F::calw, "DWM_mwh_MapWindow", 5, 200, 5, 9},   {F::staw, "DWM_mwh_MapWindow", 5, 200, 5, 9},
  };
  for (const Case& c : cases) {
    const FormInfo& f = *std::find_if(kForms.begin(), kForms.end(), [&](const FormInfo& i) { return i.form == c.form; });
    SCOPED_TRACE(testing::Message() << f.name << " " << c.call << " " << c.code);
    qz::display::reset();
    const int open = MD.open_models();
    qz::dwm::fail_next(c.call, c.code);
    int32_t m = 0;
    EXPECT_EQ(run(c.form, protocol(f) | 0x80, 0, &m), c.result);
    EXPECT_EQ(m, 0) << "no model of the form is left";
    EXPECT_EQ(MD.open_models(), open) << "the drawing is closed again";
    expect_models_before();
    EXPECT_EQ(model_in_force(), window_model) << "the window data from before are in force";
    EXPECT_EQ(lines("C_errut_mwherrut"),
              std::vector<std::string>{"C_errut_mwherrut " + n(c.op) + " 0 " + n(c.reported)});
    if (f.window) {
      EXPECT_EQ(qz::dwm::fk_flag(), 1);
    }
    // The window call closes after a failed map through the life cycle
    // alone, so the manager still holds the model; every other undo takes
    // it out of the manager.
    const bool left_in_manager = c.form == F::calw && std::string(c.call) == "DWM_mwh_MapWindow";
    EXPECT_EQ(qz::dwm::held_models().size(), left_in_manager ? 2u : 1u);
    EXPECT_TRUE(qz::dwm::holds(window_model));
    // 0x20 keeps the same undo without the report.
    qz::display::reset();
    qz::dwm::fail_next(c.call, c.code);
    EXPECT_EQ(run(c.form, protocol(f) | 0x20, 0, &m), c.result);
    EXPECT_TRUE(lines("C_errut_").empty());
    EXPECT_EQ(MD.open_models(), open);
    qz::dwm::reset_models();
    qz::dwm::hold(window_model, qz::dwm::model_info());
    qz::dwm::set_model_info(qz::dwm::window_data(window_model));
    C_mltmi_micrnt(window_model);
    C_mltmi_miactv(window_model);
  }
}

// A failed window map gives the window data back only while the FK flag
// is 2, that is with window option 0x80.
TEST_F(WindowForms, AFailedMapGivesTheDataBackOnlyWithFkFlag2) {
  for (F f : {F::calw, F::staw}) {
    for (int fk : {0, 0x80}) {
      SCOPED_TRACE(testing::Message() << (f == F::calw ? "dwgcalw" : "dwgstaw") << " fk " << fk);
      qz::display::reset();
      DWM_mwh_SetFKFlag(1);
      qz::dwm::fail_next("DWM_mwh_MapWindow", 5);
      int32_t m = 0;
      EXPECT_EQ(run(f, fk, 0, &m), 200);
      const auto names = manager_call_names();
      const auto map = std::find(names.begin(), names.end(), "DWM_mwh_MapWindow");
      ASSERT_NE(map, names.end());
      const bool given_back = std::find(map, names.end(), "DWM_mwh_RestoreData") != names.end();
      EXPECT_EQ(given_back, fk != 0);
      EXPECT_EQ(model_in_force() == window_model, fk != 0);
      qz::dwm::set_model_info(qz::dwm::window_data(window_model));
      C_mltmi_micrnt(window_model);
      C_mltmi_miactv(window_model);
    }
  }
}

// With 0x80 the FK flag is 1 after the window forms on every path, and 2
// during the map; without it the forms leave the flag alone.
TEST_F(WindowForms, FkFlagOfTheWindowForms) {
  struct Path {
    const char* what;
    const char* fail;  // call that fails ("" none)
    int code;
    bool bad_place;    // the life-cycle step fails
  };
  const std::vector<Path> paths = {
      {"success", "", 0, false},
      {"pre-call", "DWM_mwh_PreCall", 103, false},
      {"life cycle", "", 0, true},
      {"post-call", "DWM_mwh_PostCall", 5, false},
      {"page", "DWM_mwh_MakePage", 309, false},
      {"map", "DWM_mwh_MapWindow", 5, false},
  };
  for (F f : {F::calw, F::staw}) {
    for (const Path& p : paths) {
      for (int fk : {0x80, 0}) {
        SCOPED_TRACE(testing::Message() << (f == F::calw ? "dwgcalw " : "dwgstaw ") << p.what << " fk " << fk);
        qz::display::reset();
        DWM_mwh_SetFKFlag(7);
        qz::display::reset();
        if (*p.fail != '\0') qz::dwm::fail_next(p.fail, p.code);
        int32_t m = 0;
        if (p.bad_place) {
          run(f, fk, 0, &m, nullptr, f == F::calw ? "NOSUCH" : "NEWONE", f == F::calw ? kWin : kNoHost);
        } else {
          run(f, fk, 0, &m);
        }
        const auto flags = lines("DWM_mwh_SetFKFlag");
        if (fk == 0) {
          EXPECT_TRUE(flags.empty());
          EXPECT_EQ(qz::dwm::fk_flag(), 7);
        } else {
          EXPECT_EQ(qz::dwm::fk_flag(), 1);
          ASSERT_FALSE(flags.empty());
          EXPECT_EQ(flags.back(), "DWM_mwh_SetFKFlag 1");
          const bool mapped = !lines("DWM_mwh_MapWindow").empty();
          EXPECT_EQ(flags.size(), mapped ? 2u : 1u);
          if (mapped) {
            EXPECT_EQ(flags.front(), "DWM_mwh_SetFKFlag 2");
          }
        }
        if (m != 0) C_dwgut_dwgclose(m);
        qz::dwm::set_model_info(qz::dwm::window_data(window_model));
        C_mltmi_micrnt(window_model);
        C_mltmi_miactv(window_model);
      }
    }
  }
}

TEST_F(WindowForms, MapWindowOfAHeldRecord) {
  int32_t m = 0;
  ASSERT_EQ(run(F::call, 0x1, 0, &m), 0);
  DwmModelInfo r = qz::dwm::window_data(m);
  qz::display::reset();
  EXPECT_EQ(C_dwgut_MapWindow(r), 0);
  EXPECT_EQ(qz::dwm::mapped_models(), std::vector<int>{m});
  // A failed map with the FK flag at 2 gives the model's data back; at 1 not.
  for (int flag : {2, 1}) {
    SCOPED_TRACE(flag);
    DWM_mwh_SetFKFlag(flag);
    qz::dwm::set_model_info(qz::dwm::window_data(window_model));
    qz::display::reset();
    qz::dwm::fail_next("DWM_mwh_MapWindow", 44);
    EXPECT_EQ(C_dwgut_MapWindow(r), 44);
    EXPECT_EQ(lines("DWM_mwh_RestoreData"),
              flag == 2 ? std::vector<std::string>{"DWM_mwh_RestoreData " + n(m)} : std::vector<std::string>{});
    EXPECT_EQ(model_in_force(), flag == 2 ? m : window_model);
  }
}

// The axis step of the call forms with 0x2: the axis element is erased,
// hidden, the axis put back and the element drawn.
TEST_F(WindowForms, AxisStepAfterTheCall) {
  // The axis is asked for in the current model and its element hidden
  // through the guarded writer, which takes elements of the active model:
  // with no model open before, the called drawing is both. It takes the
  // model number the window model leaves free.
  C_mltmi_miclos(window_model);
  const int next = window_model;
  qz::vmi1::ViewState axis{1.0, 2.0, 0.5, 3.0};
  const ElementPointer element{next, 1};
  for (int wo : {0x1 | 0x2, 0x1}) {
    SCOPED_TRACE(wo);
    qz::vmi1::select_axis(next, axis, element);
    qz::vmi1::view_state() = {};
    int32_t m = 0;
    ASSERT_EQ(run(F::call, wo, 0, &m), 0);
    ASSERT_EQ(m, next);
    const std::string e = " @" + n(next) + ":1";
    const auto draws = lines("SSR_ssr_ssr 5");
    if ((wo & 0x2) != 0) {
      EXPECT_EQ(draws, (std::vector<std::string>{"SSR_ssr_ssr 5 1" + e, "SSR_ssr_ssr 5 0" + e}));
      C_mltmi_micrnt(m);
      EXPECT_EQ(C_mgqry_getshob(&element), 0);
      EXPECT_DOUBLE_EQ(qz::vmi1::view_state().origin_x, 1.0);
      EXPECT_DOUBLE_EQ(qz::vmi1::view_state().scale, 3.0);
    } else {
      EXPECT_TRUE(draws.empty());
      EXPECT_DOUBLE_EQ(qz::vmi1::view_state().scale, 1.0);
    }
    C_dwgut_dwgclose(m);
    qz::display::reset();
  }
  // The start forms have no axis step.
  qz::vmi1::select_axis(next, axis, element);
  int32_t m = 0;
  ASSERT_EQ(run(F::start, 0x1 | 0x2, 0, &m), 0);
  EXPECT_TRUE(lines("SSR_ssr_ssr 5").empty());
  C_dwgut_dwgclose(m);
}

// 0x200 of dwgcalw: a drawing without a work-station element gets its page
// and window and no screen is restored; one with it has saved screen 1
// restored, and the models from before the step are back.
TEST_F(WindowForms, SavedScreenOfTheWindowCall) {
  int32_t m = 0, status = 0;
  ASSERT_EQ(run(F::calw, 0x200, 0, &m, &status), 0);
  EXPECT_EQ(manager_call_names(),
            (std::vector<std::string>{"DWM_mwh_PreCall", "DWM_mwh_PostCall", "DWM_mwh_MakePage", "DWM_mwh_MapWindow"}));
  EXPECT_EQ(qz::dwm::mapped_models(), std::vector<int>{m});
  EXPECT_EQ(MD.current(), m);
  close_and_back(m);

  // A drawing with a work-station element and one saved screen.
  const int before = MD.current();
  const int w = C_mltmi_miopen(64, 600);
  C_mltmi_micrnt(w);
  C_mltmi_miactv(w);
  qz::host::ElementBuilder b(w);
  b.model_header();
  ElementPointer station{};
  int st = 1;
  C_mecrt_getwst(&station, &st);
  ASSERT_EQ(st, 0);
  int index = 0;
  ASSERT_EQ(C_mgcrt_expdata(2, &station, 184, 56, &index), 0);
  std::array<double, 23> reals{};
  reals[0] = 1;  // one viewport
  reals[1] = reals[2] = 50;
  reals[3] = 0;                               // page 0
  reals[4] = 10, reals[5] = 20, reals[7] = 2;  // centre and scale
  C_mgrpl_replce(&station, 23, 28, reals.data());
  DrawingFileLayout s;
  take_model(s, w);
  C_mltmi_miclos(w);
  C_mltmi_micrnt(before);
  C_mltmi_miactv(before);
  store("SCREEN", s);
  qz::display::reset();
  ASSERT_EQ(run(F::calw, 0x200, 0, &m, &status, "SCREEN"), 0);
  EXPECT_FALSE(lines("DWM_mwh_DeleteInactive").empty()) << "saved screen 1 restored";
  EXPECT_EQ(MD.current(), m) << "the models before the step are back";
  EXPECT_EQ(MD.active(), window_model);
  close_and_back(m);
  // Without 0x200 the screen stays.
  ASSERT_EQ(run(F::calw, 0, 0, &m, &status, "SCREEN"), 0);
  EXPECT_TRUE(lines("DWM_mwh_DeleteInactive").empty());
  close_and_back(m);
}


// 0x4 switches the model type around the life-cycle step: the switch back
// (which gives window data back itself) comes before the page is made, and
// also after a failed step; the forms without a page do not switch.
TEST_F(WindowForms, ModelTypeSwitchAroundTheStep) {
  auto between = [](const std::vector<std::string>& names, const std::string& from, const std::string& to) {
    const auto a = std::find(names.begin(), names.end(), from);
    const auto b = std::find(a, names.end(), to);
    return static_cast<int>(std::count(a, b, std::string("DWM_mwh_RestoreData")));
  };
  int32_t m = 0;
  ASSERT_EQ(run(F::call, 0x1 | 0x4, 0, &m), 0);
  EXPECT_GT(between(manager_call_names(), "DWM_mwh_PostCall", "DWM_mwh_MakePage"), 0);
  close_and_back(m);
  ASSERT_EQ(run(F::call, 0x1, 0, &m), 0);
  EXPECT_EQ(between(manager_call_names(), "DWM_mwh_PostCall", "DWM_mwh_MakePage"), 0);
  close_and_back(m);
  ASSERT_EQ(run(F::calut, 0x4, 0, &m), 0);
  EXPECT_TRUE(lines("DWM_mwh_RestoreData").empty());
  close_and_back(m);
  // A failed call: the window model's data, then the switch back.
  EXPECT_NE(run(F::calw, 0x4, 0, &m, nullptr, "NOSUCH"), 0);
  EXPECT_GT(lines("DWM_mwh_RestoreData").size(), 1u);
  EXPECT_EQ(lines("DWM_mwh_RestoreData").front(), "DWM_mwh_RestoreData " + n(window_model));
}

}  // namespace
}  // namespace qz::test
