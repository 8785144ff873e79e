// Tests of the kernel-services stand-in: drive table, path translation both
// ways, code pages, attributes, file times, command lines and processes, the
// debug output.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "winkrnl.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class KernelTest : public ::testing::Test {
 protected:
  fs::path base;

  void SetUp() override {
    std::string tmpl = qz::test::scratch_template("qzkrn");
    // mkdtemp writes the unique name into tmpl itself, so base can be taken from it only
    // afterwards. A fatal failure in SetUp keeps the test body from running.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    base = tmpl;
    qzk::clear_drives();
    map('C', base / "c");
    map('D', base / "d");
    map('E', base / "c" / "nested");  // a drive inside another one
    // The first argument is the OEM page, the second the ANSI page. Both are single-byte here, so
    // each backslash in a path separates until a test selects 932.
    qzk::set_code_pages(437, 1252);
    ASSERT_TRUE(SetCurrentDirectory("C:\\"));
  }
  void TearDown() override {
    qzk::reset();
    fs::remove_all(base);
  }

  // Returns the entry it registered, so that a test can set a flag such as not_ready or read_only
  // and pass it to qzk::map_drive again under the same letter.
  qzk::DriveConfig map(char letter, const fs::path& root, uint32_t type = QZK_DRIVE_FIXED) {
    fs::create_directories(root);
    qzk::DriveConfig d;
    d.letter = letter;
    d.root = root.string();
    d.type = type;
    qzk::map_drive(d);
    return d;
  }
  // Works on host paths and so passes by the drive rules: it can put a file on a drive that is
  // mapped read-only. The stream is a temporary, so the file is written and closed on return.
  void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
};

