// The attribute elements two elements share, added to a third: the one
// that carries fewer attribute elements is walked, and each of its
// attribute elements that the other also carries is appended to the new
// element's attribute list.
//
// Workload: one call per corner element; quadratic in the attribute lists
// of the two elements, which hold a handful of entries.
#include "QZFK3/internal/fkcn1_corner.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
constexpr int kAttributeElement = 3008;
constexpr int kNotApplicable = 300;
constexpr int kNotAdded = 100;

bool is_attribute(const ElementPointer* e) { return C_mgqry_getgt(e) == kAttributeElement; }

// True when `carrier` is among the elements that carry the attribute.
bool carries(const ElementPointer& attribute, const ElementPointer& carrier) {
  for (int j = 0;; ++j) {
    ElementPointer c{};
    C_meqry_atelst(&attribute, 1, j, &c);
    if (c.model == 0) return false;
    if (c.index == carrier.index) return true;
  }
}
}  // namespace

extern "C" int C_fkcn1_cpsameat(const ElementPointer* first, const ElementPointer* second,
                                const ElementPointer* target) {
  if (first == nullptr || second == nullptr || target == nullptr) return kNotApplicable;
  if (target->model != first->model || target->model != second->model) return kNotApplicable;
  if (first->model != MD.active()) return kNotApplicable;
  if (is_attribute(first) || is_attribute(second) || is_attribute(target)) return kNotApplicable;
  const int count_first = C_meqry_attcnt(first);
  const int count_second = C_meqry_attcnt(second);
  if (count_first == 0 || count_second == 0) return kNotApplicable;

  const ElementPointer& fewer = count_first < count_second ? *first : *second;
  const ElementPointer& other = count_first < count_second ? *second : *first;
  const int n = count_first < count_second ? count_first : count_second;
  int k = C_meqry_attcnt(target);
  for (int i = 0; i < n; ++i) {
    ElementPointer attribute{};
    C_meqry_getatt(&fewer, 1, i, &attribute);
    if (attribute.index == 0 || !carries(attribute, other)) continue;
    int status = 0;
    C_merpl_addatt(target, 1, k, &attribute, &status);
    if (status != 0) return kNotAdded;
    ++k;
  }
  return 0;
}
