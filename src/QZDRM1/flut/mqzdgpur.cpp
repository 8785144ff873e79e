// Group and user selection (a directory selection on an operating-system
// directory volume): the directory service's window opened on the caller's
// place, the choice copied back. No privilege check, no retained settings.
//
// Workload: one window per call.
#include <array>
#include <cstdint>

#include "QZDRM1/internal/selection.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qzidm.h"

namespace selection = qz::drm::selection;

namespace {

constexpr int kNativeType = 1, kDirectoryType = 3;

// The five option words of the group window for a selection kind.
std::array<std::int32_t, 5> group_options(int kind) {
  std::array<std::int32_t, 5> o{1, 1, 1, 0, 255};
  switch (kind) {
    case 2: o[2] = 0; o[4] = 3; break;
    case 3:
    case 15: o[4] = 3; break;
    case 12: o[1] = 0; o[2] = 0; o[4] = 3; break;
    case 13: o[2] = 0; break;
    case 14: o[0] = 0; break;
    default: break;
  }
  return o;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_mqzdgpur(int kind, char* volume, char* group, char* directory) {
  if (volume == nullptr || directory == nullptr) return 0;
  const int id = static_cast<unsigned char>(*volume);
  std::array<std::uint8_t, IDM_C_ENTRY_SIZE> descriptor{};
  if (qz::drm::family_of(id) == qz::drm::Family::os_directory) {
    std::int32_t option = kind == 14 ? 0 : 1;
    IDM_idm_idmmodel_putVol(kDirectoryType, descriptor.data(), id);
    IDM_idm_idmmodel_putPath(kDirectoryType, descriptor.data(), directory);
    const int answer = selection::bracketed([&] { return MQZD_mqzd_dirsel(&option, descriptor.data()); });
    if (answer == selection::kWindowChosen) {
      *volume = static_cast<char>(IDM_idm_idmmodel_getVol(kDirectoryType, descriptor.data()));
      selection::copy_field({directory, selection::kDirectoryBytes},
                            IDM_idm_idmmodel_getPath(kDirectoryType, descriptor.data()));
    }
    return answer;
  }
  if (group == nullptr) return 0;
  auto options = group_options(kind);
  IDM_idm_idmmodel_putVol(kNativeType, descriptor.data(), id);
  IDM_idm_idmmodel_putGroup(kNativeType, descriptor.data(), group);
  IDM_idm_idmmodel_putUser(kNativeType, descriptor.data(), directory);
  const int answer = selection::bracketed([&] { return MQZD_mqzd_grpsel(options.data(), descriptor.data()); });
  if (answer == selection::kWindowChosen) {
    *volume = static_cast<char>(IDM_idm_idmmodel_getVol(kNativeType, descriptor.data()));
    selection::copy_field({group, selection::kGroupBytes}, IDM_idm_idmmodel_getGroup(kNativeType, descriptor.data()));
    selection::copy_field({directory, selection::kUserBytes}, IDM_idm_idmmodel_getUser(kNativeType, descriptor.data()));
  }
  return answer;
}