TEST_F(KernelTest, DrivePathsToHostPaths) {
  fs::create_directories(base / "c" / "Dir" / "Sub");
  fs::create_directories(base / "d" / "x");
  ASSERT_TRUE(SetCurrentDirectory("C:\\Dir"));
  struct Case {
    const char* path;
    fs::path want;
  };
  const Case cases[] = {
      {"C:\\Dir\\Sub", base / "c" / "Dir" / "Sub"},
      {"c:/dir/SUB/new.txt", base / "c" / "Dir" / "Sub" / "new.txt"},  // case per component
      {"C:\\DIR\\Missing\\deeper", base / "c" / "Dir" / "Missing" / "deeper"},
      {"\\Dir", base / "c" / "Dir"},
      {"Sub", base / "c" / "Dir" / "Sub"},
      {"..\\..\\Dir\\.\\Sub", base / "c" / "Dir" / "Sub"},
      {"C:sub", base / "c" / "Dir" / "Sub"},
      {"D:x", base / "d" / "x"},
      {"D:\\", base / "d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto got = qzk::host_path(c.path, qzk::Access::Query);
    ASSERT_TRUE(got);
    // Normalising is purely textual, so paths whose last parts do not exist can be compared too.
    EXPECT_EQ(fs::path(*got).lexically_normal(), c.want.lexically_normal());
  }
}

TEST_F(KernelTest, UnmappedDriveAndNetworkPathsHaveNoHostPath) {
  // Clears the last error so that the code read below must come from the failed lookup.
  SetLastError(0);
  EXPECT_FALSE(qzk::host_path("Q:\\x", qzk::Access::Query));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(QZK_ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(qzk::host_path("\\\\server\\share\\x", qzk::Access::Query));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(QZK_ERROR_BAD_NETPATH));
  EXPECT_FALSE(qzk::host_path("", qzk::Access::Query));
  EXPECT_EQ(GetDriveType("Q:\\"), static_cast<uint32_t>(QZK_DRIVE_NO_ROOT_DIR));
  EXPECT_EQ(GetDriveType("nonsense"), static_cast<uint32_t>(QZK_DRIVE_NO_ROOT_DIR));
}

TEST_F(KernelTest, HostPathsToDrivePaths) {
  struct Case {
    fs::path host;
    const char* want;
  };
  // base/c/nested/f lies under the roots of both C and E; the deeper root gives E:\f, not
  // C:\nested\f. The "." and ".." parts have to be resolved before a root is matched, or the last
  // case would not come out as D:\y.
  const Case cases[] = {
      {base / "c" / "a" / "b.txt", "C:\\a\\b.txt"},
      {base / "c", "C:\\"},
      {base / "c" / "nested" / "f", "E:\\f"},  // the longest root wins
      {base / "d" / "." / ".." / "d" / "y", "D:\\y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host.string());
    const auto got = qzk::windows_path(c.host.string());
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.want);
  }
  // The folder lies beside the drive roots, under none of them, so it has no drive path.
  EXPECT_FALSE(qzk::windows_path((base / "elsewhere").string()));
}

TEST_F(KernelTest, BackslashInsideDoubleByteCharacterIsNoSeparator) {
  // 0x95 0x5C is one Shift-JIS character whose second byte is a backslash.
  const std::string name = "\x95\x5C" "dir";
  qzk::set_code_pages(932, 932);
  EXPECT_EQ(*qzk::full_path("C:\\" + name + "\\f"), "C:\\" + name + "\\f");
  auto host = qzk::host_path("C:\\" + name + "\\f", qzk::Access::Query);
  ASSERT_TRUE(host);
  // Under 932 the byte 0x95 takes the 0x5C after it, so the name stays one component: a single
  // host folder of the five bytes 95 5C 64 69 72, with no slash in place of the 5C.
  EXPECT_EQ(*host, (base / "c" / name / "f").string());
  EXPECT_EQ(*qzk::windows_path((base / "c" / name / "f").string()), "C:\\" + name + "\\f");
  // Under a single-byte code page the same bytes split at the backslash.
  qzk::set_code_pages(437, 1252);
  EXPECT_EQ(*qzk::full_path("C:\\" + name + "\\f"), "C:\\\x95\\dir\\f");
}

TEST_F(KernelTest, CaseFoldingSparesSecondBytes) {
  // 0x82 0x41 and 0x82 0x61 are two different Shift-JIS characters.
  fs::create_directories(base / "c" / "\x82\x41");
  qzk::set_code_pages(932, 932);
  // The folder on disk ends in 0x41 and the request in 0x61. As second bytes these are not the
  // letters A and a, so nothing matches and the name is passed on as given.
  EXPECT_EQ(*qzk::host_path("C:\\\x82\x61", qzk::Access::Query), (base / "c" / "\x82\x61").string());
  qzk::set_code_pages(437, 1252);
  // With a single-byte page 0x61 is the letter a, which matches the A on disk, so the existing
  // folder's spelling is returned.
  EXPECT_EQ(*qzk::host_path("C:\\\x82\x61", qzk::Access::Query), (base / "c" / "\x82\x41").string());
}

TEST_F(KernelTest, DriveTableFromText) {
  const std::string c = (base / "c").string(), d = (base / "d").string();
  // Drops the fixture's drives, so that the drive mask below shows only what the text added.
  qzk::clear_drives();
  const std::string text = "A=" + d + ",removable,fs=FAT,label=DISK1,serial=1a2B3c4D,free=8192;" +
                           " c=" + c + "/ ;" +          // lower-case letter, trailing slash
                           "R=" + d + ",remote,ro;" +
                           "X=relative/dir;" +          // not absolute: skipped
                           "Y=" + d + ",bogus;" +       // unknown attribute: skipped
                           "Z=" + d + ",serial=zz;" +   // bad number: skipped
                           "=;;K" + d;                  // damaged
  // Only the entries for A, c and R count. A damaged entry is skipped by itself and does not stop
  // those around it.
  EXPECT_EQ(qzk::load_drives(text), 3);
  // Bit n stands for the letter 'A' + n: A is bit 0, C bit 2 and R bit 17, together 0x20005.
  EXPECT_EQ(GetLogicalDrives(), (1u << 0) | (1u << 2) | (1u << 17));
  EXPECT_EQ(GetDriveType("A:\\"), static_cast<uint32_t>(QZK_DRIVE_REMOVABLE));
  EXPECT_EQ(GetDriveType("c:"), static_cast<uint32_t>(QZK_DRIVE_FIXED));
  EXPECT_EQ(GetDriveType("R:\\"), static_cast<uint32_t>(QZK_DRIVE_REMOTE));
  char label[16], fsname[16];
  uint32_t serial = 0;
  ASSERT_TRUE(GetVolumeInformation("A:\\", label, sizeof label, &serial, nullptr, nullptr, fsname, sizeof fsname));
  EXPECT_STREQ(label, "DISK1");
  EXPECT_STREQ(fsname, "FAT");
  EXPECT_EQ(serial, 0x1A2B3C4Du);
  uint32_t spc = 0, bps = 0, free_clusters = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpace("A:\\", &spc, &bps, &free_clusters, &total));
  // Widening the first factor makes the whole product 64-bit. Free space is given in bytes in the
  // text but reported in clusters, so only the product can be compared with 8192.
  EXPECT_EQ(uint64_t{spc} * bps * free_clusters, 8192u);
  // Had the trailing slash of the entry been kept, the result would hold "//q".
  EXPECT_EQ(*qzk::host_path("C:\\q", qzk::Access::Query), c + "/q");
  // The access asked for decides: the write is refused because of the drive's "ro", although the
  // file does not exist.
  EXPECT_FALSE(qzk::host_path("R:\\new", qzk::Access::Write));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(QZK_ERROR_WRITE_PROTECT));
}

