// Walk of the drawings of a group and user, one drawing name per call.
//
// Workload: one count and one fetch per walk, one entry per call.
#include <array>
#include <cstring>

#include "QZDRM1/internal/list_walk.h"
#include "qzdrm1.h"

namespace {
qz::drm::ListWalk g_walk(qz::drm::ListKind::models);
constexpr int kEnd = 1;
}  // namespace

QZ_EXTERN_C QZ_API int C_drm_nextdwg(int mode, int volume, const char* group, const char* user, char* name) {
  qz::drm::empty_name(name, 21);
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
    qz::drm::copy_text(reinterpret_cast<char*>(&request[6]), reinterpret_cast<const unsigned char*>(user ? user : ""), 6);
    std::array<unsigned char, 200> selection{};  // word 0 = 0: no pattern
    int32_t count = 0;
    const int r = IDM_idm_model_listm(request.data(), selection.data(), &count);
    if (r != 1 || count <= 0) {
      if (r == 1) g_walk.close_model_list();
      return kEnd;
    }
    if (!g_walk.allocate(1)) return kEnd;
    const int32_t range[2] = {0, count};
    if (IDM_idm_model_listg(request.data(), range, g_walk.memory()) != 1) {
      g_walk.release();
      return kEnd;
    }
    if (!g_walk.open()) return kEnd;
  }
  std::array<unsigned char, IDM_ENTRY_SIZE> entry{};
  if (!g_walk.next(entry)) return kEnd;
  if (name != nullptr) qz::drm::copy_text(name, &entry[13], 20);
  return 0;
}
