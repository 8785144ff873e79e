// Clears the shared references of the parts nested in every view and detail
// of a model, before its instances are dissolved.
#include "nesting.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {

namespace pn = qz::parts_nesting;

// Removes the shared references of the parts of the instances nested in the
// holder that lie in sets. 1 when the nesting could not be collected.
int my_delshard(const ElementPointer& holder) {
  pn::NestingArea area;
  const PartsListRecord* head = area.collect(2, holder);
  if (head == nullptr) return 1;
  for (const PartsListRecord* r = head->next; r != nullptr && r->index != 0; r = r->next) {
    const ElementPointer e{holder.model, r->index};
    if (C_mgqry_getstptr(&e) == 0) continue;
    const ElementPointer part = pn::owning_part(e);
    C_parts_rmshared(&part);
  }
  return 0;
}

// Walks the views (kind 1) or details (kind 2) of the current model.
int my_vdloop(int kind) {
  if (kind != 1 && kind != 2) return 1;
  ElementPointer current{0, 0}, next{0, 0};
  int first = 0;
  for (;;) {
    if (kind == 1) {
      C_meqry_nextv(&current, &next);
    } else {
      C_meqry_nextd(&current, &next);
    }
    if (next.index == 0 || next.index == first) return 0;
    if (first == 0) first = next.index;
    if (my_delshard(next) != 0) return 1;
    current = next;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_parts_alrmshpa(int model) {
  const int active = MD.active(), current = MD.current();
  C_mltmi_miactv(model);
  // The view and detail walks read the current model.
  C_mltmi_micrnt(model);
  int result = my_vdloop(1);
  if (result == 0) result = my_vdloop(2);
  C_mltmi_miactv(active);
  C_mltmi_micrnt(current);
  return result != 0 ? 1 : 0;
}
