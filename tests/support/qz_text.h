// Test helpers of the text services: a sample parameter block, making a text
// or leader note, and reading one back whole (C_cptxt_brktxt) into a value.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "qztypes.h"
#include "qzut1.h"

namespace qz::test {

// Height 3, character width 2 (real 1), spacing 0.5 (real 2); the given
// leader style (integer 6).
inline TextParameters sample_text_parameters(int style = 0) {
  TextParameters p{};
  p.reals[0] = 3.0f;
  p.reals[1] = 2.0f;
  p.reals[2] = 0.5f;
  p.ints[6] = style;
  return p;
}

// C_cptxt_maktxt of `kind` with geometry g (padded to six doubles) into
// `model`; the new element, its status in `status`.
inline ElementPointer make_text(int model, int mode, std::array<int, 2> kind, std::vector<double> g,
                                TextParameters& p, const std::string& text, int& status) {
  g.resize(6, 0.0);
  ElementPointer e{model, 0};
  status = -1;
  std::vector<char> buf(text.begin(), text.end());
  buf.resize(std::max<std::size_t>(buf.size(), 1));
  C_cptxt_maktxt(mode, kind.data(), g.data(), &p, static_cast<int>(text.size()), buf.data(), &e, &status);
  return e;
}

// What C_cptxt_brktxt gives back for one element.
struct BrokenText {
  int status = -1;
  int kind[2] = {0, 0};
  double g[6] = {0, 0, 0, 0, 0, 0};
  TextParameters p{};
  int length = -1;
  std::string text;
};

inline BrokenText break_text(const ElementPointer& e, int mode = 0) {
  BrokenText b;
  char buf[600] = {};
  C_cptxt_brktxt(mode, &e, b.kind, b.g, &b.p, &b.length, buf, &b.status);
  if (b.status == 0 && b.length > 0) b.text.assign(buf, static_cast<std::size_t>(b.length));
  return b;
}

}  // namespace qz::test
