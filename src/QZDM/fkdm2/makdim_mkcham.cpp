// Chamfer dimension of the variant 27: the text at the location first, then
// a dimension line square to the chamfer line ending beside the text, and a
// line under the text from that end to the location. Always a set of type
// 3016.
//
// Workload: one call per chamfer dimension of this variant made, previewed
// or rebuilt; four elements.
#include <cstdint>
#include <cstring>

#include "QZDM/internal/builders.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace {

using namespace qz::dm;

void variant(BuildFrame& f, double* def) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  if (f.creation) f.type = 3016;
  const double up[2] = {0.0, 1.0};
  st = text_member(mode, 0, 27, def, def[2], up);
  if (st != 0) return;

  const double* start = def + 3;
  const double* u = def + 5;
  const double n[2] = {-u[1], u[0]};
  const double chamfer_line[5] = {n[0], n[1], n[0] * start[0] + n[1] * start[1], 0.0, 0.0};
  const double horizontal[5] = {0.0, 1.0, def[1], 0.0, 0.0};
  double x[2] = {};
  int crossing = 1;
  C_intsc_lnxln(chamfer_line, horizontal, x, &crossing);

  // The gap beside the text: five character gaps (the text's real 1, words
  // 7-8 of its data) and half its width.
  const ElementPointer text = slot(kSlotText);
  std::int32_t words[2] = {0, 0};
  double spacing = 0.0;
  if (C_mgqry_retrve_l(&text, 2, 7, words) == 0) std::memcpy(&spacing, words, sizeof spacing);
  const double g = 5.0 * spacing + text_half_width();
  const bool left = crossing != 0 || x[0] <= def[0];
  const double d[2] = {left ? def[0] - g : def[0] + g, def[1]};

  const Point foot = foot_on(chamfer_line, d);
  const double pts[4] = {foot[0], foot[1], d[0], d[1]};
  st = slot_member(mode, 1, 27, pts, kSlotLine);
  if (st != 0) return;

  double under[5] = {};
  C_geom_ptlpt(d, def, under, &st);
  if (st != 0) return;
  st = plain_line(f.creation, under, kSlotAdditional);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makdim_mkcham(int mode, int subtype, double* def, ElementPointer* set, int* status) {
  int local = 0;
  run_definition_builder(mode, subtype, def, set, status != nullptr ? status : &local, {},
                         [def](BuildFrame& f) { variant(f, def); });
}
