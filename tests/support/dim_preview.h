// Removal of dimension previews for the run harness: a dimension preview is
// a set with members (special data, lines, text), so the remover takes the
// set out with every member, and the probe reports a preview alive while the
// set or any member it had is still stored.
//
// Workload: one removal per preview callback call; sets of a dozen members.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "qztypes.h"
#include "qzvmi1.h"
#include "host/run_checks.h"
#include "support/dialogue_harness.h"

namespace qz::test {

class DimPreviews {
 public:
  // Run options whose remover and probe go through this object (kept alive
  // by the options).
  static DialogueOptions options(DialogueOptions base = {}) {
    auto self = std::make_shared<DimPreviews>();
    base.remover = [self](const ElementPointer& e) { self->remove(e); };
    base.alive = [self](const ElementPointer& e) { return self->alive(e); };
    return base;
  }

  // Takes out the set (or plain element) and every member it has.
  void remove(const ElementPointer& e) { removed_[key(e)] = qz::host::take_out_preview(e); }

  // True while the element, or any member it had when it was removed, is
  // still stored.
  bool alive(const ElementPointer& e) const {
    const auto it = removed_.find(key(e));
    if (it == removed_.end()) return stored(e);
    for (const ElementPointer& p : it->second) {
      if (stored(p)) return true;
    }
    return false;
  }

  static bool stored(const ElementPointer& e) {
    int status = 1;
    C_mgqry_ptrchk(&e, &status);
    return status == 0;
  }

 private:
  static std::pair<int, int> key(const ElementPointer& e) { return {e.model, e.index}; }
  std::map<std::pair<int, int>, std::vector<ElementPointer>> removed_;
};

}  // namespace qz::test
