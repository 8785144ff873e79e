// Fixture for the geometry utility tests: one open model (OneModel) with
// helpers that store elements from reals or words, with a subtype, and read
// their payload back; and small comparison helpers for points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/qz_fixture.h"

namespace qz::test {

// Payload words of a list of reals, each real in two words.
inline std::vector<std::int32_t> words_of(const std::vector<double>& reals) {
  std::vector<std::int32_t> w(reals.size() * 2);
  if (!reals.empty()) std::memcpy(w.data(), reals.data(), reals.size() * sizeof(double));
  return w;
}

class GeomModel : public OneModel {
 protected:
  // Stores an element of type/subtype with the given payload words and
  // returns its pointer.
  ElementPointer store(int type, int subtype, const std::vector<std::int32_t>& payload) {
    const int h = add_element(type, {});
    const int d = MODEL.word(2) - 2;  // the record just made (length 2)
    const int length = static_cast<int>(payload.size()) + 2;
    reserve(h + 11, d + length - 1);
    std::int32_t* db = slot().data_block + (d - 1);
    db[0] = length;
    db[1] = h;
    if (!payload.empty()) std::memcpy(db + 2, payload.data(), payload.size() * 4);
    MODEL.word(2) = d + length;
    MODEL.word(19) = d + length - 1;
    slot().header_block[h - 1] |= (subtype & 0xFF) << 8;
    return ElementPointer{model, h};
  }
  ElementPointer store_reals(int type, int subtype, const std::vector<double>& reals) {
    return store(type, subtype, words_of(reals));
  }
  // Payload word i (0-based) of the element.
  std::int32_t word(const ElementPointer& e, int i) {
    const int d = slot().header_block[e.index + 6];
    return slot().data_block[d + 1 + i];
  }
  void set_word(const ElementPointer& e, int i, std::int32_t v) {
    const int d = slot().header_block[e.index + 6];
    slot().data_block[d + 1 + i] = v;
  }
  // The double in payload words w and w + 1.
  double real_at_word(const ElementPointer& e, int w) {
    const int d = slot().header_block[e.index + 6];
    double v;
    std::memcpy(&v, slot().data_block + d + 1 + w, sizeof v);
    return v;
  }
  double real(const ElementPointer& e, int i) { return real_at_word(e, 2 * i); }
  std::vector<std::int32_t> payload(const ElementPointer& e) {
    const int d = slot().header_block[e.index + 6];
    const int len = slot().data_block[d - 1];
    return {slot().data_block + d + 1, slot().data_block + d - 1 + len};
  }
};

}  // namespace qz::test
