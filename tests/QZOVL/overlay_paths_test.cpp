// The replace command's refusal on an open overlay of three members: a
// member number that names no slot (message 18, the member is asked
// again, no member changes).
//
// Workload: one scripted run of the replace command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QZOVL/member_rows.h"
#include "QZOVL/open_overlay.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "support/qz_overlay.h"

namespace {

namespace dlm = qz::dlm;

class OverlayPaths : public OpenOverlay {
 protected:
  static std::string name_of(int n) { return std::string(OVLY.member(static_cast<std::size_t>(n)).name, 20); }
  static int times(const std::vector<int>& shown, int m) {
    return static_cast<int>(std::count(shown.begin(), shown.end(), m));
  }
};

TEST_F(OverlayPaths, TheReplaceCommandRefusesANumberWithoutASlot) {
  const std::string n2 = name_of(2);
  const int m2 = FKOVY2.word(qz::ovy2::member_model(2));
  const auto run = qz::test::run_member_command(C_fkov1_ovrepl, {dlm::key_ints({250}), dlm::end()});
  const std::vector<int> shown = run.shown();
  EXPECT_EQ(times(shown, 18), 1) << testing::PrintToString(shown);
  EXPECT_EQ(times(shown, 7), 2) << "the member asked again after the refused number";
  EXPECT_EQ(times(shown, 14), 0) << "no name asked for";
  EXPECT_EQ(name_of(2), n2);
  EXPECT_EQ(FKOVY2.word(qz::ovy2::member_model(2)), m2);
  EXPECT_EQ(FKOVY2.word(qz::ovy2::kMemberCount), 3);
  EXPECT_OVERLAY_SOUND();
}

}  // namespace
