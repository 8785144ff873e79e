// Range check of an overlay colour.
#include <cstdint>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API int C_ovut2_chkclno(int colour) {
  const int c = static_cast<std::int16_t>(colour & 0xFFFF);  // low 16 bits, as the entry keeps it
  const bool valid = (c >= -qz::ovl::kMaxColour && c <= qz::ovl::kMaxColour) || c == qz::ovl::kColourOff;
  return valid ? 0 : 3;
}
