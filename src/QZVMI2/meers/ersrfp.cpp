// Filing option: every element of type 2003 with subtype 30 of the active
// model is erased. Workload: one pass over the header array.
#include <cstdint>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_meers_ersrfp(void) {
  constexpr int kType = 2003;
  constexpr int kSubtype = 30;
  // The walk reads the active model's header end.
  if (C_mltmi_micrnt(MD.active()) != 0) return 1;
  int result = 0;
  for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{MD.active(), h};
    if (C_mgqry_getgt(&e) != kType || C_mgqry_getsgt(&e) != kSubtype || C_mgqry_getdtptr(&e) == 0) continue;
    int check = 1;
    C_mgqry_ptrchk(&e, &check);
    if (check != 0) continue;
    int st = 0;
    C_mgers_erasee(&e, &st);
    if (st != 0) result = 1;
  }
  return result;
}
