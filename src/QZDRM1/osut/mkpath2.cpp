// Display path of a directory of an operating-system-directory volume,
// optionally led by its host and followed by a file name: the host fitted to
// 8 characters, the directory to 14, exactly one separator of the host
// style before the name, which must be a valid file name. Texts end at
// their first blank (directories with blanks are not supported).
//
// Workload: one path per drawing shown.
#include <array>
#include <string>

#include "QZDRM1/internal/volumes.h"
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_mkpath2(int mode, int volume, const char* directory, const char* name, char* out) {
  if (out == nullptr || qz::drm::family_of(volume) != qz::drm::Family::os_directory) return 1;
  std::string path;
  if (mode == 1) {
    std::array<char, 9> host{};
    if (C_osut_cvthst(volume, 8, host.data()) != 0) return 1;
    path = std::string(host.data()) + ":";
  }
  std::array<char, 15> fitted{};
  const std::string dir = qz::drm::up_to_blank(directory, CFU_NAME_MAX);
  if (C_osut_cvtdir(volume, dir.c_str(), 14, fitted.data()) != 0) return 1;
  path += fitted.data();
  const std::string file = qz::drm::up_to_blank(name, CFU_NAME_MAX);
  if (!file.empty()) {
    // the name stays inside the directory: no separator, no ".."
    if (C_osut_ckname(file.c_str()) != 0) return 1;
    const char sep = qz::drm::separator_of(volume);
    if (path.empty() || path.back() != sep) path += sep;
    path += file;
  }
  if (path.size() > QZ_DRM_PATH_MAX) return 1;
  path.copy(out, path.size());
  out[path.size()] = '\0';
  return 0;
}
