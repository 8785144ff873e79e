// The call command's failures after the overlay drawing was read, driven
// through the overlay function: an overlay whose 200 members leave no
// slot for the current drawing (message 109) and a drawing marked as an
// overlay that holds no member list (message 151). Either way the command
// asks again, the overlay drawing is closed, the tables stay initialised,
// and the current drawing keeps its model, its units and its place as the
// active model.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "QZOVL/completion/function_entry.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut3_mnbar.h"
#include "qzvmi2.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace {

namespace dlm = qz::dlm;
namespace ovy2 = qz::ovy2;
namespace ovy3 = qz::ovy3;

class OverlayCallFailures : public OverlayFunctionEntry {
 protected:
  // Files "CUR" and calls it into the window; its model.
  std::int32_t open_current() {
    file_member("CUR");
    std::int32_t model = 0, status = -1;
    EXPECT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "CUR", 0, qz::test::call_callback, &model, &status), 0);
    return model;
  }
  qz::test::DialogueRun call(const std::string& name) {
    DLM_menu_change(1, 1, 0);
    DLM_menu_change(2, 1, 0);
    return qz::test::run_dialogue(C_fkov1_mainov, {dlm::menu(1, 2), dlm::key(name), dlm::end()});
  }
  // After a refused call: only the current drawing is open, active and
  // current with its units, and no overlay is open.
  void expect_left_as_it_was(std::int32_t current, double units, int models) {
    EXPECT_EQ(word(ovy2::kOverlayMode), 0);
    EXPECT_EQ(open_models(), models) << "the overlay drawing is closed";
    EXPECT_TRUE(qz::mlt::is_open(current));
    EXPECT_EQ(MD.active(), current);
    EXPECT_DOUBLE_EQ(UNITS.real(0), units);
    EXPECT_EQ(word(ovy2::kMemberCount), 0) << "the tables are initialised";
    EXPECT_EQ(word(ovy2::kOverlayModel), 0);
  }
};

TEST_F(OverlayCallFailures, NoSlotLeftForTheCurrentDrawing) {
  std::vector<std::string> names;
  for (int n = 1; n <= 200; ++n) names.push_back("F" + std::to_string(n));
  std::vector<qz::test::Member> members;
  for (int n = 1; n <= 200; ++n) members.push_back({names[static_cast<std::size_t>(n - 1)].c_str(), n == 1 ? 1 : 0, 0});
  file_overlay(members, {});
  const std::int32_t current = open_current();
  const double units = UNITS.real(0);
  const int models = open_models();
  const auto run = call("OVL1");
  EXPECT_TRUE(shown(run, 109));
  const std::vector<int> messages = run.shown();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), 150), 2) << "asked again";
  expect_left_as_it_was(current, units, models);
}

TEST_F(OverlayCallFailures, AnOverlayDrawingWithoutAMemberList) {
  // A stored drawing whose attribute byte marks an overlay drawing, but
  // that holds no member list (filing would not mark such a model).
  std::filesystem::create_directories(user_dir());
  store("BARE", drawing_layout(25.4, '1', "", 'O'));
  std::int32_t flags = 0;
  char password[9] = {};
  ASSERT_EQ(C_drm_drmchk(20, kWin, "MECH", "ALICE", "BARE", &flags, password), 0);
  ASSERT_NE(flags & 0x2, 0) << "stored as an overlay drawing, so the call reads it";
  const std::int32_t current = open_current();
  const double units = UNITS.real(0);
  const int models = open_models();
  const auto run = call("BARE");
  EXPECT_TRUE(shown(run, 151));
  const std::vector<int> messages = run.shown();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), 150), 2) << "asked again";
  expect_left_as_it_was(current, units, models);
}

}  // namespace
