// Deletes two-word items (doubles) from the sub-data element of a set (its
// member 1, type 3009); a sub-data element left empty leaves the set and is
// erased.
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_meers_delsdt(const ElementPointer* set, int n, int first) {
  if (set == nullptr || C_parts_modelm(set) == 0) return;
  int st = 0;
  C_mgqry_ptrchk(set, &st);
  if (st != 0) return;
  std::int32_t member1 = 0;
  if (C_mgqry_retrve_l(set, 1, 1, &member1) != 0) return;
  const ElementPointer sub{set->model, member1};
  if (C_mgqry_getgt(&sub) != 3009) return;
  C_mgers_deldat(&sub, 2 * n, 2 * first);
  std::int32_t length = 0;
  if (C_mgqry_retrve_l(&sub, 1, -2, &length) != 0) return;
  if (length - 2 < 1) {
    int x = 0;
    C_meers_delmem(set, &sub, &x);
    C_mgers_erasee(&sub, &x);
  }
}
