// Privilege checks against privilege files that the real qzprvgen writes:
// kind 0 and kinds 1 to 4 on native, counterpart and operating-system-
// directory volumes with every privilege code, the twelve values, the
// operation check across two places, and the cache of granted checks
// (eviction, answers without a connection, emptied by a new login).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "QZDRM1/drm_fixture.h"

namespace qz::test {
namespace {

class Privileges : public DrmFixture {
 protected:
  // The privilege files have to exist before a check can be granted. Tests start as ALICE, and
  // those that need another user log in again themselves.
  void SetUp() override {
    DrmFixture::SetUp();
    sample_privileges();
    login("ALICE", "ALICEPW");
  }
};

TEST_F(Privileges, SingleChecksGiveEveryCode) {
  struct Case {
    const char *uid, *password;
    int kind, volume;
    const char *group, *name;
    int code;
  };
  // Native volumes return the lookup's positive code unchanged. Counterpart volumes negate it for
  // kind 0, so 6 becomes -6, while the refusals of kinds 1 and 2 shown here both end as -8,
  // whether the login or the user is wrong. Directory volumes take the directory in the name
  // argument and ignore the group.
  const Case cases[] = {
      // native: the lookup's own results
      {"ALICE", "ALICEPW", 1, kWin, "MECH", "BOB", 0},
      {"ALICE", "ALICEPW", 3, kUnix, "MECH", "CAROL", 0},
      {"ALICE", "ALICEPW", 2, kWin, "ELEC", "FRANK", 8},     // VIEW: no ADD
      {"ALICE", "ALICEPW", 1, kWin, "ELEC", "ZED", 7},
      {"GUEST", "GUESTPW", 1, kUnix, "MECH", "ALICE", 6},    // NONE: not even the group
      {"ALICE", "WRONG", 1, kWin, "MECH", "BOB", 4},
      {"ALICE", "ALICEPW", 0, kWin, "MECH", "BOB", 0},
      {"ALICE", "ALICEPW", 0, kUnix, "CHEM", "BOB", 6},
      {"ALICE", "ALICEPW", 0, kWin, "MECH", "ZED", 7},
      {"NOBODY", "", 0, kWin, "MECH", "BOB", 4},
      {"ALICE", "ALICEPW", 1, kDown, "MECH", "BOB", -9},     // the volume cannot connect
      {"ALICE", "ALICEPW", 1, kNoHost, "MECH", "BOB", -9},   // no host text
      // counterpart: the volume's registered login asks
      {"ALICE", "ALICEPW", 0, kJv, "DSGN", "KATO", 0},
      {"ALICE", "ALICEPW", 4, kJv, "DSGN", "SATO", 0},
      {"ALICE", "ALICEPW", 0, kJv, "NONE", "KATO", -6},
      {"ALICE", "ALICEPW", 0, kJv, "DSGN", "NOBODY", -7},
      {"ALICE", "ALICEPW", 0, kJvWrong, "DSGN", "KATO", -4},
      {"ALICE", "ALICEPW", 1, kJvWrong, "DSGN", "KATO", -8},
      {"ALICE", "ALICEPW", 2, kJv, "DSGN", "NOBODY", -8},
      {"ALICE", "ALICEPW", 0, kJvDown, "DSGN", "KATO", -2},
      {"ALICE", "ALICEPW", 3, kJvDown, "DSGN", "KATO", -2},
      {"ALICE", "ALICEPW", 1, kJvBare, "DSGN", "KATO", -10},
      // operating-system directories: the directory check judges
      {"ALICE", "ALICEPW", 0, kWinDir, "IGNORED", "D:\\OSDIR", 0},
      {"ALICE", "ALICEPW", 1, kUnixDir, "", "/osdir", 0},
      {"ALICE", "ALICEPW", 1, kWinDir, "", "D:\\NOPE", -7},
      {"ALICE", "ALICEPW", 2, kWinDir, "", "D:/OSDIR", -7},  // a slash on a drive-style host
      {"ALICE", "ALICEPW", 0, kUnixDir, "", "C:\\osdir", -7},
      {"ALICE", "ALICEPW", 1, kWinDir, "", "Z:\\X", -9},      // the drive's root is missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uid) + " kind " + std::to_string(c.kind) + " volume " +
                 std::to_string(c.volume) + " " + c.group + "," + c.name);
    // The login is made for each row because the table mixes users and passwords; a row would
    // otherwise be judged by the login of the row before it.
    login(c.uid, c.password);
    EXPECT_EQ(C_drm_chkprv1(c.kind, c.volume, c.group, c.name), c.code);
  }
}

// Directory check results that the stand-in gives only as injected faults.
TEST_F(Privileges, DirectoryCheckFailuresOnDirectoryVolumes) {
  // Two storage results have a code of their own, 42 giving -9 and 43 giving -6, and the others
  // tried here end as 2. Naming std::pair in the first element fixes the type of the whole list,
  // so the rest can be plain braces.
  for (const auto& [storage, code] : {std::pair{42, -9}, {43, -6}, {65, 2}, {60, 2}}) {
    SCOPED_TRACE(storage);
    // The directory check keeps results of its own. They are dropped in each round so that the
    // check goes to the host again and reaches the third query, where the fault waits.
    C_drm_dirchk_term();
    qznet::clear_calls();
    // the connections of the privilege and the directory check each check the
    // volume's directory first; the third check is the place's
    qznet::fail_nth(qznet::Family::queries, 3, storage);
    EXPECT_EQ(C_drm_chkprv1(1, kWinDir, "", "D:\\OSDIR"), code);
  }
}

TEST_F(Privileges, NativeLookupFailuresPassThroughUnchanged) {
  // The fault hits the first lookup only. Its 60 comes back as it is, where a directory volume
  // would turn it into 2, and since failures are not cached the next call asks again and meets the
  // missing file.
  qznet::fail_nth(qznet::Family::privileges, 1, 60);
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 60);
  fs::remove(base / "d" / "QZHOME" / "PRPRPRPR.PR4");
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 9) << "no privilege file";
  EXPECT_EQ(C_drm_chkprv1(1, kUnix, "MECH", "BOB"), 0) << "the slash-style host keeps its own";
}

