// Tests of the run end to end: the sample definition through the whole tool
// into a temporary drive (privilege file checked through the dump tool, and
// the log), the check of an existing privilege file, the replacement of the
// old file, the exit status, the command line, the listing log and the
// privilege resolution.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dump.h"
#include "prvtest.h"
#include "winkrnl.h"

namespace {

std::string dump_of(const std::filesystem::path& p, bool* ok = nullptr)
{
    return prvdump::privilege_file(prvtest::read_bytes(p), true, ok);
}

TEST_F(Drive, SampleEndToEnd)
{
    std::string out;
    ASSERT_EQ(run_main(home, prvtest::kSample, {"-LANG_E", "-LIST2"}, &out), 0) << out;
    bool ok = false;
    const std::string d = dump_of(home / "PRPRPRPR.PR4", &ok);
    EXPECT_TRUE(ok) << d;
    EXPECT_EQ(d,
              "HEADER title=\"QZ/V PRIVILEGE TABLE\" mode=\"2\" pad=\"\\x00\\x00\\x00\" users=3\n"
              "  workstation=\"                                \"\n"
              "  default=802AA000 version=\"V4.00   \"\n"
              "  reserved=zero\n"
              "MASTER length=170 user-id=\"ADMIN   \" password=\"TOPSECRT\" zero=0 groups=2\n"
              "  GROUP \"MECH\" fields 4:\"PR\" 6:\"DR\" 10:\"SN\" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" users=5\n"
              "    \"ALICE \" AAAAAA00\n    \"BOB   \" AAAAAA00\n    \"CAROL \" AAAAAA00\n    \"DAVE  \" AAAAAA00\n"
              "    \"ERIN  \" AAAAAA00\n"
              "  GROUP \"ELEC\" fields 10:\"AA\" 10:\"BB\" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" users=2\n"
              "    \"FRANK \" AAAAAA00\n    \"GRACE \" AAAAAA00\n"
              // ALICE: every MECH user FULL, every ELEC user VIEW.
              "USER length=170 user-id=\"ALICE   \" password=\"ALICEPW \" zero=0 groups=2\n"
              "  GROUP \"MECH\" fields 4:\"PR\" 6:\"DR\" 10:\"SN\" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" users=5\n"
              "    \"ALICE \" AAAAAAA0\n    \"BOB   \" AAAAAAA0\n    \"CAROL \" AAAAAAA0\n    \"DAVE  \" AAAAAAA0\n"
              "    \"ERIN  \" AAAAAAA0\n"
              "  GROUP \"ELEC\" fields 10:\"AA\" 10:\"BB\" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" users=2\n"
              "    \"FRANK \" 802AA000\n    \"GRACE \" 802AA000\n"
              // BOB: through LEADS, ALICE and BOB FULL, the rest of MECH the default;
              // FRANK NONE (left out), GRACE VIEW.
              "USER length=160 user-id=\"BOB     \" password=\"        \" zero=0 groups=2\n"
              "  GROUP \"MECH\" fields 4:\"PR\" 6:\"DR\" 10:\"SN\" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" users=5\n"
              "    \"ALICE \" AAAAAAA0\n    \"BOB   \" AAAAAAA0\n    \"CAROL \" 802AA000\n    \"DAVE  \" 802AA000\n"
              "    \"ERIN  \" 802AA000\n"
              "  GROUP \"ELEC\" fields 10:\"AA\" 10:\"BB\" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" users=1\n"
              "    \"GRACE \" 802AA000\n"
              // GUEST: NONE everywhere, so no group entry at all.
              "USER length=24 user-id=\"GUEST   \" password=\"GUESTPW \" zero=0 groups=0\n"
              "END 652\n");
    // Console: start line, one line per user-ID, end line; no password.
    EXPECT_EQ(out,
              "\nNOW PROCESSING ...\nUSER-ID <ALICE   > Now Processing...\nUSER-ID <BOB     > Now Processing...\n"
              "USER-ID <GUEST   > Now Processing...\nSUCCESSFULLY ENDED !\n\n");
    // The log: definition lines, group and master sections, user sections.
    const std::string log = prvtest::read_text(home / "PRVDEF.LOG");
    for (const char* pw : {"TOPSECRT", "ALICEPW", "GUESTPW"}) EXPECT_EQ(log.find(pw), std::string::npos) << pw;
    auto l = prvtest::lines(log);
    auto at = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
    const long g = at("* GROUP INFORMATION *");
    ASSERT_LT(g, static_cast<long>(l.size()));
    EXPECT_EQ(l[static_cast<size_t>(g + 2)], "TOTAL GROUP# =    2");
    EXPECT_EQ(l[static_cast<size_t>(g + 3)], std::string(19, '*'));
    EXPECT_EQ(l[static_cast<size_t>(g + 4)], "GROUP NAME =MECH");
    EXPECT_EQ(l[static_cast<size_t>(g + 5)], "      4  6 10  0  0  0  0  0");
    EXPECT_EQ(l[static_cast<size_t>(g + 6)], "     PR DR SN" + std::string(15, ' '));
    EXPECT_EQ(l[static_cast<size_t>(g + 7)], "    USER#      =  5");
    EXPECT_EQ(l[static_cast<size_t>(g + 8)], "    USER  NAME =ALICE     BOB       CAROL     DAVE      ERIN      ");
    EXPECT_LT(at("MASTER USER-ID       =ADMIN       PASSWORD   =********"), static_cast<long>(l.size()));
    EXPECT_LT(at("USE USER-ID?  YES"), static_cast<long>(l.size()));
    EXPECT_LT(at("USER-ID    =BOB         PASSWORD   =********"), static_cast<long>(l.size()));
    EXPECT_LT(at("GROUP      =ELEC        USER       =GRACE "), static_cast<long>(l.size()));
    EXPECT_EQ(l.back(), "WARNING NOT AUTHORIZED TO ANY GROUP,USER." + std::string(71 - 41, ' '));
    // Nothing else is left in the home directory.
    EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{});
}

