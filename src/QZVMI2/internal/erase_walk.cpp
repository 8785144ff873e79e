// The erase walk of the filing options (see erase_walk.h).
#include "QZVMI2/internal/erase_walk.h"

#include <cstdint>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::vmi2 {

int erase_active_where(bool (*wanted)(const ElementPointer&)) {
  // The walk reads the active model's header end.
  if (C_mltmi_micrnt(MD.active()) != 0) return 1;
  int result = 0;
  for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{MD.active(), h};
    if (!wanted(e) || C_mgqry_getdtptr(&e) == 0) continue;
    int check = 1;
    C_mgqry_ptrchk(&e, &check);
    if (check != 0) continue;
    int st = 0;
    C_mgers_erasee(&e, &st);
    if (st != 0) result = 1;
  }
  return result;
}

}  // namespace qz::vmi2
