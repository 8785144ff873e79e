// Group view modes: four per model, kept in GPCOM from byte 3868 (model m,
// group g at byte 3868 + 16 (m - 1) + 4 (g - 1)); always for the drawing's
// model, MD word 3.
#include "QZUT1/group/bitmap.h"
#include "qzincl.h"
#include "qzut1.h"

using namespace qz::group;

namespace {
constexpr std::size_t kViewModes = 3868;
// Byte of the view mode of group g of the drawing's model, or 0 when the
// drawing's model is no model number.
std::size_t mode_byte(int g) {
  const int m = MD.active();
  if (m < 1 || m > qz::kMaxModel) return 0;
  return kViewModes + 16 * static_cast<std::size_t>(m - 1) + 4 * static_cast<std::size_t>(g - 1);
}
}  // namespace

QZ_EXTERN_C QZ_API int C_group_setgrpmd(int mode, int group) {
  if (mode != 0 && mode != 1) return mode;
  const int g = group == 0 ? current_group() : group;
  if (!valid_group(g)) return mode;
  const std::size_t byte = mode_byte(g);
  if (byte != 0) GPCOM.word(byte / 4) = mode;
  return mode;
}

QZ_EXTERN_C QZ_API int C_group_grpvumod(void) {
  const int g = current_group();
  if (!valid_group(g)) return 0;
  const std::size_t byte = mode_byte(g);
  return byte != 0 ? GPCOM.word(byte / 4) : 0;
}

QZ_EXTERN_C QZ_API int C_group_chkgpvu(void) {
  for (int g = 1; g <= 4; ++g) {
    const std::size_t byte = mode_byte(g);
    if (byte != 0 && GPCOM.word(byte / 4) == 0) return 1;
  }
  return 0;
}
