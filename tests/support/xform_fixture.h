// Fixture for the geometry normalisation and element transform tests: a
// built model (model-header element and a view, current and active) with
// the length resolution and minimum extent set, helpers that store elements
// of any type and subtype from reals or words, readers of their reals and
// of the members of a set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qzincl.h"
#include "qztypes.h"
#include "qzvmi1.h"
#include "support/qz_model.h"

namespace qz::test {

class XformModel : public BuiltModel {
 protected:
  static constexpr double kResolution = 0.001;

  void SetUp() override {
    BuiltModel::SetUp();
    UNITS.set_real(8, kResolution);
    UNITS.set_real(16, kResolution);
  }

  static void values_of(int type, int subtype, std::int32_t* v) {
    std::fill(v, v + QZ_HEADER_VALUES, 0);
    v[0] = type;
    v[1] = subtype;
    v[2] = 1;
  }
  ElementPointer store_reals(int type, int subtype, const std::vector<double>& reals) {
    std::int32_t v[QZ_HEADER_VALUES];
    values_of(type, subtype, v);
    ElementPointer e{};
    int status = -1;
    int work = 0;  // the store's work word, not read
    C_mgcrt_stoelm(v, static_cast<int>(reals.size()), reals.data(), &work, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  ElementPointer store_words(int type, int subtype, const std::vector<std::int32_t>& words) {
    std::int32_t v[QZ_HEADER_VALUES];
    values_of(type, subtype, v);
    ElementPointer e{};
    int status = -1;
    int work = 0;  // the store's work word, not read
    C_mgcrt_stoelm_l(v, static_cast<int>(words.size()), words.data(), &work, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  std::vector<double> reals(const ElementPointer& e, int n, int from = 0) {
    std::vector<double> out(static_cast<std::size_t>(n), -12345.0);
    EXPECT_EQ(C_mgqry_retrve(&e, n, from, out.data()), 0);
    return out;
  }
  double real(const ElementPointer& e, int i) { return reals(e, 1, i)[0]; }
  // The data record of the element: index and length word.
  std::int32_t record(const ElementPointer& e) { return build->raw().h(e.index + 7); }
  std::int32_t data(std::int32_t i) { return build->raw().d(i); }
  // The members of a set, in order, as the set query gives them.
  std::vector<ElementPointer> members(const ElementPointer& set) {
    int type = 0, count = 0, parents = 0, attributes = 0;
    EXPECT_EQ(C_meqry_qryset(&set, &type, &count, &parents, &attributes), 0);
    std::vector<ElementPointer> out(static_cast<std::size_t>(count));
    if (count > 0) {
      EXPECT_EQ(C_meqry_getmem(&set, count, 0, out.data()), 0);
    }
    return out;
  }
  // "@model:index" of an element, for failure messages.
  static std::string at_(const ElementPointer& e) {
    return "@" + std::to_string(e.model) + ":" + std::to_string(e.index);
  }
};

}  // namespace qz::test
