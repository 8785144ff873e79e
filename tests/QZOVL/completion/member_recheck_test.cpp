// The member re-check of the member list window, driven end to end: a
// called overlay whose members' drawings change on the volume meanwhile
// (one deleted, one missing at the call and filed since, one replaced by
// an overlay drawing), then the re-check button of the list window from
// the overlay function's wait; and a second re-check that finds nothing
// to change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "QZOVL/completion/function_entry.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzut3_mnbar.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace {

namespace dlm = qz::dlm;
namespace ovy2 = qz::ovy2;
namespace ovy3 = qz::ovy3;
namespace ovl = qz::ovl;

class MemberRecheck : public OverlayFunctionEntry {
 protected:
  static int load(int n) { return FKOVY2.word(ovy2::load_state(n)); }
  static int unallocated(int n) { return FKOVY2.word(ovy2::not_allocated(n)); }
};

TEST_F(MemberRecheck, ListWindowButtonRechecksTheMembers) {
  // Members 2 to 5 are not shown, so the call loads only member 1; member
  // 4's drawing is not stored at the call.
  file_overlay({{"M1", 1, 1}, {"M2", 0, 0}, {"M3", 0, 0}, {"M4", 0, 0}, {"M5", 0, 0}}, {"M1", "M2", "M3", "M5"});
  std::int32_t current = 0, status = -1;
  ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "M1", 0, qz::test::call_callback, &current, &status), 0);
  session({dlm::menu(1, 2), dlm::key("OVL1"), dlm::end()});
  ASSERT_EQ(word(ovy2::kOverlayMode), 1);
  for (int n : {2, 3, 5}) {
    ASSERT_EQ(load(n), ovl::kExists) << "member " << n;
    ASSERT_EQ(unallocated(n), 0) << "member " << n;
  }
  ASSERT_EQ(unallocated(4), 1) << "member 4's drawing was missing at the call";

  // Meanwhile on the volume: M3 is deleted, M4 is filed, M5 becomes an
  // overlay drawing.
  std::filesystem::remove(drawing_path("M3"));
  file_member("M4");
  std::filesystem::remove(drawing_path("M5"));
  file_member("M5", 25.4, true);

  const auto run = session({dlm::menu(2, 1), dlm::popup(85, 5, 10), dlm::end()});
  EXPECT_TRUE(shown(run, 95)) << "the members changed";
  EXPECT_EQ(load(2), ovl::kExists) << "unchanged";
  EXPECT_EQ(unallocated(2), 0);
  EXPECT_EQ(load(3), ovl::kNotLoaded) << "deleted";
  EXPECT_EQ(unallocated(3), 1);
  EXPECT_EQ(load(4), ovl::kExists) << "filed since";
  EXPECT_EQ(unallocated(4), 0);
  EXPECT_EQ(load(5), ovl::kNotLoaded) << "now an overlay drawing";
  EXPECT_EQ(unallocated(5), 1);
  EXPECT_EQ(load(1), ovl::kLoaded) << "the loaded member is not checked";
  EXPECT_EQ(unallocated(1), 0);

  // Nothing has changed since: no message.
  const auto again = session({dlm::menu(2, 1), dlm::popup(85, 5, 10), dlm::end()});
  EXPECT_FALSE(shown(again, 95));
  EXPECT_EQ(load(3), ovl::kNotLoaded);
  EXPECT_EQ(load(4), ovl::kExists);
}

}  // namespace
