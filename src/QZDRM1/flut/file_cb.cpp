// The standard callback of filing: the report, and the duplicate-save,
// time-stamp and password questions about a drawing already stored.
// Workload: one or two calls per filing.
#include <array>
#include <cstring>

#include "QZDRM1/internal/dialogs.h"
#include "qzdrm1.h"

namespace qz::drm {

// The questions of mode 0 after the duplicate-save dialog: the time-stamp
// dialog (flag 0x1) and the password dialog (flag 0x2). 0 the name was
// changed, 1 stop, 2 overwrite.
int later_questions(int model, int volume, const char* group, const char* user, char* name, int flags,
                    const char* password) {
  if ((flags & 0x1) != 0) {
    std::array<char, 21> before{};
    std::memcpy(before.data(), name, strnlen(name, 20));
    if (C_flut_timestmp(model, volume, group, user, name) != 0) return 1;
    if (!same_name(before.data(), name)) return 0;
  }
  if ((flags & 0x2) != 0) return C_flut_passwd(volume, group, user, name, password) == 0 ? 2 : 1;
  return 2;
}

}  // namespace qz::drm

QZ_EXTERN_C QZ_API int C_flut_file_cb(int mode, int model, int volume, const char* group, const char* user,
                                      char* name, int flags, char* password) {
  if (mode == 1) {
    qz::drm::report_code(3, volume, group, user, name, flags);
    return 0;
  }
  if (mode != 0) return 0;
  if (name == nullptr) return 1;  // no name to ask about: stop rather than ask again
  std::array<char, 21> before{};
  std::memcpy(before.data(), name, strnlen(name, 20));
  if (C_flut_dupsave(model, volume, group, user, name) != 0) return 1;
  if (!qz::drm::same_name(before.data(), name)) return 0;
  return qz::drm::later_questions(model, volume, group, user, name, flags, password);
}
