// Walk of the drawings of a group and user, one drawing name per call.
//
// Workload: one count and one fetch per walk, one entry per call.
#include <array>

#include "QZDRM1/internal/list_walk.h"
#include "qzdrm1.h"

namespace {
qz::drm::ListWalk g_walk(qz::drm::ListKind::models);
}  // namespace

QZ_EXTERN_C QZ_API int C_drm_nextdwg(int mode, int volume, const char* group, const char* user, char* name) {
  qz::drm::empty_name(name, 21);
  std::array<unsigned char, IDM_ENTRY_SIZE> entry{};
  const int r = g_walk.step(mode, volume, 1, entry, [volume, group, user] {
    std::array<unsigned char, IDM_ENTRY_SIZE> request{};
    request[0] = static_cast<unsigned char>(volume);
    qz::drm::copy_text(reinterpret_cast<char*>(&request[1]), group, 4);
    qz::drm::copy_text(reinterpret_cast<char*>(&request[6]), user, 6);
    const std::array<unsigned char, 200> selection{};  // word 0 = 0: no pattern
    return g_walk.start_models(IDM_idm_model_listm, IDM_idm_model_listg, request.data(), selection.data(), 1);
  });
  if (r == 0 && mode != 3 && name != nullptr) qz::drm::copy_text(name, &entry[13], 20);
  return r;
}
