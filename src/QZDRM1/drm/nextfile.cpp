// Walk of the drawing files of an operating-system directory, one drawing
// name per call. A file whose name, without the configured extension, is
// longer than a drawing name (20 characters) is skipped rather than cut
// into the name of another drawing.
//
// Workload: one count and one fetch per walk, one entry per call.
#include <array>
#include <cstring>
#include <string>

#include "QZDRM1/internal/list_walk.h"
#include "qzdrm1.h"

namespace {
qz::drm::ListWalk g_walk(qz::drm::ListKind::files);
constexpr int kEnd = 1;
constexpr std::size_t kFileName = 1026, kFileNameRoom = 50, kNameChars = 20;

// Length of the drawing name C_dwio_exosnm mode 2 makes of a file name.
std::size_t drawing_name_length(const std::string& file) {
  const std::string ext = C_drm_cfgext_os();
  const std::size_t dot = file.rfind('.');
  if (dot != std::string::npos && ext.size() == 4 && file.compare(dot, std::string::npos, ext) == 0) return dot;
  return file.size();
}
}  // namespace

QZ_EXTERN_C QZ_API int C_drm_nextfile(int mode, int volume, const char* directory, char* name) {
  qz::drm::empty_name(name, 21);
  std::array<unsigned char, IDM_C_ENTRY_SIZE> entry{};
  int r = g_walk.step(mode, volume, kEnd, entry, [volume, directory] {
    std::array<unsigned char, IDM_C_ENTRY_SIZE> request{};
    request[0] = static_cast<unsigned char>(volume);
    qz::drm::copy_text(reinterpret_cast<char*>(&request[1]), directory, 1024);
    std::array<unsigned char, 200> selection{};
    const int32_t word0 = 1;  // pick by the pattern at byte 32
    std::memcpy(selection.data(), &word0, 4);
    const std::string pattern = std::string("*") + C_drm_cfgext_os();
    std::strncpy(reinterpret_cast<char*>(&selection[32]), pattern.c_str(), selection.size() - 33);
    return g_walk.start_models(IDM_idm_cmodel_listm, IDM_idm_cmodel_listg, request.data(), selection.data(), 3);
  });
  for (; r == 0 && mode != 3; r = g_walk.step(1, volume, kEnd, entry, [] { return false; })) {
    std::array<char, kFileNameRoom + 1> file{};
    qz::drm::copy_text(file.data(), &entry[kFileName], kFileNameRoom);
    if (drawing_name_length(file.data()) > kNameChars) continue;
    std::array<char, 21> drawing{};
    C_dwio_exosnm(2, drawing.data(), file.data());
    if (name != nullptr) std::memcpy(name, drawing.data(), drawing.size());
    return 0;
  }
  return r;
}
