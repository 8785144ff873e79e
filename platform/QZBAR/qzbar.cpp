// Menu-bar stand-in (see qzbar.h).
#include "qzbar.h"

#include <map>
#include <utility>

#include "qzdlm_state.h"

namespace {
// Built on first use, so it is ready even for a call made during static initialisation.
std::map<int, std::pair<int, int>>& items() {  // item -> (kind, state)
  static std::map<int, std::pair<int, int>> m;
  return m;
}
}  // namespace

extern "C" int DLM_mbar_atchange(int item, int kind, int state) {
  qz::dlm::detail::record("DLM_mbar_atchange", {item, kind, state});
  items()[item] = {kind, state};
  return 0;
}

namespace qz::bar {
int state(int item) {
  // find leaves the map unchanged; indexing would insert the item with state 0, and an item never
  // set would stop answering -1.
  auto it = items().find(item);
  return it == items().end() ? -1 : it->second.second;
}
int kind(int item) {
  auto it = items().find(item);
  return it == items().end() ? -1 : it->second.first;
}
void reset() { items().clear(); }
}  // namespace qz::bar
