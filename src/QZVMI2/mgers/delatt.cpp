// Unlinks one attribute element from an element on both sides; an attribute
// element left without any carrier is erased with it (taken out of its view
// chain, its records freed, its slot given back).
//
// Workload: one call per attribute link of an erased element.
#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

QZ_EXTERN_C QZ_API void C_mgers_delatt(const ElementPointer* attribute, const ElementPointer* element, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = 1;
  if (attribute == nullptr || element == nullptr || C_parts_modelm(attribute) == 0 ||
      attribute->model != element->model) {
    return;
  }
  int check = 0;
  C_mgqry_ptrchk(attribute, &check);
  if (check != 0 || C_mgqry_getgt(attribute) != kAttribute) return;
  const std::int32_t ah = attribute->index, eh = element->index;
  const std::int64_t own = hword(ah, store::kHwAttrList);
  const std::int64_t k = find_entry(own, eh);
  if (k == 0) return;
  const std::int32_t carriers = list_count(own);
  remove_entry(own, k, true);
  // The element's side, when it lists the attribute.
  const std::int64_t list = hword(eh, store::kHwAttrList);
  if (const std::int64_t j = find_entry(list, ah); j != 0) {
    const std::int32_t was = list_count(list);
    remove_entry(list, j, true);
    if (was == 1) {
      free_record(list);
      set_hword(eh, store::kHwAttrList, 0);
    }
  }
  // The element was the attribute's last carrier: the attribute goes.
  if (carriers == 1) {
    // It also leaves the sets that hold it and gives up its additional
    // data, so that no set or record keeps naming the freed slot.
    C_mgers_ersmem(attribute);
    if (const std::int64_t sets = hword(ah, store::kHwSetList); sets != 0) {
      free_record(sets);
      set_hword(ah, store::kHwSetList, 0);
    }
    C_meers_delablk(attribute);
    C_mgrpl_updown(attribute);
    free_record(hword(ah, store::kHwData));
    free_record(own);
    release_slot(ah);
  }
  st = 0;
}
