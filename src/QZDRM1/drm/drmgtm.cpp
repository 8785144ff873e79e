// The stored time stamp of a drawing (six values as the store keeps them);
// counterpart drawings have none and answer six zeros.
//
// Workload: one host request per call; filing asks before it questions
// the caller about a changed drawing.
#include <algorithm>
#include <array>

#include "QZDRM1/internal/store_place.h"
#include "qzdrm1.h"
#include "qznet.h"

QZ_EXTERN_C QZ_API int C_drm_drmgtm(int mode, int volume, const char* group, const char* user, const char* name,
                                    int32_t* stamp) {
  qz::drm::StorePlace place;
  if (!qz::drm::store_place(volume, place)) return 60;
  if (mode == 1 && C_drm_volchk(volume) != 0) return 60;
  std::array<int32_t, 6> t{};
  int r = 0;
  if (place.family == qz::drm::Family::counterpart) {
    r = 0;
  } else if (place.family == qz::drm::Family::os_directory) {
    std::array<char, 21> drawing{};
    for (std::size_t i = 0; name != nullptr && i < 20 && name[i] != '\0'; ++i) drawing[i] = name[i];
    std::array<char, QZ_DWIO_FILE_NAME> file{};
    C_dwio_exosnm(1, drawing.data(), file.data());
    r = C_dwg_c_time(place.host, user, file.data(), 1, t.data());
  } else {
    r = C_dwg_time(place.host, place.path, group, user, name, 1, t.data());
  }
  if (r == 0 && stamp != nullptr) std::copy(t.begin(), t.end(), stamp);
  if (r == 0) return 0;
  if (r == 2 || r == 3) return 1;
  return r == 60 ? 60 : 90;
}
