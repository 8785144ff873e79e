// File and directory tests, file length and file date.
//
// Workload: a few calls per file-selection window or drawing filed.
#include <climits>
#include <cstdio>

#include "sys.h"
#include "sys_state.h"
#include "sysrt_files.h"
#include "winkrnl.h"

namespace {

// Kind of a path through the C run time: QZK_S_IFREG, QZK_S_IFDIR, 0 for
// anything else, or -1 with errno.
int path_kind(const char* path, QzkStat& st) {
  if (qzk_stat(path, &st) != 0) return -1;
  if (st.mode & QZK_S_IFREG) return QZK_S_IFREG;
  if (st.mode & QZK_S_IFDIR) return QZK_S_IFDIR;
  return 0;
}

// 0 when the path has the wanted kind, else 1 with the error.
int check_kind(const char* path, int wanted) {
  sysnt::clear_error();
  if (path == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return 1;
  }
  QzkStat st;
  const int kind = path_kind(path, st);
  if (kind < 0) {
    sysnt::set_error(SYS_ERR_FROM_CRT);
    return 1;
  }
  // A path that exists but is neither a file nor a directory has kind 0, so it is refused here
  // whichever kind was wanted.
  if (kind != wanted) {
    sysnt::set_error(SYS_ERR_KIND);
    return 1;
  }
  return 0;
}

// Days before the first of each month in a common year; the leap day is added by the caller.
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// By the Gregorian rule 2000 is a leap year and 1900 is not.
bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

extern "C" {

// Gives 1 for a file, 2 for a directory and 0 for another kind or a failure; the error code tells
// those last two apart. On failure info is left untouched.
QZ_API int SYS_file_stat(const char* path, int /*ignored*/, SysPathInfo* info) {
  sysnt::clear_error();
  if (path == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return 0;
  }
  QzkStat st;
  const int kind = path_kind(path, st);
  if (kind < 0) {
    sysnt::set_error(SYS_ERR_FROM_CRT);
    return 0;
  }
  if (info != nullptr) {
    const uint32_t attrs = GetFileAttributes(path);
    info->readable = qzk_access(path, 4) == 0 ? 1 : 0;
    info->writable = qzk_access(path, 2) == 0 ? 1 : 0;
    info->executable = (st.mode & QZK_S_IEXEC) ? 1 : 0;
    // The attribute query can fail although the stat succeeded. Its failure value has every bit
    // set, so without the first test such a path would count as hidden.
    info->hidden = (attrs != QZK_INVALID_FILE_ATTRIBUTES && (attrs & QZK_FILE_ATTRIBUTE_HIDDEN)) ? 1 : 0;
  }
  return kind == QZK_S_IFREG ? 1 : kind == QZK_S_IFDIR ? 2 : 0;
}

QZ_API int SYS_file_chkdir(const char* path) { return check_kind(path, QZK_S_IFDIR); }

QZ_API int SYS_file_chkfile(const char* path, int /*ignored*/) { return check_kind(path, QZK_S_IFREG); }

QZ_API int SYS_file_length(struct SysFile* handle) {
  sysnt::clear_error();
  FILE* stream = qz_sysrt_file_stream(handle);
  if (stream == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return -1;
  }
  // The position is remembered and restored after the seek to the end, so that the caller's next
  // read or write goes on where it was.
  const long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) {
    sysnt::set_error(SYS_ERR_FROM_CRT);
    return -1;
  }
  const long end = std::ftell(stream);
  if (end < 0 || std::fseek(stream, here, SEEK_SET) != 0) {
    sysnt::set_error(SYS_ERR_FROM_CRT);
    return -1;
  }
  if (end > INT_MAX) {
    sysnt::set_error(SYS_ERR_INVALID);
    return -1;
  }
  return static_cast<int>(end);
}

QZ_API void SYS_file_cdate(const char* path, int /*ignored*/, int mode, int date[6]) {
  sysnt::clear_error();
  if (date == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return;
  }
  if (path == nullptr) {
    // Year 0 marks a failure, as a DOS date starts at 1980. The other five entries are not
    // written.
    date[0] = 0;
    sysnt::set_error(SYS_ERR_INVALID);
    return;
  }
  const QzkHandle file = CreateFile(path, QZK_GENERIC_READ, 1, QZK_OPEN_EXISTING, 0);
  if (file == QZK_INVALID_HANDLE) {
    date[0] = 0;
    sysnt::set_error(SYS_ERR_FROM_OS);
    return;
  }
  uint64_t written = 0, local = 0;
  uint16_t dos_date = 0, dos_time = 0;
  const bool ok = GetFileTime(file, nullptr, nullptr, &written) &&
                  FileTimeToLocalFileTime(&written, &local) &&
                  FileTimeToDosDateTime(&local, &dos_date, &dos_time);
  if (!ok) {
    date[0] = 0;
    // The error is taken before the handle is closed, since closing could replace the system's
    // last error.
    sysnt::set_error(SYS_ERR_FROM_OS);
    CloseHandle(file);
    return;
  }
  CloseHandle(file);
  // A DOS date holds the years since 1980 in its top 7 bits, then 4 bits of month and 5 of day:
  // 0x586F is 2024, month 3, day 15.
  const int year = 1980 + (dos_date >> 9);
  const int month = (dos_date >> 5) & 0x0F;
  int day = dos_date & 0x1F;
  // In mode 1 the day becomes the day of the year: 15 March 2024 gives 15 + 59 + 1 = 75.
  if (mode == 1 && month >= 1 && month <= 12) {
    day += kDaysBefore[month - 1];
    if (month > 2 && leap_year(year)) ++day;
  }
  date[0] = year;
  date[1] = month;
  date[2] = day;
  date[3] = dos_time >> 11;
  date[4] = (dos_time >> 5) & 0x3F;
  // DOS time counts seconds in pairs, so the result is even: 29 gives 58.
  date[5] = 2 * (dos_time & 0x1F);
}

QZ_API int SYS_file_mask(void) { return 0; }

}  // extern "C"
