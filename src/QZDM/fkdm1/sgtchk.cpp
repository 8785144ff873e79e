// Order of the witness lines of a changed dimension: witness line 1 is the
// one that meets the dimension line at its start.
//
// Workload: one call per dimension taken into the edit; two crossings.
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/edit_menu.h"
#include "qzdm.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

// True when the two elements cross and the crossing nearest to s lies
// within the resolution of s; *found tells whether they cross at all.
bool my_meets_at(const ElementPointer& line, const ElementPointer& witness, const double* s, bool* found) {
  double p[2] = {0.0, 0.0};
  int st = 1;
  C_intsc_point(&line, &witness, s, s, p, &st);
  *found = st == 0;
  return *found && C_fkdm1_dmclsp(p, s) == 0;
}

void my_exchange(const ElementPointer& w1, const ElementPointer& w2) {
  const int s1 = C_mgqry_getsgt(&w1), s2 = C_mgqry_getsgt(&w2);
  C_mgrpl_chgsgt(&w1, s2);
  C_mgrpl_chgsgt(&w2, s1);
}

}  // namespace

QZ_EXTERN_C void C_sgtchk(const ElementPointer* set) {
  if (set == nullptr) return;
  C_fkdm2_dmprim(set);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  const ElementPointer w1 = qz::dm::slot(qz::dm::kSlotWitness1), w2 = qz::dm::slot(qz::dm::kSlotWitness2);
  if (!qz::dm::live(line) || !qz::dm::live(w1) || !qz::dm::live(w2)) return;
  double s[2] = {0.0, 0.0}, e[2] = {0.0, 0.0};
  C_fkdm1_dmendp(&line, s, e);
  bool found = false;
  if (C_mgqry_getsgt(set) == 14) {
    if (!my_meets_at(line, w2, s, &found)) my_exchange(w1, w2);
  } else {
    if (my_meets_at(line, w1, s, &found) || !found) return;
    if (my_meets_at(line, w2, s, &found)) my_exchange(w1, w2);
  }
  C_fkdm2_dmprim(set);
}
