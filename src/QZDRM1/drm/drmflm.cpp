// The drawing-count limit of a directory: the store counts the drawings
// and gives the configured limit; a limit of 0 or less means none.
//
// Workload: one host request per filing of a new drawing.
#include <string>

#include "QZDRM1/internal/store_place.h"
#include "qzdrm1.h"
#include "qznet.h"

QZ_EXTERN_C QZ_API int C_drm_drmflm(int mode, int volume, const char* group, const char* user) {
  qz::drm::StorePlace place;
  if (!qz::drm::store_place(volume, place)) return 60;
  if (mode == 1 && C_drm_volchk(volume) != 0) return 60;
  int32_t counts[2] = {0, 0};
  int r = 0;
  if (place.family == qz::drm::Family::counterpart) {
    return 0;
  } else if (place.family == qz::drm::Family::os_directory) {
    const std::string pattern = std::string("*") + C_drm_cfgext_os();
    r = C_dwg_c_dwgcnt(place.host, user, pattern.c_str(), counts);
  } else {
    r = C_dwg_dwgcnt(place.host, place.path, group, user, counts);
  }
  if (r == 2) counts[1] = 0;
  else if (r != 0) return 60;
  if (counts[1] <= 0 || counts[0] < counts[1]) return 0;
  return 110;
}
