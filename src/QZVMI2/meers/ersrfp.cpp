// Filing option: every element of type 2003 with subtype 30 of the active
// model is erased. Workload: one pass over the header array.
#include "QZVMI2/internal/erase_walk.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_meers_ersrfp(void) {
  return qz::vmi2::erase_active_where(
      [](const ElementPointer& e) { return C_mgqry_getgt(&e) == 2003 && C_mgqry_getsgt(&e) == 30; });
}
