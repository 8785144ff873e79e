// Protected-element stand-in: a set of protected element pointers.
#include "qzpd1.h"

#include <set>
#include <utility>

namespace {
// Answers protection checks from a set of (model, index) pairs, so marking an element twice has no
// further effect. Both checks raise the same counter, also for a null pointer, which they report
// as protected. A reset clears the buffers and the selection state as well.
std::set<std::pair<int, int>> g_protected;
int g_checks = 0;
}  // namespace

extern "C" int C_pdu_pdelm(const ElementPointer* element, int, int, int) {
  ++g_checks;
  if (element == nullptr) return 1;
  return g_protected.count({element->model, element->index}) != 0 ? 1 : 0;
}

extern "C" int C_pdu_pders(const ElementPointer* element) {
  ++g_checks;
  if (element == nullptr) return 1;
  return g_protected.count({element->model, element->index}) != 0 ? 1 : 0;
}

namespace qz::pdu {
void protect(const ElementPointer& element, bool on) {
  if (on) {
    g_protected.insert({element.model, element.index});
  } else {
    g_protected.erase({element.model, element.index});
  }
}
int checks() { return g_checks; }
void reset() {
  g_protected.clear();
  g_checks = 0;
  reset_buffers();
  reset_selection();
}
}  // namespace qz::pdu
