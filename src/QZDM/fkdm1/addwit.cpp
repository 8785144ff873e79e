// Dimension line extension: the member that carries the dimension line on
// to a text moved outside it, a line along the dimension line or an arc on
// its circle, running a little past the text; made new or rewritten in
// place. The member always sits in slot 1 of the dimension in hand.
//
// Workload: one call per text move or re-fit of a dimension.
#include <cmath>
#include <cstdint>

#include "QZDM/internal/builders.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/host_settings.h"
#include "common/model_word.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

extern "C" int C_ckvalue(double a, double b) {
  const double r = UNITS.real(8);
  if (a > b + r) return 1;
  if (a < b - r) return 2;
  return 0;
}

namespace {

using namespace qz::dm;

// The extension's header values: type (set per call), subtype 6, shown,
// line style 1, width 0, colour 0, no end marks.
std::int32_t extension_header[QZ_HEADER_VALUES] = {2, 6, 1, 1, 0, 0, 0, 0};

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_addwit(const ElementPointer* dimension, const double* geometry, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (dimension == nullptr || geometry == nullptr) {
    st = 1;
    return;
  }
  st = 0;
  const int subtype = C_mgqry_getsgt(dimension);
  // The gap past the text: the extension factor times the text height.
  const double gap = setting::text_size(setting::kExtensionGapByte) * static_cast<double>(text_parameters().reals[0]);
  double record[5] = {};
  if (subtype == 7 || subtype == 8) {
    extension_header[0] = 3;
    for (int i = 0; i < 5; ++i) record[i] = geometry[i];
    double arc[5] = {};
    const ElementPointer line = slot(kSlotLine);
    double e = gap;
    if (C_mgqry_retrve(&line, 5, 0, arc) == 0 && std::fabs(e) > setting::resolution() && arc[2] != 0.0) e /= arc[2];
    if (C_ckvalue(arc[3], record[4]) == 0) {
      record[3] -= e;
    } else {
      record[4] += e;
    }
  } else {
    extension_header[0] = 2;
    C_geom_ptlpt(geometry, geometry + 2, record, &st);
    if (st != 0) return;
    record[4] += gap + text_half_width();
  }

  // An extension the model cannot hold (a text or gap far beyond it) is
  // refused, the member left as it was.
  if (!record_within_model(extension_header[0], record)) {
    st = kOutsideModel;
    return;
  }
  ElementPointer member = slot(kSlotExtension);
  if (member.index != 0 && live(member)) {
    C_mgrpl_replce(&member, 5, 0, record);
    return;
  }
  member = ElementPointer{MD.current(), 0};
  C_mgcrt_stoelm(extension_header, 5, record, qz::vmi::Word{}, &member, &st);
  if (st != 0) {
    set_slot(kSlotExtension, ElementPointer{MD.current(), 0});
    return;
  }
  ElementPointer add[2] = {member, ElementPointer{MD.current(), 0}};
  C_merpl_addmem(dimension, 1, 0, add, &st);
  if (st != 0) {
    // A member the set does not hold would be a stray line in the model.
    int erased = 0;
    C_mgers_erasee(&member, &erased);
    set_slot(kSlotExtension, ElementPointer{MD.current(), 0});
    return;
  }
  set_slot(kSlotExtension, member);
  if (C_mgqry_getbrtb(dimension) == 1) C_mgrpl_setbrtb(1, &member);
}