TEST_F(Drive, ExistingFileOfModeTwoNeedsTheMasterIdAndPassword)
{
    ASSERT_EQ(run_main(home, prvtest::kSample, {"-LANG_E"}), 0);
    const auto first = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* message;
    };
    for (const Case& c : {Case{{"-LANG_E"}, 1, "ERROR   MASTER USER-ID IS NOT SPECIFIED."},
                          Case{{"ADMIN", "WRONG", "-LANG_E"}, 1, "ERROR   ILLEGAL MASTER PASSWORD SPECIFIED."},
                          Case{{"OTHER", "TOPSECRT", "-LANG_E"}, 1, "ERROR   ILLEGAL MASTER USER-ID SPECIFIED."},
                          Case{{"ADMIN", "TOPSECRT9", "-LANG_E"}, 1, "ERROR   MASTER USER-ID IS NOT SPECIFIED."},
                          Case{{"admin", "topsecrt", "-LANG_E"}, 0, "SUCCESSFULLY ENDED !"}}) {
        std::filesystem::remove(home / "PRVDEF.LOG");
        std::string out;
        EXPECT_EQ(run_main(home, nullptr, c.args, &out), c.exit) << c.args[0];
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args[0] << out;
        if (c.exit != 0) {
            EXPECT_NE(out.find("  EXAMPLE  qzprvgen"), std::string::npos) << "help follows";
            EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), first);
            EXPECT_FALSE(std::filesystem::exists(home / "PRVDEF.LOG")) << "nothing is opened";
        }
        EXPECT_EQ(out.find("TOPSECRT"), std::string::npos);
    }
}

TEST_F(Drive, ExistingFileOfModeOneNeedsNothing)
{
    ASSERT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    EXPECT_EQ(run_main(home, prvtest::kSample, {"-LANG_E"}), 0);
    bool ok = false;
    EXPECT_NE(dump_of(home / "PRPRPRPR.PR4", &ok).find("mode=\"2\""), std::string::npos);
}

// A stored password of fewer than 8 characters matches the padded command
// line; in an old-style file zero bytes count as blanks.
TEST_F(Drive, ShortStoredPasswordAndOldStyleZeros)
{
    std::vector<uint8_t> f(128 + 24, 0);
    std::memcpy(f.data(), "QZ/V PRIVILEGE TABLE2", 21);
    std::memcpy(&f[132], "BOSS\0\0\0\0PW\0\0\0\0\0\0A", 17);
    auto stored = f;
    qzprv_scramble(stored.data(), stored.size());
    std::ofstream(home / "PRPRPRPR.PR4", std::ios::binary).write(reinterpret_cast<char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    EXPECT_EQ(run_main(home, prvtest::kModeOne, {"BOSS", "PW", "-LANG_E"}), 0) << "old style: zeros are blanks";

    std::memcpy(&f[64], "V4.00   ", 8);
    stored = f;
    qzprv_scramble(stored.data(), stored.size());
    std::ofstream(home / "PRPRPRPR.PR4", std::ios::binary).write(reinterpret_cast<char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    std::string out;
    EXPECT_EQ(run_main(home, prvtest::kModeOne, {"BOSS", "PW", "-LANG_E"}, &out), 1) << "current style: zeros are zeros";
    EXPECT_NE(out.find("ILLEGAL MASTER USER-ID"), std::string::npos);

    std::memcpy(&f[132], "BOSS    PW      A", 17);
    stored = f;
    qzprv_scramble(stored.data(), stored.size());
    std::ofstream(home / "PRPRPRPR.PR4", std::ios::binary).write(reinterpret_cast<char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    EXPECT_EQ(run_main(home, prvtest::kModeOne, {"BOSS", "PW", "-LANG_E"}), 0);
}

TEST_F(Drive, DamagedExistingFile)
{
    struct Case {
        std::string bytes;  // plain bytes, scrambled when written
        const char* message;
    };
    for (const Case& c : {Case{"QZ/V PRIVILEGE", "UNABLE TO READ PRIVILEGE FILE."},
                          Case{"NOT A PRIVILEGE TABLE AT ALL", "PRIVILEGE FILE IS ILLEGAL."},
                          Case{"QZ/V PRIVILEGE TABLE2" + std::string(50, '\0'), "UNABLE TO READ PRIVILEGE FILE."}}) {
        std::string s = c.bytes;
        qzprv_scramble(reinterpret_cast<unsigned char*>(s.data()), s.size());
        prvtest::write_text(home / "PRPRPRPR.PR4", s);
        std::string out;
        EXPECT_EQ(run_main(home, prvtest::kModeOne, {"A", "B", "-LANG_E"}, &out), 1);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(prvtest::read_text(home / "PRPRPRPR.PR4"), s);
    }
}

TEST_F(Drive, FailuresLeaveTheOldFileAndExitNonZero)
{
    ASSERT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto old = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    // A definition error, then an error of the second pass.
    std::string out;
    EXPECT_EQ(run_main(home, "GROUPDEF G1\n", {"-LANG_E"}, &out), 1);
    EXPECT_NE(out.find("ERROR DETECTED  ABNORMALLY ENDED !"), std::string::npos);
    EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old);
    const std::string bad = std::string(prvtest::kSample) + "IDENTRY ZED,PW,(MECH,NOBODY,FULL)\n";
    EXPECT_EQ(run_main(home, bad.c_str(), {"-LANG_E"}), 1);
    EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old);
    EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{});
    EXPECT_EQ(run_main(home, nullptr, {"-HELP"}), 0) << "help alone is no failure";
}

