// Reading the stored member list of the overlay drawing.
#include "QZOVL/internal/ovl_tables.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzvmi1.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API int C_ovut2_ovlyget(int* count, OvMemberEntry* entries) {
  const std::int32_t current = MD.current();
  C_mltmi_micrnt(ovl::model_of(0));
  const int result = C_meqry_getovly(ovl::kMembers, count, entries);
  C_mltmi_micrnt(current);
  return result;
}
