// The call callback that only asks for the password (member drawings).
// Workload: one call per protected member drawing.
#include "QZDRM1/internal/dialogs.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_passwd_only_cb(int mode, int volume, const char* group, const char* user,
                                             const char* name, int /*code*/, char* password) {
  if (mode != 2) return 0;
  return qz::drm::password_dialog(qz::drm::PasswordAsk::callback, volume, group, user, name, password, {});
}
