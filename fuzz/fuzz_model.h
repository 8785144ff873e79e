// What the fuzz targets on damaged model elements share: the readers of
// fixed values from the input (fuzz_input.h), and a fresh drawing model
// (model-header element and an active view, current and active) built per
// input.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "qzincl.h"
#include "support/qz_model.h"

namespace qz::fuzz {

// Stores an element of type and subtype with the given payload words in the
// current model (shown, line style `style`, line-end marks end1 and end2).
// Aborts when the store fails.
inline ElementPointer store_words(int type, int subtype, const std::vector<std::int32_t>& w, int style = 0,
                                  int end1 = 0, int end2 = 0) {
  const std::int32_t hv[QZ_HEADER_VALUES] = {type, subtype, 1, style, 0, 0, end1, end2};
  ElementPointer e{};
  int st = 0;
  int work = 0;  // the store's work word, not read
  C_mgcrt_stoelm_l(hv, static_cast<int>(w.size()), words_address(w), &work, &e, &st);
  if (st != 0) std::abort();
  return e;
}

// A clean process with a length resolution of 0.001 and one open model,
// current and active, holding its model-header element and an active view.
// Aborts when the model cannot be opened.
inline int fresh_model() {
  qz::test::reset_process_state();
  UNITS.set_real(8, 0.001);
  const int model = C_mltmi_miopen(12, 16);
  if (model <= 0 || C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
  qz::test::ModelBuilder build(model);
  build.model_header();
  build.view();
  return model;
}

}  // namespace qz::fuzz