TEST_F(Privileges, PrivilegeVolumeAnswersForNativeVolumes) {
  qz::qzfile::set_privilege_volume(kPrv);
  // With the drive-style host's own file gone, a grant for kWin can come only from the privilege
  // volume.
  fs::remove(base / "d" / "QZHOME" / "PRPRPRPR.PR4");
  qznet::clear_calls();
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 0);
  bool asked_prv = false;
  for (const auto& c : qznet::calls())
    if (c.name == "C_rpr_ckprv") asked_prv = c.args.at(0) == "PRV" && c.args.at(1) == "Q:";
  EXPECT_TRUE(asked_prv);
  // The place's own volume is never connected, so even a volume that is out of reach gets its
  // grant.
  EXPECT_EQ(C_drm_chkprv1(2, kDown, "MECH", "BOB"), 0) << "only the privilege volume is connected";
  EXPECT_EQ(C_drm_chkprv1(0, kJv, "DSGN", "KATO"), 0) << "counterpart volumes ask their own host";
  // When the privilege volume itself can't be used, native checks fail with -9 and don't fall back
  // to the place's own host. Kind 3 is asked because this test has not been granted it yet; the
  // cached kind 1 could answer 0 without any connection.
  qz::qzfile::set_privilege_volume(kDown);
  EXPECT_EQ(C_drm_chkprv1(3, kWin, "MECH", "BOB"), -9);
  qz::qzfile::set_privilege_volume(kNoHost);
  EXPECT_EQ(C_drm_chkprv1(3, kWin, "MECH", "BOB"), -9);
}

