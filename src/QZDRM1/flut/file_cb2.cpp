// The filing callback of member and status-set filing: the report, the
// time-stamp question and, for a stored drawing protected by a password the
// model does not hold, the password question; no duplicate-save dialog.
// Workload: one or two calls per member filing.
#include "QZDRM1/internal/dialogs.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_file_cb2(int mode, int model, int volume, const char* group, const char* user,
                                       char* name, int flags, char* password) {
  if (mode == 1) {
    qz::drm::report_code(3, volume, group, user, name, flags);
    return 0;
  }
  if (mode != 0) return 0;
  if (name == nullptr) return 1;  // no name to ask about: stop rather than ask again
  return qz::drm::later_questions(model, volume, group, user, name, flags, password);
}
