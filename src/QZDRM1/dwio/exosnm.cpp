// Drawing name <-> file name of an operating-system-directory volume: the
// 20-character blank-padded drawing name and the file name with the
// configured extension.
//
// Workload: once per directory-volume storage call.
#include <cstring>
#include <string>

#include "qzdrm1.h"

namespace {
constexpr std::size_t kNameWidth = 20;
}

QZ_EXTERN_C QZ_API int C_dwio_exosnm(int mode, char* name, char* file) {
  const char* ext = C_drm_cfgext_os();
  const std::string extension = ext != nullptr ? std::string(ext) : std::string();
  if (mode == 1 && name != nullptr && file != nullptr) {
    std::string n;
    for (std::size_t i = 0; i < kNameWidth && name[i] != '\0'; ++i) n.push_back(name[i]);
    const std::size_t last = n.find_last_not_of(' ');
    if (last != std::string::npos) n.erase(last + 1);  // a name of blanks only keeps them
    n += extension.substr(0, QZ_DWIO_FILE_NAME - 1 - kNameWidth);
    std::memcpy(file, n.c_str(), n.size() + 1);
  } else if (mode == 2 && name != nullptr && file != nullptr) {
    std::string n(file, ::strnlen(file, QZ_DRM_PATH_MAX));
    const std::size_t dot = n.rfind('.');
    if (dot != std::string::npos && n.size() - dot == 4 && n.compare(dot, std::string::npos, extension) == 0)
      n.erase(dot);
    if (n.size() < kNameWidth) n.append(kNameWidth - n.size(), ' ');
    n.resize(kNameWidth);  // at most 20 characters and the terminator
    std::memcpy(name, n.c_str(), kNameWidth + 1);
  }
  return 0;
}
