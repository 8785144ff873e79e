// Dissolves one part instance into the view or detail that holds it: an
// instance of subtype 10 or 20 gives its chains to the holder and loses its
// owning part; one of subtype 11 or 30 has its owning part moved into chain
// 6 of the holder, unless that part lies in no chain 6 of a holder (a
// damaged owning-part word): then the instance is refused.
#include "nesting.h"
#include "qzincl.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace pn = qz::parts_nesting;

QZ_EXTERN_C QZ_API int C_parts_nestchg(const ElementPointer* holder, const ElementPointer* instance) {
  if (holder == nullptr || instance == nullptr) return 1;
  if (holder->model != instance->model || holder->model != MD.active()) return 1;
  const int htype = C_mgqry_getgt(holder);
  if ((htype != pn::kView && htype != pn::kDetail) || C_mgqry_getgt(instance) != pn::kInstance) return 1;
  const int sub = C_mgqry_getsgt(instance);
  if (sub == 21) return 3;
  if (C_parts_ckpartmd(1, holder->model) != 0) return 2;
  switch (sub) {
    case 10:
    case 20:
      if (C_pdu_pders(instance) != 0 || pn::chkshob2(*instance) != 0) return 1;
      pn::chgchain(*holder, *instance);
      pn::chgviewh(*holder, *instance);
      pn::delparts(*instance);
      return 0;
    case 11:
    case 30:
      if (sub == 30) {
        const ElementPointer o = pn::owning_part(*instance);
        const ElementPointer h{instance->model, C_mgqry_getvwptr(&o)};
        if (C_mgqry_getgt(&h) == pn::kInstance && C_mgqry_getsgt(&h) == 30) return 4;
      }
      if (!pn::part_in_its_chain(*instance)) return 1;
      pn::movepart(*holder, *instance);
      return 0;
    default:
      return 1;
  }
}
