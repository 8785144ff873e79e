// Check of a host directory text the user typed against the volume table
// and the user's rights; the parts left out keep the given values.
// Workload: one call per directory typed into a dialog.
#include <array>
#include <cstring>

#include "qzdrm1.h"

namespace {
void put(char* out, const char* text, std::size_t max) {
  const std::size_t n = strnlen(text, max);
  std::memcpy(out, text, n);
  out[n] = '\0';
}
}  // namespace

QZ_EXTERN_C QZ_API int C_flut_pathck_os(const char* text, char* host, char* directory) {
  if (host == nullptr || directory == nullptr) return 1;
  std::array<char, QZ_FLUT_HOST_MAX + 1> h{};
  std::array<char, QZ_FLUT_DIR_MAX + 1> d{};
  if (C_flut_exhstdir(text, h.data(), d.data()) != 0) return 1;
  if (h[0] == '\0') put(h.data(), host, QZ_FLUT_HOST_MAX);
  if (d[0] == '\0') put(d.data(), directory, QZ_FLUT_DIR_MAX);
  const int id = C_osut_getdrv(h.data());
  if (id == 0 || C_drm_volchk(id) != 0) return 1;
  if (C_drm_chkprv1(0, id, "", d.data()) != 0) return 2;
  put(host, h.data(), QZ_FLUT_HOST_MAX);
  put(directory, d.data(), QZ_FLUT_DIR_MAX);
  return 0;
}
