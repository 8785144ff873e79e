// Links attribute elements (type 3008) to an element, on both sides: the
// element's attribute list gains them at a position, each attribute
// element's list gains the element. A failed back link is undone on the
// element's side.
//
// Workload: one to a few attribute elements per call.
#include <algorithm>
#include <vector>

#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {

constexpr int kRefused = 1;
constexpr int kNoRoom = 100;
constexpr int kRelationItem = 8;  // header summary item that must match

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_addatt(const ElementPointer* element, int n, int position,
                                       ElementPointer* attributes, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = kRefused;
  if (element == nullptr || attributes == nullptr || n <= 0 || position < 0) return;
  std::int32_t ev[QZ_HEADER_VALUES] = {};
  int len = 0;
  if (C_mgqry_retrvh(element, ev, &len) != 0) return;
  const bool element_is_attribute = ev[0] == kAttribute;
  for (int i = 0; i < n; ++i) {
    attributes[i].model = element->model;
    std::int32_t av[QZ_HEADER_VALUES] = {};
    if (C_mgqry_retrvh(&attributes[i], av, &len) != 0) return;
    if ((av[0] == kAttribute) == element_is_attribute || av[kRelationItem] != ev[kRelationItem]) return;
  }
  const std::int32_t h = element->index;
  std::int64_t d = hword(h, store::kHwAttrList);
  const std::int32_t length = d != 0 ? record_length(d) : 0;
  const std::int32_t c = d != 0 ? list_count(d) : 0;
  if (d == 0 || length - c - 3 < n) {
    int index = 0;
    if (C_mgcrt_expdata(4, element, d != 0 ? n : n + 1, length, &index) != 0) {
      st = kNoRoom;
      return;
    }
    d = index;
  }
  const std::int64_t at = std::min<std::int64_t>(position, c);
  for (std::int64_t j = c; j >= at + 1; --j) set_list_entry(d, j + n, list_entry(d, j));
  for (int i = 0; i < n; ++i) set_list_entry(d, at + 1 + i, attributes[i].index);
  set_list_count(d, c + n);
  // Back links.
  bool failed = false;
  for (int i = 0; i < n && !failed; ++i) {
    const std::int32_t ah = attributes[i].index;
    const std::int32_t a = hword(ah, store::kHwAttrList);
    int index = 0;
    if (a != 0) {
      const std::int32_t ca = list_count(a);
      if (C_mgcrt_expdata(4, &attributes[i], 1, record_length(a), &index) != 0) {
        failed = true;
        break;
      }
      set_list_count(index, ca + 1);
      set_list_entry(index, ca + 1, h);
    } else {
      if (C_mgcrt_expdata(4, &attributes[i], 2, 0, &index) != 0) {
        failed = true;
        break;
      }
      set_list_count(index, 1);
      set_list_entry(index, 1, h);
    }
  }
  if (!failed) {
    st = 0;
    return;
  }
  // Undo on the element's side for every attribute element that did not
  // get its back link.
  for (int i = 0; i < n; ++i) {
    const std::int32_t ah = attributes[i].index;
    const std::int32_t a = hword(ah, store::kHwAttrList);
    if (a != 0 && list_count(a) >= 1 && list_entry(a, list_count(a)) == h) continue;
    const std::int64_t list = hword(h, store::kHwAttrList);
    if (const std::int64_t k = find_entry(list, ah); k != 0) remove_entry(list, k, false);
  }
  st = kNoRoom;
}
