// Dimension-line and arrow-segment maker: the element record of a
// dimension line (line or arc) or of an arrow segment, its two end marks
// (arrows turned outside when the line is too short for them), stored new
// or rewritten in place.
//
// Workload: one or two calls per dimension built.
#include <array>
#include <cstdint>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "common/model_word.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

// For kinds 1 and 6, the subtypes listed here hand over a finished record of five reals; every
// other call that is not an arc passes two points, four reals, from which C_geom_ptlpt makes the
// record. The list must match the callers: the chamfer variant passes kind 1 and subtype 27 with
// two points, so 27 has to stay out.
bool copies_line(int kind, int subtype) {
  if (kind != 1 && kind != 6) return false;
  switch (subtype) {
    case 1: case 2: case 3: case 9: case 10: case 17: case 18: case 19: case 20: case 28: case 29: case 30:
      return true;
    default:
      return false;
  }
}

// A mark without an outside form comes back unchanged, so 0 stays 0 and a second call does nothing
// more: 1 gives 2, and 2 gives 2.
int outside(int mark) {
  switch (mark) {
    case 1: return 2;
    case 9: return 10;
    case 11: return 12;
    case 17: return 18;
    case 31: return 32;
    default: return mark;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makwit(int mode, int kind, int subtype, const double* geometry, ElementPointer* slot,
                               int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = 0;
  const bool arc = subtype == 7 || subtype == 8;
  std::array<double, 5> data{};
  if (arc || copies_line(kind, subtype)) {
    for (int i = 0; i < 5; ++i) data[static_cast<std::size_t>(i)] = geometry[i];
  } else {
    C_geom_ptlpt(geometry, geometry + 2, data.data(), &st);
    if (st != 0) return;
  }
  const int arrow = DMDTA.word(qz::dm::dta::kDimLineEndMark);
  int mark1 = arrow, mark2 = arrow;
  // An arrow segment has its mark only at its second point, so callers pass the arrow's tip last.
  if (kind == 4 || kind == 5) {
    mark1 = 0;
  } else {
    double space = data[4] - data[3];
    bool test = true;
    switch (subtype) {
      case 9: case 10: case 17: case 18:
        mark1 = 0;
        test = false;
        break;
      case 5: case 13: case 14: case 15:
        mark1 = 0;
        break;
      case 25: case 26:
        mark2 = 0;
        break;
      case 6: case 16:
        space *= 2.0;
        break;
      case 11: case 27:
        mark2 = 0;
        test = false;
        break;
      default:
        // The range of an arc is in radians, so the radius turns it into a length comparable with
        // the minimum space: 0.5 at radius 20 counts as 10.
        if (arc) space *= data[2];
        break;
    }
    if (test) {
      if (DMDTA.real(qz::dm::dta::kMinimumSpaceByte) >= space && subtype != 25 && subtype != 26) {
        mark1 = outside(mark1);
        mark2 = outside(mark2);
      }
      // This comes after the turning outside, so that a line of no length in subtypes 1 to 4 ends
      // up with no marks at all.
      if (space == 0.0 && subtype >= 1 && subtype <= 4) mark1 = mark2 = 0;
    }
  }
  if (DMQCK.word(qz::dm::qck::kSequenceMode) == 2 && DMQCK.word(qz::dm::qck::kSequenceCount) >= 1 &&
      (mark1 == 3 || mark1 == 14)) {
    mark1 = 0;
  }
  if (mode == 1) {
    const std::int32_t header[QZ_HEADER_VALUES] = {arc ? 3 : 2, kind, 1, 1, 0, 0, mark1, mark2};
    C_mgcrt_stoelm(header, 5, data.data(), qz::vmi::Word{}, slot, &st);
    if (st != 0) slot->index = 0;
  } else {
    C_mgrpl_replce(slot, 5, 0, data.data());
    st = 0;
  }
}
