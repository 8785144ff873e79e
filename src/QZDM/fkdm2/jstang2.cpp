// Justification end of an angle dimension: the witness line of an existing
// dimension that starts at one of two given points and stays off the
// positive side of the defining line through it.
#include "common/model_word.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzut2.h"

// Pairs A with line1 and B with line2, and returns 1 or 2 for the first pair whose point and side
// tests a witness line passes, otherwise 0. On success out gets that witness's crossing with the
// dimension line.
QZ_EXTERN_C QZ_API int C_fkdm2_jstang2(int /*subtype*/, const ElementPointer* set, const ElementPointer* line1,
                                       const ElementPointer* line2, const double* A, const double* B, double* out) {
  using namespace qz::dm;
  if (set == nullptr || line1 == nullptr || line2 == nullptr || A == nullptr || B == nullptr || out == nullptr) return 0;
  if (!aligns_with_witness(set)) return 0;
  C_fkdm2_dmprim(set);
  const ElementPointer wit[2] = {slot(kSlotWitness1), slot(kSlotWitness2)};
  if (!live(wit[0]) || !live(wit[1])) return 0;
  double first[2][2] = {}, far[2][2] = {};
  bool ends[2];
  for (int w = 0; w < 2; ++w) {
    int status = 1;
    C_mgqry_endpts(&wit[w], first[w], far[w], qz::vmi::Direction{}, qz::vmi::Direction{}, &status);
    // A witness whose end points could not be read is skipped below, so its zero-filled
    // coordinates never pass for the origin.
    ends[w] = status == 0;
  }
  double defining[2][3];
  const bool have[2] = {C_mgqry_retrve(line1, 3, 0, defining[0]) == 0, C_mgqry_retrve(line2, 3, 0, defining[1]) == 0};
  struct Candidate {
    const double* point;
    int line;
    int witness;
    int result;
  };
  const Candidate order[4] = {{A, 0, 0, 1}, {A, 0, 1, 1}, {B, 1, 0, 2}, {B, 1, 1, 2}};
  for (const Candidate& c : order) {
    if (!ends[c.witness] || !have[c.line]) continue;
    if (C_fkdm1_dmclsp(c.point, first[c.witness]) != 0 || C_ptonln(defining[c.line], far[c.witness]) != 0) continue;
    const ElementPointer line = slot(kSlotLine);
    double crossing[2];
    int status = 1;
    // The local result keeps out unchanged when the crossing fails, which also ends the search.
    C_intsc_point(&line, &wit[c.witness], far[c.witness], far[c.witness], crossing, &status);
    if (status != 0) return 0;
    out[0] = crossing[0];
    out[1] = crossing[1];
    // A hidden witness gives 0 without trying further candidates; out already holds the crossing
    // by then.
    return C_mgqry_gethidb(&wit[c.witness]) == 0 ? c.result : 0;
  }
  return 0;
}