TEST_F(Privileges, CacheAnswersRepeatsWithoutConnectionOrLookup) {
  // Two grants and one refusal are made while the host is up. The grants must survive its loss,
  // but the refusal must not: its repeat returns -9, the connection failure, and no longer 8.
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 0);
  EXPECT_EQ(C_drm_chkprv1(2, kWin, "MECH", "BOB"), 0);
  EXPECT_EQ(C_drm_chkprv1(2, kWin, "ELEC", "FRANK"), 8);
  qznet::clear_calls();
  // the host goes out of reach: the grants still answer
  qznet::HostConfig w;
  w.name = "WSRV";
  w.home_drive = 'D';
  w.reachable = false;
  qznet::set_host(w);
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 0);
  EXPECT_EQ(C_drm_chkprv1(2, kWin, "MECH", "BOB"), 0) << "kinds 1 and 2 are two entries";
  // This has to stand before the next two checks, which do go to the host and would fill the log.
  EXPECT_TRUE(qznet::calls().empty()) << "no connection, no lookup";
  EXPECT_EQ(C_drm_chkprv1(2, kWin, "ELEC", "FRANK"), -9) << "a failure is asked again";
  EXPECT_EQ(C_drm_chkprv1(3, kWin, "MECH", "BOB"), -9);
  // Ending the check empties the cache, so the place granted at the start is now asked of the
  // host, which is still out of reach.
  EXPECT_EQ(C_drm_chkprv1_term(), 0);
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), -9) << "emptied";
}

// The cache holds 100 grants and drops the oldest entry when another is added.
TEST_F(Privileges, HundredAndFirstGrantEvictsTheFirst) {
  std::string def = "GROUPDEF BIG,(20,PN)";
  for (int i = 1; i <= 101; ++i) {
    char user[8];
    std::snprintf(user, sizeof user, "U%03d", i);
    // The definition is broken before U011, U021 and so on up to U101, which keeps its lines at
    // ten users.
    def += (i % 10 == 1 && i > 1 ? ",\n         " : ",") + std::string(user);
  }
  def += "\nMASTERID ADMIN,TOPSECRT\nPRIVUSE YES\nPRIVDFL UA=N\nPRIVDEF FULL,UA=A,ADD=A,UP=A,DEL=A\n"
         "IDENTRY ALICE,ALICEPW,(BIG,FULL)\n";
  // This replaces the sample file of the drive-style host, so from here ALICE has full rights in
  // BIG and the sample groups no longer apply there.
  ASSERT_TRUE(generate_privileges(base / "d", def));
  auto user = [](int i) {
    char u[8];
    std::snprintf(u, sizeof u, "U%03d", i);
    return std::string(u);
  };
  qznet::clear_calls();
  // Each of the 101 users is a different place and costs one lookup. The last grant finds the
  // cache full and pushes out U001.
  for (int i = 1; i <= 101; ++i) ASSERT_EQ(C_drm_chkprv1(1, kWin, "BIG", user(i).c_str()), 0) << i;
  EXPECT_EQ(lookups(), 101);
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "BIG", user(2).c_str()), 0);
  EXPECT_EQ(lookups(), 101) << "the second is still cached";
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "BIG", user(1).c_str()), 0);
  EXPECT_EQ(lookups(), 102) << "the first was dropped and is asked again";
  // U002 was answered from the cache just before U001 was added again, yet it is the one pushed
  // out. Age counts from when an entry was added, and a hit does not renew it.
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "BIG", user(2).c_str()), 0);
  EXPECT_EQ(lookups(), 103) << "re-adding the first pushed out the second";
}

TEST_F(Privileges, DirectoryNamesAreCachedOnAll255Characters) {
  // The text before the tail, D:\OSDIR\, has 9 characters, so 246 more give exactly 255.
  const std::string tail(255 - 9, 'a');
  const std::string dir = "D:\\OSDIR\\" + tail;
  ASSERT_EQ(dir.size(), 255u);
  fs::create_directories(base / "d" / "OSDIR" / tail);
  EXPECT_EQ(C_drm_chkprv1(1, kWinDir, "", dir.c_str()), 0);
  // Dropping the directory check's own results leaves the privilege cache as the one place that
  // can still answer, which is what the zero count of directory queries shows.
  C_drm_dirchk_term();
  qznet::clear_calls();
  EXPECT_EQ(C_drm_chkprv1(1, kWinDir, "", dir.c_str()), 0);
  EXPECT_EQ(storage_calls("C_gfl_ckdir"), 0);
  // The changed directory was never created. A cache that compared even one character less would
  // take it for the granted one and return 0 instead of -7.
  std::string other = dir;
  other.back() = 'b';
  EXPECT_EQ(C_drm_chkprv1(1, kWinDir, "", other.c_str()), -7) << "differs in the last character";
}

