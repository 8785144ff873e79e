// The standard callback of drawing calls: reports, the password dialog and
// the counterpart question.
// Workload: one or two calls per drawing call.
#include "QZDRM1/internal/dialogs.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_call_cb(int mode, int volume, const char* group, const char* user, const char* name,
                                      int code, char* password) {
  switch (mode) {
    case 1: qz::drm::report_code(0, volume, group, user, name, code); return 0;
    case 2:
      // the life cycle asks here instead of its own report: report the code
      // whichever way the dialog ends
      return qz::drm::password_dialog(qz::drm::PasswordAsk::callback, volume, group, user, name, password,
                                      [&] { qz::drm::report_code(0, volume, group, user, name, code); });
    case 3: return C_flut_jvovlcal(volume, group, user, name);
    default: return 0;
  }
}
