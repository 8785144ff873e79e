// Walk of the groups of a volume, one group per call.
//
// Workload: one list per walk, one entry per call.
#include <array>

#include "QZDRM1/internal/list_walk.h"
#include "qzdrm1.h"

namespace {
qz::drm::ListWalk g_walk(qz::drm::ListKind::names);
}  // namespace

QZ_EXTERN_C QZ_API int C_drm_nextgrp(int mode, int volume, char* group) {
  qz::drm::empty_name(group, 5);
  std::array<unsigned char, IDM_ENTRY_SIZE> entry{};
  const int r = g_walk.step(mode, volume, 20, entry, [volume] {
    std::array<unsigned char, IDM_ENTRY_SIZE> request{};
    request[0] = static_cast<unsigned char>(volume);
    return g_walk.start_names(IDM_idm_group_list, request.data());
  });
  if (r == 0 && mode != 3 && group != nullptr) qz::drm::copy_text(group, &entry[1], 4);
  return r;
}
