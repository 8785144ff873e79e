// Tests of the system services layer over the kernel stand-in: temporary
// directories are mapped as drives of every kind (the tests run as root, so
// write protection and "not ready" come from the drive attributes).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sys.h"
#include "sysrt_files.h"
#include "support/scratch_folder.h"
#include "winkrnl.h"

namespace fs = std::filesystem;

namespace {

// Fixture that gives a test its own scratch folder with one subfolder for each drive letter it
// maps. The kernel's drive table, code pages and current directory are global state, so SetUp
// builds them afresh and TearDown resets them.
class SysTest : public ::testing::Test {
 protected:
  // Scratch root of this test. Drive L has its files in base/L, so a test can prepare or check
  // them on the host side without going through the layer.
  fs::path base;

  void SetUp() override {
    std::string tmpl = qz::test::scratch_template("qzsys");
    // mkdtemp writes the final folder name into the buffer it is given, so the template must be a
    // writable string and base can be set only after the call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    base = tmpl;
    // Drives left from earlier are dropped first. The letter Q is never mapped here, and the tests
    // rely on it as the drive that does not exist.
    qzk::clear_drives();
    drive('C', QZK_DRIVE_FIXED);
    drive('F', QZK_DRIVE_FIXED, "FAT");
    drive('H', QZK_DRIVE_FIXED, "HPFS");
    drive('I', QZK_DRIVE_FIXED, "HPFS386");
    drive('A', QZK_DRIVE_REMOVABLE, "FAT");
    drive('R', QZK_DRIVE_REMOTE);
    drive('D', QZK_DRIVE_CDROM, "CDFS");
    drive('M', QZK_DRIVE_RAMDISK);
    // The reference points into the drives_ vector, which the next drive() call may reallocate.
    // Set the attributes of one drive before adding another, as done here and below.
    auto& w = drive('W', QZK_DRIVE_REMOVABLE, "FAT");
    w.read_only = true;
    auto& n = drive('N', QZK_DRIVE_REMOVABLE, "FAT");
    n.not_ready = true;
    auto& u = drive('U', QZK_DRIVE_REMOVABLE, "FAT");
    u.unformatted = true;
    // A fixed drive that is not ready, unlike N, which is removable: this reaches the failure path
    // of the file system query for fixed drives.
    auto& x = drive('X', QZK_DRIVE_FIXED);
    x.not_ready = true;
    auto& s = drive('S', QZK_DRIVE_FIXED);
    // Ten megabytes, so the free space test can expect exactly 10 * 1024 = 10240 kilobytes.
    s.free_bytes = 10ull * 1024 * 1024;
    // Mapping waits until here because the attributes above are set after drive() has returned.
    for (const auto& d : drives_) qzk::map_drive(d);
    qzk::DriveConfig program;
    program.letter = 'P';
    // Drive P is the folder of the built child program, so P:\sys_child starts it. It lies outside
    // the scratch folder and is added directly, since drive() would create a folder under base.
    program.root = fs::path(QZ_SYS_CHILD).parent_path().string();
    qzk::map_drive(program);
    // The first value is the OEM code page, the second the ANSI one. Tests that depend on a code
    // page set their own.
    qzk::set_code_pages(437, 1252);
    ASSERT_TRUE(SetCurrentDirectory("C:\\"));
  }

  void TearDown() override {
    qzk::reset();
    fs::remove_all(base);
  }

  // Creates the host folder and records the configuration, but maps nothing; SetUp does that
  // later. The returned reference is valid only until the next call, because push_back can move
  // the elements.
  qzk::DriveConfig& drive(char letter, uint32_t type, const char* fs_name = "NTFS") {
    qzk::DriveConfig d;
    d.letter = letter;
    d.root = (base / std::string(1, letter)).string();
    d.type = type;
    d.file_system = fs_name;
    fs::create_directories(d.root);
    drives_.push_back(d);
    return drives_.back();
  }

  // Host path of a drive letter and a relative host name.
  fs::path host(char letter, const std::string& rel = "") const {
    // Joining an empty name would leave a trailing separator on the path, so the drive's root is
    // built without it.
    return rel.empty() ? base / std::string(1, letter) : base / std::string(1, letter) / rel;
  }

  // Writes on the host side, past the drive attributes, which is how a file gets onto the
  // write-protected drive W. The stream is a temporary, so the file is closed and complete when
  // the call returns.
  void write_file(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

 private:
  // Configurations gathered by drive() until SetUp maps them together.
  std::vector<qzk::DriveConfig> drives_;
};

// ---- drives ----

struct DriveCase {
  // Expected answers for one drive letter. removable is 1 or 0, or -1 for a drive that is missing
  // or of neither kind, such as the RAM disk. fstype is 1 for remote, 2 for removable or CD-ROM, 3
  // for FAT, 4 for NTFS, 5 for both HPFS names and 0 for none of these.
  char drive;
  int removable, remote, not_ready, exists, fstype;
};

// The not-ready answer follows the kind of drive and not its state: A is mapped as ready and still
// gives 1, just like N. Lower-case letters must give the same answers as upper-case ones.
TEST_F(SysTest, DriveQueriesByKind) {
  const DriveCase cases[] = {
      {'C', 0, 0, 0, 1, 4},  {'c', 0, 0, 0, 1, 4},  {'F', 0, 0, 0, 1, 3}, {'H', 0, 0, 0, 1, 5},
      {'I', 0, 0, 0, 1, 5},  {'A', 1, 0, 1, 1, 2},  {'R', 0, 1, 0, 1, 1}, {'D', 1, 0, 1, 1, 2},
      {'M', -1, 0, 1, 1, 0}, {'Q', -1, 0, 1, 0, 0}, {'N', 1, 0, 1, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.drive));
    EXPECT_EQ(SYS_file_isrmvbl(c.drive), c.removable);
    EXPECT_EQ(SYS_file_isremote(c.drive), c.remote);
    EXPECT_EQ(SYS_file_isnrdy(c.drive), c.not_ready);
    EXPECT_EQ(SYS_file_isexist(c.drive), c.exists);
    EXPECT_EQ(SYS_file_fstype(c.drive), c.fstype);
  }
}

TEST_F(SysTest, DriveWhoseRootIsGoneDoesNotExist) {
  // Only the host folder goes; the mapping of M stays. The existence query must therefore look at
  // the root itself and not just at the drive table.
  fs::remove_all(host('M'));
  EXPECT_EQ(SYS_file_isexist('M'), 0);
  EXPECT_EQ(SYS_file_isrmvbl('M'), -1);
}

TEST_F(SysTest, FileSystemOfFixedDriveNotReadyIsZeroWithError) {
  EXPECT_EQ(SYS_file_fstype('X'), 0);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_ACCESS);
  // The good query after the failed one shows that a success sets the error code back to 0.
  EXPECT_EQ(SYS_file_fstype('C'), 4);
  EXPECT_EQ(SYS_file_error(), 0);
}

// Expected outcome of the floppy check: 0 usable, 1 not ready or no such drive, 2 not writable, 3
// not formatted. The result tells apart cases that share the error code SYS_ERR_ACCESS.
struct FloppyCase {
  char drive;
  int result;
  int error;
};

