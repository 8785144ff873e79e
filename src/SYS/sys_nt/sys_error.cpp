// The layer error code and its two mappings: from the C run time's errno
// and from the operating system's last error.
//
// Workload: set on entry and on failure of every service.
#include <cerrno>

#include "sys.h"
#include "sys_state.h"
#include "winkrnl.h"

namespace sysnt {

int& file_error() {
  static int code = 0;
  return code;
}

void set_error(int code) { SYS_file4_setErrCode(code); }

std::string drive_root(char drive) {
  const char letter = (drive >= 'a' && drive <= 'z') ? static_cast<char>(drive - 'a' + 'A') : drive;
  return std::string{letter, ':', '\\'};
}

bool ends_with_separator(const std::string& text) {
  bool last_is_sep = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (qzk::is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      last_is_sep = false;
      ++i;
      continue;
    }
    last_is_sep = text[i] == '\\';
  }
  return last_is_sep;
}

}  // namespace sysnt

extern "C" {

QZ_API int SYS_file_error(void) { return sysnt::file_error(); }

QZ_API void SYS_file4_setErrCode(int code) {
  if (code == SYS_ERR_FROM_CRT) code = SYS_file4_getErrCode();
  else if (code == SYS_ERR_FROM_OS) code = SYS_file4_getWinErrCode();
  sysnt::file_error() = code;
}

QZ_API int SYS_file4_getErrCode(void) {
  switch (errno) {
    case 0: return 0;
    case EPERM: case EACCES: case EROFS: return SYS_ERR_ACCESS;
    case ENOENT: return SYS_ERR_NOTFOUND;
    case EIO: return SYS_ERR_IO;
    case ENOMEM: case ENOSPC: return SYS_ERR_DISKFULL;
    case EBUSY: return SYS_ERR_BUSY;
    case EEXIST: return SYS_ERR_EXISTS;
    case ENOTDIR: case EISDIR: return SYS_ERR_KIND;
    case ENFILE: case EMFILE: return SYS_ERR_TOOMANY;
    default: return SYS_ERR_OTHER;
  }
}

// A service asks for this mapping only when it failed, so a last error of 0
// (the system reported none) is an unlisted failure too, never success.
QZ_API int SYS_file4_getWinErrCode(void) {
  switch (GetLastError() & 0xFFFFu) {
    case 2: case 3: case 15: return SYS_ERR_NOTFOUND;
    case 4: case 36: return SYS_ERR_TOOMANY;
    case 5: case 12: case 16: case 19: case 21: case 26: case 82: return SYS_ERR_ACCESS;
    case 8: case 14: return SYS_ERR_NOMEM;
    case 32: case 33: case 108: case 170: return SYS_ERR_BUSY;
    case 39: case 112: return SYS_ERR_DISKFULL;
    case 80: case 183: return SYS_ERR_EXISTS;
    default: return SYS_ERR_OTHER;
  }
}

}  // extern "C"
