// Existence check of a drawing directory (the user directory of a group on
// a native volume, a host directory on an operating-system-directory
// volume), with a cache of 100 found directories. A directory name with a
// separator of the other host style is refused before any host is asked.
//
// Workload: called before every drawing call, filing, existence check and
// verification; the cache answers the repeats.
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "QZDRM1/internal/check_cache.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qznet.h"

namespace {

// One found directory.
struct Found {
  unsigned char volume = 0;       // volume id
  std::array<char, 4> group{};    // group, blank-padded (blanks on directory volumes)
  std::array<char, 255> name{};   // user or directory, blank-padded
  bool operator==(const Found&) const = default;
};

qz::drm::CheckCache<Found> g_found;  // DirChk

int result_of(int r) {
  switch (r) {
    case 0: return 0;
    case 41: return 1;
    case 42: return 2;
    case 43: return 3;
    case 3:
    case 44: return 4;
    case 60: return 60;
    default: return 99;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drm_dirchk(int volume, const char* group, const char* name) {
  using qz::drm::Family;
  const Family family = qz::drm::family_of(volume);
  const int kind = IDM_idm_vvtbl_vvtype(volume, 0);
  if (family == Family::os_directory && name != nullptr) {
    if ((kind == 2 || kind == 4) && std::strchr(name, '/') != nullptr) return 4;
    if (kind == 1 && (std::strchr(name, ':') != nullptr || std::strchr(name, '\\') != nullptr)) return 4;
  }

  const char* host = IDM_idm_vvtbl_vvname(volume, 1);
  const char* path = family == Family::native ? IDM_idm_vvtbl_vvname(volume, 2) : "";
  if (host == nullptr || path == nullptr) return 60;

  Found key;
  key.volume = static_cast<unsigned char>(volume);
  qz::drm::pad_copy(key.group, family == Family::os_directory ? nullptr : group);
  qz::drm::pad_copy(key.name, name);
  if (g_found.contains(key)) return 0;

  if (C_drm_volchk(volume) != 0) return 60;

  std::array<char, 5> group_field{};
  std::memcpy(group_field.data(), key.group.data(), 4);
  std::array<char, 256> name_field{};
  std::memcpy(name_field.data(), key.name.data(), 255);
  int r = 0;
  if (family == Family::os_directory) {
    r = C_gfl_ckdir(host, name_field.data());
  } else if (family == Family::native) {
    r = C_dwg_ckdir(host, path, group_field.data(), name_field.data());
  }
  const int result = result_of(r);
  if (result == 0) g_found.add(key);
  return result;
}

QZ_EXTERN_C QZ_API int C_drm_dirchk_term(void) {
  g_found.clear();
  return 0;
}
