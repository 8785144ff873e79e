// Tests of filing and purging a hidden member of an overlay called through
// the overlay-aware drawing call: a purge follows a successful filing only,
// a purged member keeps its slot and is called again when shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
namespace ovl = qz::ovl;

class MemberFiling : public qz::test::OverlayCompletion {
 protected:
  void SetUp() override {
    OverlayCompletion::SetUp();
    file_overlay({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
    int32_t status = -1;
    ASSERT_EQ(call_overlay(&status), 0);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kLoaded);
    const int two[] = {2};
    C_ovut1_utnsho(1, two);
    ASSERT_EQ(qz::test::ovl_entry(2).show, 0);
  }
  static int model(int n) { return FKOVY2.word(ovy2::member_model(n)); }
  std::filesystem::path drawing_file(const char* name) { return user_dir() / (std::string(name) + ".QZD"); }
};

TEST_F(MemberFiling, FileAndPurgeThenShowCallsAgain) {
  const int before = model(2);
  ASSERT_TRUE(std::filesystem::remove(drawing_file("M2")));
  EXPECT_EQ(C_ovut1_utflpur(2, 1, 1), 0);
  EXPECT_TRUE(std::filesystem::exists(drawing_file("M2")));
  EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kExists);
  EXPECT_EQ(model(2), 0);
  EXPECT_FALSE(qz::mlt::is_open(before));
  EXPECT_OVERLAY_SOUND(false);
  const int two[] = {2};
  int failed = -1;
  EXPECT_EQ(C_ovut1_utsho(1, two, &failed), 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kLoaded);
  EXPECT_TRUE(qz::mlt::is_open(model(2)));
  EXPECT_OVERLAY_SOUND();
}

TEST_F(MemberFiling, AFailedFilingPurgesNothing) {
  login("GUEST", "GUESTPW");  // no privilege to file into MECH / ALICE
  const int before = model(2);
  struct Case {
    int file, purge;
  };
  for (const Case c : {Case{1, 1}, Case{1, 0}}) {
    EXPECT_EQ(C_ovut1_utflpur(2, c.file, c.purge), 992) << c.purge;
    EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kLoaded) << c.purge;
    EXPECT_EQ(model(2), before) << c.purge;
    EXPECT_TRUE(qz::mlt::is_open(before)) << c.purge;
    EXPECT_EQ(qz::test::ovl_entry(2).show, 0) << c.purge;
  }
  EXPECT_OVERLAY_SOUND(false);
}

TEST_F(MemberFiling, PurgeWithoutFiling) {
  ASSERT_TRUE(std::filesystem::remove(drawing_file("M2")));
  EXPECT_EQ(C_ovut1_utflpur(2, 0, 1), 0);
  EXPECT_FALSE(std::filesystem::exists(drawing_file("M2")));
  EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kExists);
  EXPECT_OVERLAY_SOUND();
}

}  // namespace
