// Attribute queries of the model-interface stand-in: how many attribute
// elements an element carries, the n-th of them, and the n-th element that
// carries an attribute element. Both sides are the attribute lists the
// stand-in keeps (header word 9 of the element: payload word 0 the count,
// then header indices in the element's own model); an attribute element
// (3008) lists its carriers in its own attribute list.
//
// Workload: a few calls per corner element; each call reads one list.
#include "qzvmi1.h"

#include "vmi1_core.h"

namespace core = qz::vmi1::core;

namespace {
// The attribute list of a live element (empty when it has none or the
// element is dead).
bool attribute_list(const ElementPointer* e, std::vector<std::int32_t>& out) {
  core::Model md;
  out.clear();
  if (!core::live_element(e, md)) return false;
  out = core::list_entries(md, md.header(std::int64_t{e->index} + 9));
  return true;
}

// n entries of the list from 0-based entry i into out, for the call
// `call` whose element argument is named `argument`; an entry past the end
// has header index 0 and model number 0 (zero_model) or the element's. A
// null element or out is refused (1, nothing written).
int entries_from(const char* call, const char* argument, const ElementPointer* e, int n, int i, ElementPointer* out,
                 bool zero_model) {
  std::vector<std::int32_t> list;
  if (!core::given(call, {{e, argument}, {out, "out"}}) || n < 0 || i < 0) return 1;
  if (!attribute_list(e, list)) {
    for (int k = 0; k < n; ++k) out[k] = {zero_model ? 0 : e->model, 0};
    return 1;
  }
  for (int k = 0; k < n; ++k) {
    const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(k);
    if (at < list.size())
      out[k] = {e->model, list[at]};
    else
      out[k] = {zero_model ? 0 : e->model, 0};
  }
  return 0;
}
}  // namespace

extern "C" {

int C_meqry_attcnt(const ElementPointer* element) {
  std::vector<std::int32_t> list;
  if (core::given("C_meqry_attcnt", {{element, "element"}})) attribute_list(element, list);
  return static_cast<int>(list.size());
}

int C_meqry_getatt(const ElementPointer* element, int n, int i, ElementPointer* out) {
  return entries_from("C_meqry_getatt", "element", element, n, i, out, false);
}

int C_meqry_atelst(const ElementPointer* attribute, int n, int i, ElementPointer* out) {
  return entries_from("C_meqry_atelst", "attribute", attribute, n, i, out, true);
}

}  // extern "C"
