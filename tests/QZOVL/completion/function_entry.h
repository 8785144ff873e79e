// Fixture of the tests that drive the overlay function through its entry
// (C_fkov1_mainov) on the filed overlay of filed_overlay.h: the native
// place MECH / ALICE of the window volume set up, the menu bar reset and
// the choose settings cleared; one session per script, and the reports of
// failed calls it left in the display log. Workload: a few sessions per
// test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzut3_mnbar.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace qz::test {

class OverlayFunctionEntry : public OverlayCompletion {
 protected:
  void SetUp() override {
    OverlayCompletion::SetUp();
    C_drm_cfssys(0);
    C_drm_cfsdrv(kWin);
    C_drm_cfsgrp("MECH");
    C_drm_cfssgp("ALICE");
    qz::ut3::reset_menu_bar();
    FKOVY3.word(qz::ovy3::kChooseMode) = 0;
    FKOVY3.word(qz::ovy3::kDefaultChooseSet) = 0;
    FKOVY3.word(qz::ovy3::kKeepChoose) = 0;
  }
  // One session of the overlay function with both menus enabled; the
  // overlay tables are checked after it.
  DialogueRun session(qz::dlm::Script script) {
    DLM_menu_change(1, 1, 0);
    DLM_menu_change(2, 1, 0);
    DialogueRun run = run_dialogue(C_fkov1_mainov, std::move(script));
    EXPECT_OVERLAY_SOUND();
    return run;
  }
  // Whether message `message` was shown during the run.
  static bool shown(const DialogueRun& run, int message) {
    const auto s = run.shown();
    return std::find(s.begin(), s.end(), message) != s.end();
  }
  // The reports of failed drawing operations of kind 0 (a start or a call)
  // in the display log.
  static std::vector<std::string> call_reports() {
    std::vector<std::string> out;
    for (const auto& line : qz::display::log())
      if (line.rfind("C_errut_dwgio_errut 0 ", 0) == 0) out.push_back(line);
    return out;
  }
};

}  // namespace qz::test

using qz::test::OverlayFunctionEntry;
