// Justification end of a straight dimension: the witness line at whose first
// end one of two given points lies, and where the dimension line crosses it.
#include <cmath>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzut2.h"
#include "qzut4.h"

// Returns 1 or 2 for the first of A and B that matches the start of an unhidden witness line,
// otherwise 0. That line must also cross the dimension line and run parallel to the vector given
// with the point; out is changed only on success.
QZ_EXTERN_C QZ_API int C_fkdm2_jstang(int /*subtype*/, const ElementPointer* set, const double* A, const double* B,
                                      const double* VA, const double* VB, double* out) {
  using namespace qz::dm;
  if (set == nullptr || A == nullptr || B == nullptr || VA == nullptr || VB == nullptr || out == nullptr) return 0;
  if (!aligns_with_witness(set)) return 0;
  const double saved[2] = {out[0], out[1]};
  // The intersection writes into out directly, so each later refusal must put the caller's values
  // back.
  auto refuse = [&] {
    out[0] = saved[0];
    out[1] = saved[1];
    return 0;
  };
  C_fkdm2_dmprim(set);
  const ElementPointer wit[2] = {slot(kSlotWitness1), slot(kSlotWitness2)};
  if (!live(wit[0]) || !live(wit[1])) return 0;
  double first[2][2], far[2][2];
  for (int w = 0; w < 2; ++w) {
    first[w][0] = first[w][1] = far[w][0] = far[w][1] = NAN;
    C_fkdm1_dmendp(&wit[w], first[w], far[w]);
  }
  struct Candidate {
    const double* point;
    const double* vector;
    int witness;
    int result;
  };
  // Order decides ties: A is tried on both witnesses before B.
  const Candidate order[4] = {{A, VA, 0, 1}, {A, VA, 1, 1}, {B, VB, 0, 2}, {B, VB, 1, 2}};
  const Candidate* hit = nullptr;
  for (const Candidate& c : order) {
    if (C_fkdm1_dmclsp(c.point, first[c.witness]) == 0 && C_mgqry_gethidb(&wit[c.witness]) == 0) {
      hit = &c;
      break;
    }
  }
  if (hit == nullptr) return 0;
  const ElementPointer line = slot(kSlotLine);
  const ElementPointer& w = wit[hit->witness];
  int status = 1;
  C_intsc_point(&line, &w, far[hit->witness], far[hit->witness], out, &status);
  if (status != 0) return refuse();
  double l1[5], l2[5];
  // Only the status counts here; l1 is not read afterwards.
  C_geom_ptlpt(hit->point, out, l1, &status);
  if (status != 0) return refuse();
  const double along[2] = {far[hit->witness][0] + hit->vector[0], far[hit->witness][1] + hit->vector[1]};
  C_geom_ptlpt(far[hit->witness], along, l2, &status);
  if (status != 0) return refuse();
  double n[2];
  if (C_mgqry_retrve(&w, 2, 0, n) != 0 || C_mgqry_getgt(&w) != 2) return refuse();
  // Cross product of two line normals: n (0, 1) against l2 (0, -1) gives 0 and passes, against (1,
  // 0) it gives 1 and refuses. The negated test also refuses NaN.
  if (!(std::fabs(n[0] * l2[1] - n[1] * l2[0]) < 0.0001)) return refuse();
  return hit->result;
}
