// Counterpart conversion end to end: a call converts, loads and deletes its
// work files, a filing converts and sends; the batch files of both
// directions; the front end's result table and the stored error code; the
// removal of counterpart volumes when the front end cannot start; the
// control-character refusal; the owner-only batch file; and no batch,
// exchange or work file left after a failure at any step.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include <fstream>

#include "QZDRM1/life_fixture.h"
#include "sysrt_files.h"
#include "winkrnl.h"

namespace qz::test {
namespace {

// Drives conversion at three levels: whole calls and filings (C_drm_flcall, C_drm_flfile), the
// conversion entries beneath them (C_drmdf_dfjvqz, C_drmdf_dfqzjv), and the front end's own
// DFIF_dfif_execute. Conversion logs in and starts the front end before its tests; ConversionStart
// does neither, so its tests can make the start itself fail. A test stores a counterpart drawing,
// runs a call and reads the outcome from shared records: executions() for command, batch lines and
// result, callback_log() for reports, stray_work_files() for leftovers. Faults are armed just
// before the call they are meant to hit, after any reset.
class Conversion : public LifeFixture {
 protected:
  void SetUp() override {
    LifeFixture::SetUp();
    login("KATO", "KATOPW");
    start_front_end();
  }
  fs::path counterpart_file(const std::string& name) const { return base / "j" / "DSGN" / "KATO" / name; }
  // The batch lines of the last conversion the front end was asked for.
  static std::vector<std::string> last_batch() {
    // An empty record gives an empty batch, since back() on it would be undefined. The lines are
    // returned by value, so a batch taken earlier stays valid when a later conversion extends the
    // record.
    const auto& e = qz::dftr::executions();
    return e.empty() ? std::vector<std::string>{} : e.back().batch;
  }
};

TEST_F(Conversion, CallConvertsLoadsAndDeletesItsWorkFiles) {
  store_counterpart("CPART", drawing_layout(254000.0));
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kJv, "DSGN", "KATO", "CPART", 0, call_callback, &m), 0);
  ASSERT_NE(m, 0);
  // Follows from the 254000.0 passed to drawing_layout above: 254000 / 25400 = 10.
  EXPECT_EQ(UNITS.real(8), 10.0);
  ASSERT_EQ(callback_log().reports(), 1);
  EXPECT_EQ(callback_log().calls.back().code, 0);
  EXPECT_EQ(stray_work_files(), std::vector<std::string>{}) << "batch, exchange and work drawing deleted";
  // The vectors are compared whole, so one more file, or the same names in another order, fails
  // here.
  EXPECT_EQ(work_files(), (std::vector<std::string>{"DFMSG.LST", "DFMSG2.LST", "RNRSLT.LST"}));
  ASSERT_EQ(qz::dftr::executions().size(), 1u);
  EXPECT_EQ(qz::dftr::executions()[0].result, 0);
  C_drm_flclose(m);

  // Counterpart-only notes: 530 goes on as success.
  store_counterpart("NOTED", drawing_layout(), "a note the native format cannot hold");
  // Drops the first call's report, so that back() below can come only from this call.
  callback_log() = {};
  ASSERT_EQ(C_drm_flcall(kJv, "DSGN", "KATO", "NOTED", 0, call_callback, &m), 0);
  // Front end result 5 is code 530 in the table of FrontEndResultTableAndStoredErrorCode; the call
  // itself still returns 0 and reports 0.
  EXPECT_EQ(qz::dftr::executions().back().result, 5);
  EXPECT_EQ(callback_log().calls.back().code, 0);
  EXPECT_EQ(stray_work_files(), std::vector<std::string>{});
  C_drm_flclose(m);
}

