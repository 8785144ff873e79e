// Walk of the users of a group, one user per call.
//
// Workload: one list per walk, one entry per call.
#include <array>

#include "QZDRM1/internal/list_walk.h"
#include "qzdrm1.h"

namespace {
qz::drm::ListWalk g_walk(qz::drm::ListKind::names);
}  // namespace

QZ_EXTERN_C QZ_API int C_drm_nextusr(int mode, int volume, const char* group, char* user) {
  qz::drm::empty_name(user, 7);
  std::array<unsigned char, IDM_ENTRY_SIZE> entry{};
  const int r = g_walk.step(mode, volume, 20, entry, [volume, group] {
    std::array<unsigned char, IDM_ENTRY_SIZE> request{};
    request[0] = static_cast<unsigned char>(volume);
    qz::drm::copy_text(reinterpret_cast<char*>(&request[1]), group, 4);
    return g_walk.start_names(IDM_idm_user_list, request.data());
  });
  if (r == 0 && mode != 3 && user != nullptr) qz::drm::copy_text(user, &entry[6], 6);
  return r;
}
