// Storing the member list after a member change, filing a drawing of the
// overlay, and the magnitude of an overlay colour.
#include "QZOVL/internal/member_changes.h"

#include <array>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"

namespace qz::ovl {

namespace {
constexpr int kFileOptions = 0xf0000;
constexpr int kCompressed = 0x100000;
}  // namespace

int store_member_list() { return C_ovut2_ovlyput(last_used(), &entry(1)); }

int file_drawing(std::int32_t model, const char* name) {
  std::array<char, kNameBytes + 1> buffer{};
  std::memcpy(buffer.data(), name, kNameBytes);
  const int options = C_flut_gtcomprs() != 0 ? kFileOptions | kCompressed : kFileOptions;
  return C_drm_flfile(model, overlay_volume(), overlay_group(), overlay_user(), buffer.data(), options,
                      C_flut_file_cb2);
}

int colour_magnitude(int colour) {
  if (colour == kColourOff) return 0;
  return colour < 0 ? -colour : colour;
}

}  // namespace qz::ovl