TEST_F(Conversion, GoldenBatchFilesOfBothDirections) {
  store_counterpart("ABCDEFGHIJKLMNOPQRST", drawing_layout());
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kJv, "DSGN", "KATO", "ABCDEFGHIJKLMNOPQRST", 0, call_callback, &m), 0);
  const auto fetch = last_batch();
  // Seven common lines plus COMPRESS, OVERLAY, QZPREC, PROC and DOSFIL make 12. It must be an
  // ASSERT, because the checks below index up to fetch[11] and would read past a shorter batch.
  ASSERT_EQ(fetch.size(), 12u);
  const std::vector<std::string> head = {"DISKOUT=YES", "GROUP=DSGN", "USER=KATO", "JVGROUP=DSGN",
                                         "JVUSER=KATO", "DOSDRV=L", "PATH=\\QZHOME"};
  EXPECT_EQ(std::vector<std::string>(fetch.begin(), fetch.begin() + 7), head);
  EXPECT_EQ(fetch[7], "COMPRESS=OFF");
  EXPECT_EQ(fetch[8], "OVERLAY=NO");
  EXPECT_EQ(fetch[9], "QZPREC=D");
  EXPECT_EQ(fetch[10], "PROC=JVQZ");
  EXPECT_EQ(fetch[11].rfind("   DOSFIL=", 0), 0u);
  // Three letters, five digits and the four characters of .XXX give 12. The name differs from run
  // to run, so its length is checked and not its text.
  EXPECT_EQ(fetch[11].size(), std::string("   DOSFIL=").size() + 12) << "aab<5 digits>.XXX";
  // A reference into the recorded execution. It is used up before the filing below, which adds an
  // execution and may move the stored ones.
  const std::string& command = qz::dftr::executions().back().command;
  EXPECT_EQ(command.rfind("  DFBAT=L:\\QZHOME\\", 0), 0u) << command;
  EXPECT_NE(command.find(" EXT=QZ2R  TMPDWG=L:\\QZHOME\\"), std::string::npos) << command;
  EXPECT_NE(command.find(" DFMSG=L:\\QZHOME\\DFMSG.LST DFMSG2=L:\\QZHOME\\DFMSG2.LST ID=KATO  "),
            std::string::npos)
      << command;

  // Filing it back: direction 1 with the login line and the split name.
  qz::cvt::set_model_type(2);
  // Twenty characters and the terminator fill the array exactly. The PNFN line below carries the
  // same name cut after 16 characters, 16 + 4 = 20.
  char name[21] = "ABCDEFGHIJKLMNOPQRST";
  callback_log().answers = {2};
  ASSERT_EQ(C_drm_flfile(m, kJv, "DSGN", "KATO", name, 0, file_callback), 0);
  qz::cvt::clear_model_type();
  const auto send = last_batch();
  // One line more than the fetch: JVINFO and PNFN are added and QZPREC is gone, 12 + 2 - 1 = 13.
  ASSERT_EQ(send.size(), 13u);
  EXPECT_EQ(std::vector<std::string>(send.begin(), send.begin() + 7), head);
  EXPECT_EQ(send[7], "JVINFO=JLOGIN,********") << "the stand-in's record masks the password";
  EXPECT_EQ(send[8], "COMPRESS=OFF");
  EXPECT_EQ(send[9], "OVERLAY=NO");
  EXPECT_EQ(send[10], "PROC=QZJV");
  EXPECT_EQ(send[11].rfind("   DOSFIL=", 0), 0u);
  EXPECT_EQ(send[12], "   PNFN=ABCDEFGHIJKLMNOP,QRST");
  EXPECT_EQ(stray_work_files(), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(base / "l" / "QZHOME" / "SNRSLT.LST"));
  // The counterpart host holds the filed drawing, convertible back.
  const Bytes back = read_file(counterpart_file("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_TRUE(qz::dftr::older_of(back).has_value());
  C_drm_flclose(m);
}

TEST_F(Conversion, BatchFileIsCreatedOwnerOnly) {
  store_counterpart("CPART", drawing_layout());
  // Comes after the store, so that files created while setting up are not judged.
  qzk::clear_creations();
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kJv, "DSGN", "KATO", "CPART", 0, call_callback, &m), 0);
  bool batch_seen = false;
  for (const auto& c : qzk::creations()) {
    if (c.host.find(".XXX") == std::string::npos) continue;
    // The mask keeps the group and other permission bits: 0600 leaves 0, while 0644 would leave
    // 0044 and fail.
    EXPECT_EQ(c.mode & 0077u, 0u) << c.host;
    batch_seen = true;
  }
  // Without the flag the test would pass when no .XXX file was created at all.
  EXPECT_TRUE(batch_seen);
  C_drm_flclose(m);
}