// Serial numbers and free space are digits alone: a blank, a sign or a
// "0x" prefix makes the entry damaged (a negative free space once wrapped
// to a huge one).
TEST_F(KernelTest, DriveTableNumbersAreDigitsAlone) {
  const std::string d = (base / "d").string();
  struct Case {
    const char* attribute;
    int added;
  };
  // The limits are those of the fields. A serial is hexadecimal in 32 bits, so FFFFFFFF is taken
  // and 100000000 is not. Free space is decimal in 64 bits, so 18446744073709551615 is the last
  // value taken and one more is refused.
  const Case cases[] = {{"serial=1F", 1},        {"serial=FFFFFFFF", 1}, {"serial= 1F", 0}, {"serial=+1F", 0},
                        {"serial=0x1F", 0},      {"serial=100000000", 0}, {"free=0", 1},     {"free= 5", 0},
                        {"free=-5", 0},          {"free= -5", 0},        {"free=+7", 0},    {"free=18446744073709551616", 0},
                        {"free=18446744073709551615", 1}};
  for (const Case& c : cases) {
    qzk::clear_drives();
    EXPECT_EQ(qzk::load_drives("A=" + d + "," + c.attribute), c.added) << c.attribute;
  }
}

TEST_F(KernelTest, DriveStatesRefuseAccess) {
  auto nr = map('N', base / "n", QZK_DRIVE_REMOVABLE);
  nr.not_ready = true;
  qzk::map_drive(nr);
  auto uf = map('U', base / "u", QZK_DRIVE_REMOVABLE);
  uf.unformatted = true;
  qzk::map_drive(uf);
  map('K', base / "k", QZK_DRIVE_CDROM);
  touch(base / "k" / "f");
  struct Case {
    const char* path;
    uint32_t access, disposition, error;
  };
  // The drive's state is judged before the file is looked up: N:\f and U:\f do not exist, yet the
  // error names the drive. K is refused by its type alone, without a read_only flag, and creating
  // K:\g counts as a write even with read access. On a usable drive a missing file and a missing
  // parent folder give different errors.
  const Case cases[] = {
      {"N:\\f", QZK_GENERIC_READ, QZK_OPEN_EXISTING, QZK_ERROR_NOT_READY},
      {"U:\\f", QZK_GENERIC_READ, QZK_OPEN_EXISTING, QZK_ERROR_NOT_DOS_DISK},
      {"K:\\f", QZK_GENERIC_WRITE, QZK_OPEN_EXISTING, QZK_ERROR_WRITE_PROTECT},
      {"K:\\g", QZK_GENERIC_READ, QZK_CREATE_NEW, QZK_ERROR_WRITE_PROTECT},
      {"C:\\none", QZK_GENERIC_READ, QZK_OPEN_EXISTING, QZK_ERROR_FILE_NOT_FOUND},
      {"C:\\no\\none", QZK_GENERIC_READ, QZK_OPEN_EXISTING, QZK_ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CreateFile(c.path, c.access, 0, c.disposition, 0), QZK_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  const QzkHandle k = CreateFile("K:\\F", QZK_GENERIC_READ, 0, QZK_OPEN_EXISTING, 0);
  EXPECT_NE(k, QZK_INVALID_HANDLE) << "reading a CD-ROM is fine";
  EXPECT_TRUE(CloseHandle(k));
  // The first close ended the handle, so a second one has to report failure.
  EXPECT_FALSE(CloseHandle(k));
  EXPECT_FALSE(GetVolumeInformation("N:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(QZK_ERROR_NOT_READY));
  EXPECT_FALSE(GetVolumeInformation("U:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
  // An unformatted medium has a different code here than the QZK_ERROR_NOT_DOS_DISK that
  // CreateFile gives for the same drive.
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(QZK_ERROR_UNRECOGNIZED_MEDIA));
  EXPECT_EQ(GetDriveType("N:\\"), static_cast<uint32_t>(QZK_DRIVE_REMOVABLE)) << "type known without medium";
}

TEST_F(KernelTest, DeleteOnCloseAndAttributes) {
  // QZK_OPEN_ALWAYS creates the missing file. It must stay on disk while the handle is open and
  // vanish with CloseHandle, so the deletion hangs on the handle.
  const QzkHandle h = CreateFile("C:\\tmp.x", QZK_GENERIC_READ | QZK_GENERIC_WRITE, 3, QZK_OPEN_ALWAYS,
                                 QZK_FILE_ATTRIBUTE_HIDDEN | QZK_FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(h, QZK_INVALID_HANDLE);
  EXPECT_TRUE(fs::exists(base / "c" / "tmp.x"));
  CloseHandle(h);
  EXPECT_FALSE(fs::exists(base / "c" / "tmp.x"));

  touch(base / "c" / ".hid");
  touch(base / "c" / "ro");
  // All three write bits go, so no class of user keeps write permission. The host does not hold
  // root to these bits, so the refusal below has to come from looking at the mode itself.
  fs::permissions(base / "c" / "ro", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Hidden follows from the leading dot of the host name, which is found here although the case
  // differs.
  EXPECT_EQ(GetFileAttributes("C:\\.HID"), static_cast<uint32_t>(QZK_FILE_ATTRIBUTE_ARCHIVE | QZK_FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributes("C:\\ro"), static_cast<uint32_t>(QZK_FILE_ATTRIBUTE_ARCHIVE | QZK_FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes("C:\\"), static_cast<uint32_t>(QZK_FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributes("C:\\none"), QZK_INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(CreateFile("C:\\ro", QZK_GENERIC_WRITE, 0, QZK_OPEN_EXISTING, 0), QZK_INVALID_HANDLE)
      << "read-only file, even for root";
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(QZK_ERROR_ACCESS_DENIED));
}

TEST_F(KernelTest, FileTimesLocalAndPacked) {
  // The text getenv points to may change with setenv, so it is copied first. Afterwards old_tz
  // only tells whether TZ was set at all.
  const char* old_tz = std::getenv("TZ");
  const std::string saved = old_tz ? old_tz : "";
  // In a POSIX TZ string the number is what must be added to local time to reach UTC, so -9 means
  // nine hours east.
  setenv("TZ", "JST-9", 1);
  tzset();
  // 2000-03-01 01:15:37 UTC = 10:15:37 in a zone nine hours east.
  std::tm tm{};
  tm.tm_year = 100;
  tm.tm_mon = 2;
  tm.tm_mday = 1;
  tm.tm_hour = 1;
  tm.tm_min = 15;
  tm.tm_sec = 37;
  const time_t t = timegm(&tm);
  // File times count 100-nanosecond ticks from 1601, which is 11644473600 seconds before the Unix
  // epoch. The extra 1234 ticks are a fraction of a second that the zone shift must leave alone.
  const uint64_t ft = (static_cast<uint64_t>(t) + 11644473600ull) * 10000000ull + 1234;
  uint64_t local = 0;
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  EXPECT_EQ(local - ft, 9ull * 3600 * 10000000ull);
  uint16_t date = 0, time = 0;
  ASSERT_TRUE(FileTimeToDosDateTime(&local, &date, &time));
  // The packed date counts years from 1980, so 2000 is stored as 20. Its months start at 1, so
  // March is 3 here but 2 in tm_mon.
  EXPECT_EQ(date, static_cast<uint16_t>((20 << 9) | (3 << 5) | 1));
  // Seconds are stored in steps of two: 37 becomes 18 and the odd second is lost.
  EXPECT_EQ(time, static_cast<uint16_t>((10 << 11) | (15 << 5) | 18));
  // Tick 0 lies in 1601, before 1980, the first year a packed date can hold.
  const uint64_t too_early = 0;
  EXPECT_FALSE(FileTimeToDosDateTime(&too_early, &date, &time));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(QZK_ERROR_INVALID_PARAMETER));
  if (old_tz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(KernelTest, CurrentAndWindowsDirectories) {
  fs::create_directories(base / "d" / "Work");
  touch(base / "d" / "file");
  EXPECT_TRUE(SetCurrentDirectory("d:\\work\\"));
  char buf[260];
  // The result leaves out the ending zero: "D:\work" has 7 characters. The drive letter is raised
  // and the last backslash dropped, but "work" keeps the caller's spelling although the folder is
  // "Work". A buffer of 7 is one too small, so the next call returns 8, which counts the zero.
  EXPECT_EQ(GetCurrentDirectory(sizeof buf, buf), 7u);
  EXPECT_STREQ(buf, "D:\\work");
  EXPECT_EQ(GetCurrentDirectory(7, buf), 8u) << "size needed";
  EXPECT_FALSE(SetCurrentDirectory("D:\\file"));
  EXPECT_EQ(GetLastError(), static_cast<uint32_t>(QZK_ERROR_DIRECTORY));
  EXPECT_FALSE(SetCurrentDirectory("D:\\none"));
  // The two refused changes must have left the directory as it was. The comma makes the call first
  // and then compares what it wrote into buf.
  EXPECT_STREQ((qzk_getcwd(buf, sizeof buf), buf), "D:\\work");
  EXPECT_EQ(qzk_getcwd(buf, 4), nullptr);
  EXPECT_EQ(errno, ERANGE);
  qzk::set_windows_directory("C:\\WINNT");
  EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), 8u);
  EXPECT_STREQ(buf, "C:\\WINNT");
  qzk::set_code_pages(932, 949);
  EXPECT_EQ(GetOEMCP(), 932u);
  EXPECT_EQ(GetACP(), 949u);
}

TEST_F(KernelTest, CommandLineSplitsAsTheChildStartUpDoes) {
  struct Case {
    const char* line;
    std::vector<std::string> want;
  };
  // Inside quotes a doubled quote gives one literal quote: in a"""b the first opens and the next
  // two give the character, so the result is a"b. Backslashes are special only before a quote: a\b
  // is unchanged, \" is a literal quote, and two before a quote give one backslash while the quote
  // still opens, so the blank in "c d" does not split. An empty pair of quotes still makes an
  // argument.
  const Case cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"\"C:\\My Dir\\p.exe\" x", {"C:\\My Dir\\p.exe", "x"}},
      {"p \"a b\"  \t c", {"p", "a b", "c"}},
      {"p \"say \"\"\"hi\"\"\" now\"", {"p", "say \"hi\" now"}},
      {"p a\"\"\"b", {"p", "a\"b"}},
      {"p \"\" x", {"p", "", "x"}},
      {"p a\\b \\\\\"c d\"", {"p", "a\\b", "\\c d"}},
      {"p \\\"x", {"p", "\"x"}},
      {"p", {"p"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(qzk::split_command_line(c.line), c.want);
  }
}

TEST_F(KernelTest, ProcessesStartAndEnd) {
  // B is the host's own /bin, so real programs can be started through a drive path.
  map('B', "/bin");
  const char* argv[] = {"false", nullptr};
  const QzkHandle h = qzk_spawnv("B:\\false", argv);
  ASSERT_NE(h, QZK_INVALID_HANDLE);
  EXPECT_EQ(qzk::last_command_line(), "false");
  // A value the child cannot be confused with, so the 1 below must have been written by qzk_cwait.
  int status = -5;
  EXPECT_EQ(qzk_cwait(&status, h), h);
  EXPECT_EQ(status, 1);
  uint32_t code = 0;
  EXPECT_FALSE(GetExitCodeProcess(h, &code)) << "collected children are forgotten";
  EXPECT_EQ(qzk_cwait(&status, h), QZK_INVALID_HANDLE);
  EXPECT_EQ(errno, ECHILD);

  const char* sleeper[] = {"sleep", "0.3", nullptr};
  const QzkHandle s = qzk_spawnv("B:\\sleep", sleeper);
  ASSERT_NE(s, QZK_INVALID_HANDLE);
  ASSERT_TRUE(GetExitCodeProcess(s, &code));
  EXPECT_EQ(code, QZK_STILL_ACTIVE);
  // Polls without collecting the child. Seeing its exit code does not use up the handle, so
  // qzk_cwait still succeeds afterwards.
  do {
    Sleep(20);
    ASSERT_TRUE(GetExitCodeProcess(s, &code));
  } while (code == QZK_STILL_ACTIVE);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(qzk_cwait(&status, s), s);
  EXPECT_EQ(status, 0);
}

TEST_F(KernelTest, ProgramsThatCannotRunAreNotStarted) {
  touch(base / "c" / "data");
  const char* argv[] = {"x", nullptr};
  EXPECT_EQ(qzk_spawnv("C:\\missing", argv), QZK_INVALID_HANDLE);
  EXPECT_EQ(errno, ENOENT);
  // The file exists but touch gives it no execute permission, so the error is EACCES rather than
  // ENOENT.
  EXPECT_EQ(qzk_spawnv("C:\\data", argv), QZK_INVALID_HANDLE);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(qzk_spawnv("C:\\", argv), QZK_INVALID_HANDLE);
  // An argument list without a program name is refused as EINVAL, before the file is judged: the
  // same path gave EACCES above.
  const char* empty[] = {nullptr};
  EXPECT_EQ(qzk_spawnv("C:\\data", empty), QZK_INVALID_HANDLE);
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(KernelTest, RunTimeFileCalls) {
  auto ro = map('W', base / "w");
  ro.read_only = true;
  qzk::map_drive(ro);
  touch(base / "w" / "f");
  const int rd = qzk_open("W:\\f", QZK_O_RDONLY, 0);
  EXPECT_GE(rd, 0);
  close(rd);
  EXPECT_EQ(qzk_open("W:\\f", QZK_O_RDWR, 0), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(qzk_unlink("W:\\f"), -1);
  EXPECT_EQ(qzk_mkdir("C:\\NEW"), 0);
  EXPECT_TRUE(fs::is_directory(base / "c" / "NEW"));
  // The existing folder is found as NEW although "new" was asked for, while the new file takes its
  // name as given.
  const int fd = qzk_open("c:\\new\\a.bin", QZK_O_CREAT | QZK_O_WRONLY | QZK_O_BINARY, 0x180);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(fs::exists(base / "c" / "NEW" / "a.bin"));
  close(fd);
  touch(base / "c" / "NEW" / "b.bin");
  // A plain POSIX rename would replace b.bin; here an existing target makes the call fail and
  // a.bin stays for the next rename.
  EXPECT_EQ(qzk_rename("C:\\NEW\\a.bin", "C:\\NEW\\b.bin"), -1) << "no replacing";
  EXPECT_EQ(qzk_rename("C:\\NEW\\a.bin", "C:\\NEW\\c.bin"), 0);
  EXPECT_EQ(qzk_access("C:\\NEW\\C.BIN", 6), 0);
  EXPECT_EQ(qzk_access("W:\\f", 2), -1);
  QzkStat st;
  EXPECT_EQ(qzk_stat("C:\\NEW", &st), 0);
  EXPECT_TRUE(st.mode & QZK_S_IFDIR);
  EXPECT_EQ(qzk_stat("C:\\NEW\\none", &st), -1);
  EXPECT_EQ(errno, ENOENT);
}

// The host options of an open: the mode a created file gets at creation
// (recorded with the host path), no link followed, no wait on a FIFO.
TEST_F(KernelTest, OpenOptionsAndRecordedCreations) {
  qzk::clear_creations();
  qzk::OpenOptions secret;
  secret.create_mode = 0600;
  const mode_t mask = umask(0);  // the file-mode mask must not widen or narrow anything here
  // The mode argument is 0, so the 0600 found below can only come from create_mode. The mask is
  // put back right after the open.
  const int fd = qzk::open("C:\\SECRET", QZK_O_CREAT | QZK_O_EXCL | QZK_O_RDWR, 0, secret);
  umask(mask);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  close(fd);
  const int plain = qzk_open("C:\\PLAIN", QZK_O_CREAT | QZK_O_WRONLY, QZK_S_IWRITE);
  ASSERT_GE(plain, 0);
  close(plain);
  close(qzk_open("C:\\PLAIN", QZK_O_RDONLY, 0));  // no creation
  // The same reference is read again after clear_creations and further opens, so it has to refer
  // to the live list, not a copy.
  const auto& c = qzk::creations();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].host, (base / "c" / "SECRET").string());
  EXPECT_EQ(c[0].mode, 0600u);
  EXPECT_EQ(c[1].host, (base / "c" / "PLAIN").string());
  // PLAIN was created with the process mask back in force, so the record holds the mode asked for
  // and not what the mask leaves of it.
  EXPECT_EQ(c[1].mode, 0666u);
  qzk::clear_creations();
  EXPECT_TRUE(qzk::creations().empty());

  // A stream open creates a missing file for "w" and "a" only; an open of a
  // file that is there creates nothing, whatever its mode.
  for (const char* m : {"w", "a", "r+", "r"}) {
    if (FILE* f = qzk_fopen("C:\\PLAIN", m)) std::fclose(f);
  }
  EXPECT_TRUE(qzk::creations().empty());
  // A failed open adds no record either; the count of two below would show it.
  EXPECT_EQ(qzk_fopen("C:\\STREAM_R", "r"), nullptr);
  FILE* made = qzk_fopen("C:\\STREAM_W", "wb");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  FILE* appended = qzk_fopen("C:\\STREAM_A", "a");
  ASSERT_NE(appended, nullptr);
  std::fclose(appended);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].host, (base / "c" / "STREAM_W").string());
  EXPECT_EQ(c[0].mode, 0666u);
  EXPECT_EQ(c[1].host, (base / "c" / "STREAM_A").string());
  qzk::clear_creations();

  fs::create_symlink(base / "c" / "PLAIN", base / "c" / "LINK");
  qzk::OpenOptions nofollow;
  nofollow.no_follow = true;
  // The open must fail at the link itself, before QZK_O_TRUNC can empty the file it points to.
  EXPECT_EQ(qzk::open("C:\\LINK", QZK_O_WRONLY | QZK_O_TRUNC, 0, nofollow), -1);
  EXPECT_EQ(errno, ELOOP);
  const int via = qzk::open("C:\\LINK", QZK_O_RDONLY, 0, {});
  EXPECT_GE(via, 0) << "without the option the link is followed";
  close(via);

  ASSERT_EQ(mkfifo((base / "c" / "FIFO").c_str(), 0600), 0);
  qzk::OpenOptions noblock;
  noblock.no_block = true;
  // Opening a FIFO for reading normally waits until a writer opens it, which would hang the test.
  const int ff = qzk::open("C:\\FIFO", QZK_O_RDONLY, 0, noblock);
  ASSERT_GE(ff, 0) << "opened without a writer";
  // The option covers the open alone: the flag must be off again so that later reads wait for
  // data.
  EXPECT_EQ(fcntl(ff, F_GETFL) & O_NONBLOCK, 0) << "given back blocking";
  close(ff);
}

TEST_F(KernelTest, DebugOutputKeepsTheLastLinesCut) {
  qzk::clear_debug_output();
  OutputDebugString(nullptr);
  EXPECT_TRUE(qzk::debug_output().empty());
  for (int i = 0; i < QZK_DEBUG_LINES + 3; ++i) OutputDebugString(("line " + std::to_string(i)).c_str());
  const std::vector<std::string> lines = qzk::debug_output();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(QZK_DEBUG_LINES));
  EXPECT_EQ(lines.front(), "line 3") << "the oldest lines go first";
  EXPECT_EQ(lines.back(), "line " + std::to_string(QZK_DEBUG_LINES + 2));
  const std::string long_line(QZK_DEBUG_LINE_BYTES + 100, 'x');
  OutputDebugString(long_line.c_str());
  EXPECT_EQ(qzk::debug_output().back().size(), static_cast<std::size_t>(QZK_DEBUG_LINE_BYTES));
  // A reset empties the debug lines as well, so none reach the next test.
  qzk::reset();
  EXPECT_TRUE(qzk::debug_output().empty());
}

}  // namespace
