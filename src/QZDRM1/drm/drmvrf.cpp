// Verification of a stored drawing after filing: the volume and the
// directory are checked, then the drawing file functions read the file
// back.
//
// Workload: one read of the stored file per verified filing.
#include "QZDRM1/internal/store_place.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_drm_drmvrf(int volume, const char* group, const char* user, const char* name) {
  qz::drm::StorePlace place;
  if (!qz::drm::store_place(volume, place)) return 60;
  if (C_drm_volchk(volume) != 0) return 60;
  const int r = C_drm_dirchk(volume, group, user);
  if (r == 99) return 65;
  if (r != 0) return r == 60 ? 60 : 20;
  return C_dwio_verify(place.kind, place.host, place.path, group, user, name) == 0 ? 0 : 70;
}
