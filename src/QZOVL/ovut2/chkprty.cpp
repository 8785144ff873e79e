// Range check of a member priority.
#include <cstdint>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API int C_ovut2_chkprty(int priority) {
  const int p = static_cast<std::int16_t>(priority & 0xFFFF);  // low 16 bits, as the entry keeps it
  return (p >= 1 && p <= qz::ovl::kMembers) ? 0 : 3;
}
