// Volume items for the other parts of the library: host and path part,
// volume class, and the counterpart login and place. The counterpart
// password is handed to the caller for its login only; nothing here logs
// or shows it.
//
// Workload: a few table reads per call.
#include <array>
#include <cstring>

#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"

namespace {

// Copies a table text into a caller's buffer of QZ_DRM_TEXT_OUT bytes.
void copy_text(char* out, const char* text) {
  const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(QZ_DRM_TEXT_OUT - 1));
  std::memcpy(out, text, n);
  out[n] = '\0';
}

int volume_class(int kind, bool os, bool mode5) {
  switch (kind) {
    case 1: return os ? (mode5 ? 13 : 12) : 3;
    case 2: return os ? 12 : 2;
    case 4: return os ? (mode5 ? 16 : 12) : 6;
    case 8: return 4;
    case 16: return mode5 ? 7 : 4;
    default: return 0;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drm_dcgethv(int mode, int volume, char* out1, char* out2) {
  const int kind = IDM_idm_vvtbl_vvtype(volume, 0);
  const int access = IDM_idm_vvtbl_vvtype(volume, 4);
  if (kind == 0) return 0;
  if (!qz::drm::counterpart_kind(kind) && access == 0) return 0;
  switch (mode) {
    case 0:
    case 1: {
      const char* host = IDM_idm_vvtbl_vvname(volume, 1);
      if (host == nullptr || out1 == nullptr) return 1;
      copy_text(out1, host);
      if (out2 == nullptr) return 0;
      if (qz::drm::counterpart_kind(kind)) {
        out2[0] = '\0';
      } else if (const char* path = IDM_idm_vvtbl_vvname(volume, 2)) {
        copy_text(out2, path);
      }
      return 0;
    }
    case 2:
    case 5:
      return volume_class(kind, access == 4, mode == 5);
    case 3:
    case 4: {
      if ((kind & (8 | 16)) == 0 || IDM_idm_vvtbl_vvtype(volume, 5) == 0) return 0;
      if (out1 == nullptr || out2 == nullptr) return 0;
      const int first = mode == 3 ? 3 : 5;
      qz::drm::pad_copy({out1, mode == 3 ? 8u : 4u}, IDM_idm_vvtbl_vvname(volume, first));
      qz::drm::pad_copy({out2, mode == 3 ? 8u : 6u}, IDM_idm_vvtbl_vvname(volume, first + 1));
      return 1;
    }
    default:
      return 0;
  }
}
