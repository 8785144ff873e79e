// Tests of how a run treats the files around the privilege file: the modes
// files are created with, the group of a replaced privilege file, runs
// broken off by a signal or an exception, the exit status, the listing log
// (one whole run, never written through a link), definition files that are
// no regular file, definition lines longer than the line length,
// definition files beginning with a byte-order mark or ending their lines
// with carriage returns only, and control bytes in the listed lines.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>

#include <new>
#include <optional>

#include "prvtest.h"
#include "winkrnl.h"

namespace {

// Master user-ID and password of the sample, needed once its file exists.
const std::vector<std::string> kSampleArgs = {"ADMIN", "TOPSECRT", "-LANG_E"};

// Sets the second-pass hook for the life of the object.
class Hook {
public:
    explicit Hook(void (*hook)()) { C_prv_userhook = hook; }
    ~Hook() { C_prv_userhook = nullptr; }
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;
};

mode_t host_mode(const std::filesystem::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The message text of a code as the console shows it (71 characters).
std::string console_message(int code)
{
    for (const auto& m : C_prv_msgtable())
        if (m.code == code) {
            std::string t = m.english;
            t.resize(71, ' ');
            return t;
        }
    return {};
}

// ---------------------------------------------------------------------------
// Modes and group
// ---------------------------------------------------------------------------

// Every file is created with its final mode, so no other user can open it
// between the creation and a later change of mode.
TEST_F(Drive, FilesAreCreatedWithTheirFinalModes)
{
    for (bool nolog : {false, true}) {
        SCOPED_TRACE(nolog ? "-NOLOG" : "with log");
        std::filesystem::remove(home / "PRPRPRPR.PR4");
        qzk::clear_creations();
        std::vector<std::string> args = {"-LANG_E"};
        if (nolog) args.push_back("-NOLOG");
        ASSERT_EQ(run_tool(home, prvtest::kSample, args), 0);
        std::vector<std::pair<std::string, uint32_t>> made;
        for (const auto& c : qzk::creations())
            if (std::filesystem::path(c.host).parent_path() == home)
                made.emplace_back(std::filesystem::path(c.host).extension().string(), c.mode);
        // The output work file (the new privilege file), the log, then the
        // group, user-ID, IDENTRY text and COMGROUP work files.
        std::vector<std::pair<std::string, uint32_t>> want = {{".XXX", 0640}};
        if (!nolog) want.emplace_back(".LOG", 0640);
        for (int i = 0; i < 4; ++i) want.emplace_back(".XXX", 0600);
        EXPECT_EQ(made, want);
        EXPECT_EQ(host_mode(home / "PRPRPRPR.PR4"), 0640u);
    }
}

// The log may hold a password in the clear (a line listed but read as no
// statement), so under the usual file-mode mask it is as closed as the
// privilege file: no read access for others, after a run that writes the
// privilege file and after one that fails (whose log replaces the last).
TEST_F(Drive, LogIsNoMoreOpenThanThePrivilegeFile)
{
    const mode_t mask = ::umask(022);
    const std::string leaky = std::string(prvtest::kModeOne) + "IDENTY CARL,CARLSPW,(G1,L1)\n";
    const std::string failing = std::string(prvtest::kSample) + "IDENTRY ZED,PW,(MECH,NOBODY,FULL)\n";
    for (const std::string* def : {&leaky, &failing}) {
        std::filesystem::remove(home / "PRVDEF.LOG");
        EXPECT_EQ(run_tool(home, def->c_str(), {"-LANG_E"}), def == &leaky ? 0 : 417);
        EXPECT_EQ(host_mode(home / "PRVDEF.LOG"), 0640u) << (def == &leaky ? "good run" : "failed run");
        if (def == &leaky) {
            EXPECT_NE(prvtest::read_text(home / "PRVDEF.LOG").find("CARLSPW"), std::string::npos);
        }
    }
    ::umask(mask);
    EXPECT_EQ(host_mode(home / "PRPRPRPR.PR4"), 0640u);
    EXPECT_NE(prvtest::read_text(home / "PRVDEF.LOG").find("ZED"), std::string::npos) << "the failed run's log";
}

// A group other than the caller's own that the caller may give a file: one
// of its supplementary groups, or any group for the superuser.
std::optional<gid_t> other_group()
{
    const gid_t own = ::getegid();
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(n, 0)));
    if (n > 0 && ::getgroups(n, groups.data()) == n)
        for (gid_t g : groups)
            if (g != own) return g;
    if (::geteuid() == 0) return own == 4242 ? 4243 : 4242;
    return std::nullopt;
}

