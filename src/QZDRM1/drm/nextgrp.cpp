// Walk of the groups of a volume, one group per call.
//
// Workload: one list per walk, one entry per call.
#include <array>

#include "QZDRM1/internal/list_walk.h"
#include "qzdrm1.h"

namespace {
qz::drm::ListWalk g_walk(qz::drm::ListKind::names);
constexpr int kEnd = 20;
}  // namespace

QZ_EXTERN_C QZ_API int C_drm_nextgrp(int mode, int volume, char* group) {
  qz::drm::empty_name(group, 5);
  if (mode == 3) {
    g_walk.release();
    return 0;
  }
  if (mode == 0) {
    g_walk.release();
    if (C_drm_volchk(volume) != 0) return 60;
    std::array<unsigned char, IDM_ENTRY_SIZE> request{};
    request[0] = static_cast<unsigned char>(volume);
    if (!g_walk.allocate(1)) return kEnd;
    if (IDM_idm_group_list(request.data(), 0, g_walk.memory()) != 1) {
      g_walk.release();
      return kEnd;
    }
    if (!g_walk.open()) return kEnd;
  }
  std::array<unsigned char, IDM_ENTRY_SIZE> entry{};
  if (!g_walk.next(entry)) return kEnd;
  if (group != nullptr) qz::drm::copy_text(group, &entry[1], 4);
  return 0;
}
