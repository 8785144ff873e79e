// Directory check: the separator rule of directory volumes without a host
// question, the storage results mapped to 1 to 4, and the cache of 100
// found directories.
#include <gtest/gtest.h>

#include <string>

#include "QZDRM1/drm_fixture.h"

namespace qz::test {
namespace {

using DirectoryCheck = DrmFixture;

TEST_F(DirectoryCheck, ForeignSeparatorsAreRefusedWithoutAHostQuestion) {
  struct Case {
    int volume;
    const char* name;
  };
  // The backslash paths belong to drive style and the plain slash to slash style. "/os:dir" starts
  // properly for kUnixDir and is still refused, because a colon anywhere in it is enough.
  for (const Case& c : {Case{kWinDir, "D:/OSDIR"}, Case{kWinDir, "/osdir"}, Case{kUnixDir, "C:\\osdir"},
                        Case{kUnixDir, "/os:dir"}, Case{kUnixDir, "\\osdir"}}) {
    SCOPED_TRACE(c.name);
    qznet::clear_calls();
    // None of the refused paths connects, so the armed fault is still waiting when the loop ends.
    // The first well-formed path then uses it up and gets 60, and the same path asked again gets
    // 0.
    qzidm::fail_nth(qzidm::Family::connections, 1, 0);  // a connection would fail
    EXPECT_EQ(C_drm_dirchk(c.volume, "", c.name), 4);
    EXPECT_TRUE(qznet::calls().empty());
  }
  EXPECT_EQ(C_drm_dirchk(kWinDir, "", "D:\\OSDIR"), 60) << "the refused connection";
  EXPECT_EQ(C_drm_dirchk(kWinDir, "", "D:\\OSDIR"), 0);
  EXPECT_EQ(C_drm_dirchk(kUnixDir, "", "/osdir"), 0);
}

TEST_F(DirectoryCheck, StorageResultsOfNativeDirectories) {
  EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "ALICE"), 2) << "no QZHOME on the drive yet";
  ASSERT_EQ(C_dwg_mkdir("WSRV", "D:", "MECH", "ALICE"), 0);
  EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "ALICE"), 0);
  // The answer tells which level is missing: 3 for the group ELEC, 4 for the user BOB under the
  // existing group MECH.
  EXPECT_EQ(C_drm_dirchk(kWin, "ELEC", "ALICE"), 3);
  EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "BOB"), 4);
  EXPECT_EQ(C_drm_dirchk(kWin, "ME/H", "BOB"), 4) << "a refused name (3)";
  EXPECT_EQ(C_drm_dirchk(kJv, "ANY", "ONE"), 0) << "counterpart volumes are not checked";
  EXPECT_EQ(C_drm_dirchk(kNoHost, "MECH", "ALICE"), 60);
  EXPECT_EQ(C_drm_dirchk(kDown, "MECH", "ALICE"), 60);
  // results the stand-in gives only as faults; the connection makes two
  // queries (control mode, drive root) before the check
  for (const auto& [storage, result] : {std::pair{41, 1}, {42, 2}, {43, 3}, {44, 4}, {3, 4}, {60, 60}, {65, 99}}) {
    SCOPED_TRACE(storage);
    // ALICE was found above and is cached, so without this the check would answer 0 and make no
    // query for the fault to hit. Dropping the state also brings the connection's two queries
    // back, which makes the check query number 3.
    C_drm_dirchk_term();
    qznet::fail_nth(qznet::Family::queries, 3, storage);
    EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "ALICE"), result);
  }
}

TEST_F(DirectoryCheck, FoundDirectoriesAreCachedUntilTheTerm) {
  ASSERT_EQ(C_dwg_mkdir("WSRV", "D:", "MECH", "ALICE"), 0);
  EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "ALICE"), 0);
  fs::remove_all(base / "d" / "QZHOME" / "MECH" / "ALICE");
  qznet::clear_calls();
  EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "ALICE"), 0) << "still found";
  EXPECT_TRUE(qznet::calls().empty());
  C_drm_chkprv1_term();
  EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "ALICE"), 0) << "the privilege cache is another one";
  EXPECT_EQ(C_drm_dirchk_term(), 0);
  EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "ALICE"), 4);
  EXPECT_EQ(C_drm_dirchk(kWin, "MECH", "ALICE"), 4) << "a missing directory is never cached";
}

TEST_F(DirectoryCheck, HundredAndFirstFoundDirectoryDropsTheFirst) {
  auto dir = [](int i) { return "D:\\OSDIR\\d" + std::to_string(i); };
  for (int i = 1; i <= 101; ++i) fs::create_directories(base / "d" / "OSDIR" / ("d" + std::to_string(i)));
  for (int i = 1; i <= 101; ++i) ASSERT_EQ(C_drm_dirchk(kWinDir, "", dir(i).c_str()), 0) << i;
  qznet::clear_calls();
  // The second directory has to be asked before the first: finding the first again stores it in a
  // full cache, which could push the second one out.
  EXPECT_EQ(C_drm_dirchk(kWinDir, "", dir(2).c_str()), 0);
  EXPECT_EQ(storage_calls("C_gfl_ckdir"), 0);
  EXPECT_EQ(C_drm_dirchk(kWinDir, "", dir(1).c_str()), 0);
  EXPECT_EQ(storage_calls("C_gfl_ckdir"), 2) << "connection and check asked again";
}

}  // namespace
}  // namespace qz::test
