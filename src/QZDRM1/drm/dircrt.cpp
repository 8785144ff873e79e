// Creation of a drawing directory: the user directory of a group on a
// native volume, the last level of a host directory on an
// operating-system-directory volume; nothing on counterpart volumes. The
// directory cache is not touched.
//
// Workload: one host request per call.
#include "QZDRM1/internal/store_place.h"
#include "qzdrm1.h"
#include "qznet.h"

QZ_EXTERN_C QZ_API int C_drm_dircrt(int volume, const char* group, const char* name) {
  qz::drm::StorePlace place;
  if (!qz::drm::store_place(volume, place)) return 60;
  if (C_drm_volchk(volume) != 0) return 60;
  int r = 0;
  switch (place.family) {
    case qz::drm::Family::counterpart: return 0;
    case qz::drm::Family::os_directory: r = C_gfl_mkdir(place.host, name != nullptr ? name : ""); break;
    case qz::drm::Family::native:
      r = C_dwg_mkdir(place.host, place.path, group != nullptr ? group : "", name != nullptr ? name : "");
      break;
  }
  if (r == 0 || r == 80) return 0;
  return r == 60 ? 60 : 99;
}
