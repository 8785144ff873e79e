// Walk of the users of a group, one user per call.
//
// Workload: one list per walk, one entry per call.
#include <array>

#include "QZDRM1/internal/list_walk.h"
#include "qzdrm1.h"

namespace {
qz::drm::ListWalk g_walk(qz::drm::ListKind::names);
constexpr int kEnd = 20;
}  // namespace

QZ_EXTERN_C QZ_API int C_drm_nextusr(int mode, int volume, const char* group, char* user) {
  qz::drm::empty_name(user, 7);
  if (mode == 3) {
    g_walk.release();
    return 0;
  }
  if (mode == 0) {
    g_walk.release();
    if (C_drm_volchk(volume) != 0) return 60;
    std::array<unsigned char, IDM_ENTRY_SIZE> request{};
    request[0] = static_cast<unsigned char>(volume);
    qz::drm::copy_text(reinterpret_cast<char*>(&request[1]), reinterpret_cast<const unsigned char*>(group ? group : ""), 4);
    if (!g_walk.allocate(1)) return kEnd;
    if (IDM_idm_user_list(request.data(), 0, g_walk.memory()) != 1) {
      g_walk.release();
      return kEnd;
    }
    if (!g_walk.open()) return kEnd;
  }
  std::array<unsigned char, IDM_ENTRY_SIZE> entry{};
  if (!g_walk.next(entry)) return kEnd;
  if (user != nullptr) qz::drm::copy_text(user, &entry[6], 6);
  return 0;
}