// A grant of one login never answers for another.
TEST_F(Privileges, NewLoginAsksTheHostAgain) {
  EXPECT_EQ(C_drm_chkprv1(2, kWin, "MECH", "CAROL"), 0);  // ALICE: FULL in MECH
  qznet::clear_calls();
  // Setting the ID empties the cache only when the ID changes; repeating the current one must not
  // cost another lookup.
  C_drm_cfsuid("ALICE");  // the same ID again: the cache stays
  EXPECT_EQ(C_drm_chkprv1(2, kWin, "MECH", "CAROL"), 0);
  EXPECT_EQ(lookups(), 0);
  // ID and password are set by separate calls, and the check comes after both, so it is judged by
  // BOB's complete login. ALICE's grant for the same place and kind must not answer it.
  C_drm_cfsuid("BOB");
  C_drm_cfspsw("");
  EXPECT_EQ(C_drm_chkprv1(2, kWin, "MECH", "CAROL"), 8) << "BOB may only view CAROL's drawings";
  EXPECT_EQ(lookups(), 1);
  login("ALICE", "ALICEPW");
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 0);
  // The ID is unchanged here, so the password alone has to empty the cache; otherwise the grant
  // just made would hide the wrong password.
  C_drm_cfspsw("WRONG");
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 4) << "a changed password is asked again";
  C_drm_cfspsw("ALICEPW");
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 0);
  // The initialisation forgets the login together with the grants. The check still goes out to the
  // host, and it is the host that refuses it with 4.
  C_drm_cfinit();
  qznet::clear_calls();
  EXPECT_EQ(C_drm_chkprv1(1, kWin, "MECH", "BOB"), 4) << "no login after the initialisation";
  EXPECT_EQ(lookups(), 1);
}

TEST_F(Privileges, AllValuesOfAPlace) {
  using Values = std::array<int32_t, 12>;
  // The value -1 is never a result, so it shows whether the function wrote the array at all, as
  // distinct from writing zeros.
  Values all, view = {2, 0, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0}, none, untouched;
  all.fill(2);
  none.fill(0);
  untouched.fill(-1);
  struct Case {
    int volume;
    const char *group, *user;
    int result;
    Values values;
  };
  // An unknown user returns 7 on both families, not -7 as from the single check, but the array is
  // left alone on the native volume and zeroed on the counterpart. Where the volume can't be
  // asked, nothing is written.
  const Case cases[] = {
      {kWin, "MECH", "BOB", 0, all},      {kUnix, "ELEC", "FRANK", 0, view},
      {kWin, "ELEC", "ZED", 7, untouched}, {kJv, "DSGN", "KATO", 0, all},
      {kJv, "DSGN", "NOBODY", 7, none},   {kJvDown, "DSGN", "KATO", -2, untouched},
      {kJvBare, "DSGN", "KATO", -10, untouched}, {kDown, "MECH", "BOB", -9, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    Values v = untouched;
    EXPECT_EQ(C_drm_getprv(c.volume, c.group, c.user, v.data()), c.result);
    EXPECT_EQ(v, c.values);
  }
  // A directory that passes its check gets the value 2 in all twelve places without a lookup. A
  // null array is refused with 1.
  qznet::clear_calls();
  Values v = untouched;
  EXPECT_EQ(C_drm_getprv(kWinDir, "", "D:\\OSDIR", v.data()), 0);
  EXPECT_EQ(v, all);
  EXPECT_EQ(lookups(), 0) << "directory volumes ask no lookup";
  EXPECT_EQ(C_drm_getprv(kWin, "MECH", "BOB", nullptr), 1);
}

TEST_F(Privileges, OperationsAcrossTwoPlaces) {
  struct Case {
    int operation, source;
    const char *sgroup, *suser;
    int target;
    const char *tgroup, *tuser;
    int code;
  };
  // For two native volumes an unreachable target gives -14 just like the source, and only a target
  // without a host gives -15. In mixed pairs the code tells the side: -9 becomes -14 at the source
  // and -15 at the target, -10 becomes -16 and -17. The result -2 is the same on both sides, so it
  // doesn't tell which one failed.
  const Case cases[] = {
      // two native volumes: one lookup
      {6, kWin, "MECH", "ALICE", kUnix, "MECH", "BOB", 0},
      {6, kWin, "MECH", "ALICE", kUnix, "ELEC", "FRANK", 8},
      {9, kWin, "ELEC", "FRANK", kWin, "MECH", "BOB", 8},    // DEL at the source
      {6, kDown, "MECH", "ALICE", kWin, "MECH", "BOB", -14},
      {6, kWin, "MECH", "ALICE", kDown, "MECH", "BOB", -14},
      {6, kNoHost, "MECH", "ALICE", kWin, "MECH", "BOB", -14},
      {6, kWin, "MECH", "ALICE", kNoHost, "MECH", "BOB", -15},
      // mixed families: two single checks
      {8, kWin, "MECH", "BOB", kJv, "DSGN", "KATO", 0},
      {8, kWin, "MECH", "BOB", kWinDir, "", "D:\\NOPE", -12},   // -7 at the target
      {8, kWin, "MECH", "BOB", kJvWrong, "DSGN", "KATO", -13},  // -8 at the target
      {7, kWin, "MECH", "BOB", kJvBare, "DSGN", "KATO", -17},
      {7, kWin, "MECH", "BOB", kJvDown, "DSGN", "KATO", -2},
      {6, kWin, "MECH", "BOB", kWinDir, "", "Z:\\X", -15},
      {6, kJvBare, "DSGN", "KATO", kWin, "MECH", "BOB", -16},
      {6, kWinDir, "", "Z:\\X", kWin, "MECH", "BOB", -14},
      {6, kJvDown, "DSGN", "KATO", kWin, "MECH", "BOB", -2},
      {6, kWin, "ELEC", "ZED", kJv, "DSGN", "KATO", 7},          // the source's own code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.operation) + ": " + std::to_string(c.source) + " -> " +
                 std::to_string(c.target));
    EXPECT_EQ(C_drm_chkprv2(c.operation, c.source, c.sgroup, c.suser, c.target, c.tgroup, c.tuser), c.code);
  }
}

