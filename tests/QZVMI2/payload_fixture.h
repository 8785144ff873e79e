// Fixture of the tests that build elements of any type and read or write
// their payload words directly: a built model with a view, payload word
// access and an element maker that gives holders their empty chains.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/model_word.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "support/qz_model.h"

namespace qz::test {

class PayloadModel : public BuiltModel {
 protected:
  RawModel& raw() { return build->raw(); }
  // Payload word w of e (data word 2 + w of its record), read and written
  // directly.
  std::int32_t pw(const ElementPointer& e, int w) { return raw().d(raw().h(e.index + 7) + 2 + w); }
  void set_pw(const ElementPointer& e, int w, std::int32_t v) { raw().set_d(raw().h(e.index + 7) + 2 + w, v); }
  int length(const ElementPointer& e) { return C_mgqry_getdleng(&e); }
  bool live(const ElementPointer& e) { return raw().live(e.index); }
  std::vector<std::int32_t> payload(const ElementPointer& e) {
    std::vector<std::int32_t> out(static_cast<std::size_t>(std::max(length(e), 0)));
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = pw(e, static_cast<int>(k));
    return out;
  }

  // An element of `type` with `words` payload words of 0; a holder keeps
  // its eight empty chains in payload words 0 to 23.
  ElementPointer element(int type, int subtype, int words) {
    const std::int32_t hv[QZ_HEADER_VALUES] = {type, subtype, 1};
    std::vector<std::int32_t> p(static_cast<std::size_t>(words), 0);
    ElementPointer e{};
    int st = -1;
    C_mgcrt_stoelm_l(hv, words, p.data(), qz::vmi::Word{}, &e, &st);
    EXPECT_EQ(st, 0);
    if (is_holder_type(type))
      for (int k = 0; k < 24 && k < words; ++k) set_pw(e, k, e.index);
    return e;
  }
  // A symbol reference (type 2002) to symbol `symbol` (1-based).
  ElementPointer reference(int subtype, int symbol) {
    ElementPointer e = element(2002, subtype, 12);
    set_pw(e, 11, symbol);
    return e;
  }
  // The symbol table of these entries (definition, word 1, word 2, use
  // count), stored by `store(words)` and recorded in SYDTA as the symbol
  // set-up does.
  template <class Store>
  static ElementPointer symbol_table(const std::vector<std::vector<std::int32_t>>& entries, Store store) {
    std::vector<std::int32_t> p;
    for (const auto& e : entries) p.insert(p.end(), e.begin(), e.end());
    const ElementPointer t = store(p);
    SYDTA.word(16) = t.index;
    SYDTA.word(1) = static_cast<int>(entries.size());
    SYDTA.word(3) = static_cast<int>(entries.size()) + 1;
    SYDTA.word(17) = static_cast<int>(p.size()) + 2;
    return t;
  }
  // SYDTA records a symbol table of `entries` entries of four words: the
  // count, the next free number and the record length.
  static void expect_symbols_recorded(int entries) {
    EXPECT_EQ(SYDTA.word(1), entries) << "count";
    EXPECT_EQ(SYDTA.word(3), entries + 1) << "next free number";
    EXPECT_EQ(SYDTA.word(17), 4 * entries + 2) << "record length";
  }
};

}  // namespace qz::test
