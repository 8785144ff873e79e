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
#include "support/qz_model.h"

namespace qz::test {

class FilingModel : public BuiltModel {
 protected:
  RawModel& raw() { return build->raw(); }
  std::int32_t pw(const ElementPointer& e, int w) { return raw().d(raw().h(e.index + 7) + 2 + w); }
  void set_pw(const ElementPointer& e, int w, std::int32_t v) { raw().set_d(raw().h(e.index + 7) + 2 + w, v); }
  int length(const ElementPointer& e) { return C_mgqry_getdleng(&e); }
  bool live(const ElementPointer& e) { return raw().live(e.index); }
  std::vector<std::int32_t> payload(const ElementPointer& e) {
    std::vector<std::int32_t> out(static_cast<std::size_t>(std::max(length(e), 0)));
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = pw(e, static_cast<int>(k));
    return out;
  }

  // Element 1 becomes the model-header element proper: type 3001, payload
  // word 21 counting the header indices of words 22 to 35.
  void proper_model_header() {
    raw().set_h(1, static_cast<std::int32_t>(3001u << 16));
    set_pw(header, 21, 14);
  }

  // An element of `type` with `words` payload words; a holder gets its
  // eight empty chains.
  ElementPointer element(int type, int subtype, int words) {
    const std::int32_t hv[QZ_HEADER_VALUES] = {type, subtype, 1};
    std::vector<std::int32_t> p(static_cast<std::size_t>(words), 0);
    ElementPointer e{};
    int st = -1;
    C_mgcrt_stoelm_l(hv, words, p.data(), nullptr, &e, &st);
    EXPECT_EQ(st, 0);
    if (is_holder_type(type))
      for (int k = 0; k < 24 && k < words; ++k) set_pw(e, k, e.index);
    return e;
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
  // The symbol table of these entries (definition, word 1, word 2, use
  // count), recorded in SYDTA as the symbol set-up does.
  ElementPointer symbols(const std::vector<std::vector<std::int32_t>>& entries) {
    std::vector<std::int32_t> p;
    for (const auto& e : entries) p.insert(p.end(), e.begin(), e.end());
    const ElementPointer t = outside_views([&] { return build->table(3004, 24, p); });
    SYDTA.word(16) = t.index;
    SYDTA.word(1) = static_cast<int>(entries.size());
    SYDTA.word(3) = static_cast<int>(entries.size()) + 1;
    SYDTA.word(17) = static_cast<int>(p.size()) + 2;
    return t;
  }
  // A symbol reference (type 2002) to symbol `symbol` (1-based).
  ElementPointer reference(int subtype, int symbol) {
    ElementPointer e = element(2002, subtype, 12);
    set_pw(e, 11, symbol);
    return e;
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
