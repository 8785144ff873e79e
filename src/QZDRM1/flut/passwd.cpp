// The password dialog as a service of its own.
// Workload: one dialog per protected drawing.
#include "QZDRM1/internal/dialogs.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_passwd(int volume, const char* group, const char* user, const char* name,
                                     const char* stored) {
  return qz::drm::password_dialog(qz::drm::PasswordAsk::service, volume, group, user, name, stored, {});
}
