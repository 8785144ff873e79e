// Hidden-line data removal of the parts-library stand-in: drops the
// element's item 5101 through the model-interface stand-in and records the
// call. One call per element whose shape a corner changes.
#include "qzparts2.h"
#include "qzvmi1.h"

namespace {
constexpr int kHiddenLineItem = 5101;
}

namespace qz::parts {
std::vector<ElementPointer>& hidden_data_removals() {
  static std::vector<ElementPointer> calls;
  return calls;
}
}  // namespace qz::parts

extern "C" void C_parts_rmvhdinf(const ElementPointer* element) {
  if (element == nullptr) return;
  qz::parts::hidden_data_removals().push_back(*element);
  qz::vmi1::drop_item(*element, kHiddenLineItem);
}
