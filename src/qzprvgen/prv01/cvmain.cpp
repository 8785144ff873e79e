// The run of qzprvgen: initial settings, the command line, the drive and
// home-directory check, the check of an existing privilege file, opening and
// closing every file, the phases in order, replacing the privilege file and
// removing the work files, and the phase timings.
//
// The new privilege file is written under a work-file name beside the old
// one and takes its place in one rename, so a run that fails at any point
// leaves the old file as it was; it is given the old file's group first, so
// the accounts that read the file through its group keep reading it. The
// work files hold passwords in the clear: they are created exclusively,
// readable by their owner only from the moment they exist, and removed on
// every exit of the run (kept only with "-DEBUG_Y" for inspection): at the
// end, when the run is left by an exception, and when SIGINT, SIGTERM or
// SIGHUP ends it (the handler removes them and ends the process with the
// signal; with "-DEBUG_Y" it removes nothing). SIGPIPE is ignored for the
// run: a console that goes into a closed pipe makes its writes fail, which
// the run, like any failed console write, does not count, so it ends as it
// would have ended and cleans up as usual. The listing log is written under its own work-file name too and
// renamed to PRVDEF.LOG at the end of every run that opened it, so the log
// always holds one whole run; a PRVDEF.LOG that is a symbolic link or no
// regular file is refused, and no file is written through a link.
//
// Workload: one run per process; the phases are linear in the size of the
// definition times the number of registered users.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "qzprvfile.h"
#include "qzprvgen/init4/nls.h"
#include "qzprvgen/prv.h"
#include "qzprvgen/prvsys.h"

PrvSet PRVSET;
PrvCvt PRVCVT;