TEST_F(SysTest, FloppyCheckByDriveState) {
  const FloppyCase cases[] = {
      {'A', 0, 0},
      {'a', 0, 0},
      {'W', 2, SYS_ERR_ACCESS},    // write-protected
      {'D', 2, SYS_ERR_ACCESS},    // CD-ROM
      {'N', 1, SYS_ERR_ACCESS},    // not ready
      {'U', 3, SYS_ERR_ACCESS},    // not formatted
      {'Q', 1, SYS_ERR_NOTFOUND},  // no such drive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.drive));
    // A known error mode is set before the check. SetErrorMode returns the mode it replaces, so
    // the call with 0 further down reveals whether the check put 0x8000 back.
    SetErrorMode(0x8000);
    EXPECT_EQ(SYS_file_chkfloppy(c.drive), c.result);
    EXPECT_EQ(SYS_file_error(), c.error);
    EXPECT_EQ(SetErrorMode(0), 0x8000u) << "previous error mode restored";
  }
  // The check tries the drive by writing a file of this name, which must not remain on the good
  // drive A.
  EXPECT_FALSE(fs::exists(host('A', "qzchkfp.tmp"))) << "probe file deleted";
}

TEST_F(SysTest, FreeSpaceInKilobytes) {
  EXPECT_DOUBLE_EQ(SYS_file_dspace("S"), 10240.0);
  // Only the drive letter of the argument counts: case and the rest of the path, which does not
  // exist, make no difference.
  EXPECT_DOUBLE_EQ(SYS_file_dspace("s:\\anything"), 10240.0);
  EXPECT_EQ(SYS_file_error(), 0);
  EXPECT_GT(SYS_file_dspace("C"), 0.0);
  // A failure gives -1.0, which cannot be mistaken for a full drive with 0 kilobytes free. The
  // error code then tells a drive that is not ready from a missing one and from a null argument.
  EXPECT_DOUBLE_EQ(SYS_file_dspace("N"), -1.0);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_ACCESS);
  EXPECT_DOUBLE_EQ(SYS_file_dspace("Q"), -1.0);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_NOTFOUND);
  EXPECT_DOUBLE_EQ(SYS_file_dspace(nullptr), -1.0);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
}

// ---- files ----

TEST_F(SysTest, StatKindsAndFlags) {
  write_file(host('C', "DIR/plain.txt"));
  write_file(host('C', "DIR/.secret"));
  write_file(host('C', "DIR/tool"));
  fs::permissions(host('C', "DIR/tool"), fs::perms::owner_exec, fs::perm_options::add);
  write_file(host('C', "DIR/locked"));
  // Dropping the owner's write bit is what must turn writable to 0 for this file. On W the file
  // keeps its normal bits, so there the 0 comes from the drive.
  fs::permissions(host('C', "DIR/locked"), fs::perms::owner_write, fs::perm_options::remove);
  write_file(host('W', "file"));

  // One path with its expected kind, 1 for a file and 2 for a directory, and the flags in the
  // order readable, writable, executable, hidden. A leading dot makes a file hidden.
  struct Case {
    const char* path;
    int kind;
    SysPathInfo info;
  };
  const Case cases[] = {
      {"C:\\DIR\\plain.txt", 1, {1, 1, 0, 0}},
      {"c:\\dir\\PLAIN.TXT", 1, {1, 1, 0, 0}},
      {"C:\\DIR", 2, {1, 1, 1, 0}},
      {"C:\\DIR\\.secret", 1, {1, 1, 0, 1}},
      {"C:\\DIR\\tool", 1, {1, 1, 1, 0}},
      {"C:\\DIR\\locked", 1, {1, 0, 0, 0}},
      {"W:\\file", 1, {1, 0, 0, 0}},
      {"W:\\", 2, {1, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The flags start at 9, which no case expects, so a field the service forgot to fill would
    // show.
    SysPathInfo info{9, 9, 9, 9};
    EXPECT_EQ(SYS_file_stat(c.path, 0, &info), c.kind);
    EXPECT_EQ(SYS_file_error(), 0);
    EXPECT_EQ(info.readable, c.info.readable);
    EXPECT_EQ(info.writable, c.info.writable);
    EXPECT_EQ(info.executable, c.info.executable);
    EXPECT_EQ(info.hidden, c.info.hidden);
  }
}

TEST_F(SysTest, StatOfMissingOrRefusedPathLeavesRecord) {
  // The 7s must survive: on failure the service returns 0 and leaves the caller's record alone, so
  // callers have to test the result before they use the fields.
  SysPathInfo info{7, 7, 7, 7};
  EXPECT_EQ(SYS_file_stat("C:\\missing", 0, &info), 0);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_NOTFOUND);
  EXPECT_EQ(info.readable, 7);
  EXPECT_EQ(info.hidden, 7);
  EXPECT_EQ(SYS_file_stat("N:\\", 0, &info), 0);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_ACCESS);
  EXPECT_EQ(info.writable, 7);
}

TEST_F(SysTest, CheckDirectoryAndFile) {
  write_file(host('C', "d/f"));
  struct Case {
    const char* path;
    // Both checks answer 0 for yes and 1 for no. A path that exists but is of the other kind gives
    // SYS_ERR_KIND, which keeps it apart from a missing one.
    int chkdir, dir_error, chkfile, file_error;
  };
  const Case cases[] = {
      {"C:\\d", 0, 0, 1, SYS_ERR_KIND},
      {"C:\\d\\f", 1, SYS_ERR_KIND, 0, 0},
      {"C:\\d\\none", 1, SYS_ERR_NOTFOUND, 1, SYS_ERR_NOTFOUND},
      {"N:\\x", 1, SYS_ERR_ACCESS, 1, SYS_ERR_ACCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SYS_file_chkdir(c.path), c.chkdir);
    // The error code is read before the second check runs, since that call replaces it.
    EXPECT_EQ(SYS_file_error(), c.dir_error);
    EXPECT_EQ(SYS_file_chkfile(c.path, 2), c.chkfile);
    EXPECT_EQ(SYS_file_error(), c.file_error);
  }
}

