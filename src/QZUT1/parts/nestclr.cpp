// Dissolves every part instance nested in a view or detail, innermost
// first.
#include "nesting.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace pn = qz::parts_nesting;

QZ_EXTERN_C QZ_API int C_parts_nestclr(const ElementPointer* holder) {
  if (holder == nullptr) return 1;
  if (C_parts_ckpartmd(1, holder->model) != 0) return 2;
  const int type = C_mgqry_getgt(holder);
  if (holder->model != MD.active() || (type != pn::kView && type != pn::kDetail)) return 1;
  if (pn::chkshard(*holder) != 0 || pn::chkshob(*holder) != 0) return 1;

  pn::NestingArea area;
  const PartsListRecord* head = area.collect(4, *holder);
  if (head == nullptr) return 1;
  const PartsListRecord* last = head;
  while (last->next != nullptr && last->index != 0) last = last->next;
  // Backwards from the record before the closing one, up to the head.
  for (const PartsListRecord* r = last->prev; r != nullptr && r != head; r = r->prev) {
    const ElementPointer e{holder->model, r->index};
    if (C_mgqry_getsgt(&e) == 21) return 3;
    const int result = C_parts_nestchg(holder, &e);
    if (result != 0) return result;
  }
  return 0;
}
