// The pick that identifies a dimension: a point element's coordinates, the
// second end of a dimension line or a dimension text's position.
#include <cstdint>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "qzdlm.h"
#include "qzdm.h"

namespace {

// Subtypes that report the dimension line's second end even when the dimension has no leader.
bool my_end_subtype(int s) { return s == 9 || s == 10 || s == 13 || (s >= 17 && s <= 20); }

}  // namespace

// With no pick, none of the outputs is written, so a caller must clear its element beforehand, as
// pick_other does.
QZ_EXTERN_C QZ_API void C_fkdm2_seldet(ElementPointer* element, int* typepair, ElementPointer* second,
                                       int* pick_class, double* point) {
  ElementPointer e{}, e2{};
  std::int32_t tp[2] = {0, 0};
  std::int32_t cls = 0;
  double p[2] = {0.0, 0.0};
  if (DLM_attn_select(&e, tp, &e2, &cls, p) != 0) return;  // no pick
  if (element != nullptr) *element = e;
  if (typepair != nullptr) {
    typepair[0] = tp[0];
    typepair[1] = tp[1];
  }
  if (second != nullptr) *second = e2;
  if (pick_class != nullptr) *pick_class = cls;
  // A null point also skips the radius store below.
  if (point == nullptr) return;
  point[0] = p[0];
  point[1] = p[1];
  if (cls == 1) {
    double q[2];
    if (C_mgqry_retrve(&e2, 2, 0, q) == 0) {
      point[0] = q[0];
      point[1] = q[1];
    }
    return;
  }
  if (!qz::dm::is_dimension_type(tp[0])) return;
  ElementPointer line{}, text{}, leader{};
  C_fkdm2_dmprix(&e, &line, &text, &leader);
  // Keeps the third real of the line record, an arc's radius, in DMSPC for later use.
  if (tp[1] == 7 || tp[1] == 8) {
    double d[3];
    if (C_mgqry_retrve(&line, 3, 0, d) == 0) DMSPC.set_real(qz::dm::spc::kArcRadiusByte, d[2]);
  }
  // Type 3015, subtype 5 gives the line's end with a leader, the text position without one; type
  // 3016 always takes the text branch.
  if ((tp[0] == 3015 || tp[0] == 3019) && (my_end_subtype(tp[1]) || (leader.index != 0 && tp[1] != 12))) {
    double a[2], b[2] = {point[0], point[1]};
    C_fkdm1_dmendp(&line, a, b);
    point[0] = b[0];
    point[1] = b[1];
    return;
  }
  // The text's reference point: its record words 3-6.
  std::int32_t w[4];
  // Four 32-bit words fill the two doubles of point bit for bit.
  if (C_mgqry_retrve_l(&text, 4, 3, w) == 0) std::memcpy(point, w, sizeof w);
}
