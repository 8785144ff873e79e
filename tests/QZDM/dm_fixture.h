// Fixture of the dimensioning tests: a built drawing (model-header element
// and an active view) with the host's settings filled and the settings
// initialised as the host does (C_utdim_dminit(1, 0)), and helpers that make
// dimension sets and read their members.
#pragma once

#include <vector>

#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi2.h"
#include "support/dialogue_harness.h"
#include "support/dm_host_settings.h"
#include "support/qz_model.h"

namespace qz::test {

class DimModel : public BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    fill_dim_host_settings();
    C_utdim_dminit(1, 0);
  }

  // A dimension set (3015) measuring `value` with its sub-data element and
  // one line member.
  ElementPointer dimension(double value) {
    const ElementPointer l = build->line(0.0, 0.0, 10.0, 0.0);
    return build->dimension({value, 0.0}, {l});
  }
  // The members of a set, in order.
  static std::vector<ElementPointer> members(const ElementPointer& set) {
    int type = 0, count = 0, parents = 0, attributes = 0;
    C_meqry_qryset(&set, &type, &count, &parents, &attributes);
    std::vector<ElementPointer> out(static_cast<std::size_t>(count));
    if (count > 0) C_meqry_getmem(&set, count, 0, out.data());
    return out;
  }
  static bool shown(const ElementPointer& e) { return C_mgqry_getshob(&e) == 1; }
  // True when the set and every member are shown (or all are not).
  static bool all_shown(const ElementPointer& set, bool on) {
    if (shown(set) != on) return false;
    for (const ElementPointer& m : members(set)) {
      if (shown(m) != on) return false;
    }
    return true;
  }
};

}  // namespace qz::test