// Puts the new privilege file in place: a rename that fails is reported
// (116), the old file stays as it was and no work file is left.
TEST_F(Drive, FailedRenameLosesNothing)
{
    ASSERT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto old = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    struct Injection {
        Injection() { prvsys::fail_replace_onto(C_prv_path("PRPRPRPR.PR4")); }
        ~Injection() { prvsys::fail_replace_onto(""); }
        Injection(const Injection&) = delete;
        Injection& operator=(const Injection&) = delete;
    } failing;
    std::string out;
    EXPECT_EQ(run_main(home, prvtest::kSample, {"-LANG_E"}, &out), 1);
    EXPECT_NE(out.find("ERROR   UNABLE TO RENAME TO PRPRPRPR.PR4"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR DETECTED  ABNORMALLY ENDED !"), std::string::npos) << out;
    EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old);
    EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{});
}

// Anything standing at the privilege file's name counts as an existing
// file: the check of the existing file refuses what is no regular file with
// its read failure (601) before anything else is opened, and leaves it in
// place. The FIFO is held open by a writer and
// holds the start of a privilege file of mode "1", so a check that read it
// would pass (or wait for more bytes) and the run would replace it.
TEST_F(Drive, ExistingNonFileIsRefusedAndKept)
{
    const std::filesystem::path prv = home / "PRPRPRPR.PR4";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "directory");
        std::filesystem::remove_all(prv);
        int writer = -1;
        if (fifo) {
            ASSERT_EQ(::mkfifo(prv.c_str(), 0600), 0);
            writer = ::open(prv.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(writer, 0);
            std::string head = std::string("QZ/V PRIVILEGE TABLE") + "1" + std::string(39, ' ');
            qzprv_scramble(reinterpret_cast<unsigned char*>(head.data()), head.size());
            ASSERT_EQ(::write(writer, head.data(), head.size()), static_cast<ssize_t>(head.size()));
        } else {
            ASSERT_TRUE(std::filesystem::create_directory(prv));
        }
        std::string out;
        EXPECT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}, &out), 1);
        if (writer >= 0) ::close(writer);
        EXPECT_NE(out.find("ERROR   UNABLE TO READ PRIVILEGE FILE."), std::string::npos) << out;
        EXPECT_EQ(out.find("NOW PROCESSING"), std::string::npos) << "nothing else is done: " << out;
        EXPECT_NE(out.find("ERROR DETECTED  ABNORMALLY ENDED !"), std::string::npos) << out;
        struct stat st {};
        ASSERT_EQ(::lstat(prv.c_str(), &st), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode)) << "the old entry is kept";
        EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(home / "PRVDEF.LOG"));
    }
    std::filesystem::remove(prv);
}

