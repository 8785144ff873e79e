// The time-stamp dialog: the stored drawing was filed since the model was
// called; keep the name (overwrite) or file under another.
// Workload: one dialog per filing with a time-stamp conflict.
#include "QZDRM1/internal/dialogs.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_timestmp(int model, int volume, const char* group, const char* user, char* name) {
  if (name == nullptr) return 80;
  return qz::drm::name_dialog(qz::drm::NameDialog::time_stamp, model, volume, group, user, name);
}