TEST_F(Conversion, ControlCharactersAreRefusedBeforeAnyFileIsWritten) {
  struct Case {
    const char* group;
    const char* user;
    const char* name;
  };
  // One bad character in each field in turn. The batch is read line by line, so the newline in the
  // last name would otherwise put PROC=X on a line of its own.
  const std::vector<Case> cases = {
      {"DS\nN", "KATO", "CPART"}, {"DSGN", "KA\tO", "CPART"}, {"DSGN", "KATO", "CP\nPROC=X"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + "|" + c.user + "|" + c.name);
    char work[260] = {};
    const int r = C_drmdf_dfjvqz(kJv, c.group, c.user, c.name, work);
    EXPECT_EQ(r, 511);
    EXPECT_EQ(work[0], '\0');
    EXPECT_EQ(stray_work_files(), std::vector<std::string>{});
    // The first two cases have a sound name, so the filing gets one with \x01 in its place; the
    // third passes its own. The std::string makes this a comparison of text, not of pointers.
    EXPECT_EQ(C_drmdf_dfqzjv(kJv, "DSGN", "KATO", c.name == std::string("CPART") ? "CP\x01" : c.name,
                             "L:\\QZHOME\\none.XXX"),
              511);
  }
  EXPECT_TRUE(qz::dftr::executions().empty());
}

TEST_F(Conversion, FrontEndResultTableAndStoredErrorCode) {
  store_counterpart("CPART", drawing_layout());
  struct Case {
    int front_end;
    int fetch_code;  // C_drmdf_dfjvqz
    int send_code;   // C_drmdf_dfqzjv
  };
  // The last row is a result with no code of its own: it becomes 590 on a fetch and 591 on a
  // filing. The other rows give the same code in both directions.
  const std::vector<Case> cases = {{1, 542, 542}, {2, 520, 520}, {3, 521, 521}, {4, 522, 522}, {5, 530, 530},
                                   {10, 540, 540}, {20, 541, 541}, {60, 560, 560}, {7, 590, 591}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front_end);
    // Starts from 0, so the 0 expected after a result with its own code cannot be a leftover of an
    // earlier conversion.
    C_drmdf_dfserrc(0);
    qz::dftr::fail_nth(qz::dftr::Step::execute, 1, c.front_end);
    char work[260] = {};
    const int r = C_drmdf_dfjvqz(kJv, "DSGN", "KATO", "CPART", work);
    EXPECT_EQ(r, c.fetch_code);
    EXPECT_EQ(C_drmdf_dfgerrc(), c.fetch_code == 590 ? 7 : 0);
    // A name left in work means that the file now belongs to the caller; if it stayed, the next
    // check would find it.
    if (work[0] != '\0') SYS_file_delete(work, 2);
    EXPECT_EQ(stray_work_files(), std::vector<std::string>{});
    qz::dftr::fail_nth(qz::dftr::Step::execute, 1, c.front_end);
    EXPECT_EQ(C_drmdf_dfqzjv(kJv, "DSGN", "KATO", "CPART", "L:\\QZHOME\\none.XXX"), c.send_code);
    EXPECT_EQ(C_drmdf_dfgerrc(), c.send_code == 591 ? 7 : 0);
    EXPECT_EQ(stray_work_files(), std::vector<std::string>{});
  }
  // A storage failure of the fetch is kept as the error code: 590.
  qznet::fail_nth(qznet::Family::transfer, 1, 65);
  char work[260] = {};
  EXPECT_EQ(C_drmdf_dfjvqz(kJv, "DSGN", "KATO", "CPART", work), 590);
  // 590 alone does not tell the causes apart: the stored code is 7 for the unlisted front end
  // result above, 65 for this transfer.
  EXPECT_EQ(C_drmdf_dfgerrc(), 65);
}

TEST_F(Conversion, FailedConversionDeletesTheWorkDrawingItNamed) {
  store_counterpart("CPART", drawing_layout());
  // The front end writes the work drawing, then cannot write its message
  // list (a directory stands in its place): result 8, code 590.
  fs::create_directories(base / "l" / "QZHOME" / "DFMSG.LST");
  char work[260] = {};
  EXPECT_EQ(C_drmdf_dfjvqz(kJv, "DSGN", "KATO", "CPART", work), 590);
  EXPECT_EQ(C_drmdf_dfgerrc(), 8);
  // The name is cleared along with the file, so a caller that deletes whatever work names has
  // nothing left to delete.
  EXPECT_EQ(work[0], '\0');
  EXPECT_EQ(stray_work_files(), std::vector<std::string>{}) << "the work drawing went too";
}