// The accounts of the drafting program read the privilege file through its
// group: a new run keeps that group whatever the runner's own group.
TEST_F(Drive, ReplacedFileKeepsItsGroup)
{
    const auto gid = other_group();
    if (!gid) GTEST_SKIP() << "the test user belongs to one group only";
    ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto file = home / "PRPRPRPR.PR4";
    ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), *gid), 0);
    ASSERT_EQ(run_tool(home, prvtest::kSample, {"-LANG_E"}), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, *gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(::stat((home / "PRVDEF.LOG").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, *gid) << "the log is read by the privilege file's group alone";
    EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// Interrupted and broken-off runs
// ---------------------------------------------------------------------------

int g_hold_pipe = -1;  // the child's end of the pipe that says it is held
int g_go_pipe = -1;    // the child's end of the pipe that lets it go on; -1 held until a signal

// How a run held at its first registered user is ended.
constexpr int kClosedPipe = 0;  // its console pipe is closed, then it goes on

struct EndCase {
    const char* what;
    bool debug;         // run with "-DEBUG_Y"
    int end;            // signal sent, or kClosedPipe
    bool fails;         // the definition fails in the second pass
    int status;         // exit status; -1 when the run ends by the signal
    size_t work;        // ".XXX" work files left in QZHOME
    size_t log_work;    // logs left under a work-file name
    bool new_file;      // PRPRPRPR.PR4 is the new privilege file (else the old one)
    bool new_log;       // PRVDEF.LOG is the log of this run (else the old one)
};

// A run held inside its second pass is ended by a signal or has its console
// pipe closed. A signal removes every work file and the unfinished log and
// ends the process with the signal; with "-DEBUG_Y" it deletes nothing. A
// closed console makes the console writes fail, which does not end or fail
// the run: it ends as it would have, with the usual clean-up (and with
// "-DEBUG_Y" keeps every file). The old privilege file stays unless a run
// without "-DEBUG_Y" succeeds.
TEST_F(Drive, EndedRunLeavesWhatItsModeKeeps)
{
    ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto old_file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    const auto old_log = prvtest::read_text(home / "PRVDEF.LOG");
    const std::string good = prvtest::kSample;
    const std::string bad = good + "IDENTRY ZED,PW,(MECH,NOBODY,FULL)\n";
    const EndCase cases[] = {
        {"SIGTERM", false, SIGTERM, true, -1, 0, 0, false, false},
        {"SIGINT", false, SIGINT, true, -1, 0, 0, false, false},
        {"SIGHUP", false, SIGHUP, true, -1, 0, 0, false, false},
        {"closed pipe, failing run", false, kClosedPipe, true, 1, 0, 0, false, true},
        {"closed pipe, good run", false, kClosedPipe, false, 0, 0, 0, true, true},
        {"-DEBUG_Y, SIGTERM", true, SIGTERM, true, -1, 5, 1, false, false},
        {"-DEBUG_Y, SIGHUP", true, SIGHUP, true, -1, 5, 1, false, false},
        {"-DEBUG_Y, closed pipe", true, kClosedPipe, false, 0, 5, 0, false, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : prvtest::leftovers(home)) std::filesystem::remove(home / f);
        prvtest::write_text(home / "PRPRPRPR.PR4", std::string(old_file.begin(), old_file.end()));
        prvtest::write_text(home / "PRVDEF.LOG", old_log);
        prvtest::write_text(home / "PRVDEF.SYS", c.fails ? bad : good);
        int held[2], go[2], console[2];
        ASSERT_EQ(::pipe(held), 0);
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(console), 0);
        std::fflush(stdout);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(held[0]);
            ::close(go[1]);
            ::close(console[0]);
            g_hold_pipe = held[1];
            g_go_pipe = c.end == kClosedPipe ? go[0] : -1;
            ::dup2(console[1], 1);
            ::close(console[1]);
            // The run meets the signals in their default disposition, as
            // when started from a shell: started under nohup, the tool would
            // keep an ignored hangup and the child would never end.
            ::signal(SIGPIPE, SIG_DFL);
            if (c.end != kClosedPipe) ::signal(c.end, SIG_DFL);
            C_prv_userhook = [] {
                static bool once = false;
                if (once) return;
                once = true;
                const char h = 'h';
                if (::write(g_hold_pipe, &h, 1) != 1) ::_exit(3);
                if (g_go_pipe < 0)
                    for (;;) ::pause();  // the run must not end on its own
                char g = 0;
                if (::read(g_go_pipe, &g, 1) != 1) ::_exit(3);
            };
            std::vector<std::string> args = {"qzprvgen", "-LANG_E"};
            if (c.debug) args.emplace_back("-DEBUG_Y");
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::_exit(C_prv_main(static_cast<int>(args.size()), argv.data()));
        }
        ::close(held[1]);
        ::close(go[0]);
        ::close(console[1]);
        char h = 0;
        ASSERT_EQ(::read(held[0], &h, 1), 1);
        ::close(held[0]);
        EXPECT_EQ(prvtest::leftovers(home).size(), 6u) << "five work files and the log being written";
        if (c.end == kClosedPipe) {
            // No reader is left on the console; then the run goes on.
            ::close(console[0]);
            const char g = 'g';
            EXPECT_EQ(::write(go[1], &g, 1), 1);
        } else {
            ASSERT_EQ(::kill(pid, c.end), 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(go[1]);
        if (c.end != kClosedPipe) ::close(console[0]);
        if (c.status < 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.end) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
        }
        EXPECT_EQ(prvtest::work_files(home).size(), c.work);
        EXPECT_EQ(prvtest::leftovers(home).size(), c.work + c.log_work);
        const auto file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
        EXPECT_FALSE(file.empty());
        EXPECT_EQ(file != old_file, c.new_file);
        EXPECT_EQ(prvtest::read_text(home / "PRVDEF.LOG") != old_log, c.new_log);
    }
}

// A run started to ignore hangups (under nohup) goes on after one.
TEST_F(Drive, IgnoredHangupStaysIgnored)
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::signal(SIGHUP, SIG_IGN);
        C_prv_userhook = [] { ::raise(SIGHUP); };
        const std::string def = "GROUPDEF G1,(20,AA),U1\nMASTERID A,B\nPRIVUSE YES\nPRIVDFL UA=A\nPRIVDEF L1,UA=A\n"
                                "IDENTRY JOE,PW,(G1,L1)\n";
        prvtest::write_text(home / "PRVDEF.SYS", def);
        std::vector<std::string> args = {"qzprvgen", "-LANG_E"};
        std::vector<char*> argv = {args[0].data(), args[1].data(), nullptr};
        ::_exit(C_prv_main(2, argv.data()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::exists(home / "PRPRPRPR.PR4"));
    EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
}

// A run broken off by an exception (memory exhausted) removes its work
// files, keeps the old privilege file, and fails with 210, which its log
// holds.
TEST_F(Drive, RunBrokenOffByAnExceptionCleansUp)
{
    ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto old_file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    const Hook hook([] { throw std::bad_alloc(); });
    std::string out;
    EXPECT_EQ(run_main(home, prvtest::kSample, {"-LANG_E"}, &out), 1);
    EXPECT_NE(out.find(console_message(210)), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR DETECTED  ABNORMALLY ENDED !"), std::string::npos);
    EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
    EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file);
    EXPECT_EQ(prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG")).back(), console_message(210));
}

// A run that put the new privilege file in place and then could not delete
// a work file has failed: its end line says so and it exits 1.
TEST_F(Drive, FailureAfterTheReplaceExitsOne)
{
    ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto old_file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    // A directory in the place of the group work file cannot be deleted.
    static bool done;
    done = false;
    const Hook hook([] {
        if (done) return;
        done = true;
        const std::string p = prvsys::native_path(PRVCVT.wfname[kWfGrp].data());
        std::filesystem::remove(p);
        std::filesystem::create_directory(p);
    });
    std::string out;
    EXPECT_EQ(run_main(home, prvtest::kSample, kSampleArgs, &out), 1);
    EXPECT_NE(out.find(console_message(117)), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR DETECTED  ABNORMALLY ENDED !"), std::string::npos);
    EXPECT_NE(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file) << "the new file is in place";
    EXPECT_TRUE(C_prv_written());
}

// ---------------------------------------------------------------------------
// The listing log
// ---------------------------------------------------------------------------

// While a run goes on, PRVDEF.LOG still holds the earlier run; a failing run
// then leaves its own whole log, error text included.
TEST_F(Drive, LogHoldsOneWholeRun)
{
    ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const std::string first = prvtest::read_text(home / "PRVDEF.LOG");
    ASSERT_FALSE(first.empty());
    static std::string seen;
    seen.clear();
    {
        const Hook hook([] { seen = prvtest::read_text(std::filesystem::path(prvsys::native_path(C_prv_path("PRVDEF.LOG")))); });
        ASSERT_EQ(run_tool(home, prvtest::kSample, kSampleArgs), 0);
    }
    EXPECT_EQ(seen, first) << "the earlier log stays until the run ends";
    EXPECT_NE(prvtest::read_text(home / "PRVDEF.LOG"), first);

    // A definition file that is a directory: the log holds the error text.
    std::filesystem::remove(home / "PRVDEF.SYS");
    std::filesystem::create_directory(home / "PRVDEF.SYS");
    EXPECT_EQ(run_tool(home, nullptr, {"ADMIN", "TOPSECRT", "-LANG_E"}), 104);
    EXPECT_EQ(prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG")), std::vector<std::string>{console_message(104)});
    EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
}

// A PRVDEF.LOG that is a symbolic link, or no regular file, is refused with
// the log's open-failure message; nothing is written through it.
TEST_F(Drive, LogThatIsALinkIsRefused)
{
    ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto old_file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    const auto victim = root / "victim.txt";
    prvtest::write_text(victim, "keep me\n");
    std::filesystem::remove(home / "PRVDEF.LOG");
    std::filesystem::create_symlink(victim, home / "PRVDEF.LOG");
    std::string out;
    EXPECT_EQ(run_tool(home, prvtest::kSample, {"-LANG_E"}, &out), 102);
    EXPECT_NE(out.find(console_message(102)), std::string::npos);
    EXPECT_EQ(prvtest::read_text(victim), "keep me\n");
    EXPECT_TRUE(std::filesystem::is_symlink(home / "PRVDEF.LOG"));
    EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file);
    EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
    // A dangling link is refused the same way.
    std::filesystem::remove(victim);
    EXPECT_EQ(run_tool(home, prvtest::kSample, {"-LANG_E"}), 102);
    EXPECT_FALSE(std::filesystem::exists(victim));
}

// ---------------------------------------------------------------------------
// Definition files that are no regular file
// ---------------------------------------------------------------------------

// A FIFO would hold the run, a device feed it without end: both are refused
// with the read-failure message, the old privilege file stays.
TEST_F(Drive, DefinitionThatIsNoRegularFileIsRefused)
{
    ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto old_file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    const auto def = home / "PRVDEF.SYS";
    for (const char* kind : {"fifo", "/dev/zero", "/dev/urandom", "directory"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(def);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(def.c_str(), 0600), 0);
        } else if (std::string(kind) == "directory") {
            std::filesystem::create_directory(def);
        } else {
            std::filesystem::create_symlink(kind, def);
        }
        std::string out;
        EXPECT_EQ(run_tool(home, nullptr, {"-LANG_E"}, &out), 104);
        EXPECT_NE(out.find(console_message(104)), std::string::npos) << out;
        EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file);
        EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
        EXPECT_LT(std::filesystem::file_size(home / "PRVDEF.LOG"), 200u);
    }
}

// ---------------------------------------------------------------------------
// Definition lines longer than the line length
// ---------------------------------------------------------------------------

namespace files_cases {

struct LongLine {
    const char* what;
    std::string line;               // the GROUPDEF line of the definition
    std::vector<std::string> args;  // options
    int code;                       // result of the run
    const char* last_user;          // last user of the group when the run succeeds
};

void PrintTo(const LongLine& c, std::ostream* os) { *os << c.what; }

}  // namespace files_cases
using files_cases::LongLine;

class LongLines : public Drive, public ::testing::WithParamInterface<LongLine> {};

// The 88-character line a new user wrote: column 80 falls inside "U8", so
// a cut line would define a user "U" and lose U8, U9 and ZED. The run fails
// naming the line and keeps the earlier privilege file; a tail of blanks or
// of a remark is no loss.
const std::string k88 = "GROUPDEF G1,(10,AA,10,BB),USR01,USR02,USR03,USR04,USR05,USR06,USR07,UX01,U6,U7,U8,U9,ZED";

TEST_P(LongLines, CutOffTextFailsTheRun)
{
    const LongLine& c = GetParam();
    ASSERT_EQ(k88.size(), 88u);
    ASSERT_EQ(k88.substr(76, 5), "U7,U8");
    ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
    const auto old_file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    const std::string def = "* office\n" + c.line + "\nMASTERID ADMIN,SECRET\nPRIVUSE NO\n";
    std::string out;
    EXPECT_EQ(run_main(home, def.c_str(), c.args, &out), c.code == 0 ? 0 : 1) << out;
    if (c.code == 0) {
        EXPECT_NE(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file);
        ASSERT_EQ(PRVGTB.groups.size(), 1u);
        EXPECT_EQ(prvtext::str(PRVGTB.groups[0].users.back().name), c.last_user);
        return;
    }
    // The first line the log lists: the remark before it is not counted.
    EXPECT_NE(out.find(prvtext::fmt(C_prv_longmsg().english, 1, PRVSET.linelen)), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR DETECTED  ABNORMALLY ENDED !"), std::string::npos);
    EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file);
    EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongLines,
    ::testing::Values(LongLine{"88 characters", k88, {"-LANG_E"}, kMsgLongLine, ""},
                      LongLine{"88 characters with -READBUF 100", k88, {"-LANG_E", "-READBUF", "100"}, 0, "ZED   "},
                      LongLine{"blanks beyond column 80", "GROUPDEF G1,(20,AA),U1" + std::string(90, ' '), {"-LANG_E"}, 0,
                               "U1    "},
                      LongLine{"a remark beyond column 80", "GROUPDEF G1,(20,AA),U1 * " + std::string(90, '-'),
                               {"-LANG_E"}, 0, "U1    "},
                      LongLine{"one character beyond -READBUF 20", "GROUPDEF G1,(20,AA),U1", {"-LANG_E", "-READBUF", "20"},
                               kMsgLongLine, ""},
                      LongLine{"21 characters with -READBUF 20", "GROUPDEF G1,(20,AA),U", {"-LANG_E", "-READBUF", "20"}, 0,
                               "U     "}));

// ---------------------------------------------------------------------------
// Definition files saved with a UTF-8 byte-order mark
// ---------------------------------------------------------------------------

// A definition saved with a byte-order mark: read as text, the mark would
// turn the first GROUPDEF into a continuation line, losing that group, and
// the run would fail later naming a group "not found". The run is refused
// at once with a message naming line 1, in the language of the run, and the
// earlier privilege file is kept; only the first bytes of the file count.
TEST_F(Drive, ByteOrderMarkIsRefusedNamingLineOne)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::string def = "GROUPDEF G1,(10,AA,10,BB),U1,U2\nMASTERID ADMIN,SECRET\nPRIVUSE YES\n"
                            "PRIVDFL UA=N\nPRIVDEF EDIT,UA=A\nIDENTRY USER1,PW1,(G1,EDIT)\n";
    for (int lang : {2, 1}) {
        SCOPED_TRACE(lang == 1 ? "Japanese" : "English");
        std::filesystem::remove(home / "PRPRPRPR.PR4");
        ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
        const auto old_file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
        std::string out;
        EXPECT_EQ(run_main(home, (bom + def).c_str(), {lang == 1 ? "-LANG_J" : "-LANG_E"}, &out), 1) << out;
        const PrvMsgText& m = C_prv_bommsg();
        const std::string text = prvtext::fmt(lang == 1 ? m.japanese : m.english, 1);
        ASSERT_LE(text.size(), 71u);
        if (lang == 2) {
            EXPECT_EQ(text, "ERROR   DEFINITION FILE LINE 1 BEGINS WITH A UTF-8 BYTE ORDER MARK.");
            EXPECT_NE(out.find("ERROR DETECTED  ABNORMALLY ENDED !"), std::string::npos) << out;
        }
        EXPECT_NE(out.find(text + std::string(71 - text.size(), ' ') + "\n"), std::string::npos) << out;
        EXPECT_EQ(out.find(console_message(416)), std::string::npos) << "no later message follows: " << out;
        EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file);
        EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
        EXPECT_NE(prvtest::read_text(home / "PRVDEF.LOG").find(text), std::string::npos);
    }
    // The same definition without the mark, and with the mark's bytes inside
    // a remark of a later line, is read whole.
    EXPECT_EQ(run_main(home, def.c_str(), {"-LANG_E"}), 0);
    EXPECT_EQ(run_main(home, (def + "* saved by " + bom + "\n").c_str(), {"ADMIN", "SECRET", "-LANG_E"}), 0);
    ASSERT_EQ(PRVGTB.groups.size(), 1u);
}

