// Unique work-file names and the process id.
//
// Workload: a handful of names per run (the console tool takes five); each
// call tries names until one is free, normally the first.
#include <cstdio>
#include <cstring>
#include <string>

#include "sys.h"
#include "sys_state.h"
#include "winkrnl.h"

namespace {

constexpr int kNames = 26 * 26 * 26;  // three letters a to z
int counter = 0;                      // process-wide, never reset

}  // namespace

extern "C" {

QZ_API int SYS_file_wfname(const char* directory, const char* extension, int flag, char* name) {
  sysnt::clear_error();
  if (directory == nullptr || extension == nullptr || name == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return 1;
  }
  const std::size_t dir_len = std::strlen(directory);
  if (dir_len >= 247) {
    sysnt::set_error(SYS_ERR_INVALID);
    return 1;
  }
  const std::string prefix = dir_len == 0 ? std::string{} : std::string{directory} + "\\";
  if (prefix.size() + 8 + std::strlen(extension) >= static_cast<std::size_t>(sysnt::kPathBuffer)) {
    sysnt::set_error(SYS_ERR_INVALID);
    return 1;
  }
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05u", SYS_proc_getpid() % 100000u);
  for (int attempt = 0; attempt < kNames; ++attempt) {
    if (++counter >= kNames) counter = 0;
    const char letters[4] = {static_cast<char>('a' + counter / 676),
                             static_cast<char>('a' + (counter / 26) % 26),
                             static_cast<char>('a' + counter % 26), '\0'};
    const std::string candidate = prefix + letters + digits + extension;
    if (SYS_file_chkfile(candidate.c_str(), flag) == 1) {
      std::memcpy(name, candidate.c_str(), candidate.size() + 1);
      sysnt::clear_error();
      return 0;
    }
  }
  sysnt::set_error(SYS_ERR_OTHER);
  return 1;
}

QZ_API unsigned SYS_proc_getpid(void) { return GetCurrentProcessId(); }

}  // extern "C"