// The front end read directly: hostile command texts and batch files, a
// wrong login and damaged drawings are refused with their results.
TEST_F(Conversion, FrontEndRefusesWhatItCannotParse) {
  const fs::path dir = base / "l" / "QZHOME";
  int batches = 0;
  // Numbers the files so that no case overwrites another's batch. The temporary stream closes at
  // the end of its statement, so the text is on disk before the path is returned.
  const auto batch = [&](const std::string& text) {
    const std::string file = "b" + std::to_string(++batches) + ".XXX";
    std::ofstream(dir / file, std::ios::binary) << text;
    return "L:\\QZHOME\\" + file;
  };
  DrawingFileLayout s = drawing_layout();
  s.reserved = qz::cvt::kOlderFormatVersion;
  write_file(dir / "n.XXX", build_drawing_file(s).file);
  // The same 13 lines as the golden filing batch, but with the login in clear and the name padded
  // with blanks to its 16 and 4 characters.
  const std::string good_to =
      "DISKOUT=YES\nGROUP=DSGN\nUSER=KATO\nJVGROUP=DSGN\nJVUSER=KATO\nDOSDRV=L\nPATH=\\QZHOME\n"
      "JVINFO=JLOGIN,JPASS\nCOMPRESS=OFF\nOVERLAY=NO\nPROC=QZJV\n   DOSFIL=x.XXX\n   PNFN=CPART           ,    \n";
  const auto command = [&](const std::string& b, const std::string& native) {
    return "  DFBAT=" + b + " EXT=QZ2R  TMPDWG=" + native +
           " DFMSG=L:\\QZHOME\\DFMSG.LST DFMSG2=L:\\QZHOME\\DFMSG2.LST ID=KATO";
  };
  struct Case {
    const char* what;
    std::string command;
    int result;
  };
  std::string wrong_login = good_to;
  // 12 is the length of the text being replaced, as 10 below is that of the PROC line with its
  // newline; both must follow any change to good_to.
  wrong_login.replace(wrong_login.find("JLOGIN,JPASS"), 12, "INTRUDER,GUESS");
  std::string no_proc = good_to;
  no_proc.erase(no_proc.find("PROC=QZJV\n"), 10);
  // The entries are evaluated in order, so the "good" case writes b1.XXX; the "damaged drawing"
  // case at the end passes that batch text as its native drawing.
  const std::vector<Case> cases = {
      {"good", command(batch(good_to), "L:\\QZHOME\\n.XXX"), 0},
      {"no items", "DFBAT", 1},
      {"unknown item", command(batch(good_to), "L:\\QZHOME\\n.XXX") + " RUN=ME", 1},
      {"control character", command(batch(good_to), "L:\\QZHOME\\n\x01.XXX"), 1},
      {"missing batch", command("L:\\QZHOME\\none.XXX", "L:\\QZHOME\\n.XXX"), 2},
      {"unknown batch key", command(batch(good_to + "SHELL=YES\n"), "L:\\QZHOME\\n.XXX"), 3},
      {"batch without procedure", command(batch(no_proc), "L:\\QZHOME\\n.XXX"), 3},
      {"batch line without =", command(batch(good_to + "GARBAGE\n"), "L:\\QZHOME\\n.XXX"), 3},
      {"wrong login", command(batch(wrong_login), "L:\\QZHOME\\n.XXX"), 4},
      {"damaged drawing", command(batch(good_to), "L:\\QZHOME\\b1.XXX"), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects -1, so a status the front end leaves unset fails the check.
    int32_t status = -1;
    EXPECT_EQ(DFIF_dfif_execute(0, c.command.c_str(), "JSRV", "7001", &status), c.result);
    EXPECT_EQ(status, c.result);
  }
  int32_t status = 0;
  EXPECT_EQ(DFIF_dfif_execute(0, command(batch(good_to), "x").c_str(), "JSRV", "7002", &status), 20);
  // A truncated or altered counterpart drawing is refused whole.
  const auto cp = qz::dftr::counterpart_of(build_drawing_file(s).file);
  ASSERT_TRUE(cp.has_value());
  // From nothing at all to a single byte short of the whole.
  for (std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{423}, cp->size() - 1}) {
    const Bytes shortened(cp->begin(), cp->begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(qz::dftr::older_of(shortened).has_value()) << cut;
  }
  Bytes altered = *cp;
  // Flipping the lowest bit changes the byte by exactly one and leaves the length alone, so a
  // length check could not notice it. The change is made in a copy; the last line shows the
  // original still converts.
  altered[500] ^= 1;
  EXPECT_FALSE(qz::dftr::older_of(altered).has_value()) << "the byte sum tells";
  EXPECT_TRUE(qz::dftr::older_of(*cp).has_value());
}

TEST_F(Conversion, NoWorkFileLeftAfterAFailureAtAnyStep) {
  store_counterpart("CPART", drawing_layout());
  // Each step of a call and of a filing, failed in turn.
  struct Fault {
    const char* what;
    std::function<void()> arm;
  };
  const std::vector<Fault> faults = {
      {"fetch", [] { qznet::fail_nth(qznet::Family::transfer, 1, 65); }},
      {"front end", [] { qz::dftr::fail_nth(qz::dftr::Step::execute, 1, 7); }},
      {"load", [] { qz::outside::set_answer("C_V2_miload", 500); }},
      {"raster", [] { qz::outside::set_answer("C_raster_rstrread", 1); }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    // Must come before arm(), as it clears the answers set for the previous fault and would clear
    // this one too.
    qz::outside::reset();
    f.arm();
    int32_t m = 0;
    EXPECT_NE(C_drm_flcall(kJv, "DSGN", "KATO", "CPART", 0, call_callback, &m), 0);
    // A load that fails midway must also close the model it had opened.
    EXPECT_EQ(MD.open_models(), 0);
    EXPECT_EQ(stray_work_files(), std::vector<std::string>{});
  }
  qz::outside::reset();
  const std::vector<Fault> file_faults = {
      {"writer", [] { qz::outside::set_answer("C_V2_misave", 65); }},
      {"front end", [] { qz::dftr::fail_nth(qz::dftr::Step::execute, 1, 8); }},
      {"send", [] { qznet::fail_nth(qznet::Family::transfer, 1, 65); }},
      {"model copy back", [] { qz::outside::set_answer("C_mdlut_mdlrstr", 1); }},
  };
  int32_t m = 0;
  // One model, loaded with no fault armed, serves all the filings below; without it they would
  // have nothing to file.
  ASSERT_EQ(C_drm_flcall(kJv, "DSGN", "KATO", "CPART", 0, call_callback, &m), 0);
  qz::cvt::set_model_type(2);
  for (const Fault& f : file_faults) {
    SCOPED_TRACE(f.what);
    qz::outside::reset();
    f.arm();
    // The reset empties the queued answers together with the reports, so the answer has to be set
    // again after it.
    callback_log() = {};
    callback_log().answers = {2};
    char name[21] = "CPART";
    const int r = C_drm_flfile(m, kJv, "DSGN", "KATO", name, 0, file_callback);
    // The return value for a failed copy back is left open here; the leftover check still applies
    // to it.
    if (std::string(f.what) != "model copy back") {
      EXPECT_NE(r, 0);
    }
    EXPECT_EQ(stray_work_files(), std::vector<std::string>{});
  }
  qz::outside::reset();
  qz::cvt::clear_model_type();
  C_drm_flclose(m);
}

TEST_F(Conversion, ServerStateHostTextsAndTheStop) {
  EXPECT_TRUE(qz::dftr::running());
  EXPECT_EQ(qz::dftr::server_port(), "7001");
  char host[200], port[200];
  std::string long_host(130, 'h');
  std::strcpy(host, long_host.c_str());
  std::strcpy(port, "7002");
  // Cuts the host in place, 130 characters to 121, so the arguments must be writable arrays and
  // not literals; host2 and port2 below are arrays for the same reason.
  C_drmdf_dfshost(host, port);
  EXPECT_EQ(std::strlen(host), 121u) << "cut in the caller's buffer as well";
  char got_host[200] = {}, got_port[200] = {};
  C_drmdf_dfghost(got_host, got_port);
  EXPECT_EQ(std::string(got_host), std::string(121, 'h'));
  EXPECT_EQ(std::string(got_port), "7002");
  EXPECT_EQ(C_drmdf_dfterm(), 60) << "no server runs on port 7002";
  char host2[] = "JSRV", port2[] = "7001";
  C_drmdf_dfshost(host2, port2);
  qz::dftr::reset();
  start_front_end();
  EXPECT_EQ(C_drmdf_dfterm(), 0);
  EXPECT_FALSE(qz::dftr::loaded());
}

class ConversionStart : public LifeFixture {
 protected:
  // Counterpart volumes next to each other (ids 9, 10, 12 of the fixture
  // and 20, 21).
  std::vector<qzidm::Volume> volumes() override {
    auto v = LifeFixture::volumes();
    // With ids 20 and 21 side by side, a walk that removes 20 must still find 21 as its next
    // volume.
    v.push_back({20, 16, 0, 0, 1, "J2", "JSRV", "", "JLOGIN", "JPASS", "DSGN", "KATO"});
    v.push_back({21, 8, 0, 0, 1, "J3", "JSRV", "", "JLOGIN", "JPASS", "DSGN", "KATO"});
    return v;
  }
};

TEST_F(ConversionStart, FrontEndThatCannotStartRemovesEveryCounterpartVolume) {
  for (const auto step : {qz::dftr::Step::load, qz::dftr::Step::spawn}) {
    qz::dftr::reset();
    // Loaded anew in each pass, because the failed start of the pass before has removed the
    // counterpart volumes.
    ASSERT_TRUE(qzidm::load_volume_file((base / "VOLUMES").string()));
    qz::dftr::fail_nth(step, 1, 1);
    EXPECT_EQ(C_drmdf_dfinit(), 540);
    std::vector<int> left;
    for (int v = IDM_idm_vvtbl_vvnext(0); v != 0; v = IDM_idm_vvtbl_vvnext(v)) left.push_back(v);
    EXPECT_EQ(left, (std::vector<int>{kWin, kWinDir, kNoHost, kWorkDrive}));
  }
  // A volume the table refuses to remove is passed over: the walk ends and
  // the others go.
  qz::dftr::reset();
  ASSERT_TRUE(qzidm::load_volume_file((base / "VOLUMES").string()));
  qz::dftr::fail_nth(qz::dftr::Step::load, 1, 1);
  // Makes the first removal fail, which is that of kJv, so it is the one counterpart volume left
  // below. The walk has to step on from it; starting over would meet it again without end.
  qzidm::fail_nth(qzidm::Family::table, 1, 0);
  EXPECT_EQ(C_drmdf_dfinit(), 540);
  std::vector<int> left;
  for (int v = IDM_idm_vvtbl_vvnext(0); v != 0; v = IDM_idm_vvtbl_vvnext(v)) left.push_back(v);
  EXPECT_EQ(left, (std::vector<int>{kWin, kWinDir, kJv, kNoHost, kWorkDrive}));
}

TEST_F(ConversionStart, CompressedQueryConvertsACounterpartDrawing) {
  ASSERT_EQ(C_drmdf_dfinit(), 0);
  login("KATO", "KATOPW");
  store_counterpart("CPART", drawing_layout());
  // 7 is neither answer the query gives, so the 0 below must have been written by it.
  int32_t compressed = 7;
  EXPECT_EQ(C_flut_orcmprs(kJv, "DSGN", "KATO", "CPART", &compressed), 0);
  EXPECT_EQ(compressed, 0);
  EXPECT_EQ(stray_work_files(), std::vector<std::string>{}) << "the work drawing is deleted";
  // The one execution shows that the answer came from a conversion, which the native queries below
  // are not checked for.
  EXPECT_EQ(qz::dftr::executions().size(), 1u);
  // A native drawing: plain 0, compressed 1, missing 1.
  store("PLAIN", drawing_layout());
  DrawingFileLayout c = drawing_layout();
  c.compressed = true;
  put(build_drawing_file(c), "PACKED");
  login("ALICE", "ALICEPW");
  EXPECT_EQ(C_flut_orcmprs(kWin, "MECH", "ALICE", "PLAIN", &compressed), 0);
  EXPECT_EQ(compressed, 0);
  EXPECT_EQ(C_flut_orcmprs(kWin, "MECH", "ALICE", "PACKED", &compressed), 0);
  EXPECT_EQ(compressed, 1);
  EXPECT_EQ(C_flut_orcmprs(kWin, "MECH", "ALICE", "NOSUCH", &compressed), 1);
  EXPECT_EQ(C_flut_orcmprs(kNoHost, "MECH", "ALICE", "PLAIN", &compressed), 60);
}

}  // namespace
}  // namespace qz::test
