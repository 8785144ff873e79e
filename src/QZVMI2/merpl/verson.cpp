// Version texts of the model information: the system's version text (MDINF
// bytes 0-31) is written as the first (mode 2) or second (mode 1) version
// text of the active model, or compared with both (any other mode). Drawing
// storage calls it when it files a drawing. While a user exit runs, byte 18
// of the system text reads "A" for the call.
#include <array>
#include <cstring>

#include "QZVMI2/internal/mdlh.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API void C_merpl_verson(int* mode) {
  if (mode == nullptr || !vmi2::make_active_current()) return;
  std::array<unsigned char, 36> saved{};
  const bool user_exit = IUEQZ.word(0) != 0;
  if (user_exit) {
    auto s = MDINF.bytes(0, 36);
    std::memcpy(saved.data(), s.data(), saved.size());
    MDINF.bytes(18, 1)[0] = 'A';
  }
  const ElementPointer header = vmi2::model_header();
  std::int32_t info[vmi2::kMhInfoWords] = {};
  const bool read = C_mgqry_retrve_l(&header, vmi2::kMhInfoWords, vmi2::kMhInfo, info) == 0;
  auto* bytes = reinterpret_cast<unsigned char*>(info);
  const auto system = MDINF.bytes(0, 32);
  if (*mode == 2 || *mode == 1) {
    if (read) {
      std::memcpy(bytes + (*mode == 2 ? 0 : 32), system.data(), 32);
      C_mgrpl_replce_l(&header, 16, vmi2::kMhInfo, info);
    }
  } else {
    const bool match = read && (std::memcmp(bytes, system.data(), 32) == 0 ||
                                std::memcmp(bytes + 32, system.data(), 32) == 0);
    *mode = match ? 0 : 1;
  }
  if (user_exit) std::memcpy(MDINF.bytes(0, 36).data(), saved.data(), saved.size());
}
