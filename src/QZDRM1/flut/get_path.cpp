// The display path of a drawing: "V:GROUP,USER/NAME" on drawing volumes,
// the host directory path on operating-system-directory volumes.
// Workload: one call per drawing shown.
#include <cstring>
#include <string>

#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_get_path(int volume, const char* group, const char* user, const char* name,
                                       char* path) {
  using namespace qz::drm;
  if (path == nullptr) return 0;
  path[0] = '\0';
  if (family_of(volume) == Family::os_directory) {
    C_osut_mkpath2(1, volume, user, name, path);
    return 0;
  }
  std::string p = up_to_blank(IDM_idm_vvtbl_vvname(volume, 0), QZ_DRM_PATH_MAX) + ":" +
                  up_to_blank(group, QZ_FLUT_GROUP_MAX) + "," + up_to_blank(user, QZ_FLUT_DIR_MAX);
  const std::string n = name == nullptr ? std::string() : std::string(name, strnlen(name, 20));
  if (!n.empty()) p += separator_of(volume) + n;
  if (p.size() > QZ_DRM_PATH_MAX) p.resize(QZ_DRM_PATH_MAX);
  std::memcpy(path, p.data(), p.size());
  path[p.size()] = '\0';
  return 0;
}
