// Model setup shared by the benchmarks: a fresh model sized up front, made
// current and active, with its model header and one view or with dimension
// sets followed by plain lines.
//
// Workload: once per benchmark program; models of up to a few hundred
// thousand elements.
#pragma once

#include <cstdint>
#include <span>

#include "common/model_word.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace qz::bench {

// Opens a model with room for `header_elements` header slots (12 words
// each) and `data_words` data words, and makes it current and active.
// Sizing the arrays up front keeps the build from growing them element by
// element. Returns the model number.
inline int open_sized_model(int header_elements, int data_words) {
  const int m = C_mltmi_miopen(12 * header_elements, data_words);
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  return m;
}

// Stores the model header (3000) and one view (3005) into the current model
// and makes the view active; a view's chains start out pointing at the view
// itself. Returns the view.
inline ElementPointer store_header_and_view(int m) {
  int status = 0;
  ElementPointer e{};
  const std::int32_t header_values[QZ_HEADER_VALUES] = {3000};
  const std::int32_t header_data[36] = {};
  C_mgcrt_stoelm_l(header_values, 36, header_data, qz::vmi::Word{}, &e, &status);
  const std::int32_t view_values[QZ_HEADER_VALUES] = {3005};
  const std::int32_t chains[30] = {};
  ElementPointer view{};
  C_mgcrt_stoelm_l(view_values, 30, chains, qz::vmi::Word{}, &view, &status);
  qz::ModelSlot* s = MD.slot(m);
  const std::int32_t d = s->header_block[view.index - 1 + 7];
  for (int k = 0; k < 24; ++k) s->data_block[d + 2 + k - 1] = view.index;
  C_mgoper_activv(&view);
  return view;
}

// Stores `dimensions` dimension sets into the current model m, set k of
// type codes[k % codes.size()] and subtype 1 with a sub-data element (3009)
// and a line of `line_subtype` as members, then plain lines of that subtype
// up to `elements` elements in all, and closes the work list.
inline void store_dimensions_and_lines(int m, int dimensions, int elements, int line_subtype,
                                       std::span<const int> codes) {
  const std::int32_t line_values[QZ_HEADER_VALUES] = {2, line_subtype, 1};
  const std::int32_t sub_values[QZ_HEADER_VALUES] = {3009, 0, 1};
  const double line[5] = {0.0, 1.0, 0.0, 0.0, 10.0};
  const double value[2] = {10.0, 0.0};
  int status = 0;
  for (int k = 0; k < dimensions; ++k) {
    ElementPointer members[3] = {};
    C_mgcrt_stoelm(sub_values, 2, value, qz::vmi::Word{}, &members[0], &status);
    C_mgcrt_stoelm(line_values, 5, line, qz::vmi::Word{}, &members[1], &status);
    members[2] = {m, 0};
    ElementPointer set{};
    C_mecrt_makset(codes[static_cast<std::size_t>(k) % codes.size()], 1, 1, members, &set, &status);
  }
  for (int k = 3 * dimensions; k < elements; ++k) {
    ElementPointer e{};
    C_mgcrt_stoelm(line_values, 5, line, qz::vmi::Word{}, &e, &status);
  }
  C_mgqry_update(1);
}

}  // namespace qz::bench
