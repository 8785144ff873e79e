// Stretch of a dimension after its text became wider or narrower: the part
// of the dimension line that reaches the text (its second piece, the second
// leader leg, a chamfer's line or a radius dimension's tail) is lengthened
// by the change, or the dimension is placed again through its text.
//
// Workload: one call per text change of one dimension; one or two element
// writes.
#include <cmath>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

bool named(const ElementPointer& e) { return e.index != 0 && live(e); }

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmdlta(const ElementPointer* set, double* delta) {
  if (set == nullptr || delta == nullptr) return;
  const int subtype = C_mgqry_getsgt(set);
  const ElementPointer second = slot(kSlotExtension), leg2 = slot(kSlotLeader2);
  ElementPointer part{};
  int k = 4;
  if (second.index != 0 || leg2.index != 0) {
    part = second.index != 0 ? second : leg2;
    if (C_mgqry_getgt(&part) == kArc) {
      double p[5] = {}, line[5] = {};
      if (C_mgqry_retrve(&part, 5, 0, p) != 0 || p[2] == 0.0) return;
      *delta = std::atan(*delta / p[2]);
      const ElementPointer dimension_line = slot(kSlotLine);
      C_mgqry_retrve(&dimension_line, 5, 0, line);
      if (line[4] != p[3]) {
        k = 3;
        *delta = -*delta;
      }
    }
  } else if (subtype == 11) {
    part = slot(kSlotLine);
  } else if ((subtype == 25 || subtype == 26) && named(slot(kSlotWitness1))) {
    part = slot(kSlotWitness1);
  } else {
    return;
  }
  const ElementPointer text = slot(kSlotText);
  if (!named(text) || !named(part)) return;
  C_fkdm2_dmssr1(set);
  if (subtype == 5 || subtype == 15 || (slot(kSlotLeader1).index != 0 && leg2.index != 0)) {
    double reals[5] = {};
    if (C_mgqry_retrve(&part, 5, 0, reals) == 0) {
      reals[k] += *delta;
      // A stretch the model cannot hold leaves the part as it was.
      if (record_within_model(C_mgqry_getgt(&part), reals)) C_mgrpl_replce(&part, 1, k, &reals[k]);
    }
  } else {
    double position[2] = {0.0, 0.0}, location[2] = {0.0, 0.0};
    int kind[2] = {0, 0}, status = 1;
    if (C_cptxt_brktxt(1, &text, kind, position, nullptr, nullptr, nullptr, &status) == 0) {
      C_fkdm2_movdim(1, set, position, location, &status);
    }
  }
  C_fkdm2_dmssr0(set);
}
