// Hands an element's memberships to another element: the new element takes
// the old one's place in every named set (type 3012, subtype 0 or 1) that
// holds it and in the lists of its attribute elements (type 3008), and the
// old element leaves them. The new element goes where the old one stood, so
// a replaced member keeps its place in the set's order. Works in the old
// element's model, whichever model is current.
//
// Workload: element transform and member replacement; one add and one
// removal per set or attribute of the old element.
#include "QZVMI2/internal/gate.h"
#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {

// 0-based member position of h in set s as C_merpl_addmem counts it (after
// a leading sub-data or name element), or -1.
int member_position(const ElementPointer& s, std::int32_t h) {
  const std::int64_t d = hword(s.index, store::kHwData);
  const std::int64_t k = find_entry(d, h);
  if (k == 0) return -1;
  const ElementPointer first{s.model, list_entry(d, 1)};
  const bool lead = C_mgqry_getgt(&first) == kSubData;
  return static_cast<int>(k - 1 - (lead ? 1 : 0));
}

// 0-based position of h in the attribute list of a, or -1.
int attribute_position(const ElementPointer& a, std::int32_t h) {
  const std::int64_t k = find_entry(hword(a.index, store::kHwAttrList), h);
  return k == 0 ? -1 : static_cast<int>(k - 1);
}

// One list of holders of old (its sets or its attribute elements) handed
// over: each holder that `position` accepts (0-based place of old in it, or
// -1 to pass it by) gets the replacement added at old's place and old
// removed. The removal closes the gap in old's list, so the same list
// position then names the next holder. Gives the first failing status.
template <class Position, class Add, class Remove>
int hand_over(const ElementPointer& old, const ElementPointer& replacement, std::int64_t p, Position position,
              Add add, Remove remove) {
  if (p <= 0) return 0;
  const std::int32_t n = list_count(p);
  std::int64_t i = 1;
  for (std::int32_t step = 0; step < n; ++step) {
    const ElementPointer holder{old.model, list_entry(p, i)};
    int check = 0;
    C_mgqry_ptrchk(&holder, &check);
    const int at = check == 0 ? position(holder) : -1;
    if (at < 0) {
      ++i;
      continue;
    }
    ElementPointer added[1] = {replacement};
    int s = 0;
    add(&holder, 1, at, added, &s);
    if (s != 0) return s;
    remove(&holder, &old, &s);
    if (s != 0) return s;
  }
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_mgrpl_rplmem(const ElementPointer* old, const ElementPointer* replacement) {
  if (old == nullptr || replacement == nullptr) return 1;
  if (old->index == replacement->index && old->model == replacement->model) return 0;
  const ElementModel in_model(old);
  if (!in_model.ok()) return 1;
  const ElementPointer from = *old;
  const auto in_named_set = [&](const ElementPointer& set) {
    const int sub = C_mgqry_getsgt(&set);
    if (C_mgqry_getgt(&set) != kNamedSet || (sub != 0 && sub != 1)) return -1;
    return member_position(set, from.index);
  };
  const auto in_attribute = [&](const ElementPointer& attribute) {
    if (C_mgqry_getgt(&attribute) != kAttribute) return -1;
    return attribute_position(attribute, from.index);
  };
  if (const int s = hand_over(from, *replacement, C_mgqry_getstptr(old), in_named_set, C_merpl_addmem, C_meers_delmem);
      s != 0)
    return s;
  return hand_over(from, *replacement, C_mgqry_getatptr(old), in_attribute, C_merpl_addatt, C_mgers_delatt);
}
