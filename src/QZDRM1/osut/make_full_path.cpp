// Full path of a drawing file of an operating-system-directory volume, as
// the user exits and the drawing information show it: host, ':', the
// directory, one separator of the host style, the name (a valid file name)
// and the configured extension. Texts end at their first blank (directories with blanks are
// not supported).
//
// Workload: one path per user exit.
#include <array>
#include <string>

#include "QZDRM1/internal/volumes.h"
#include "qzcfu.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_osut_make_full_path(int volume, const char* /*group*/, const char* directory,
                                             const char* name, char* out) {
  if (out == nullptr) return 1;
  out[0] = '\0';
  if (qz::drm::family_of(volume) != qz::drm::Family::os_directory) return 1;
  const char* host_text = IDM_idm_vvtbl_vvname(volume, 1);
  std::array<char, CFU_HOST_MAX + 1> host{};
  if (host_text == nullptr || C_osut_clnhost(host_text, host.data()) != 0) return 1;
  const char sep = qz::drm::separator_of(volume);
  std::string path = qz::drm::up_to_blank(host.data(), CFU_HOST_MAX) + ":" +
                     qz::drm::up_to_blank(directory, QZ_DRM_PATH_MAX + 1);
  if (path.back() != sep) path += sep;
  const std::string file = qz::drm::up_to_blank(name, QZ_DRM_PATH_MAX + 1);
  // the name stays inside the directory: no separator, no ".."
  if (!file.empty() && C_osut_ckname(file.c_str()) != 0) return 1;
  if (!file.empty()) path += file + C_drm_cfgext_os();
  if (path.size() > QZ_DRM_PATH_MAX) return 1;
  path.copy(out, path.size());
  out[path.size()] = '\0';
  return 0;
}