// ---------------------------------------------------------------------------
// Carriage returns without line feeds, and control bytes in the log
// ---------------------------------------------------------------------------

// A definition saved with carriage returns as its only line ends would be
// read as one line, its statements lost. The run is refused with a message
// naming the line that holds such a carriage return (line 1 for the whole
// file; the line itself in a file whose other lines end properly) by the
// number the log would give it (empty and remark lines are not counted), in
// the language of the run; that line is not listed, the earlier privilege
// file is kept and nothing is left behind. CR LF line ends read as before.
TEST_F(Drive, CarriageReturnsWithoutLineFeedsAreRefusedNamingTheLine)
{
    const std::string def = "GROUPDEF G1,(10,AA,10,BB),U1,U2\nMASTERID ADMIN,SECRET\nPRIVUSE YES\n"
                            "PRIVDFL UA=N\nPRIVDEF EDIT,UA=A\nIDENTRY USER1,PW1,(G1,EDIT)\n";
    auto ends = [&](const char* cr_end, const char* from_line_3) {
        std::string out;
        int line = 0;
        for (char c : def) {
            if (c != '\n') {
                out += c;
                continue;
            }
            ++line;
            out += line == 3 || !from_line_3 ? cr_end : (line > 3 ? from_line_3 : "\n");
        }
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
        int line;           // line named, 0: the definition is read whole
        size_t listed;      // definition lines listed before the message
    };
    const std::string remarks = "* office definition\n\n";
    for (const Case& c : {Case{"carriage returns only", ends("\r", nullptr), 1, 0},
                          Case{"line 3 ends in a carriage return only", ends("\r", "\n"), 3, 2},
                          Case{"after a remark and an empty line", remarks + ends("\r", "\n"), 3, 2},
                          Case{"CR LF line ends", ends("\r\n", nullptr), 0, 0}}) {
        for (int lang : {2, 1}) {
            SCOPED_TRACE(std::string(c.name) + (lang == 1 ? ", Japanese" : ", English"));
            std::filesystem::remove(home / "PRPRPRPR.PR4");
            ASSERT_EQ(run_tool(home, prvtest::kModeOne, {"-LANG_E"}), 0);
            const auto old_file = prvtest::read_bytes(home / "PRPRPRPR.PR4");
            std::string out;
            const int rc = run_main(home, c.text.c_str(), {lang == 1 ? "-LANG_J" : "-LANG_E"}, &out);
            if (c.line == 0) {
                EXPECT_EQ(rc, 0) << out;
                EXPECT_EQ(PRVGTB.groups.size(), 1u);
                EXPECT_NE(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file);
                continue;
            }
            EXPECT_EQ(rc, 1) << out;
            const PrvMsgText& m = C_prv_crmsg();
            const std::string text = prvtext::fmt(lang == 1 ? m.japanese : m.english, c.line);
            ASSERT_LE(text.size(), 71u);
            if (lang == 2) {
                EXPECT_EQ(text, prvtext::fmt("ERROR   DEFINITION FILE LINE %d HOLDS A CR NOT FOLLOWED BY LF.", c.line));
            }
            const std::string shown = text + std::string(71 - text.size(), ' ');
            EXPECT_NE(out.find(shown + "\n"), std::string::npos) << out;
            EXPECT_EQ(out.find(console_message(200)), std::string::npos) << "no later message follows: " << out;
            EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), old_file);
            EXPECT_EQ(prvtest::leftovers(home), std::vector<std::string>{});
            const auto l = prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG"));
            ASSERT_EQ(l.size(), c.listed + 1);
            EXPECT_EQ(l.back(), shown);
            if (c.listed > 0) {
                EXPECT_EQ(l[c.listed - 1], "000002  MASTERID ADMIN,********");
            }
        }
    }
}

