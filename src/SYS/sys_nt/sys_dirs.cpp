// Current, Windows and search directories.
//
// Workload: a few calls per run or per dialog.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "sys.h"
#include "sys_state.h"
#include "winkrnl.h"

namespace {

// Directory services that write a path into a caller's buffer and report failure through the layer
// error code, which they clear on entry. The path limit is sysnt::kPathBuffer, so a caller's
// buffer must have that size. The search tries the current directory first and then the PATH
// entries in order, testing them through one helper that writes the result only on a hit. The
// other two services return the drive letter in upper case.
void upper_drive_letter(char* path) {
  if (path[0] >= 'a' && path[0] <= 'z' && path[1] == ':') path[0] = static_cast<char>(path[0] - 'a' + 'A');
}

// 0 and the directory in `out` when it holds `name`.
bool holds(std::string dir, const char* name, char* out) {
  // Dropped so that the join below does not double the separator; the caller gets the directory
  // without it.
  if (sysnt::ends_with_separator(dir)) dir.pop_back();
  const std::string candidate = dir + "\\" + name;
  if (dir.size() >= static_cast<std::size_t>(sysnt::kPathBuffer) ||
      candidate.size() >= static_cast<std::size_t>(sysnt::kPathBuffer)) {
    return false;
  }
  if (qzk_access(candidate.c_str(), 0) != 0) return false;
  std::memcpy(out, dir.c_str(), dir.size() + 1);
  return true;
}

}  // namespace

extern "C" {

QZ_API void SYS_file_getcwd(char* buffer) {
  sysnt::clear_error();
  if (buffer == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return;
  }
  if (qzk_getcwd(buffer, sysnt::kPathBuffer) == nullptr) {
    buffer[0] = '\0';
    sysnt::set_error(SYS_ERR_FROM_CRT);
    return;
  }
  upper_drive_letter(buffer);
}

QZ_API void SYS_file_getsyswd(char* buffer) {
  sysnt::clear_error();
  if (buffer == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return;
  }
  char dummy = 0;
  std::string dir(GetWindowsDirectory(&dummy, 0), '\0');
  const uint32_t n = GetWindowsDirectory(dir.data(), static_cast<uint32_t>(dir.size()));
  // On success n leaves out the terminating null that the first call counted: for C:\WINDOWS the
  // calls give 11 and 10, and the string is cut to 10.
  dir.resize(n < dir.size() ? n : 0);
  if (!sysnt::ends_with_separator(dir)) dir += '\\';
  if (dir.size() >= static_cast<std::size_t>(sysnt::kPathBuffer)) {
    buffer[0] = '\0';
    sysnt::set_error(SYS_ERR_INVALID);
    return;
  }
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  upper_drive_letter(buffer);
}

QZ_API int SYS_file_getpath(const char* name, char* directory) {
  sysnt::clear_error();
  if (name == nullptr || directory == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return 1;
  }
  try {
    char cwd[sysnt::kPathBuffer];
    if (qzk_getcwd(cwd, sizeof cwd) != nullptr && holds(cwd, name, directory)) return 0;
    const char* path = std::getenv("PATH");
    std::string entries = path ? path : "";
    std::size_t start = 0;
    while (start <= entries.size()) {
      // Without a further semicolon find gives npos, which min holds to the end, so the last entry
      // is tried too. For "A;BC" semi is 1 and then 4, and start = 5 ends the loop.
      const std::size_t semi = std::min(entries.find(';', start), entries.size());
      const std::string entry = entries.substr(start, semi - start);
      if (!entry.empty() && holds(entry, name, directory)) return 0;
      start = semi + 1;
    }
  } catch (const std::bad_alloc&) {
    sysnt::set_error(SYS_ERR_NOMEM);
    return 1;
  }
  sysnt::set_error(SYS_ERR_NOTFOUND);
  return 1;
}

}  // extern "C"