// Operation 8 from a native to a counterpart volume checks kind 4 at the
// source and kind 2 at the target.
TEST_F(Privileges, OperationKindsAtSourceAndTarget) {
  qznet::clear_calls();
  ASSERT_EQ(C_drm_chkprv2(8, kWin, "MECH", "BOB", kJv, "DSGN", "KATO"), 0);
  // The kind is the fifth logged argument of the native lookup. The text starts empty, so the test
  // also fails if no such lookup was made.
  std::string source_kind;
  for (const auto& c : qznet::calls())
    if (c.name == "C_rpr_ckprv") source_kind = c.args.at(4);
  EXPECT_EQ(source_kind, "4");
  // The cache is used as the witness: the kinds the operation checked are now answered without a
  // lookup, while kind 3 at the same target costs one.
  qznet::clear_calls();
  EXPECT_EQ(C_drm_chkprv1(4, kWin, "MECH", "BOB"), 0);
  EXPECT_EQ(C_drm_chkprv1(2, kJv, "DSGN", "KATO"), 0);
  EXPECT_EQ(lookups(), 0) << "both grants were cached under their kinds";
  EXPECT_EQ(C_drm_chkprv1(3, kJv, "DSGN", "KATO"), 0);
  EXPECT_EQ(lookups(), 1) << "kind 3 was never asked";
}

TEST_F(Privileges, PasswordsNeverReachTheCallLogs) {
  // A native check, a counterpart check and a query of all values are made first, so that the logs
  // hold calls made under both the user's login and the volume's registered one. The results don't
  // matter here.
  C_drm_chkprv1(1, kWin, "MECH", "BOB");
  C_drm_chkprv1(0, kJv, "DSGN", "KATO");
  int32_t v[12];
  C_drm_getprv(kWin, "MECH", "BOB", v);
  for (const auto& c : qznet::calls())
    for (const std::string& a : c.args) {
      EXPECT_EQ(a.find("ALICEPW"), std::string::npos) << c.name;
      EXPECT_EQ(a.find("JPASS"), std::string::npos) << c.name;
    }
  for (const auto& c : qzidm::calls())
    for (const std::string& a : c.args) EXPECT_EQ(a.find("ALICEPW"), std::string::npos) << c.name;
}

}  // namespace
}  // namespace qz::test