// What is no regular file at the privilege file's name is refused by its
// kind, before it is opened: opening a device can already act on it. A FIFO
// stands for the device here (the test can make one and watch it): one at
// the name and one behind a symbolic link at the name, each watched for
// opens while the run checks it.
TEST_F(Drive, NonFileAtTheNameIsNeverOpened)
{
    const std::filesystem::path prv = home / "PRPRPRPR.PR4";
    const std::filesystem::path elsewhere = root / "DEVICE";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a symbolic link to a FIFO" : "a FIFO");
        std::filesystem::remove(prv);
        std::filesystem::remove(elsewhere);
        const std::filesystem::path fifo = linked ? elsewhere : prv;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        if (linked) std::filesystem::create_symlink(fifo, prv);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
        std::string out;
        EXPECT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}, &out), 1);
        alignas(inotify_event) char events[4096];
        const ssize_t n = ::read(watch, events, sizeof events);
        ::close(watch);
        EXPECT_LT(n, 0) << "the FIFO was opened";
        EXPECT_NE(out.find("ERROR   UNABLE TO READ PRIVILEGE FILE."), std::string::npos) << out;
        EXPECT_EQ(out.find("NOW PROCESSING"), std::string::npos) << "nothing else is done: " << out;
        struct stat st {};
        ASSERT_EQ(::stat(prv.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the entry is kept";
        EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
    }
    std::filesystem::remove(prv);
    std::filesystem::remove(elsewhere);
}

TEST_F(Drive, ReplacedFileKeepsItsPermissions)
{
    ASSERT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    ASSERT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    struct stat st {};
    ASSERT_EQ(stat((home / "PRPRPRPR.PR4").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Drive, DriveChoice)
{
    // No home directory on the chosen drive: 701 and nothing created.
    std::filesystem::path other = root.string() + "-D";
    std::filesystem::create_directory(other);
    prvsys::map_drive('D', other.string());
    setenv("QZVOL", "d:", 1);
    std::string out;
    EXPECT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}, &out), 1);
    EXPECT_NE(out.find("ERROR   DIRECTORY QZHOME NOT EXIST OR FILE I/O ERROR."), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(other));
    // QZVOL D with a home there selects D.
    std::filesystem::create_directory(other / "QZHOME");
    prvtest::write_text(other / "QZHOME" / "PRVDEF.SYS", prvtest::kModeOne);
    EXPECT_EQ(run_main(home, nullptr, {"-LANG_E"}), 0);
    EXPECT_TRUE(std::filesystem::exists(other / "QZHOME" / "PRPRPRPR.PR4"));
    // QZVOL empty: the drive of the current directory.
    setenv("QZVOL", "", 1);
    ASSERT_EQ(prvsys::chdir("Q:\\"), 0);
    EXPECT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    EXPECT_TRUE(std::filesystem::exists(home / "PRPRPRPR.PR4"));
    qzk::reset();
    prvsys::map_drive('Q', root.string());
    prvsys::map_drive('D', "");
    std::filesystem::remove_all(other);
}

