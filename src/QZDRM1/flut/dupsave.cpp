// The duplicate-save dialog: keep the name of a drawing already stored, or
// file it under another.
// Workload: one dialog per filing over a stored drawing.
#include "QZDRM1/internal/dialogs.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_dupsave(int model, int volume, const char* group, const char* user, char* name) {
  if (name == nullptr) return 80;
  return qz::drm::name_dialog(qz::drm::NameDialog::duplicate_save, model, volume, group, user, name);
}