TEST_F(SysTest, LengthKeepsReadPosition) {
  // Two lines of nine bytes each, line feeds included, which gives the length of 18 expected
  // below.
  write_file(host('C', "len.txt"), "line one\nline two\n");
  SysFile* f = SYS_file_open("C:\\len.txt", "r", 3);
  ASSERT_NE(f, nullptr);
  char buf[64];
  ASSERT_EQ(SYS_file_getln(f, buf, sizeof buf), 0);
  // Asked with the read position at byte 9. If measuring moved the position and did not put it
  // back, the next read would not give the second line.
  EXPECT_EQ(SYS_file_length(f), 18);
  EXPECT_EQ(SYS_file_error(), 0);
  ASSERT_EQ(SYS_file_getln(f, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "line two");
  EXPECT_EQ(SYS_file_close(f), 0);
  EXPECT_EQ(SYS_file_length(f), -1) << "closed handle";
  EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
  EXPECT_EQ(SYS_file_length(nullptr), -1);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
}

// Sets the time zone for the life of the object and puts the earlier one back.
class TimeZone {
 public:
  // The old value is copied into a string because setenv may change or free the storage getenv
  // points to. tzset makes the C library take up the new zone.
  explicit TimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) before_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  // A variable that was not set before is removed again and not left as an empty string, which the
  // C library may read differently.
  ~TimeZone() {
    if (before_) setenv("TZ", before_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  // A copy would restore the zone a second time, possibly after another object has changed it.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  // Empty when TZ was not set at construction, which is different from TZ set to an empty text.
  std::optional<std::string> before_;
};

// In a zone nine hours east of UTC, so that a date given in UTC shows.
TEST_F(SysTest, FileDateInLocalTime) {
  // POSIX zone strings count westward, so JST-9 means nine hours ahead of UTC. The object lives to
  // the end of the test and covers both setting and reading the dates.
  const TimeZone jst("JST-9");
  const fs::path f = host('C', "dated");
  write_file(f);
  // A local modification time, the mode, and the six fields expected. Mode 1 puts the day of the
  // year in the third field: 1 March 2000 is 31 + 29 + 1 = 61, but 60 in 2100, which is no leap
  // year. Mode 0 puts the day of the month there. Seconds come back even, so 37 becomes 36 and 59
  // becomes 58.
  struct Case {
    int y, mo, d, h, mi, s, mode;
    int want[6];
  };
  const Case cases[] = {
      {2000, 3, 1, 10, 15, 37, 1, {2000, 3, 61, 10, 15, 36}},
      {2100, 3, 1, 10, 15, 37, 1, {2100, 3, 60, 10, 15, 36}},
      {1999, 12, 31, 23, 59, 59, 1, {1999, 12, 365, 23, 59, 58}},
      {2024, 2, 29, 0, 0, 0, 1, {2024, 2, 60, 0, 0, 0}},
      {2000, 3, 1, 10, 15, 37, 0, {2000, 3, 1, 10, 15, 36}},
      {2000, 3, 1, 5, 0, 0, 1, {2000, 3, 61, 5, 0, 0}},  // still 29 February in UTC
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y * 10000 + c.mo * 100 + c.d);
    // The time is set on the host file named dated, then read through the drive as DATED, so the
    // lookup also has to ignore case.
    ASSERT_TRUE(qz::test::set_local_mtime(f, c.y, c.mo, c.d, c.h, c.mi, c.s));
    int date[6] = {};
    SYS_file_cdate("C:\\DATED", 0, c.mode, date);
    EXPECT_EQ(SYS_file_error(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(date[i], c.want[i]) << "field " << i;
  }
  // Starts with values other than 0, so that the 0 in the year is known to come from the failed
  // call.
  int date[6] = {1, 2, 3, 4, 5, 6};
  SYS_file_cdate("C:\\nothing", 0, 0, date);
  EXPECT_EQ(date[0], 0);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_NOTFOUND);
}

// ---- directories ----

TEST_F(SysTest, CurrentDirectory) {
  fs::create_directories(host('C', "Work"));
  // The name is typed in other case than the folder has. The answer below shows that the drive
  // letter is raised to upper case, while the rest stays as typed and does not take the host's
  // spelling.
  ASSERT_TRUE(SetCurrentDirectory("c:\\work"));
  char buf[260];
  SYS_file_getcwd(buf);
  EXPECT_STREQ(buf, "C:\\work");
  EXPECT_EQ(SYS_file_error(), 0);
}

TEST_F(SysTest, WindowsDirectoryEndsWithOneBackslash) {
  // A Windows directory under a given ANSI code page. Bytes 95 5C form one double-byte character
  // in code page 932, so its last byte is no separator and a backslash must be added. In 1252 the
  // same 5C is a real backslash and nothing is added.
  struct Case {
    uint32_t acp;
    const char* windir;
    const char* want;
  };
  const Case cases[] = {
      {1252, "c:\\WINNT", "C:\\WINNT\\"},
      {1252, "C:\\WINNT\\", "C:\\WINNT\\"},
      {1252, "C:\\", "C:\\"},
      {932, "C:\\\x95\x5C", "C:\\\x95\x5C\\"},  // the last byte is part of a character
      {1252, "C:\\\x95\x5C", "C:\\\x95\x5C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windir);
    // The code page has to be in place before the query, because it decides how the last byte of
    // the directory is read.
    qzk::set_code_pages(437, c.acp);
    qzk::set_windows_directory(c.windir);
    char buf[260];
    SYS_file_getsyswd(buf);
    EXPECT_STREQ(buf, c.want);
  }
}

TEST_F(SysTest, SearchPathFindsCurrentThenPathEntries) {
  const char* old = std::getenv("PATH");
  // Copied at once, since the setenv below may overwrite the storage that old points to.
  const std::string saved = old ? old : "";
  write_file(host('C', "here/tool.exe"));
  write_file(host('R', "bin/other.exe"));
  write_file(host('F', "x/other.exe"));
  ASSERT_TRUE(SetCurrentDirectory("C:\\here"));
  // The search has to pass a drive that does not exist and an empty entry before it reaches R.
  // Both R and F hold other.exe, so the answer also proves that the entries are taken from left to
  // right.
  setenv("PATH", "Q:\\none;;R:\\BIN\\;F:\\x", 1);
  char dir[260];
  EXPECT_EQ(SYS_file_getpath("tool.exe", dir), 0);
  EXPECT_STREQ(dir, "C:\\here");
  EXPECT_EQ(SYS_file_getpath("OTHER.EXE", dir), 0);
  // The directory comes back as spelled in PATH, without its trailing backslash.
  EXPECT_STREQ(dir, "R:\\BIN");
  EXPECT_EQ(SYS_file_getpath("nowhere.exe", dir), 1);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_NOTFOUND);
  setenv("PATH", saved.c_str(), 1);
}

// ---- work-file names ----

// The next three letters after `letters` in the work-file sequence.
std::string next_letters(const std::string& letters) {
  // The letters are a three-digit number in base 26 with a as 0: azz is 25 * 26 + 25 = 675, its
  // successor 676 gives baa. The result wraps at 26 * 26 * 26 = 17576, so zzz is followed by aaa.
  int n = (letters[0] - 'a') * 676 + (letters[1] - 'a') * 26 + (letters[2] - 'a');
  n = (n + 1) % 17576;
  return {static_cast<char>('a' + n / 676), static_cast<char>('a' + (n / 26) % 26),
          static_cast<char>('a' + n % 26)};
}

// The letters the sequence begins with depend on names asked for earlier in the process, so the
// test compares only the steps between names and never expects fixed letters.
TEST_F(SysTest, WorkFileNamesStepAndSkipExistingFiles) {
  fs::create_directories(host('C', "QZHOME"));
  char first[260], second[260], third[260];
  ASSERT_EQ(SYS_file_wfname("C:\\QZHOME", ".XXX", 0, first), 0);
  ASSERT_EQ(SYS_file_wfname("C:\\QZHOME", ".XXX", 2, second), 0);
  EXPECT_EQ(SYS_file_error(), 0);
  char digits[6];
  // Five digits from the process id, padded with zeros: 1234567 gives 34567 and 42 gives 00042.
  // The buffer has room for these and the terminator.
  std::snprintf(digits, sizeof digits, "%05u", static_cast<unsigned>(getpid()) % 100000u);
  const std::string a(first), b(second);
  ASSERT_EQ(a.size(), std::string("C:\\QZHOME\\aab12345.XXX").size());
  // The directory and its backslash take positions 0 to 9, the letters 10 to 12, the digits 13 to
  // 17, and the extension follows. The substr calls below rest on this layout.
  EXPECT_EQ(a.substr(0, 10), "C:\\QZHOME\\");
  EXPECT_EQ(a.substr(13, 5), digits);
  EXPECT_EQ(b.substr(13), a.substr(13));
  // No file was made under the first name, yet the second differs: the sequence moves on with each
  // name given out, not only when a file is in the way.
  EXPECT_EQ(b.substr(10, 3), next_letters(a.substr(10, 3)));

  // The next two names exist as files: the third one is taken.
  const std::string l1 = next_letters(b.substr(10, 3));
  const std::string l2 = next_letters(l1);
  write_file(host('C', "QZHOME/" + l1 + digits + ".XXX"));
  write_file(host('C', "QZHOME/" + l2 + digits + ".XXX"));
  ASSERT_EQ(SYS_file_wfname("C:\\QZHOME", ".XXX", 0, third), 0);
  EXPECT_EQ(std::string(third).substr(10, 3), next_letters(l2));
}

TEST_F(SysTest, WorkFileNameLimits) {
  char name[260];
  // 3 + 243 = 246 characters, the longest directory accepted here: with a backslash, eight
  // characters of name and four of extension the path has 259, which just fills the 260-byte
  // buffer with its terminator. One character more is refused.
  const std::string dir246 = "C:\\" + std::string(243, 'd');
  EXPECT_EQ(SYS_file_wfname(dir246.c_str(), ".XXX", 0, name), 0);
  EXPECT_EQ(std::string(name).size(), 246u + 1 + 8 + 4);
  const std::string dir247 = dir246 + "d";
  EXPECT_EQ(SYS_file_wfname(dir247.c_str(), ".XXX", 0, name), 1);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
  // The directory is short here, but 5 + 1 + 8 + 250 = 264 characters exceed the buffer, so the
  // extension has to be counted too.
  EXPECT_EQ(SYS_file_wfname("C:\\QZ", std::string(250, 'e').c_str(), 0, name), 1)
      << "a name that would not fit its buffer";
  EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
  // With an empty directory no backslash is put in front, so the name is 8 + 4 = 12 characters
  // long.
  ASSERT_EQ(SYS_file_wfname("", ".TMP", 0, name), 0);
  EXPECT_EQ(std::string(name).size(), 12u);
  EXPECT_EQ(std::string(name).substr(8), ".TMP");
}

// ---- code conversion and language ----

TEST_F(SysTest, BoundedCopies) {
  using Fn = int (*)(char*, const char*, int);
  // The four conversions share one contract and are run through the same checks: the last argument
  // is the size of the output buffer, the result is 0 when the text fits and 1 when it is cut.
  const Fn fns[] = {SYS_code_qztosys, SYS_code_systoqz, SYS_file2_sjtoeuc, SYS_file2_euctosj};
  for (Fn fn : fns) {
    char out[8];
    EXPECT_EQ(fn(out, "abc", 8), 0);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(fn(out, "abcdefg", 8), 0);
    EXPECT_STREQ(out, "abcdefg");
    // Eight characters need nine bytes. Seven are copied and the last byte is kept for the
    // terminator, so the output is a valid string even when the result is 1.
    EXPECT_EQ(fn(out, "abcdefgh", 8), 1);
    EXPECT_STREQ(out, "abcdefg");
    EXPECT_EQ(fn(out, "abc", 1), 1);
    EXPECT_STREQ(out, "");
    // With size 0 there is no room even for a terminator, so only the result is checked.
    EXPECT_EQ(fn(out, "abc", 0), 1);
  }
  EXPECT_EQ(SYS_file2_eucchk(), 0);
}

TEST_F(SysTest, LanguageByCodePage) {
  // The two xlang services go by the OEM code page. The ANSI page is held at 1252 meanwhile, so an
  // answer taken from the wrong page would show. Pages without a language of their own give 0.
  const std::pair<uint32_t, int> oem[] = {{932, 10}, {950, 20}, {949, 30}, {936, 0}, {437, 0}};
  for (auto [cp, want] : oem) {
    qzk::set_code_pages(cp, 1252);
    int a = -1, b = -1;
    // The services return the caller's own pointer as well as filling it. The variables start at
    // -1 because 0 is a real answer.
    EXPECT_EQ(SYS_file2_xlang(&a), &a);
    EXPECT_EQ(SYS_code_xlang(&b), &b);
    EXPECT_EQ(a, want) << cp;
    EXPECT_EQ(b, want) << cp;
  }
  // This service goes by the ANSI page and uses a different numbering: 936 gives 4 here but 0 in
  // the table above.
  const std::pair<uint32_t, int> ansi[] = {{932, 1}, {950, 2}, {949, 3}, {936, 4},
                                           {1252, 5}, {1250, 6}, {1251, 7}, {1253, 0}};
  for (auto [cp, want] : ansi) {
    qzk::set_code_pages(437, cp);
    int v = -1;
    EXPECT_EQ(SYS_code_nlslang(&v), &v);
    EXPECT_EQ(v, want) << cp;
  }
}

// ---- error code ----

// Both mappings by table. The system's mapping is asked for only after a
// failure, so a last error of 0 (no reason given) is -101, not the 0 that
// tells the last service succeeded; the run time's errno 0 stays 0.
TEST_F(SysTest, ErrorCodeFromRunTimeAndSystem) {
  const std::pair<int, int> crt[] = {{0, 0},        {EPERM, -103}, {EACCES, -103}, {EROFS, -103},
                                     {ENOENT, -102}, {EIO, -106},   {ENOMEM, -104}, {ENOSPC, -104},
                                     {EBUSY, -105},  {EEXIST, -108}, {ENOTDIR, -107}, {EISDIR, -107},
                                     {ENFILE, -109}, {EMFILE, -109}, {EINVAL, -101}};
  for (auto [e, want] : crt) {
    // errno is set directly before the call, since library calls in between could change it.
    errno = e;
    SYS_file4_setErrCode(SYS_ERR_FROM_CRT);
    EXPECT_EQ(SYS_file_error(), want) << "errno " << e;
  }
  // Only the low 16 bits of the system error count: 0x10002 is treated as 2 and gives -102, and
  // 0x10000 is treated as 0 and gives -101.
  const std::pair<uint32_t, int> os[] = {
      {2, -102},   {3, -102},   {15, -102},  {4, -109},   {36, -109},  {5, -103},  {12, -103},
      {16, -103},  {19, -103},  {21, -103},  {26, -103},  {82, -103},  {8, -3},    {14, -3},
      {32, -105},  {33, -105},  {108, -105}, {170, -105}, {39, -104},  {112, -104}, {80, -108},
      {183, -108}, {1785, -101}, {0x10002, -102}, {0, -101}, {0x10000, -101}};
  for (auto [e, want] : os) {
    SetLastError(e);
    SYS_file4_setErrCode(SYS_ERR_FROM_OS);
    EXPECT_EQ(SYS_file_error(), want) << "error " << e;
  }
  // A value that is neither of the two source selectors is stored as the error code itself.
  SYS_file4_setErrCode(-5);
  EXPECT_EQ(SYS_file_error(), -5);
}

// The file mask service has nothing to do on this platform: it answers 0,
// keeps the layer's error code and the process's creation mask, and files
// created after it get the modes they ask for.
TEST_F(SysTest, FileMaskDoesNothing) {
  SYS_file4_setErrCode(-5);
  // umask can be read only by setting it, so a temporary value goes in and the old one is put back
  // straight away.
  const mode_t before = ::umask(022);
  ::umask(before);
  EXPECT_EQ(SYS_file_mask(), 0);
  EXPECT_EQ(SYS_file_mask(), 0) << "again";
  EXPECT_EQ(SYS_file_error(), -5) << "the layer's error code is kept";
  const mode_t after = ::umask(before);
  EXPECT_EQ(after, before) << "the creation mask is untouched";
  const fs::path f = base / "masked";
  // O_EXCL makes sure the file is new; for an existing file the requested mode would be ignored
  // and the check of its bits would mean nothing.
  const int fd = ::open(f.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  // The kernel clears the mask's bits from the requested mode: with a mask of 022, 0600 stays
  // 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600u & ~before);
}

// ---- child processes ----

class SysProcTest : public SysTest {
 protected:
  // Starts the child program writing its arguments to `out` (a host file).
  int start(const fs::path& out, int code, int sleep_ms, std::vector<std::string> extra = {}) {
    // The order must match what the child reads: its name, the output file, the exit code and the
    // sleep time. The further arguments only get written to the file.
    std::vector<std::string> args = {"P:\\sys_child", out.string(), std::to_string(code),
                                     std::to_string(sleep_ms)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    // argv holds pointers into the strings of args, so it is filled only after args has its final
    // size and args must stay unchanged until the start is done.
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    unsigned serial = 0;
    const int h = SYS_proc_start("P:\\sys_child", argv.data(), &serial);
    // A handle can be given out again after its child was collected. The newer serial then
    // replaces the older one, so a test that needs the old serial must save it first.
    if (h > 0) serials[h] = serial;
    return h;
  }
  // The serial the latest start with handle h got (0: none).
  unsigned serial_of(int h) const {
    // Giving 0 for an unknown handle is harmless, because no recorded start has that serial and a
    // collect with it is refused.
    const auto it = serials.find(h);
    return it != serials.end() ? it->second : 0;
  }
  // Collects the latest start with handle h by its handle and serial.
  int collect(int h, int* code) const { return SYS_proc_collect(h, serial_of(h), code); }

  // Starts a child ending with `code` and collects it behind the layer's
  // back, as a caller of the C run time's own wait would; its handle, or
  // -1 when it could not be started or collected.
  int start_reaped(const fs::path& out, int code) {
    // The handle serves as a host process id, which is why waitpid accepts it. waitpid blocks
    // until the child has ended, so on return the child is gone while the layer still has it
    // recorded.
    const int h = start(out, code, 0);
    int status = 0;
    return h > 0 && waitpid(h, &status, 0) == h ? h : -1;
  }

  // Gives one element for each line, so an empty argument appears as an empty string. A missing
  // file gives an empty list.
  static std::vector<std::string> lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  std::map<int, unsigned> serials;  // serial of the latest start by handle
};

TEST_F(SysProcTest, ArgumentsReachTheChildWhole) {
  const fs::path out = host('C', "args.txt");
  const std::vector<std::string> extra = {"with blank", "say \"hi\" now", "a\"b", "", "C:\\dir with\\",
                                          "back\\\"slash", "plain"};
  const int h = start(out, 0, 0, extra);
  ASSERT_GT(h, 0);
  EXPECT_EQ(SYS_file_error(), 0);
  const std::string& line = qzk::last_command_line();
  // An argument with a blank is wrapped in double quotes, and a quote inside it is written as
  // three. Without a blank, as in the next check, the wrapping is left out and only the inner
  // quote is tripled.
  EXPECT_NE(line.find(" \"say \"\"\"hi\"\"\" now\" "), std::string::npos) << line;
  EXPECT_NE(line.find(" a\"\"\"b "), std::string::npos) << line;
  // The wait comes before reading, since the child's file is certain to be complete only once the
  // child has ended.
  EXPECT_EQ(SYS_proc_wait(), 0);
  const auto got = lines(out);
  // The first four lines are the child's name, output file, exit code and sleep time, so the seven
  // extra arguments start at index 4.
  ASSERT_EQ(got.size(), 4 + extra.size());
  for (std::size_t i = 0; i < extra.size(); ++i) EXPECT_EQ(got[4 + i], extra[i]) << i;
}

// The first argument is the child's own name: a blank in it is quoted, a
// double quote in it is refused and starts nothing.
TEST_F(SysProcTest, FirstArgument) {
  const fs::path out = host('C', "first.txt");
  const std::string code = "0", wait = "0";
  const std::string outs = out.string();
  const char* blank[] = {"my child", outs.c_str(), code.c_str(), wait.c_str(), "x", nullptr};
  // The program to run and the first argument are given separately, so the child can be called by
  // a name that is not its path.
  ASSERT_GT(SYS_proc_invoke("P:\\sys_child", blank), 0);
  EXPECT_EQ(qzk::last_command_line().rfind("\"my child\" ", 0), 0u) << qzk::last_command_line();
  EXPECT_EQ(SYS_proc_wait(), 0);
  auto got = lines(out);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "my child");
  EXPECT_EQ(got[4], "x");
  // Removed so that the check at the end can take the file's absence as proof that none of the
  // refused starts ran the child.
  fs::remove(out);
  for (const char* first : {"a\"b", "\"quoted\"", "with \" both"}) {
    SCOPED_TRACE(first);
    const char* quoted[] = {first, outs.c_str(), code.c_str(), wait.c_str(), "y", "z", nullptr};
    EXPECT_EQ(SYS_proc_invoke("P:\\sys_child", quoted), -1);
    EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
  }
  EXPECT_EQ(SYS_proc_wait(), -999) << "nothing was recorded";
  EXPECT_FALSE(fs::exists(out)) << "nothing was started";
}

// A child collected behind the layer's back: asking for its status fails,
// the wait gives -999 and forgets every recorded child.
TEST_F(SysProcTest, ChildReapedElsewhere) {
  for (const bool one : {false, true}) {
    SCOPED_TRACE(one ? "SYS_proc_1wait" : "SYS_proc_wait");
    const int reaped = start_reaped(host('C', "r1"), 4);
    // This child sleeps for 300 milliseconds, so it is most likely still running when the wait
    // fails on the other one. The wait must not stay for it.
    const int other = start(host('C', "r2"), 6, 300);
    ASSERT_GT(reaped, 0);
    ASSERT_GT(other, 0);
    int status = 0;
    int handle = 0;
    EXPECT_EQ(one ? SYS_proc_1wait(&handle) : SYS_proc_wait(), -999);
    EXPECT_EQ(handle, 0);
    // The table is empty: a wait finds nothing, a new child is the only one.
    EXPECT_EQ(SYS_proc_1wait(&handle), -999);
    // The layer has forgotten this child, so the test reaps it itself; otherwise it would stay
    // behind as a zombie process.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_GT(start(host('C', "r3"), 8, 0), 0);
    EXPECT_EQ(SYS_proc_wait(), 8);
  }
}

TEST_F(SysProcTest, WaitGivesExitCodeOfLastChildCollected) {
  ASSERT_GT(start(host('C', "1"), 7, 0), 0);
  // The 400 milliseconds make this child the last to end, so the wait for both has to give 9 and
  // not 7.
  ASSERT_GT(start(host('C', "2"), 9, 400), 0);
  EXPECT_EQ(SYS_proc_wait(), 9);
  EXPECT_TRUE(fs::exists(host('C', "2")));
  ASSERT_GT(start(host('C', "3"), 3, 0), 0);
  EXPECT_EQ(SYS_proc_wait(), 3) << "table was emptied by the previous wait";
}

TEST_F(SysProcTest, WaitWithNoChildSleepsAndGivesNoCode) {
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(SYS_proc_wait(), -999);
  // With an empty table the wait still pauses for at least 100 milliseconds. The steady clock is
  // used because changes of the system time do not affect it.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
}

TEST_F(SysProcTest, ProgramThatCannotStartGivesMinusOne) {
  write_file(host('C', "data.txt"));  // exists, not executable
  const char* argv[] = {"x", nullptr};
  EXPECT_EQ(SYS_proc_invoke("C:\\missing.exe", argv), -1);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_NOTFOUND);
  EXPECT_EQ(SYS_proc_invoke("C:\\data.txt", argv), -1);
  EXPECT_NE(SYS_file_error(), 0);
  EXPECT_EQ(SYS_proc_invoke("N:\\prog", argv), -1);
  EXPECT_EQ(SYS_proc_invoke(nullptr, argv), -1);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
  // The failed starts hold free slots only; the wait collects nothing.
  EXPECT_EQ(SYS_proc_wait(), -999);
}

TEST_F(SysProcTest, TableHoldsThirtyChildren) {
  // The children exit with 0 to 29 and may end in any order, so the test can only check that the
  // code of the wait lies in that range.
  for (int i = 0; i < 30; ++i) ASSERT_GT(start(host('C', "t" + std::to_string(i)), i, 0), 0) << i;
  EXPECT_EQ(start(host('C', "t30"), 30, 0), -1);
  EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
  // The refusal comes before the program is run: a child that had started would have created its
  // file.
  EXPECT_FALSE(fs::exists(host('C', "t30")));
  const int code = SYS_proc_wait();
  EXPECT_GE(code, 0);
  EXPECT_LT(code, 30);
  EXPECT_GT(start(host('C', "again"), 4, 0), 0);
  EXPECT_EQ(SYS_proc_wait(), 4);
}

TEST_F(SysProcTest, WaitForOneChildAtATime) {
  const int slow = start(host('C', "slow"), 3, 400);
  const int fast = start(host('C', "fast"), 5, 0);
  ASSERT_GT(slow, 0);
  ASSERT_GT(fast, 0);
  int handle = 0;
  // The child that ends first is returned, although it was started second.
  EXPECT_EQ(SYS_proc_1wait(&handle), 5);
  EXPECT_EQ(handle, fast);
  EXPECT_EQ(SYS_proc_1wait(&handle), 3);
  EXPECT_EQ(handle, slow);
  handle = 0;
  EXPECT_EQ(SYS_proc_1wait(&handle), -999);
  EXPECT_EQ(handle, 0);
}

// A named child is collected only once it has ended, never waited for;
// the other children stay recorded for the waits.
TEST_F(SysProcTest, CollectOneNamedChildWithoutWaiting) {
  const int slow = start(host('C', "slow"), 3, 600);
  const int quick = start(host('C', "quick"), 5, 0);
  const int other = start(host('C', "other"), 7, 0);
  ASSERT_GT(slow, 0);
  ASSERT_GT(quick, 0);
  ASSERT_GT(other, 0);
  int code = -1;
  const auto t0 = std::chrono::steady_clock::now();
  // A collect has three results: 0 while the child runs, 1 when it was collected, and -1 when no
  // such start is recorded. The exit code is stored only with 1.
  EXPECT_EQ(collect(slow, &code), 0) << "still running";
  // The limit is half the child's sleep of 600 milliseconds, so a collect that waited for the
  // child would exceed it.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300)) << "not waited for";
  EXPECT_EQ(code, -1);
  int r = 0;
  // Asks up to 100 times at 20 millisecond intervals, about two seconds, so a child that never
  // ends fails the test and does not hang it.
  for (int i = 0; i < 100 && (r = collect(quick, &code)) == 0; ++i) Sleep(20);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(collect(quick, &code), -1) << "collected once";
  EXPECT_EQ(SYS_proc_collect(12345678, serial_of(slow), &code), -1) << "no such child";
  EXPECT_EQ(SYS_proc_collect(-1, serial_of(slow), &code), -1) << "a failed start's free slot is no child";
  // The two others are still recorded: the waits take them.
  int handle = 0;
  EXPECT_EQ(SYS_proc_1wait(&handle), 7);
  EXPECT_EQ(handle, other);
  EXPECT_EQ(SYS_proc_1wait(&handle), 3);
  EXPECT_EQ(handle, slow);
  EXPECT_EQ(SYS_proc_1wait(&handle), -999);
}

// A collected child frees its slot: thirty children started and collected
// one at a time leave room for more.
TEST_F(SysProcTest, CollectedChildrenFreeTheirSlots) {
  // Forty rounds are more than the thirty slots, so from the 31st start on the test passes only if
  // collects have freed slots.
  for (int i = 0; i < 40; ++i) {
    const int h = start(host('C', "c" + std::to_string(i)), i % 7, 0);
    ASSERT_GT(h, 0) << i;
    int code = -1, r = 0;
    for (int k = 0; k < 200 && (r = collect(h, &code)) == 0; ++k) Sleep(10);
    ASSERT_EQ(r, 1) << i;
    EXPECT_EQ(code, i % 7);
  }
  // A null pointer is accepted by a caller that does not want the handle.
  EXPECT_EQ(SYS_proc_1wait(nullptr), -999) << "nothing is left";
}

// A child collected behind the layer's back cannot be asked: its slot is
// given up, the others stay.
TEST_F(SysProcTest, CollectOfAChildReapedElsewhere) {
  const int reaped = start_reaped(host('C', "r1"), 4);
  const int other = start(host('C', "r2"), 6, 0);
  ASSERT_GT(reaped, 0);
  ASSERT_GT(other, 0);
  int code = -1;
  // Unlike the two waits, which forget the whole table after such a failure, a collect gives up
  // only the slot it was asked about.
  EXPECT_EQ(collect(reaped, &code), -1);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(collect(reaped, &code), -1) << "its slot was given up";
  int handle = 0;
  EXPECT_EQ(SYS_proc_1wait(&handle), 6);
  EXPECT_EQ(handle, other);
}

// Every start the table records gets a serial of its own, a failed start
// too; a start that records nothing gets none. A collect needs the serial
// of the start as well as its handle.
TEST_F(SysProcTest, EveryRecordedStartGetsASerialOfItsOwn) {
  const char* missing[] = {"x", nullptr};
  const char* quoted[] = {"a\"b", nullptr};
  const int a = start(host('C', "a"), 1, 0);
  const int b = start(host('C', "b"), 2, 0);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // refused starts at 77 so that the 0 expected later must have been written by the refused start.
  unsigned failed = 0, refused = 77;
  ASSERT_EQ(SYS_proc_start("C:\\missing.exe", missing, &failed), -1);
  // A quote in the first argument is refused before a slot is taken, while the missing program
  // above is found out only after one was recorded. Both return -1; the serial tells them apart.
  ASSERT_EQ(SYS_proc_start("P:\\sys_child", quoted, &refused), -1);
  EXPECT_EQ(refused, 0u) << "nothing was recorded";
  EXPECT_NE(serial_of(a), 0u);
  EXPECT_NE(serial_of(b), 0u);
  EXPECT_NE(failed, 0u) << "a failed start is recorded";
  EXPECT_NE(serial_of(a), serial_of(b));
  EXPECT_NE(failed, serial_of(a));
  EXPECT_NE(failed, serial_of(b));
  int code = -1, r = 0;
  for (int k = 0; k < 200 && (r = SYS_proc_collect(a, serial_of(a), &code)) == 0; ++k) Sleep(10);
  ASSERT_EQ(r, 1);
  EXPECT_EQ(code, 1);
  code = -1;
  // b has surely been recorded and its handle is right, so only the comparison of serials can
  // refuse this collect.
  EXPECT_EQ(SYS_proc_collect(b, serial_of(a), &code), -1) << "another start's serial";
  EXPECT_EQ(SYS_proc_collect(b, 0, &code), -1) << "0 is no serial";
  EXPECT_EQ(code, -1);
  EXPECT_EQ(SYS_proc_wait(), 2) << "b stays recorded for the waits";
}

// A wait collects a child while another runs on, and the system gives the
// collected child's handle to a new child: a collect with the old start's
// serial does not reach the new child, which stays recorded for the waits.
TEST_F(SysProcTest, ACollectNeverReachesANewChildWithTheSameHandle) {
  const int other = start(host('C', "other"), 6, 600);
  const int first = start(host('C', "first"), 4, 0);
  ASSERT_GT(other, 0);
  ASSERT_GT(first, 0);
  // Saved now, because start() will overwrite the entry for this handle when the new child
  // receives the same one.
  const unsigned first_serial = serial_of(first);
  int handle = 0;
  EXPECT_EQ(SYS_proc_1wait(&handle), 4);
  ASSERT_EQ(handle, first) << "the other child still runs";
  // Makes the kernel give the next child this handle. Leaving it to chance would make the reuse
  // too rare to test.
  qzk::hand_out_next_child(first);
  const int again = start(host('C', "again"), 7, 0);
  ASSERT_EQ(again, first) << "the new child has the collected child's handle";
  EXPECT_NE(serial_of(again), first_serial);
  // Let the new child end (asked, not collected) before the collect.
  uint32_t status = QZK_STILL_ACTIVE;
  // GetExitCodeProcess reads the status without taking the child from the layer's table. The child
  // must have ended first, or a collect that matched by handle alone could answer 0 and leave its
  // mistake less visible.
  for (int k = 0; k < 200 && GetExitCodeProcess(again, &status) && status == QZK_STILL_ACTIVE; ++k) Sleep(10);
  ASSERT_EQ(status, 7u);
  int code = -1;
  EXPECT_EQ(SYS_proc_collect(first, first_serial, &code), -1);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(SYS_proc_1wait(&handle), 7) << "the new child is the waits' to collect";
  EXPECT_EQ(handle, again);
  EXPECT_EQ(SYS_proc_1wait(&handle), 6);
  EXPECT_EQ(handle, other);
}

// A start that fails can give its slot back at once: forty failures given
// back leave the whole table for children, while thirty kept fill it as
// the starts of the table's rules do.
TEST_F(SysProcTest, FailedStartsGiveTheirSlotsBack) {
  const char* argv[] = {"x", nullptr};
  // A number of failed starts, whether their slots are given back, and how many real children
  // still fit. The table has 30 slots: 40 failures given back leave 30, 30 kept leave none, and 10
  // kept leave 20.
  struct Case {
    const char* what;
    int failures;
    bool give_back;
    int children;  // real children that still find a slot
  };
  const Case cases[] = {{"given back", 40, true, 30}, {"kept", 30, false, 0}, {"some kept", 10, false, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < c.failures; ++i) {
      ASSERT_EQ(SYS_proc_invoke("C:\\missing.exe", argv), -1) << i;
      if (c.give_back) {
        // The release has to follow its own failure directly, because it concerns only the most
        // recent start.
        EXPECT_EQ(SYS_proc_release_failed(), 1) << i;
        EXPECT_EQ(SYS_file_error(), SYS_ERR_NOTFOUND) << "the start's error stays";
        EXPECT_EQ(SYS_proc_release_failed(), 0) << "given back once";
      }
    }
    for (int i = 0; i < c.children; ++i) ASSERT_GT(start(host('C', "f" + std::to_string(i)), 2, 0), 0) << i;
    EXPECT_EQ(start(host('C', "over"), 3, 0), -1) << "the table is full";
    EXPECT_EQ(SYS_file_error(), SYS_ERR_INVALID);
    // The wait also empties the table of children and kept failures, so the next case begins with
    // thirty free slots.
    EXPECT_EQ(SYS_proc_wait(), c.children > 0 ? 2 : -999);
  }
}

// Only the slot the last start took for a failure is given back: never a
// child, never the slot of an earlier failure, nothing once a wait emptied
// the table.
TEST_F(SysProcTest, GivingBackTouchesNothingElse) {
  const char* missing[] = {"x", nullptr};
  const char* quoted[] = {"a\"b", nullptr};
  // After a start that started its program: the child stays recorded.
  const int child = start(host('C', "c1"), 5, 0);
  ASSERT_GT(child, 0);
  EXPECT_EQ(SYS_proc_release_failed(), 0);
  int handle = 0;
  EXPECT_EQ(SYS_proc_1wait(&handle), 5);
  EXPECT_EQ(handle, child);
  // After a wait that emptied the table.
  ASSERT_EQ(SYS_proc_invoke("C:\\missing.exe", missing), -1);
  EXPECT_EQ(SYS_proc_wait(), -999);
  EXPECT_EQ(SYS_proc_release_failed(), 0);
  // A refused start records nothing: the earlier failure keeps its slot,
  // so 29 children fill the table.
  ASSERT_EQ(SYS_proc_invoke("C:\\missing.exe", missing), -1);
  ASSERT_EQ(SYS_proc_invoke("P:\\sys_child", quoted), -1);
  // The last start was the refused one and took no slot. The release must not fall back on the
  // failure before it.
  EXPECT_EQ(SYS_proc_release_failed(), 0);
  // The kept failure and 29 children make 30, so one more child is refused.
  for (int i = 0; i < 29; ++i) ASSERT_GT(start(host('C', "k" + std::to_string(i)), 1, 0), 0) << i;
  EXPECT_EQ(start(host('C', "k29"), 1, 0), -1);
  EXPECT_EQ(SYS_proc_wait(), 1);
  // A child collected after the failure: the failure's slot is still the
  // one given back, the other child stays.
  const int a = start(host('C', "a"), 6, 0);
  const int b = start(host('C', "b"), 7, 300);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_EQ(SYS_proc_invoke("C:\\missing.exe", missing), -1);
  int code = -1, r = 0;
  for (int k = 0; k < 200 && (r = collect(a, &code)) == 0; ++k) Sleep(10);
  ASSERT_EQ(r, 1);
  // Collecting a has freed a slot in between. The release must still find the slot of the failure
  // and leave b alone, which the following wait confirms.
  EXPECT_EQ(SYS_proc_release_failed(), 1);
  EXPECT_EQ(SYS_proc_1wait(&handle), 7);
  EXPECT_EQ(handle, b);
  EXPECT_EQ(SYS_proc_1wait(&handle), -999);
}

// The count of emptied tables steps with every wait that leaves the table
// empty, and with nothing else.
TEST_F(SysProcTest, WaitsThatEmptyTheTableAreCounted) {
  const char* missing[] = {"x", nullptr};
  int handle = 0, code = 0;
  // One action and the number of steps the count must make. The steps run in order on one table,
  // and several rely on children left by earlier ones, so they cannot be moved freely.
  struct Step {
    const char* what;
    std::function<void()> run;
    unsigned steps;  // how far the count moves
  };
  const Step steps[] = {
      {"start", [&] { ASSERT_GT(start(host('C', "s1"), 1, 0), 0); }, 0},
      {"second start", [&] { ASSERT_GT(start(host('C', "s2"), 2, 400), 0); }, 0},
      {"failed start", [&] { ASSERT_EQ(SYS_proc_invoke("C:\\missing.exe", missing), -1); }, 0},
      {"one wait, a child left", [&] { EXPECT_EQ(SYS_proc_1wait(&handle), 1); }, 0},
      {"one wait, the last child", [&] { EXPECT_EQ(SYS_proc_1wait(&handle), 2); }, 1},
      {"one wait, nothing left", [&] { EXPECT_EQ(SYS_proc_1wait(&handle), -999); }, 1},
      {"wait with nothing", [&] { EXPECT_EQ(SYS_proc_wait(), -999); }, 1},
      {"start to collect",
       [&] {
         handle = start(host('C', "s3"), 3, 0);
         ASSERT_GT(handle, 0);
       },
       0},
      {"collect of the only child",
       [&] {
         int r = 0;
         // This collect leaves the table empty as well, yet the count stays: only waits move it.
         for (int k = 0; k < 200 && (r = collect(handle, &code)) == 0; ++k) Sleep(10);
         EXPECT_EQ(r, 1);
       },
       0},
      {"wait of a started child",
       [&] {
         ASSERT_GT(start(host('C', "s4"), 4, 0), 0);
         EXPECT_EQ(SYS_proc_wait(), 4);
       },
       1},
      {"wait failing on a child reaped elsewhere",
       [&] {
         ASSERT_GT(start_reaped(host('C', "s5"), 5), 0);
         const int other = start(host('C', "s6"), 6, 0);
         ASSERT_GT(other, 0);
         // The failed wait empties the table and counts once. The wait after it finds nothing and
         // counts again, which makes the two steps expected.
         EXPECT_EQ(SYS_proc_1wait(&handle), -999);
         EXPECT_EQ(SYS_proc_wait(), -999) << "the other child was forgotten with the table";
         int status = 0;
         // Reaped by the test itself, since the layer no longer knows this child.
         ASSERT_EQ(waitpid(other, &status, 0), other);
       },
       2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const unsigned before = SYS_proc_emptied();
    s.run();
    // The unsigned difference stays right even if the counter wraps around between the two
    // readings.
    EXPECT_EQ(SYS_proc_emptied() - before, s.steps);
  }
}

TEST_F(SysProcTest, ProcessId) { EXPECT_EQ(SYS_proc_getpid(), static_cast<unsigned>(getpid())); }

// ---- outside file services ----

TEST_F(SysTest, TextLinesDropCarriageReturnBeforeLineFeed) {
  // Holds a line end of carriage return and line feed, a lone carriage return, an empty line and a
  // last line without a line feed. The lone carriage return belongs to the text and must be kept.
  write_file(host('C', "t.txt"), "one\r\ntwo\rx\n\nlast");
  SysFile* f = SYS_file_open("C:\\T.TXT", "r", 3);
  ASSERT_NE(f, nullptr);
  char buf[16];
  const char* want[] = {"one", "two\rx", "", "last"};
  for (const char* w : want) {
    ASSERT_EQ(SYS_file_getln(f, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, w);
  }
  // The result is 0 for a line, 1 at the end of the file and 2 for a handle that cannot be used,
  // so an empty line is not mistaken for the end.
  EXPECT_EQ(SYS_file_getln(f, buf, sizeof buf), 1);
  EXPECT_EQ(SYS_file_close(f), 0);
  EXPECT_EQ(SYS_file_getln(f, buf, sizeof buf), 2) << "closed handle";
}

TEST_F(SysTest, LongLinesAreCut) {
  write_file(host('C', "long.txt"), "abcdefghij\nnext\n");
  SysFile* f = SYS_file_open("C:\\long.txt", "r", 3);
  ASSERT_NE(f, nullptr);
  // Room for four characters and the terminator. The rest of the long line, efghij, is skipped and
  // not returned as a line of its own; next then fits exactly.
  char buf[5];
  ASSERT_EQ(SYS_file_getln(f, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "abcd");
  ASSERT_EQ(SYS_file_getln(f, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "next");
  SYS_file_close(f);
}

TEST_F(SysTest, WriteLinesAndRefusals) {
  SysFile* f = SYS_file_open("C:\\out.txt", "w", 3);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(SYS_file_putln(f, "alpha"), 0);
  EXPECT_EQ(SYS_file_putln(f, "beta"), 0);
  EXPECT_EQ(SYS_file_close(f), 0);
  SysFile* a = SYS_file_open("C:\\out.txt", "a", 3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SYS_file_putln(a, "gamma"), 0);
  // Closed before the file is read back on the host side, so that buffered text has been written
  // out.
  SYS_file_close(a);
  std::ifstream in(host('C', "out.txt"));
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "alpha\nbeta\ngamma\n");
  EXPECT_EQ(SYS_file_open("W:\\new.txt", "w", 3), nullptr) << "write-protected drive";
  EXPECT_EQ(SYS_file_open("N:\\x.txt", "r", 3), nullptr) << "drive not ready";
  EXPECT_EQ(SYS_file_open("C:\\out.txt", "rw", 3), nullptr) << "no such mode";
  EXPECT_EQ(SYS_file_close(nullptr), 1);
}

TEST_F(SysTest, DirectoryListingAndDelete) {
  write_file(host('C', "list/b.txt"));
  write_file(host('C', "list/a.txt"));
  fs::create_directories(host('C', "list/sub"));
  SysDir* d = SYS_file_opendir("C:\\LIST", 0);
  ASSERT_NE(d, nullptr);
  std::vector<std::string> names;
  SysDirEntry e;
  while (SYS_file_readdir(d, &e) == 0) names.push_back(e.name);
  EXPECT_EQ(SYS_file_closedir(d), 0);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], ".");
  EXPECT_EQ(names[1], "..");
  // The host gives directory entries in no fixed order, so the names after the two dot entries are
  // sorted before they are compared.
  std::sort(names.begin() + 2, names.end());
  EXPECT_EQ(names[2], "a.txt");
  EXPECT_EQ(names[4], "sub");

  SysDir* root = SYS_file_opendir("C:\\", 0);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(SYS_file_readdir(root, &e), 0);
  EXPECT_STRNE(e.name, ".") << "a drive root lists no dot entries";
  SYS_file_closedir(root);
  EXPECT_EQ(SYS_file_opendir("C:\\none", 0), nullptr);

  EXPECT_EQ(SYS_file_delete("C:\\list\\A.TXT", 2), 0);
  EXPECT_FALSE(fs::exists(host('C', "list/a.txt")));
  EXPECT_EQ(SYS_file_delete("C:\\list\\a.txt", 2), 1);
  // The file service refuses to delete a directory, even an empty one like this.
  EXPECT_EQ(SYS_file_delete("C:\\list\\sub", 2), 1);
  write_file(host('W', "keep"));
  // The host file itself could be removed; the refusal comes from the write protection of drive W.
  EXPECT_EQ(SYS_file_delete("W:\\keep", 2), 1);
  EXPECT_TRUE(fs::exists(host('W', "keep")));
}

TEST_F(SysTest, DateAndByteSwap) {
  // Fixes the date the services report, so exact fields can be expected. Mode 1 gives the day of
  // the year, 31 + 29 + 1 = 61 in the leap year 2000. The seconds stay at 37 and are not made even
  // as file dates are.
  qz_sysrt_set_date(2000, 3, 1, 10, 15, 37);
  int t[6];
  SYS_env_date(1, t);
  EXPECT_EQ(t[0], 2000);
  EXPECT_EQ(t[2], 61);
  SYS_env_date(0, t);
  EXPECT_EQ(t[1], 3);
  EXPECT_EQ(t[2], 1);
  EXPECT_EQ(t[3], 10);
  EXPECT_EQ(t[5], 37);
  // The fixed date would otherwise remain in force for whatever runs later in this process. With
  // the real clock only a lower limit for the year can be checked.
  qz_sysrt_use_real_date();
  SYS_env_date(0, t);
  EXPECT_GE(t[0], 2024);

  unsigned char w[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The count is in units of four bytes, not in bytes: 2 reverses both halves of the array
  // separately.
  SYS_mem_bsw4(w, 2);
  EXPECT_EQ(std::vector<unsigned char>(w, w + 8), (std::vector<unsigned char>{4, 3, 2, 1, 8, 7, 6, 5}));
  // Works on the result of the previous swap: 4 3 2 1 8 7 6 5 reversed as one unit of eight gives
  // 5 6 7 8 1 2 3 4.
  SYS_mem_bsw8(w, 1);
  EXPECT_EQ(std::vector<unsigned char>(w, w + 8), (std::vector<unsigned char>{5, 6, 7, 8, 1, 2, 3, 4}));
  // A count of 0 and a null pointer have no result to compare; the test passes if both calls
  // simply return.
  SYS_mem_bsw4(w, 0);
  SYS_mem_bsw4(nullptr, 3);
}

}  // namespace