TEST_F(Drive, CommandLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* muid;
        int language, debug, list2, nolog;
    };
    for (const Case& c : {Case{{"boss", "pw", "-lang_j"}, "BOSS    ", 1, 0, 0, 0},
                          Case{{"BOSS", "PASSWORD9"}, "        ", 2, 0, 0, 0},
                          Case{{"-LIST2", "BOSS", "PW"}, "        ", 2, 0, 1, 0},
                          Case{{"-LANG_J", "-LANG_E", "-DEBUG_Y", "-NOLOG", "-UNKNOWN"}, "        ", 2, 1, 0, 1},
                          Case{{"-LANG_E", "-LANG_J"}, "        ", 1, 0, 0, 0}}) {
        std::vector<char*> argv = {const_cast<char*>("qzprvgen")};
        for (auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        C_prv_cvinit();
        PRVSET.language = 2;
        C_prv_cvinit2(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(prvtext::str(PRVCVT.muid), c.muid) << c.args[0];
        EXPECT_EQ(PRVSET.language, c.language) << c.args[0];
        EXPECT_EQ(PRVSET.debug, c.debug);
        EXPECT_EQ(PRVSET.list2, c.list2);
        EXPECT_EQ(PRVSET.nolog, c.nolog);
    }
}

TEST_F(Drive, NoLogLeavesAnExistingLogAlone)
{
    prvtest::write_text(home / "PRVDEF.LOG", "old log\r\n");
    EXPECT_EQ(run_main(home, "GROUPDEF G1\n", {"-LANG_E", "-NOLOG"}), 1);
    EXPECT_EQ(prvtest::read_text(home / "PRVDEF.LOG"), "old log\r\n");
}

TEST_F(Drive, ListingOfModeOneEndsWithTheMasterSection)
{
    std::string def = "GROUPDEF G1,(10,AA,10,BB),U1,U2,U3,U4,U5,U6,U7,U8,U9,U10,U11,U12\n";
    def += "MASTERID ADMIN,SECRET\nPRIVUSE NO\n";
    ASSERT_EQ(run_main(home, def.c_str(), {"-LANG_E", "-LIST2"}), 0);
    auto l = prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG"));
    EXPECT_EQ(l.back(), "USE USER-ID?  NO ");
    auto it = std::find(l.begin(), l.end(), "    USER#      = 12");
    ASSERT_NE(it, l.end());
    EXPECT_EQ(*(it + 1), "    USER  NAME =U1        U2        U3        U4        U5        ");
    EXPECT_EQ(*(it + 2), std::string(16, ' ') + "U6        U7        U8        U9        U10       ");
    EXPECT_EQ(*(it + 3), std::string(16, ' ') + "U11       U12       ");
    EXPECT_EQ(*(it - 1), "     AA BB" + std::string(18, ' '));
    EXPECT_EQ(*(it - 2), "     10 10  0  0  0  0  0  0");
}

TEST_F(Drive, JapaneseRun)
{
    std::string out;
    ASSERT_EQ(run_main(home, prvtest::kSample, {"-LANG_J", "-LIST2"}, &out), 0);
    EXPECT_NE(out.find(C_prv_text(kTxEndOk, 1)), std::string::npos);
    EXPECT_EQ(out.find("SUCCESSFULLY"), std::string::npos);
    const std::string log = prvtest::read_text(home / "PRVDEF.LOG");
    EXPECT_NE(log.find(C_prv_text(kTxLogGroupInfo, 1)), std::string::npos);
    EXPECT_NE(log.find(std::string(C_prv_text(kTxLogUserId, 1)) + "ALICE   "), std::string::npos);
    EXPECT_NE(log.find("UA   = A    "), std::string::npos) << "privilege values are the same";
}

// On an installation whose OEM code page is Japanese (932 or 942) and with
// no language option, the run speaks Japanese: the start line, the message
// of a failure on the console and in the log, the end lines; a language
// option still decides.
TEST_F(Drive, JapaneseInstallationRunsInJapanese)
{
    const uint32_t oem = GetOEMCP(), ansi = GetACP();
    struct Restore {
        uint32_t oem, ansi;
        ~Restore() { qzk::set_code_pages(oem, ansi); }
    } restore{oem, ansi};
    std::string japanese_failure;  // the Japanese text of message 202 (a group without fields)
    for (const auto& m : C_prv_msgtable())
        if (m.code == 202) japanese_failure = m.japanese;
    ASSERT_FALSE(japanese_failure.empty());
    for (const uint32_t cp : {932u, 942u}) {
        SCOPED_TRACE(cp);
        qzk::set_code_pages(cp, 932);
        std::string out;
        EXPECT_EQ(run_main(home, "GROUPDEF G1\n", {}, &out), 1);
        EXPECT_EQ(out.find(std::string("\n") + C_prv_text(kTxStart, 1) + "\n"), 0u) << out;
        EXPECT_NE(out.find(japanese_failure), std::string::npos) << out;
        EXPECT_NE(out.find(std::string(C_prv_text(kTxEndFail, 1)) + "\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
        EXPECT_NE(prvtest::read_text(home / "PRVDEF.LOG").find(japanese_failure), std::string::npos);
        ASSERT_EQ(run_main(home, prvtest::kModeOne, {}, &out), 0);
        EXPECT_NE(out.find(std::string(C_prv_text(kTxEndOk, 1)) + "\n"), std::string::npos) << out;
        ASSERT_EQ(run_main(home, prvtest::kModeOne, {"-LANG_E"}, &out), 0);
        EXPECT_NE(out.find("SUCCESSFULLY ENDED !\n"), std::string::npos) << out;
    }
    qzk::set_code_pages(437, 1252);
    std::string out;
    ASSERT_EQ(run_main(home, prvtest::kModeOne, {}, &out), 0);
    EXPECT_NE(out.find("SUCCESSFULLY ENDED !\n"), std::string::npos) << "another code page: English";
}

TEST_F(Drive, TimingLines)
{
    std::string out;
    ASSERT_EQ(run_main(home, prvtest::kSample, {"-LANG_E", "-EXETIM_ON"}, &out), 0);
    for (const char* t : {"<OPEN>     = ", "<READ,CHK> = ", "<MASTERID> = ", "<IDENTRY>  = ", "<CLOSE>    = ",
                          "<REN&DEL>  = ", "TOTAL TIME = "})
        EXPECT_NE(out.find(t), std::string::npos) << t;
    EXPECT_EQ(out.find("<LOG1>"), std::string::npos) << "only with -LIST2";
}

TEST_F(Drive, DebugTracesMaskCommandLinePassword)
{
    ASSERT_EQ(run_main(home, prvtest::kSample, {"-LANG_E"}), 0);
    std::string out;
    ASSERT_EQ(run_main(home, prvtest::kSample, {"ADMIN", "TOPSECRT", "-DEBUG_Y", "-LANG_E", "-LIST2"}, &out), 0);
    const std::string log = prvtest::read_text(home / "PRVDEF.LOG");
    for (const char* pw : {"TOPSECRT", "ALICEPW", "GUESTPW"}) {
        EXPECT_EQ(out.find(pw), std::string::npos) << pw;
        EXPECT_EQ(log.find(pw), std::string::npos) << pw;
    }
    EXPECT_NE(out.find("USERID,PASSWORD=ALICE   ,********     GROUP,USER=MECH,ALICE      PRIV=AAAAAAA0"),
              std::string::npos);
    // The privilege text before its preparation, user-ID and password blanked.
    const std::string alice = std::string(14, ' ') + "(MECH,FULL),(ELEC,VIEW)";
    EXPECT_NE(out.find(prvtext::fmt("MAKEUP...len,buf=%zu,<%s>\n", alice.size(), alice.c_str())), std::string::npos)
        << out;
    const std::string bob = std::string(5, ' ') + "LEADS,(ELEC,FRANK,NONE,GRACE,VIEW)";
    EXPECT_NE(out.find(prvtext::fmt("MAKEUP...len,buf=%zu,<%s>\n", bob.size(), bob.c_str())), std::string::npos);
}

// A master password given on the command line is copied, then blanked in the
// argument vector, so the process list does not show it.
TEST_F(Drive, CommandLinePasswordIsBlankedInArgv)
{
    std::string prog = "qzprvgen", uid = "admin", pwd = "topsecrt", opt = "-LANG_E";
    char* argv[] = {prog.data(), uid.data(), pwd.data(), opt.data(), nullptr};
    C_prv_cvinit();
    C_prv_cvinit2(4, argv);
    EXPECT_EQ(prvtext::str(PRVCVT.mpwd), "TOPSECRT");
    EXPECT_EQ(std::string(argv[2]), std::string(8, ' '));
    EXPECT_EQ(std::string(argv[1]), "admin") << "the user-ID stays";
    EXPECT_EQ(PRVSET.language, 2);
    // Not taken as a password: left as it is.
    std::string nine = "password9";
    char* argv2[] = {prog.data(), uid.data(), nine.data(), nullptr};
    C_prv_cvinit2(3, argv2);
    EXPECT_EQ(std::string(argv2[2]), "password9");
}

// ---------------------------------------------------------------------------
// Privilege resolution
// ---------------------------------------------------------------------------

// Resolves one IDENTRY privilege text over G1 (U1, U2, U3) and G2 (U4), with
// labels L1 (UA=A, ADD=A), L2 (UA=A, UP=A) and the default UA=A; the masks
// of the four users afterwards, or the code.
namespace run_cases {

struct Resolve {
    const char* text;
    int code;
    std::array<uint32_t, 4> masks;
};

void PrintTo(const Resolve& r, std::ostream* os) { *os << (*r.text ? r.text : "no text") << " gives " << r.code; }

}  // namespace run_cases
using run_cases::Resolve;

constexpr uint32_t DFL = 0x80000000u, L1 = 0xA0000000u, L2 = 0x88000000u;

class Resolution : public Drive, public ::testing::WithParamInterface<Resolve> {};

TEST_P(Resolution, ItemsInOrder)
{
    const std::string def = std::string("GROUPDEF G1,(20,AA),U1,U2,U3\nGROUPDEF G2,(20,AA),U4\nMASTERID A,B\n"
                                        "PRIVUSE YES\nPRIVDFL UA=A\nPRIVDEF L1,UA=A,ADD=A\nPRIVDEF L2,UA=A,UP=A\n"
                                        "COMGROUP C1,G2,U4,L1\nCOMGROUP C2,G1,L2\nIDENTRY JOE,PW,") +
                            GetParam().text + "\n";
    std::string out;
    ASSERT_EQ(run_tool(home, def.c_str(), {"-LANG_E", "-DEBUG_Y", "-NOLOG"}, &out), GetParam().code) << out;
    if (GetParam().code != 0) return;
    // The user record of JOE holds the masks in force (all users have UA=A here).
    bool ok = false;
    const std::string d = prvdump::privilege_file(
        prvtest::read_bytes(prvsys::native_path(PRVCVT.wfname[kWfOut].data())), false, &ok);
    ASSERT_TRUE(ok) << d;
    const std::string rec = d.substr(d.find("USER length"));
    const char* names[] = {"U1    ", "U2    ", "U3    ", "U4    "};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(rec.find(prvtext::fmt("\"%s\" %08X", names[i], GetParam().masks[i])), std::string::npos)
            << GetParam().text << " " << names[i] << "\n" << rec;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Resolution,
    ::testing::Values(Resolve{"(G1,L1),(G1,U1,L2)", 0, {L1, L1, L1, DFL}}, Resolve{"(G1,U1,L2),(G1,L1)", 0, {L2, L1, L1, DFL}},
                      Resolve{"C1", 0, {DFL, DFL, DFL, L1}}, Resolve{"C2,(G1,U2,L1)", 0, {L2, L2, L2, DFL}},
                      Resolve{"(G1,U1,L1,U3,L2)", 0, {L1, DFL, L2, DFL}}, Resolve{"(G1,U1,L1,U2)", 406, {}},
                      Resolve{"(G9,L1)", 416, {}}, Resolve{"(G1,NOBODY,L1)", 417, {}}, Resolve{"(G1,U1)", 414, {}},
                      Resolve{"(G1)", 406, {}}, Resolve{"((G1,L1))", 406, {}}, Resolve{"(G1,L1,L2)", 417, {}},
                      Resolve{"NOSUCH", 415, {}}, Resolve{"(G12345,L1)", 411, {}}, Resolve{"(G1,USER007,L1)", 412, {}},
                      Resolve{"(G1,LABEL1234)", 413, {}}, Resolve{"(G/1,L1)", 408, {}}, Resolve{"(G1,U/1,L1)", 410, {}},
                      Resolve{"(G1,L/1)", 409, {}}, Resolve{"", 405, {}}, Resolve{"(G1,L1", 406, {}},
                      // A dot typed inside the parentheses counts as one made from a comma.
                      Resolve{"(G1.L1)", 0, {L1, L1, L1, DFL}}, Resolve{"(G1.U1.L2),(G1,L1)", 0, {L2, L1, L1, DFL}},
                      // A part without a dot after a dotted one: each part needs its own.
                      Resolve{"(G1.L1),(G2)", 406, {}}));

TEST_F(Drive, FailingItemIsListedWithCommas)
{
    const char* def = "GROUPDEF G1,(20,AA),U1\nMASTERID A,B\nPRIVUSE YES\nPRIVDFL UA=A\nPRIVDEF L1,UA=A\n"
                      "IDENTRY JOE,PW,(G1,L1),(G1,NOBODY,L1)\n";
    EXPECT_EQ(run_tool(home, def, {"-LANG_E"}), 417);
    auto l = prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG"));
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], "G1,NOBODY,L1");
    EXPECT_EQ(l.back().rfind("ERROR   SPECIFIED USER IS NOT FOUND.", 0), 0u);
}

TEST_F(Drive, FailingComgroupIsListedByLabel)
{
    const char* def = "GROUPDEF G1,(20,AA),U1\nMASTERID A,B\nPRIVUSE YES\nPRIVDFL UA=A\nPRIVDEF L1,UA=A\n"
                      "COMGROUP BADONE,G1,U1,L1,U1\nIDENTRY JOE,PW,(G1,L1)\n";
    EXPECT_EQ(run_tool(home, def, {"-LANG_E"}), 312);
    auto l = prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG"));
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[l.size() - 3], "");
    EXPECT_EQ(l[l.size() - 2], "COMGROUP(BADONE  )");
}

