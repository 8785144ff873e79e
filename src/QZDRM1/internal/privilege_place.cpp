// Preparation of the place of a privilege check (see privilege_place.h).
#include "QZDRM1/internal/privilege_place.h"

#include <cstring>
#include <span>

#include "qzdrm1.h"
#include "qzincl_qzfile.h"

namespace qz::drm {

int prepare_place(int volume, const char* group, const char* name, std::size_t name_width, int missing,
                  PrivilegePlace& place) {
  place.family = family_of(volume);
  const int privilege_volume = qz::qzfile::privilege_volume();
  // Only a native volume is diverted to the privilege volume. With none set (0), it asks its own
  // host with an empty path, like the other families.
  if (place.family == Family::native && privilege_volume != 0) {
    const char* host = IDM_idm_vvtbl_vvname(privilege_volume, 1);
    const char* path = IDM_idm_vvtbl_vvname(privilege_volume, 2);
    // The family is already set here, so a nonzero result can leave the place partly filled; use
    // it only after 0.
    if (host == nullptr || path == nullptr) return missing;
    place.host = host;
    place.path = path;
    place.check_volume = privilege_volume;
  } else {
    const char* host = IDM_idm_vvtbl_vvname(volume, 1);
    if (host == nullptr) return missing;
    place.host = host;
    place.path.clear();
    place.check_volume = volume;
  }

  if (place.family == Family::counterpart) {
    if (IDM_idm_vvtbl_vvtype(volume, 5) == 0) return -10;
    pad_copy(std::span(place.uid).first(8), IDM_idm_vvtbl_vvname(volume, 3));
    pad_copy(std::span(place.password).first(8), IDM_idm_vvtbl_vvname(volume, 4));
  } else {
    // Exactly 8 bytes are copied whatever they hold, so both settings texts must be at least 8
    // bytes long.
    std::memcpy(place.uid.data(), C_drm_cfguid(), 8);
    std::memcpy(place.password.data(), C_drm_cfgpsw(), 8);
  }
  place.uid[8] = '\0';
  place.password[8] = '\0';

  pad_copy(std::span(place.group).first(4), place.family == Family::os_directory ? nullptr : group);
  place.group[4] = '\0';
  place.name.fill('\0');
  // With a width of 6, bytes 0 to 5 hold the padded name and the rest stay zero. The width may be
  // at most 255, so that the last byte remains as terminator.
  pad_copy(std::span(place.name).first(name_width), name);
  return 0;
}

}  // namespace qz::drm
