// Fixture of the filing clean-up tests: symbol definitions (details outside
// every view holding a few elements), symbol tables and symbol references,
// pattern elements and pattern tables, protected-element elements, raster
// elements and lists, and the model-header element proper (type 3001 with
// the count of its header-index words).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "QZVMI2/payload_fixture.h"
#include "support/qz_model.h"

namespace qz::test {

class FilingModel : public PayloadModel {
 protected:

  // Element 1 becomes the model-header element proper: type 3001, payload
  // word 21 counting the header indices of words 22 to 35.
  void proper_model_header() {
    raw().set_h(1, static_cast<std::int32_t>(3001u << 16));
    set_pw(header, 21, 14);
  }

  // Runs `make` with no view or detail active (the element lands in no
  // chain), then makes the view active again.
  template <class F>
  auto outside_views(F make) {
    MODEL.word(5) = 0;
    MODEL.word(6) = 0;
    auto made = make();
    EXPECT_EQ(C_mgoper_activv(&view), 0);
    return made;
  }

  // A symbol definition: a detail in no chain holding a point, a line and
  // a circle.
  struct Definition {
    ElementPointer detail;
    std::vector<ElementPointer> contents;
  };
  Definition definition(double x) {
    Definition d;
    d.detail = outside_views([&] { return build->detail(); });
    EXPECT_EQ(C_mgoper_activd(1, &d.detail), 0);
    d.contents = {build->point(x, 0), build->line(x, 0, x + 1, 1), build->circle(x, 2, 0.5)};
    EXPECT_EQ(C_mgoper_activv(&view), 0);
    return d;
  }
  // The symbol table of these entries, in no chain.
  ElementPointer symbols(const std::vector<std::vector<std::int32_t>>& entries) {
    return symbol_table(entries, [&](const std::vector<std::int32_t>& p) {
      return outside_views([&] { return build->table(3004, 24, p); });
    });
  }
  // A pattern element (type 2110) and a pattern-table entry word.
  ElementPointer pattern() { return outside_views([&] { return element(2110, 0, 8); }); }
  static std::int32_t in_use(int number) { return static_cast<std::int32_t>((1u << 16) | static_cast<std::uint32_t>(number)); }
  ElementPointer patterns(const std::vector<std::int32_t>& words) {
    return outside_views([&] { return build->table(3110, 25, words); });
  }

  // The traversal selection, for before-and-after comparisons.
  static std::vector<int> selection() {
    const auto s = qz::vmi1::selection();
    std::vector<int> out(s.classes, s.classes + 8);
    out.push_back(s.flag);
    return out;
  }
};

}  // namespace qz::test