// A COMGROUP text whose parentheses do not pair fails the COMGROUP check
// with 312: the log ends with an empty line, the statement's label and the
// message, which the console shows too.
TEST_F(Drive, ComgroupWithUnpairedParentheses)
{
    for (const char* text : {"G1,(U1,L1", "G1,U1,L1)", "G1,U1),L1", "((G1,U1,L1)"}) {
        SCOPED_TRACE(text);
        const std::string def = std::string("GROUPDEF G1,(20,AA),U1\nMASTERID A,B\nPRIVUSE YES\nPRIVDFL UA=A\n"
                                            "PRIVDEF L1,UA=A\nCOMGROUP LEADS,") +
                                text + "\nIDENTRY JOE,PW,(G1,L1)\n";
        std::string out;
        EXPECT_EQ(run_main(home, def.c_str(), {"-LANG_E"}, &out), 1);
        const std::string message = "ERROR   ILLEGAL DATA IN COMGROUP KEYWORD LINE.";
        const std::string shown = message + std::string(71 - message.size(), ' ');
        EXPECT_NE(out.find(shown + "\n"), std::string::npos) << out;
        auto l = prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG"));
        ASSERT_GE(l.size(), 5u);
        EXPECT_EQ(l[l.size() - 4], "000007  IDENTRY JOE,********,(G1,L1)") << "after the whole definition";
        EXPECT_EQ(l[l.size() - 5], "000006  COMGROUP LEADS," + std::string(text));
        EXPECT_EQ(l[l.size() - 3], "");
        EXPECT_EQ(l[l.size() - 2], "COMGROUP(LEADS   )");
        EXPECT_EQ(l.back(), shown);
    }
}

