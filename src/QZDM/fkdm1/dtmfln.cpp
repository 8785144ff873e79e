// The datum's own witness line of a stacked datum sequence: for the first
// dimension of the sequence, a separate dimension set (subtype 11) whose
// dimension line runs from the datum point to where the first witness line,
// continued past the dimension line by the overshoot, ends; its value is
// none (-1e-10) and its text blank.
//
// Workload: one call per stacked datum sequence (or per preview of its
// first dimension); one dimension built.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/host_settings.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kModelFull = 100;
constexpr int kChamferForm = 11;  // the subtype the witness-line set is built as
constexpr double kNoValue = -1e-10;
constexpr int kMostBlanks = 512;
// Room for the longest text a text record holds.
constexpr std::size_t kTextRoom = 520;
// The member slots the build overwrites: dimension line, witness lines, text.
constexpr std::array<std::size_t, 4> kSaved = {kSlotLine, kSlotWitness1, kSlotWitness2, kSlotText};

void my_line_end(const ElementPointer& e, int end1, int end2, bool both) {
  std::int32_t hv[QZ_HEADER_VALUES] = {};
  int n = 0;
  C_mgqry_retrvh(&e, hv, &n);
  hv[6] = end1;
  if (both) hv[7] = end2;
  C_mgrpl_replch(&e, hv);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dtmfln(void) {
  const ElementPointer line = slot(kSlotLine);
  my_line_end(line, 3, 0, false);

  double scale = 1.0;
  C_fkdm2_dmscle(&scale);
  const ElementPointer w1 = slot(kSlotWitness1);
  double w[2] = {0.0, 0.0};
  C_mgqry_retrve(&w1, 2, 0, w);
  double e1[2] = {0.0, 0.0}, e2[2] = {0.0, 0.0};
  C_fkdm1_dmendp(&line, e1, e2);
  const double g = setting::overshoot();
  const std::array<double, 2> q = {e1[0] + g * w[1], e1[1] - g * w[0]};
  const std::array<double, 2> p1 = {global_u1_y[3], global_u1_y[4]};

  std::array<double, 5> l{};
  int st = 1;
  C_geom_ptlpt(p1.data(), q.data(), l.data(), &st);
  DimensionDefinition record{};
  C_intsc_ptxpt(p1.data(), q.data(), record.data());
  record[2] = (l[4] - l[3]) / (std::sqrt(2.0) * scale);
  record[3] = q[0];
  record[4] = q[1];
  record[5] = l[0];
  record[6] = l[1];

  std::array<ElementPointer, kSaved.size()> saved{};
  for (std::size_t i = 0; i < kSaved.size(); ++i) saved[i] = slot(kSaved[i]);
  auto restore = [&] {
    for (std::size_t i = 0; i < kSaved.size(); ++i) set_slot(kSaved[i], saved[i]);
  };

  // A failure: message 99 (not for a full model) and the last dimension
  // taken back. A preview sets no take-back mark of its own: taking back
  // there would remove the user's last committed dimension.
  auto fail = [&](int status) {
    if (DMDTA.word(dta::kRubberBandWait) != 1) {
      if (status != kModelFull) DLM_msg_pcmsg(99);
      C_mgqry_update(0);
    }
    restore();
    return status;
  };

  // The datum's own witness line runs past the dimension line by the
  // overshoot: one the model cannot hold is refused before anything is made.
  if (!record_within_model(2, l.data())) return fail(kOutsideModel);
  st = 0;
  C_fkdm2_makdim(1, 0, kChamferForm, record.data(), &DM_prptr, &st);
  // The builder frame has already removed the failed set.
  if (st != 0) return fail(st);

  const ElementPointer own = slot(kSlotLine);
  my_line_end(own, DMDTA.word(dta::kWitnessEndMark), 0, true);
  C_mgrpl_replce(&own, 5, 0, l.data());
  // The value is replaced in place: a delete and insert would lose the
  // special doubles on a full data array.
  const double none[1] = {kNoValue};
  if (const int vs = replace_special(DM_prptr, 0, none); vs != 0) {
    // A witness-line set that kept a measured value would count as a
    // dimension: it goes again, as a failed build's set does.
    discard_creation(&DM_prptr);
    return fail(vs);
  }

  const ElementPointer text = slot(kSlotText);
  std::array<char, kTextRoom> buf{};
  int kind[2] = {0, 0};
  int length = 0, tst = 1;
  C_cptxt_brktxt(3, &text, kind, nullptr, nullptr, &length, buf.data(), &tst);
  if (tst == 0) {
    std::string blanks(static_cast<std::size_t>(std::clamp(length, 0, kMostBlanks)), ' ');
    C_cptxt_modtxt(3, &text, nullptr, nullptr, nullptr, static_cast<int>(blanks.size()), blanks.data(), &tst);
  }

  double at[2] = {q[0], q[1]}, previous[2] = {0.0, 0.0};
  C_fkdm2_movdim(1, &DM_prptr, at, previous, &st);
  if (DMDTA.word(dta::kRubberBandWait) == 0) {
    C_meers_setutl(&DM_prptr, 3);
    C_fkdm2_dmprim(&DM_prptr);
    DM_witptr = slot(kSlotLine);
  }
  DM_pnt = p1;
  restore();
  return 0;
}
