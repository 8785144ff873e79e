// Straight dimension builder (subtypes 1, 2, 3 and their datum variants 28,
// 29, 30): a dimension line with a given normal between the feet of the two
// defining points, a witness line from each point past its foot, the text
// between the feet and, for the variants, an additional line from the
// dimension line to the location.
//
// Workload: one call per straight dimension made, previewed or rebuilt; a
// few elements each.
#include <cstdint>

#include "QZDM/internal/builders.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

bool datum_variant(int subtype) { return subtype >= 28 && subtype <= 30; }

// The additional line of the variants: from the dimension line's crossing
// with the horizontal line through the location to the location. A
// crossing or line that cannot be made leaves slot 7 as it is; a store or
// member add that fails is the status.
int additional_line(const BuildFrame& f, const double* location) {
  double line[5] = {};
  if (!read_slot(kSlotLine, line)) return 0;
  const double horizontal[5] = {0.0, 1.0, location[1], 0.0, 0.0};
  double x[2] = {};
  int st = 1;
  C_intsc_lnxln(line, horizontal, x, &st);
  if (st != 0) return 0;
  LineRec rec{};
  C_geom_ptlpt(x, location, rec.data(), &st);
  if (st != 0) return 0;
  const bool empty = slot(kSlotAdditional).index == 0 || !live(slot(kSlotAdditional));
  st = plain_line(empty, rec.data(), kSlotAdditional);
  if (st != 0 || !empty || f.creation) return st;
  // A rebuild that gains the line adds it to the set.
  ElementPointer add[2] = {slot(kSlotAdditional), ElementPointer{MD.current(), 0}};
  C_merpl_addmem(f.set, 1, 8, add, &st);
  if (st != 0) {
    int erased = 0;
    C_mgers_erasee(&add[0], &erased);
    set_slot(kSlotAdditional, ElementPointer{MD.current(), 0});
    return st;
  }
  if (C_mgqry_getbrtb(f.set) == 1) C_mgrpl_setbrtb(1, &add[0]);
  return 0;
}

void straight(BuildFrame& f, double* def) {
  int& st = *f.status;
  const int mode = f.creation ? 1 : f.mode;
  const double* location = def;
  const double* reference = datum_variant(f.subtype) ? def + 9 : def;
  const double* p1 = def + 3;
  const double* p2 = def + 5;
  const double* n = def + 7;

  LineRec rec{n[0], n[1], reference[0] * n[0] + reference[1] * n[1], 0.0, 0.0};
  const Point f1 = foot_on(rec.data(), p1);
  const Point f2 = foot_on(rec.data(), p2);
  rec[3] = parameter(rec.data(), f1.data());
  rec[4] = parameter(rec.data(), f2.data());
  if (rec[4] < rec[3]) negate(rec);

  st = slot_member(mode, 1, f.subtype, rec.data(), kSlotLine);
  if (st != 0) return;

  {
    WitnessAlignment alignment;
    st = witness(mode, 2, p1, f1.data(), rec.data(), kSlotWitness1, &alignment, 1);
    if (st != 0) return;
    st = witness(mode, 3, p2, f2.data(), rec.data(), kSlotWitness2, &alignment, 2);
    if (st != 0) return;
  }

  Point middle{};
  C_intsc_ptxpt(f1.data(), f2.data(), middle.data());

  const bool second = f.creation ? DMDTA.word(dta::kTypeStyle) == 1 : f.type == 3016;
  if (second) {
    st = slot_member(mode, 6, f.subtype, rec.data(), kSlotExtension);
    if (st != 0) return;
  }

  const double* text_point = (f.mode == 9 && datum_variant(f.subtype)) ? location : middle.data();
  st = text_member(mode, f.type, f.subtype, text_point, def[2], n);
  if (st != 0) return;

  if (datum_variant(f.subtype)) st = additional_line(f, location);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_makdim1(int mode, int gt, int subtype, double* def, ElementPointer* set,
                                        int* status) {
  (void)gt;
  run_definition_builder(mode, subtype, def, set, status, {}, [def](BuildFrame& f) { straight(f, def); });
}
