// The two list refreshes on the counterpart host: the login list (a login
// registered after the host's list was read is known only once the list
// is renewed) and the drawing list of one user (a drawing that arrived
// after the list was read is found only once it is renewed); and their
// refusals: a volume that is no counterpart volume of kind 16, one that
// cannot connect, one without a counterpart login, no privilege, and a
// failed refresh.
#include <gtest/gtest.h>

#include <vector>

#include "QZDRM1/life_fixture.h"

namespace qz::test {
namespace {

// Two counterpart volumes of kind 16 beside the fixture's: one without a
// registered login, one whose socket cannot connect.
constexpr int kJvNoLogin = 20, kJvNoSocket = 21;

class CounterpartLists : public LifeFixture {
 protected:
  std::vector<qzidm::Volume> volumes() override {
    std::vector<qzidm::Volume> v = LifeFixture::volumes();
    v.push_back({kJvNoLogin, 16, 0, 0, 0, "JN", "JSRV", "", "", "", "DSGN", "KATO"});
    v.push_back({kJvNoSocket, 16, 2, 0, 1, "JQ", "JDOWN", "", "JLOGIN", "JPASS", "DSGN", "KATO"});
    return v;
  }
  static int stored(int volume, const char* name) {
    std::int32_t flags = 0;
    char password[9] = {};
    return C_drm_drmchk(20, volume, "DSGN", "KATO", name, &flags, password);
  }
};

TEST_F(CounterpartLists, DrawingListRenewal) {
  store_counterpart("FIRST", drawing_layout());
  ASSERT_EQ(stored(kJv, "FIRST"), 0);
  // A drawing that reaches the host's directory after its list was read.
  DrawingFileLayout late = drawing_layout();
  late.reserved = qz::cvt::kOlderFormatVersion;
  const auto cp = qz::dftr::counterpart_of(build_drawing_file(late).file, {});
  ASSERT_TRUE(cp.has_value());
  write_file(base / "j" / "DSGN" / "KATO" / "LATE", *cp);
  EXPECT_EQ(stored(kJv, "LATE"), 1) << "not in the list the host read";
  qznet::start_calls();
  EXPECT_EQ(C_drmdf_dfdlist(kJv, "DSGN", "KATO"), 0);
  bool renewed = false;
  for (const auto& c : qznet::calls()) {
    if (c.name == "C_dwg_lnew") {
      renewed = true;
      ASSERT_GE(c.args.size(), 4u);
      EXPECT_EQ(c.args[0], "JSRV");
      EXPECT_EQ(c.args[2], "DSGN");
      EXPECT_EQ(c.args[3].substr(0, 4), "KATO");
    }
  }
  qznet::stop_calls();
  EXPECT_TRUE(renewed);
  EXPECT_EQ(stored(kJv, "LATE"), 0) << "found in the renewed list";
}

TEST_F(CounterpartLists, LoginListRenewal) {
  // The host has read its login list: INTRUDER is not known there.
  EXPECT_NE(C_drm_chkprv1(1, kJvWrong, "DSGN", "KATO"), 0);
  ASSERT_TRUE(qznet::register_login("JSRV", "INTRUDER", "GUESS"));
  EXPECT_NE(C_drm_chkprv1(1, kJvWrong, "DSGN", "KATO"), 0) << "the list read before is still in force";
  EXPECT_EQ(C_drmdf_dfplist(kJvWrong), 0);
  EXPECT_EQ(C_drm_chkprv1(1, kJvWrong, "DSGN", "KATO"), 0) << "known from the renewed list";
}

TEST_F(CounterpartLists, Refusals) {
  struct Case {
    int volume;
    int plist, dlist;
  } cases[] = {
      {kWin, 60, 60},         // a native volume
      {kWinDir, 60, 60},      // an operating-system directory
      {kJvBare, 60, 60},      // counterpart, but of kind 8
      {kJvNoSocket, 60, 60},  // cannot connect
      {kJvNoLogin, 500, 500}, // no counterpart login registered
      {kJvWrong, 0, 90},      // the host does not know its login: no privilege for the user list
      {kJv, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume));
    EXPECT_EQ(C_drmdf_dfplist(c.volume), c.plist);
    EXPECT_EQ(C_drmdf_dfdlist(c.volume, "DSGN", "KATO"), c.dlist);
  }
}

TEST_F(CounterpartLists, FailedRefreshGivesSixty) {
  qznet::fail_nth(qznet::Family::privileges, 1, 60);
  EXPECT_EQ(C_drmdf_dfplist(kJv), 60);
  EXPECT_EQ(C_drmdf_dfplist(kJv), 0) << "the next refresh works";
  // The privilege check of the drawing list passes first (granted once);
  // then the list refresh itself fails.
  ASSERT_EQ(C_drm_chkprv1(1, kJv, "DSGN", "KATO"), 0);
  qznet::fail_nth(qznet::Family::transfer, 1, 3);
  EXPECT_EQ(C_drmdf_dfdlist(kJv, "DSGN", "KATO"), 60);
  EXPECT_EQ(C_drmdf_dfdlist(kJv, "DSGN", "KATO"), 0);
  EXPECT_EQ(C_drmdf_dfdlist(kJv, "DSGN", "NOBODY"), 90) << "no privilege for an unknown user";
}

}  // namespace
}  // namespace qz::test