// A key counts as A when its A bit is set, whatever its P bit: a label that
// gives UA=A over a default of UA=P holds both bits of UA, and its users get
// their entries in the user record, listed with UA A and without warning 306.
TEST_F(Drive, UaOfBothBitsCountsAsA)
{
    const char* def = "GROUPDEF G1,(20,AA),U1,U2\nMASTERID A,B\nPRIVUSE YES\nPRIVDFL UA=P\n"
                      "PRIVDEF BOTH,UA=A,ADD=A\nIDENTRY JOE,PW,(G1,BOTH)\n";
    std::string out;
    ASSERT_EQ(run_main(home, def, {"-LANG_E", "-LIST2"}, &out), 0) << out;
    bool ok = false;
    const std::string d = dump_of(home / "PRPRPRPR.PR4", &ok);
    ASSERT_TRUE(ok) << d;
    EXPECT_NE(d.find("default=40000000"), std::string::npos) << d;
    const std::string rec = d.substr(d.find("USER length"));
    EXPECT_NE(rec.find("groups=1"), std::string::npos) << rec;
    EXPECT_NE(rec.find("users=2"), std::string::npos) << rec;
    EXPECT_NE(rec.find("\"U1    \" E0000000"), std::string::npos) << rec;
    EXPECT_NE(rec.find("\"U2    \" E0000000"), std::string::npos) << rec;
    const std::string log = prvtest::read_text(home / "PRVDEF.LOG");
    const auto l = prvtest::lines(log);
    const auto u1 = std::find(l.begin(), l.end(), "GROUP      =G1          USER       =U1    ");
    ASSERT_NE(u1, l.end()) << log;
    EXPECT_EQ(*(u1 + 1), "UA   = A    ADD  = A    UP   = N    DEL  = N    CH   = N    ROS  = N    ");
    EXPECT_EQ(log.find("WARNING ALL ACCESS IS DENIED"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING NOT AUTHORIZED"), std::string::npos) << log;
}

TEST_F(Drive, LongPrivilegeTexts)
{
    const std::string head = "GROUPDEF G1,(20,AA),U1\nMASTERID A,B\nPRIVUSE YES\nPRIVDFL UA=A\nPRIVDEF L1,UA=A\n";
    const std::string piece = "(G1,L1),(G1,L1),(G1,L1),(G1,L1),(G1,L1),(G1,L1),(G1,L1),(G1,L1),(G1,L1),(G1,L1),";
    std::string def = head + "IDENTRY JOE,PW,\n";
    for (int i = 0; i < 98; ++i) def += piece + "\n";
    def += "(G1,L1)\n";
    EXPECT_EQ(run_tool(home, def.c_str(), {"-LANG_E", "-NOLOG", "-READBUF", "126"}), 0) << "99 continuation lines";
    std::filesystem::remove(home / "PRPRPRPR.PR4");
    def = head + "IDENTRY JOE,PW,\n";
    for (int i = 0; i < 99; ++i) def += piece + "\n";
    def += "(G1,L1)\n";
    EXPECT_EQ(run_tool(home, def.c_str(), {"-LANG_E", "-NOLOG", "-READBUF", "126"}), 311) << "100th continuation line";
}

// A privilege text longer than 12,800 bytes (more than the reader can
// gather, so the work files are written here by hand): 418.
TEST_F(Drive, PrivilegeTextTooLong)
{
    prvtest::write_text(home / "PRVDEF.SYS", "");
    ASSERT_EQ(C_prv_cvopen(), 0);
    prvtest::add_group("G1", {"U1"});
    std::string text = "JOE,PW,";
    while (text.size() <= 12800) text += "(G1,L1),";
    uint8_t rec[20] = {'J', 'O', 'E', ' ', ' ', ' ', ' ', ' ', 'P', 'W', ' ', ' ', ' ', ' ', ' ', ' '};
    prvtext::put32(rec + 16, static_cast<uint32_t>(text.size()));
    int n = 0;
    ASSERT_EQ(C_prv_write(PRVCVT.hdl[kHdlUid], 20, rec, &n), 0);
    ASSERT_EQ(C_prv_fwrite(PRVCVT.strm[kStrIdt], static_cast<int>(text.size()), text.data(), &n), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(C_prv_dread2(), 418);
    ::testing::internal::GetCapturedStdout();
    C_prv_cvclose();
}

TEST_F(Drive, ListedDefinitionLinesHidePasswords)
{
    const char* def = "GROUPDEF G1,(20,AA),U1\nMASTERID ADMIN , TOPSECRT\nPRIVUSE YES\nPRIVDFL UA=A\n"
                      "PRIVDEF L1,UA=A\nIDENTRY JOE,JOESPW,(G1,L1)\nIDENTRY ANN,,(G1,L1)\nIDENTRY BAD TOPSECRT,(G1,L1)\n";
    EXPECT_EQ(run_tool(home, def, {"-LANG_E"}), 406);
    const std::string log = prvtest::read_text(home / "PRVDEF.LOG");
    EXPECT_EQ(log.find("TOPSECRT"), std::string::npos) << log;
    EXPECT_EQ(log.find("JOESPW"), std::string::npos) << log;
    auto l = prvtest::lines(log);
    EXPECT_EQ(l[1], "000002  MASTERID ADMIN , ********");
    EXPECT_EQ(l[5], "000006  IDENTRY JOE,********,(G1,L1)");
    EXPECT_EQ(l[6], "000007  IDENTRY ANN,,(G1,L1)");
    EXPECT_EQ(l[7], "000008  IDENTRY BAD ********,(G1,L1)");
}

}  // namespace
