// Fixture of the drawing-window tests: the life-cycle fixture (stored
// drawings of the native place WSRV "D:" MECH/ALICE, privileges, a
// recording callback) with a drawing open before each test, the window
// model: current and active, held by the window manager and shown in
// window 1. Stored: "PART1" (plain), "OVL1" (an overlay drawing, attribute
// 'O'). The overlay completion is scripted (completion_doubles.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZDRM1/life_fixture.h"
#include "QZDRM1/windows/completion_doubles.h"
#include "qzdwm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace qz::test {

class WindowsFixture : public LifeFixture {
 protected:
  void SetUp() override {
    LifeFixture::SetUp();
    reset_completion();
    store("PART1", drawing_layout());
    store("OVL1", drawing_layout(0.0, '1', "", 'O'));
    window_model = open_window_model();
    ASSERT_GT(window_model, 0);
    qz::display::reset();
  }
  void TearDown() override {
    reset_completion();
    LifeFixture::TearDown();
  }

  // The model whose window data are in force.
  static int model_in_force() { return qz::dwm::model_info().w[70]; }
  // The display-log lines that begin with `prefix`.
  static std::vector<std::string> lines(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : qz::display::log())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // The window-manager and error-report lines of the log.
  static std::vector<std::string> manager_lines() {
    std::vector<std::string> out;
    for (const auto& l : qz::display::log())
      if (l.rfind("DWM_", 0) == 0 || l.rfind("C_errut_", 0) == 0) out.push_back(l);
    return out;
  }
  static std::string n(int v) { return std::to_string(v); }
  // The models current and active are those before the test's step.
  void expect_models_before() const {
    EXPECT_EQ(MD.current(), window_model);
    EXPECT_EQ(MD.active(), window_model);
  }

  int window_model = 0;
};

// A callback of the member calls (never called by the scripted completion);
// the tests find its address in the completion's records.
inline int member_callback(int, int, const char*, const char*, const char*, int, char*) { return 0; }

}  // namespace qz::test
