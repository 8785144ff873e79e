// Move of the text of a one-witness-line dimension along its witness line:
// the witness line then runs from its start to the text.
#include <cmath>

#include "common/model_word.h"
#include "QZDM/internal/dm_members.h"
#include "qz_tolerance.h"
#include "qzdm.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi2.h"

namespace {

constexpr int kRefused = 300;
constexpr int kFull = 100;  // StoreStatus of a full model

// The difference of two angles brought into [0, pi].
double my_angle_gap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), qz::geom::kTwoPi);
  return d > qz::geom::kPi ? qz::geom::kTwoPi - d : d;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm2_dmtxtm(const ElementPointer* set, const double* point) {
  using namespace qz::dm;
  if (set == nullptr || point == nullptr) return kRefused;
  C_fkdm2_dmprim(set);
  const ElementPointer wit = slot(kSlotWitness1), line = slot(kSlotLine), text = slot(kSlotText);
  if (!live(wit) || !live(text) || C_mgqry_getgt(&wit) != 2) return kRefused;
  double a[2], e[2];
  int status = 1;
  C_mgqry_endpts(&wit, a, e, qz::vmi::Direction{}, qz::vmi::Direction{}, &status);
  if (status != 0) return kRefused;
  double x[2];
  C_intsc_point(&wit, &line, a, a, x, &status);
  if (status != 0) return kRefused;
  double carrier[5], f[2];
  if (C_mgqry_retrve(&wit, 5, 0, carrier) != 0) return kRefused;
  C_intsc_ptxln(point, carrier, f);
  const double xa[2] = {x[0] - a[0], x[1] - a[1]}, fa[2] = {f[0] - a[0], f[1] - a[1]};
  if (std::hypot(fa[0], fa[1]) < std::hypot(xa[0], xa[1])) return kRefused;
  if (!(my_angle_gap(std::atan2(xa[1], xa[0]), std::atan2(fa[1], fa[0])) < 0.01)) return kRefused;
  double rewritten[5];
  C_geom_ptlpt(a, f, rewritten, &status);
  if (status != 0) return kRefused;

  const bool screen = DMDTA.word(dta::kRubberBandWait) == 0;
  if (screen) {
    C_fkdm2_dmssr1(&wit);
    C_fkdm2_dmssr1(&text);
  }
  if (C_cptxt_modtxt(1, &text, nullptr, f, nullptr, 0, nullptr, &status) != 0) {
    // The text stays where it was (not editable, or no room for its
    // record): so does the rest. A full model is told apart.
    if (screen) {
      C_fkdm2_dmssr0(&wit);
      C_fkdm2_dmssr0(&text);
    }
    return status == kFull ? kFull : kRefused;
  }
  C_mgrpl_replce(&wit, 5, 0, rewritten);
  if (screen) {
    C_fkdm2_dmssr0(&wit);
    C_fkdm2_dmssr0(&text);
  }
  const int subtype = C_mgqry_getsgt(set);
  if (subtype == 9) C_mgrpl_chgsgt(set, 21);
  else if (subtype == 10) C_mgrpl_chgsgt(set, 22);
  return 0;
}