namespace {

bool written = false;   // the last run wrote a new privilege file
std::time_t t_start = 0, t_mark = 0;

constexpr int kLogSlot = kWfCount;  // slot of the log under its work-file name
std::array<char, 256> logname{};     // drive path of the log being written ("" none)

// Host paths of the files a signal must remove: the five work files and the
// log being written. A slot is armed only while its path is complete, so the
// handler reads whole paths only.
struct Doomed {
    volatile sig_atomic_t armed = 0;  // 1 while the file exists and is to be removed
    char host[4096] = {};             // its host path
};
std::array<Doomed, kWfCount + 1> doomed;

// Arms a slot for removal by a signal. With "-DEBUG_Y" every file is kept
// for inspection, also when a signal ends the run, so nothing is armed.
void arm(int slot, const char* drive_path)
{
    Doomed& d = doomed[static_cast<size_t>(slot)];
    d.armed = 0;
    if (PRVSET.debug) return;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::string host = prvsys::write_path(drive_path);
    if (host.empty() || host.size() >= sizeof d.host) return;
    std::memcpy(d.host, host.c_str(), host.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    d.armed = 1;
}

void disarm(int slot) { doomed[static_cast<size_t>(slot)].armed = 0; }

// Removes the armed files, then ends the process with the signal (only
// async-signal-safe calls).
extern "C" void on_signal(int sig)
{
    for (Doomed& d : doomed)
        if (d.armed) ::unlink(d.host);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Handlers of the run, and SIGPIPE ignored; the previous dispositions are
// put back when it ends. A signal the process was started to ignore (a run
// under nohup) stays ignored.
struct SignalGuard {
    std::array<struct sigaction, 3> before{};
    struct sigaction pipe_before {};  // disposition of SIGPIPE before the run
    SignalGuard()
    {
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        for (int s : kSignals) sigaddset(&sa.sa_mask, s);
        for (size_t i = 0; i < before.size(); ++i) {
            ::sigaction(kSignals[i], nullptr, &before[i]);
            if (before[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &sa, nullptr);
        }
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        ::sigaction(SIGPIPE, &ign, &pipe_before);
    }
    ~SignalGuard()
    {
        ::sigaction(SIGPIPE, &pipe_before, nullptr);
        for (size_t i = 0; i < before.size(); ++i) ::sigaction(kSignals[i], &before[i], nullptr);
        for (Doomed& d : doomed) d.armed = 0;
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;
};

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Drive path "x:\QZHOME\<name>" of the run's drive.
std::string drive_path(std::string_view name)
{
    std::string p = "x:\\QZHOME";
    p[0] = static_cast<char>(PRVCVT.drive);
    if (!name.empty()) {
        p += '\\';
        p += name;
    }
    return p;
}

void timing(const char* label, bool from_start)
{
    if (!PRVSET.exetim) return;
    const std::time_t now = std::time(nullptr);
    std::printf("%s = %f\n", label, std::difftime(now, from_start ? t_start : t_mark));
    std::fflush(stdout);
    t_mark = now;
}

const char* wname(int w) { return PRVCVT.wfname[static_cast<size_t>(w)].data(); }

// Names a new file of the home directory with the extension and opens it
// exclusively into `slot` (a work-file name buffer); 0 or 1.
int open_named(std::array<char, 256>& slot, const char* ext, int perm, int* handle)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name;
        if (prvsys::wfname(drive_path(""), ext, 0, name) != 0 || name.size() >= 256) return 1;
        std::memset(slot.data(), 0, slot.size());
        std::memcpy(slot.data(), name.data(), name.size());
        if (C_prv_open(slot.data(), kOpCreate | kOpRdWr | kOpBinary | kOpExcl, kShDenyWrite, perm, handle) == 0)
            return 0;
        slot[0] = '\0';
        if (errno != EEXIST) return 1;
    }
    return 1;
}

// Names and opens work file w, armed for removal on a signal; 0 or 1.
int open_work(int w, int perm, int* handle)
{
    auto& slot = PRVCVT.wfname[static_cast<size_t>(w)];
    if (open_named(slot, ".XXX", perm, handle) != 0) return 1;
    arm(w, slot.data());
    return 0;
}

// Closes every handle and stream still open; failures are not reported.
void close_all()
{
    for (auto& s : PRVCVT.strm) {
        if (s) std::fclose(s);
        s = nullptr;
    }
    const int with_stream[] = {kHdlOut, kHdlGrp, kHdlIdt, kHdlCom};
    for (int h : with_stream) PRVCVT.hdl[static_cast<size_t>(h)] = -1;
    for (auto& h : PRVCVT.hdl) {
        if (h >= 0) ::close(h);
        h = -1;
    }
}

// Deletes work file w when it was created; 0, or 1 when the delete failed.
int remove_work(int w)
{
    auto& name = PRVCVT.wfname[static_cast<size_t>(w)];
    if (name[0] == '\0') return 0;
    if (C_prv_unlink(name.data()) != 0) return 1;
    disarm(w);
    name[0] = '\0';
    return 0;
}

// Removes every work file that was created (the output work file included).
void remove_work_files()
{
    for (int w = 0; w < kWfCount; ++w) (void)remove_work(w);
}

// Puts the log written by this run in the place of PRVDEF.LOG (the log
// must be closed); 0, or 114 when it cannot be renamed (it is then removed).
int finish_log()
{
    if (logname[0] == '\0') return 0;
    int rc = 0;
    if (C_prv_rename(logname.data(), drive_path("PRVDEF.LOG").c_str()) != 0) {
        (void)C_prv_unlink(logname.data());
        rc = 114;
    }
    disarm(kLogSlot);
    logname[0] = '\0';
    return rc;
}

// Leaves nothing behind after the run was broken off by an exception: every
// file closed, the work files removed (kept with "-DEBUG_Y") and the log,
// as far as it was written, put in place.
void abandon()
{
    close_all();
    if (!PRVSET.debug) remove_work_files();
    (void)finish_log();
}

}  // namespace

std::string C_prv_path(std::string_view name) { return drive_path(name); }
bool C_prv_written() { return written; }

// Initial settings of every block: language from the OEM code page, line
// length 80, all counters 0, no file open, workstation ID and master fields
// blank. Returns 0.
int C_prv_cvinit()
{
    PRVSET = PrvSet{};
    PRVSET.language = C_prv_cklang();
    PRVCVT = PrvCvt{};
    PRVCVT.hdl.fill(-1);
    PRVCVT.wsid.fill(' ');
    PRVCVT.muid.fill(' ');
    PRVCVT.mpwd.fill(' ');
    PRVGRP = PrvGrp{};
    PRVTBL = PrvTbl{};
    PRVGTB = PrvGroupTable{};
    C_prv_rdreset();
    C_prv_logreset();
    written = false;
    logname[0] = '\0';
    return 0;
}

// The command line: optional master user-ID and password (the first two
// arguments when neither begins with "-" nor is longer than 8 characters),
// then the options, compared whole after upper-casing. A master password
// taken from the command line is copied and its argument overwritten with
// blanks, so the process list no longer shows it. Returns 0.
int C_prv_cvinit2(int argc, char** argv)
{
    if (argc >= 3 && argv[1] && argv[2]) {
        std::string_view a(argv[1]), b(argv[2]);
        if (!a.starts_with("-") && !b.starts_with("-") && a.size() <= 8 && b.size() <= 8) {
            PRVCVT.muid = prvtext::field<8>(upper(a));
            PRVCVT.mpwd = prvtext::field<8>(upper(b));
            std::memset(argv[2], ' ', b.size());
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        const std::string opt = upper(argv[i]);
        if (opt == "-LANG_J") PRVSET.language = 1;
        else if (opt == "-LANG_E") PRVSET.language = 2;
        else if (opt == "-DEBUG_Y") PRVSET.debug = 1;
        else if (opt == "-EXETIM_ON") PRVSET.exetim = 1;
        else if (opt == "-OLD_STYLE") PRVSET.oldstyle = 1;
        else if (opt == "-LIST2") PRVSET.list2 = 1;
        else if (opt == "-HELP") PRVSET.help = 1;
        else if (opt == "-NOLOG") PRVSET.nolog = 1;
        else if (opt == "-READBUF" && i + 1 < argc && argv[i + 1]) {
            char* end = nullptr;
            errno = 0;
            const long n = std::strtol(argv[++i], &end, 10);
            if (errno == 0 && end && *end == '\0' && n > 0 && n < 127) PRVSET.linelen = static_cast<int32_t>(n + 1);
        }
    }
    return 0;
}

// Drive and home directory: the drive is the first letter of QZVOL when set
// and not empty, else the drive of the current directory; the home
// directory "x:\QZHOME" must be enterable. Sets the old-file flag when
// anything stands at "x:\QZHOME\PRPRPRPR.PR4" (a directory or FIFO too, so
// that the check of an existing file refuses it). 0, 700
// (no current directory) or 701 (no home directory).
int C_prv_chkcwd()
{
    const std::string cwd = prvsys::getcwd();
    if (cwd.size() < 2 || cwd[1] != ':') return 700;
    const char* vol = std::getenv("QZVOL");
    const char letter = (vol && *vol) ? *vol : cwd[0];
    PRVCVT.drive = std::toupper(static_cast<unsigned char>(letter));
    const int cd = prvsys::chdir(drive_path(""));
    if (PRVSET.debug) C_prv_trace("CHKCWD... chdir=%d", cd);
    const int back = prvsys::chdir(cwd);
    if (cd != 0 || back != 0) return 701;
    const int k = prvsys::kind(drive_path("PRPRPRPR.PR4"));
    if (PRVSET.debug) C_prv_trace("CHKCWD... stat=%d", k == 0 ? -1 : 0);
    PRVCVT.oldfile = k != 0 ? 1 : 0;
    return 0;
}

// Check of an existing privilege file: a file of mode "1" passes; a file of
// any other mode needs the master user-ID and password of the command line,
// equal to those stored (in an old-style file stored zero bytes count as
// blanks). 0, or 600 (open), 601 (read; also anything but a regular file),
// 602 (close), 603 (not a privilege file), 604, 605 (not given), 606, 607
// (different).
//
// Anything but a regular file at the name (a directory, FIFO, socket or
// device, also through a symbolic link) is refused by its kind before any
// open, because opening a device can already act on it; the kind of the
// opened descriptor is checked again, so that an entry swapped in between
// is refused too (the open never waits, so a FIFO cannot hold the run).
int C_prv_ckexst()
{
    const std::string path = drive_path("PRPRPRPR.PR4");
    const int k = prvsys::kind(path);
    if (k == 2 || k == 3) return 601;
    int h = -1;
    if (C_prv_open(path.c_str(), kOpRead | kOpBinary, kShDenyWrite, 0, &h) != 0) return 600;
    auto done = [h](int code) {
        if (C_prv_close(h) != 0 && code == 0) return 602;
        return code;
    };
    if (!prvsys::regular(h)) return done(601);
    uint8_t buf[128];
    int n = 0;
    if (C_prv_readx(h, 20, buf, &n) != 0 || n != 20) return done(601);
    if (std::memcmp(buf, QZPRV_MAGIC, 20) != 0) return done(603);
    if (C_prv_readx(h, 40, buf, &n) != 0 || n != 40) return done(601);
    if (buf[0] == '1') return done(0);
    if (prvtext::blank(PRVCVT.muid)) return done(604);
    if (prvtext::blank(PRVCVT.mpwd)) return done(605);
    if (C_prv_readx(h, 4, buf, &n) != 0 || n != 4) return done(601);
    if (C_prv_readx(h, 8, buf, &n) != 0 || n != 8) return done(601);
    const bool current = buf[0] == 'V';
    if (C_prv_readx(h, 56, buf, &n) != 0 || n != 56) return done(601);
    if (C_prv_readx(h, 20, buf, &n) != 0 || n != 20) return done(601);
    if (!current)
        for (int i = 4; i < 20; ++i)
            if (buf[i] == 0) buf[i] = ' ';
    if (std::memcmp(buf + 4, PRVCVT.muid.data(), 8) != 0) return done(606);
    if (std::memcmp(buf + 12, PRVCVT.mpwd.data(), 8) != 0) return done(607);
    return done(0);
}

// Opens the definition file, the output work file (with its write stream),
// the log (unless "-NOLOG") and the group, user-ID, IDENTRY text and COMGROUP
// work files (streams on all but the user-ID file). The output work file
// becomes the privilege file: owner read and write, group read, and the
// group of the existing privilege file when there is one. The other work
// files are owner-only. The log is created under a work-file name with the
// extension ".LOG", with the privilege file's mode and group, and takes the
// name PRVDEF.LOG when the run ends; a PRVDEF.LOG that is a symbolic link
// or no regular file is refused. On
// failure everything opened is closed, every work file created is removed
// (kept with "-DEBUG_Y") and the log, empty, takes its place. 0, 100, 101
// (the output work file cannot be created or given the old file's group),
// 102 or 103.
int C_prv_cvopen()
{
    auto trace = [](const char* path, int rc) {
        if (PRVSET.debug) C_prv_trace("CVOPEN...FILE=<%s>  ret=%d", path, rc);
    };
    auto fail = [](int code) {
        close_all();
        if (!PRVSET.debug) remove_work_files();
        (void)finish_log();
        return code;
    };
    const std::string def = drive_path("PRVDEF.SYS");
    int rc = C_prv_open(def.c_str(), kOpRead | kOpText, kShDenyWrite, 0, &PRVCVT.hdl[kHdlDef]);
    trace(def.c_str(), rc);
    if (rc != 0) return fail(100);

    constexpr int kPrvMode = kPmRead | kPmWrite | kPmGroupRead;
    rc = open_work(kWfOut, kPrvMode, &PRVCVT.hdl[kHdlOut]);
    trace(wname(kWfOut), rc);
    if (rc != 0) return fail(101);
    if (PRVCVT.oldfile && prvsys::adopt_group(PRVCVT.hdl[kHdlOut], drive_path("PRPRPRPR.PR4"), 0640) != 0)
        return fail(101);
    if ((PRVCVT.strm[kStrOut] = ::fdopen(PRVCVT.hdl[kHdlOut], "r+b")) == nullptr) return fail(101);

    if (!PRVSET.nolog) {
        // The log may hold a password in the clear (a line that is listed
        // but read as no statement is not masked), so it is no more open
        // than the privilege file: the same mode and the same group.
        const std::string log = drive_path("PRVDEF.LOG");
        rc = prvsys::not_regular(log) ? 1 : open_named(logname, ".LOG", kPrvMode, &PRVCVT.hdl[kHdlLog]);
        if (rc == 0) arm(kLogSlot, logname.data());
        if (rc == 0 && PRVCVT.oldfile &&
            prvsys::adopt_group(PRVCVT.hdl[kHdlLog], drive_path("PRPRPRPR.PR4"), 0640) != 0)
            rc = 1;
        trace(log.c_str(), rc);
        if (rc != 0) return fail(102);
    }

    const struct { int w, h, s; } work[] = {
        {kWfGrp, kHdlGrp, kStrGrp}, {kWfUid, kHdlUid, -1}, {kWfIdt, kHdlIdt, kStrIdt}, {kWfCom, kHdlCom, kStrCom}};
    for (const auto& wk : work) {
        rc = open_work(wk.w, kPmRead | kPmWrite, &PRVCVT.hdl[static_cast<size_t>(wk.h)]);
        trace(wname(wk.w), rc);
        if (rc != 0) return fail(103);
        if (wk.s >= 0 &&
            (PRVCVT.strm[static_cast<size_t>(wk.s)] = ::fdopen(PRVCVT.hdl[static_cast<size_t>(wk.h)], "r+b")) == nullptr)
            return fail(103);
    }
    return 0;
}

// Closes the definition file (112), the output stream (113, after forcing its
// data to the disk), the log (114, also when it cannot take the name
// PRVDEF.LOG) and the work files (115). Every close is attempted; the first
// failure is returned.
int C_prv_cvclose()
{
    int code = 0;
    auto note = [&code](bool bad, int c) {
        if (bad && code == 0) code = c;
    };
    auto& h = PRVCVT.hdl;
    auto& s = PRVCVT.strm;
    note(C_prv_close(h[kHdlDef]) != 0, 112);
    h[kHdlDef] = -1;
    if (s[kStrOut]) {
        bool bad = std::fflush(s[kStrOut]) != 0 || ::fsync(::fileno(s[kStrOut])) != 0;
        bad |= C_prv_fclose(s[kStrOut]) != 0;
        note(bad, 113);
    } else {
        note(true, 113);
    }
    s[kStrOut] = nullptr;
    h[kHdlOut] = -1;
    if (!PRVSET.nolog) {
        note(C_prv_close(h[kHdlLog]) != 0, 114);
        h[kHdlLog] = -1;
        note(finish_log() != 0, 114);
    }
    bool bad = false;
    for (int st : {kStrGrp, kStrIdt, kStrCom}) {
        bad |= C_prv_fclose(s[static_cast<size_t>(st)]) != 0;
        s[static_cast<size_t>(st)] = nullptr;
    }
    bad |= C_prv_close(h[kHdlUid]) != 0;
    for (int hd : {kHdlGrp, kHdlUid, kHdlIdt, kHdlCom}) h[static_cast<size_t>(hd)] = -1;
    note(bad, 115);
    return code;
}

// Puts the new privilege file in place: the output work file is renamed over
// "x:\QZHOME\PRPRPRPR.PR4" in one step, so the name always holds either the
// old file or the complete new one. 0 or 116.
int C_prv_movprv()
{
    if (C_prv_rename(wname(kWfOut), drive_path("PRPRPRPR.PR4").c_str()) != 0) return 116;
    disarm(kWfOut);
    PRVCVT.wfname[kWfOut][0] = '\0';
    return 0;
}

// Deletes the group, user-ID, IDENTRY text and COMGROUP work files in this
// order, stopping at the first failure. 0 or 117.
int C_prv_delwrk()
{
    for (int w : {kWfGrp, kWfUid, kWfIdt, kWfCom})
        if (remove_work(w) != 0) return 117;
    return 0;
}

// The run (phases in order, see the file comment). Returns 0 when it
// succeeded, else the code of the first failure (a failure of closing,
// replacing or deleting replaces it). A run broken off by an exception (no
// memory left) removes its files and fails with 210; SIGINT, SIGTERM and
// SIGHUP remove them (keep them with "-DEBUG_Y") and end the process with
// the signal. SIGPIPE is ignored while the run lasts.
int C_prv_cvmain()
{
    written = false;
    if (PRVSET.help) {
        C_prv_hlpmsg();
        return 0;
    }
    const SignalGuard signals;
    t_start = t_mark = std::time(nullptr);
    int code = 0;
    auto fail = [&code](int c) {
        if (c != 0) {
            C_prv_putmsg(c);
            if (code == 0) code = c;
        }
        return c != 0;
    };
    try {
        bool opened = false;
        if (!fail(C_prv_chkcwd()) && !(PRVCVT.oldfile && fail(C_prv_ckexst()))) {
            PRVCVT.muid.fill(' ');
            PRVCVT.mpwd.fill(' ');
            C_prv_disp1(1);
            opened = !fail(C_prv_cvopen());
        }
        if (opened) {
            timing("<OPEN>    ", true);
            PRVCVT.grpbuf.assign(static_cast<size_t>(kMaxGroups) * 4, ' ');
            bool ok = !fail(C_prv_dread1());
            PRVCVT.grpbuf = std::vector<char>();
            if (ok) ok = !fail(C_prv_prechk());
            timing("<READ,CHK>", false);
            if (ok) {
                ok = !fail(C_prv_mkhdr()) && !fail(C_prv_mkmast());
                timing("<MASTERID>", false);
            }
            if (ok && PRVSET.list2 && !PRVSET.nolog) {
                ok = !fail(C_prv_mklog1());
                timing("<LOG1>    ", false);
            }
            if (ok && PRVCVT.count[kCntUseValue] == 2) {
                ok = !fail(C_prv_dread2());
                timing("<IDENTRY> ", false);
            }
            if (PRVSET.debug) (void)fail(C_prv_wrtgrp());
            int rc = C_prv_cvclose();
            if (rc != 0) {
                C_prv_putmsg(rc);
                code = rc;
            }
            timing("<CLOSE>   ", false);
            if (!PRVSET.debug) {
                if (code != 0) {
                    if (remove_work(kWfOut) != 0) {
                        C_prv_putmsg(117);
                        code = 117;
                    }
                } else if ((rc = C_prv_movprv()) != 0) {
                    C_prv_putmsg(rc);
                    code = rc;
                    (void)remove_work(kWfOut);
                } else {
                    written = true;
                }
                if ((rc = C_prv_delwrk()) != 0) {
                    C_prv_putmsg(rc);
                    code = rc;
                }
            } else if (code == 0) {
                written = true;
            }
            timing("<REN&DEL> ", false);
        }
    } catch (...) {
        try {
            C_prv_putmsg(210);
        } catch (...) {
        }
        abandon();
        PRVCVT.grpbuf = std::vector<char>();
        if (code == 0) code = 210;
    }
    C_prv_disp1(code == 0 ? 2 : 3);
    timing("TOTAL TIME", true);
    return code;
}

// The program: settings, command line, messages, the run. Exit status 0 when
// the run succeeded (or only the help text was asked for), 1 when it failed
// (its end line is the one of failure), also when the new privilege file
// had already taken its place before a later step failed.
int C_prv_main(int argc, char** argv)
{
    int rc = C_prv_cvinit();
    if (rc == 0) rc = C_prv_cvinit2(argc, argv);
    if (rc == 0) rc = C_prv_msgini();
    if (rc == 0) rc = C_prv_cvmain();
    return rc == 0 ? 0 : 1;
}
