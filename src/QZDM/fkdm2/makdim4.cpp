// Builder of dimensions with a single witness line (subtypes 9, 10 and the
// datum forms 17, 18): the witness line from the second point along n to
// the foot of the location, the dimension line square to it from the first
// point's foot (3015) or the location (3016), the text at the witness
// line's end or the location. Mode 11 creates with the dimension line
// hidden.
//
// Workload: one call per such dimension made, previewed or rebuilt; a few
// elements each.
#include <cmath>

#include "QZDM/internal/builders.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

bool datum_form(int subtype) { return subtype == 17 || subtype == 18; }

void single(BuildFrame& f, double* def) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  const double* location = def;
  const double* p1 = def + 3;
  const double* p2 = def + 5;
  const double* n = def + 7;

  // F: the location's foot on the line through P2 along n.
  const double along[5] = {-n[1], n[0], -n[1] * p2[0] + n[0] * p2[1], 0.0, 0.0};
  const Point foot = foot_on(along, location);
  LineRec rec{-n[0], -n[1], -n[0] * foot[0] - n[1] * foot[1], 0.0, 0.0};
  const Point e = f.type == 3015 ? foot_on(rec.data(), p1) : Point{location[0], location[1]};
  rec[3] = parameter(rec.data(), e.data());
  rec[4] = parameter(rec.data(), foot.data());
  if (rec[4] < rec[3]) negate(rec);

  st = slot_member(mode, 1, f.subtype, rec.data(), kSlotLine);
  if (st != 0) return;
  const ElementPointer line = slot(kSlotLine);
  if (f.mode == 11) C_mgrpl_sethidb(1, &line);

  st = witness(mode, 2, p2, foot.data(), n, kSlotWitness1, nullptr, 1);
  if (st != 0) return;

  Point vector{n[0], n[1]};
  if (!datum_form(f.subtype)) {
    double w[5] = {};
    read_slot(kSlotWitness1, w);
    vector = (w[4] - w[3] < UNITS.real(8)) ? Point{n[1], -n[0]} : Point{w[0], w[1]};
  }
  Point text_point{location[0], location[1]};
  if (f.type == 3015) {
    const ElementPointer w = slot(kSlotWitness1);
    Point first{};
    C_fkdm1_dmendp(&w, first.data(), text_point.data());
  }

  // A mode-11 creation makes the text as mode 1 does, so that its set is
  // complete.
  const int text_mode = f.creation ? 1 : f.mode;
  st = text_member(text_mode, f.type, f.subtype, text_point.data(), def[2], vector.data());
  if (st != 0) return;
  if (datum_form(f.subtype) && (text_mode == 1 || text_mode == 9)) {
    const ElementPointer dim_line = slot(kSlotLine), text = slot(kSlotText);
    C_fkdm2_dt2pos(type_code_of_dimension_type(C_utdim_gtdimtyp()), &dim_line, &text);
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makdim4(int mode, int gt, int subtype, double* def, ElementPointer* set,
                                        int* status) {
  (void)gt;
  BuilderRules rules;
  rules.creates_in_mode_11 = true;
  run_definition_builder(mode, subtype, def, set, status, rules, [def](BuildFrame& f) { single(f, def); });
}
