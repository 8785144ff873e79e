// Drawing filing end to end: privileges of new and replaced drawings from a
// file written by qzprvgen, the existence question with renames, time and
// password flags, locked drawings, the count check an overwrite skips, a
// failed verification, the check exit's veto, an existence check that
// fails, a filing without callback over a stored drawing, and the space
// check of a model that is not current.
#include <gtest/gtest.h>

#include <fstream>

#include "QZDRM1/life_fixture.h"

namespace qz::test {
namespace {

class LifeFile : public LifeFixture {
 protected:
  void SetUp() override {
    LifeFixture::SetUp();
    // MECH users: ALICE new drawings only, BOB replacements only, CAROL all.
    const std::string def =
        "GROUPDEF MECH,(4,PR,6,DR,10,SN),ALICE,BOB,CAROL\n"
        "MASTERID ADMIN,TOPSECRT\n"
        "PRIVUSE YES\n"
        "PRIVDFL UA=A,ADD=N,UP=N,DEL=N\n"
        "PRIVDEF NEWO,UA=A,ADD=A,UP=N\n"
        "PRIVDEF REPL,UA=A,ADD=N,UP=A\n"
        "PRIVDEF FULL,UA=A,ADD=A,UP=A,DEL=A\n"
        "IDENTRY ALICE,ALICEPW,(MECH,ALICE,NEWO,BOB,REPL,CAROL,FULL)\n";
    ASSERT_TRUE(generate_privileges(base / "d", def));
    login("ALICE", "ALICEPW");
    fs::create_directories(user_dir("BOB"));
    fs::create_directories(user_dir("CAROL"));
  }
  fs::path user_dir(const std::string& user) const { return base / "d" / "QZHOME" / "MECH" / user; }
  // Opens a called copy of `name` of CAROL (0 when it cannot).
  int called(const std::string& name) {
    int32_t m = 0;
    callback_log().answers = {0};
    if (C_drm_flcall(kWin, "MECH", "CAROL", name.c_str(), 0x8000, call_callback, &m) != 0) return 0;
    callback_log() = {};
    return m;
  }
  int started(const std::string& name) {
    int32_t m = 0;
    return C_drm_flstart(kWin, "MECH", "CAROL", name.c_str(), 0x800, &m) == 0 ? m : 0;
  }
  void store_for(const std::string& user, const std::string& name, const DrawingFileLayout& s) {
    write_file(user_dir(user) / (name + ".QZD"), build_drawing_file(s).file);
  }
  Bytes stored(const std::string& user, const std::string& name) const {
    return read_file(user_dir(user) / (name + ".QZD"));
  }
  int file(int m, const std::string& user, char* name, int options, QzFileCallback cb = file_callback) {
    return C_drm_flfile(m, kWin, "MECH", user.c_str(), name, options, cb);
  }
};

TEST_F(LifeFile, PrivilegeValuesOfNewAndReplacedDrawings) {
  store_for("BOB", "OLD", drawing_layout());
  store_for("ALICE", "OLD", drawing_layout());
  const int m = started("X");
  ASSERT_NE(m, 0);
  struct Case {
    const char* user;
    const char* name;
    int code;
  };
  // ALICE {2,2,0}: new yes, replacement no; BOB {2,0,2}: the other way.
  const std::vector<Case> cases = {
      {"ALICE", "NEW", 0}, {"ALICE", "OLD", 90}, {"BOB", "NEW", 90}, {"BOB", "OLD", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " " + c.name);
    callback_log() = {};
    callback_log().answers = {2};
    char name[21] = {};
    std::strcpy(name, c.name);
    EXPECT_EQ(file(m, c.user, name, 0x10000), c.code);
    ASSERT_GE(callback_log().reports(), 1);
    EXPECT_EQ(callback_log().calls.back().code, c.code);
  }
  C_drm_flclose(m);
}

TEST_F(LifeFile, RenameInTheQuestionIsCheckedAgainAndCopiedBack) {
  store_for("CAROL", "TAKEN", drawing_layout());
  store_for("CAROL", "TAKEN2", drawing_layout());
  const int m = started("X");
  callback_log().renames = {"TAKEN2", "FREE"};
  callback_log().answers = {0, 0};
  char name[21] = "TAKEN";
  ASSERT_EQ(file(m, "CAROL", name, 0), 0);
  EXPECT_EQ(std::string(name, 4), "FREE");
  EXPECT_TRUE(fs::is_regular_file(user_dir("CAROL") / "FREE.QZD"));
  int questions = 0;
  for (const auto& c : callback_log().calls) questions += c.mode == 0 ? 1 : 0;
  EXPECT_EQ(questions, 2) << "TAKEN and TAKEN2 were asked about";
  EXPECT_EQ(callback_log().reports(), 1);
  // The model took the stored stamp and is unchanged.
  std::array<int32_t, 6> stamp{};
  C_mltmi_miqtim(m, stamp.data());
  EXPECT_NE(stamp[0], 0);
  EXPECT_EQ(C_mltmi_miqatr(m, 8), 0);
  C_drm_flclose(m);
}

TEST_F(LifeFile, QuestionFlagsTimeAndPassword) {
  store_for("CAROL", "PLAIN", drawing_layout());
  store_for("CAROL", "LOCKED", drawing_layout(0.0, '2', "SESAME"));
  // A started drawing filed over a stored one never sets 0x1.
  const int s = started("X");
  callback_log().answers = {1};
  char name[21] = "PLAIN";
  EXPECT_EQ(file(s, "CAROL", name, 0), 80);
  ASSERT_EQ(callback_log().calls.size(), 1u) << "a stop is not reported";
  EXPECT_EQ(callback_log().calls[0].code & 0x1, 0);
  // Over a password drawing: 0x2 and the stored password in the field.
  callback_log() = {};
  callback_log().answers = {1};
  char locked[21] = "LOCKED";
  EXPECT_EQ(file(s, "CAROL", locked, 0), 80);
  ASSERT_EQ(callback_log().calls.size(), 1u);
  EXPECT_EQ(callback_log().calls[0].code, 0x2);
  EXPECT_EQ(callback_log().calls[0].password, "SESAME  ");
  C_drm_flclose(s);
  // A called drawing whose stored copy changed since: 0x1.
  const int c = called("PLAIN");
  ASSERT_NE(c, 0);
  std::array<int32_t, 6> stamp{};
  C_mltmi_miqtim(c, stamp.data());
  stamp[5] = (stamp[5] + 30) % 60;
  stamp[4] = (stamp[4] + 1) % 60;
  C_mltmi_mistim(c, stamp.data());
  callback_log().answers = {1};
  char plain[21] = "PLAIN";
  EXPECT_EQ(file(c, "CAROL", plain, 0), 80);
  EXPECT_EQ(callback_log().calls[0].code, 0x1);
  C_drm_flclose(c);
}

TEST_F(LifeFile, LockedDrawingsAfterAnswerTwoAndModelsBack) {
  store_for("CAROL", "SEC3", drawing_layout(0.0, '3'));
  store_for("CAROL", "SEC4", drawing_layout(0.0, '4'));
  const Bytes before3 = stored("CAROL", "SEC3");
  const int other = C_mltmi_miopen(64, 64);
  const int m = started("X");
  C_mltmi_miactv(other);
  C_mltmi_micrnt(other);
  struct Case {
    const char* name;
    int flag;
    int code;
  };
  for (const Case& c : {Case{"SEC3", 0x8, 130}, Case{"SEC4", 0x10, 131}}) {
    SCOPED_TRACE(c.name);
    callback_log() = {};
    callback_log().answers = {2};
    char name[21] = {};
    std::strcpy(name, c.name);
    EXPECT_EQ(file(m, "CAROL", name, 0), c.code);
    ASSERT_EQ(callback_log().calls.size(), 2u);
    EXPECT_EQ(callback_log().calls[0].code, c.flag);
    EXPECT_EQ(callback_log().calls[1].code, c.code);
    EXPECT_EQ(MD.current(), other);
    EXPECT_EQ(MD.active(), other);
  }
  EXPECT_EQ(stored("CAROL", "SEC3"), before3);
  C_drm_flclose(m);
  C_mltmi_miclos(other);
}

// The space check measures the model being filed, not the model current
// at entry: a large model that is not current, against just enough free
// space for the current one, is refused with 120 before anything is
// written, and the entry models are current and active again.
TEST_F(LifeFile, SpaceCheckMeasuresTheFiledModel) {
  store_for("CAROL", "BIG", one_element_layout(10000));
  const int big = called("BIG");
  ASSERT_NE(big, 0);
  const int small = started("SMALL");
  ASSERT_NE(small, 0);
  C_mltmi_micrnt(small);
  C_mltmi_miactv(small);
  const auto need = [](int m) {
    const auto& w = *qz::mlt::model_words(m);
    int32_t total = 0, parameters = 0, reserved = 0;
    C_mltmi_dwsiz(0, m, &total, &parameters, &reserved);
    return 4 * (std::int64_t{w.word(2)} - 1) + 4 * (std::int64_t{w.word(4)} - 1) + parameters + reserved + 24 +
           12000 + 4000;
  };
  ASSERT_GT(need(big), need(small) + 4 * 9000);
  qznet::HostConfig h;
  h.name = "WSRV";
  h.home_drive = 'D';
  h.free_bytes = need(small);
  qznet::set_host(h);
  qznet::clear_calls();
  char name[21] = "BIG2";
  EXPECT_EQ(file(big, "CAROL", name, 0), 120);
  ASSERT_EQ(callback_log().calls.size(), 1u);
  EXPECT_EQ(callback_log().calls[0].code, 120) << "reported";
  for (const auto& c : qznet::calls()) EXPECT_NE(c.name, "C_dwg_open") << "nothing is written";
  EXPECT_FALSE(fs::exists(user_dir("CAROL") / "BIG2.QZD"));
  EXPECT_EQ(MD.current(), small);
  EXPECT_EQ(MD.active(), small);
  // The current model itself just fits.
  char small_name[21] = "SMALL";
  callback_log() = {};
  EXPECT_EQ(file(small, "CAROL", small_name, 0), 0);
  C_drm_flclose(small);
  C_drm_flclose(big);
}

TEST_F(LifeFile, OverwriteSkipsTheCountCheckANewDrawingDoesNot) {
  qznet::set_limit("WSRV", "D:|MECH|CAROL", 1);
  store_for("CAROL", "ONLY", drawing_layout());
  const int m = started("X");
  char name[21] = "ONLY";
  callback_log().answers = {2};
  EXPECT_EQ(file(m, "CAROL", name, 0), 0);
  callback_log() = {};
  callback_log().answers = {3};
  EXPECT_EQ(file(m, "CAROL", name, 0), 110) << "another answer goes through the count check";
  callback_log() = {};
  char fresh[21] = "FRESH";
  EXPECT_EQ(file(m, "CAROL", fresh, 0), 110);
  EXPECT_EQ(callback_log().calls.back().code, 110);
  C_drm_flclose(m);
}

TEST_F(LifeFile, FailedVerificationIs70ReportedNameNotUpdated) {
  const int m = started("X");
  QZPF2.word(27) = 1;
  // A read failing inside the verification: the first storage fault point
  // at which the filing answers 70.
  bool seen = false;
  for (int n = 1; n <= 80 && !seen; ++n) {
    callback_log() = {};
    char name[21] = "VER";
    qznet::fail_nth(qznet::Family::files, n, 65);
    const int r = file(m, "CAROL", name, 0x40000 | 0x400000);
    if (r != 70) continue;
    seen = true;
    ASSERT_GE(callback_log().reports(), 1);
    EXPECT_EQ(callback_log().calls.back().code, 70);
    std::array<int32_t, 6> stamp{1};
    C_mltmi_miqtim(m, stamp.data());
    EXPECT_EQ(stamp, (std::array<int32_t, 6>{})) << "the stamp of a failed filing is not updated";
  }
  EXPECT_TRUE(seen) << "no fault point made the verification fail";
  QZPF2.word(27) = 0;
  C_drm_flclose(m);
}

TEST_F(LifeFile, CheckExitVetoIs81WithoutReport) {
  const fs::path exe = base / "d" / "veto";
  fs::copy_file(QZ_UEXIT_PROG, exe, fs::copy_options::overwrite_existing);
  std::ofstream(exe.string() + ".cfg") << (base / "exit.log").string() << "\n0\n5\n";
  std::ofstream(base / "d" / "UEXIT.DEF", std::ios::binary) << "FILE_CHECK_SHELL=D:\\veto\n";
  qz::qzfile::set_user_exit_path("D:\\UEXIT.DEF");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  const int m = started("X");
  const int open = MD.open_models();
  char name[21] = "VETOED";
  EXPECT_EQ(file(m, "CAROL", name, 0x80000), 81);
  EXPECT_EQ(MD.open_models(), open) << "no copy of the model is left open";
  EXPECT_EQ(callback_log().reports(), 0);
  EXPECT_FALSE(fs::exists(user_dir("CAROL") / "VETOED.QZD"));
  C_drm_flclose(m);
}

TEST_F(LifeFile, FailingExistenceCheckIsReportedAndOverwritesNothing) {
  store_for("CAROL", "LOCKED", drawing_layout(0.0, '3'));
  const Bytes before = stored("CAROL", "LOCKED");
  const int m = started("X");
  // One failing list call inside the existence check (storage result 65,
  // which the check passes on), with every other step working: the
  // queries-family calls an existence check makes up to its list call.
  int32_t flags = 0;
  char password[9] = {};
  ASSERT_EQ(C_drm_drmchk(20, kWin, "MECH", "CAROL", "LOCKED", &flags, password), 0);  // caches warm
  const int nth = queries_place("C_dwg_list2", [&] { C_drm_drmchk(20, kWin, "MECH", "CAROL", "LOCKED", &flags, password); });
  ASSERT_GT(nth, 0);
  qznet::fail_nth(qznet::Family::queries, nth, 65);
  callback_log().answers = {2};
  char name[21] = "LOCKED";
  const int r = file(m, "CAROL", name, 0x400000);
  EXPECT_EQ(r, 65);
  ASSERT_EQ(callback_log().reports(), 1);
  EXPECT_EQ(callback_log().calls.back().code, 65);
  EXPECT_EQ(stored("CAROL", "LOCKED"), before);
  C_drm_flclose(m);
}

TEST_F(LifeFile, NullCallbackOverAStoredDrawingIs80AndOverwritesNothing) {
  store_for("CAROL", "KEEP", drawing_layout());
  const Bytes before = stored("CAROL", "KEEP");
  const int m = started("X");
  char name[21] = "KEEP";
  EXPECT_EQ(file(m, "CAROL", name, 0, nullptr), 80);
  EXPECT_EQ(stored("CAROL", "KEEP"), before);
  char fresh[21] = "NEWONE";
  EXPECT_EQ(file(m, "CAROL", fresh, 0, nullptr), 0) << "a new drawing needs no answer";
  C_drm_flclose(m);
}

TEST_F(LifeFile, FlagsOneAndTwoSecurityRecordAfterFiling) {
  store_for("CAROL", "PW", drawing_layout(0.0, '2', "SESAME"));
  const int m = called("PW");
  ASSERT_NE(m, 0);
  callback_log().answers = {2};
  char name[21] = "PW";
  ASSERT_EQ(file(m, "CAROL", name, 0), 0);
  EXPECT_EQ(callback_log().calls[0].code, 0) << "same stamp, same password";
  // The stored file carries security '2' and the password; the model's
  // record is blank again and the table keeps it.
  const Bytes f = stored("CAROL", "PW");
  ASSERT_GE(f.size(), 424u);
  EXPECT_EQ(f[20 + 65], '2');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[20 + 8]), 8), "SESAME  ");
  char security = 0, pw[8] = {};
  C_mltmi_drmsec(0, m, &security, pw);
  EXPECT_EQ(security, '1');
  EXPECT_EQ(std::string(pw, 8), std::string(8, ' '));
  C_drm_flclose(m);
}

}  // namespace
}  // namespace qz::test