// Control bytes of a definition line are listed as "\x" and two hex digits,
// so the log holds no control byte but its line ends; every other byte (a
// Shift-JIS character whose second byte is a backslash, the bytes 0x80 and
// 0xFF, a backslash) stays as it is.
TEST_F(Drive, ControlBytesAreListedEscaped)
{
    static constexpr char kLine1[] = "GROUPDEF G1,(20,AA),U1,U2\0U3\tU4\x1F\x7F";
    const std::string line1(kLine1, sizeof kLine1 - 1);
    const std::string def = line1 + ",\x83\x5C,\x80\xFF,A\\B\nMASTERID ADMIN,SECRET\nPRIVUSE NO\n";
    prvtest::write_text(home / "PRVDEF.SYS", def);
    std::string out;
    (void)run_main(home, nullptr, {"-LANG_E"}, &out);
    const std::string log = prvtest::read_text(home / "PRVDEF.LOG");
    const auto l = prvtest::lines(log);
    ASSERT_FALSE(l.empty()) << out;
    EXPECT_EQ(l[0], "000001  GROUPDEF G1,(20,AA),U1,U2\\x00U3\\x09U4\\x1F\\x7F,\x83\x5C,\x80\xFF,A\\B");
    for (size_t i = 0; i < log.size(); ++i) {
        const auto c = static_cast<unsigned char>(log[i]);
        const bool line_end = (c == '\r' && i + 1 < log.size() && log[i + 1] == '\n') || (c == '\n' && i > 0 && log[i - 1] == '\r');
        EXPECT_TRUE(line_end || (c >= 0x20 && c != 0x7F)) << "control byte " << int(c) << " at " << i;
    }
}

// ---------------------------------------------------------------------------
// Drive choice
// ---------------------------------------------------------------------------

// QZVOL naming a drive that is not mapped: the home-directory check answers
// it (701), nothing is created.
TEST_F(Drive, QzvolOfAnUnmappedDriveGivesSevenHundredOne)
{
    setenv("QZVOL", "Z", 1);
    prvsys::map_drive('Z', "");
    prvtest::write_text(home / "PRVDEF.SYS", prvtest::kModeOne);
    std::string out;
    EXPECT_EQ(run_tool(home, nullptr, {"-LANG_E"}, &out), 701);
    EXPECT_NE(out.find(console_message(701)), std::string::npos);
    EXPECT_EQ(out.find(console_message(703)), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home / "PRVDEF.LOG"));
    EXPECT_FALSE(std::filesystem::exists(home / "PRPRPRPR.PR4"));
}

}  // namespace
