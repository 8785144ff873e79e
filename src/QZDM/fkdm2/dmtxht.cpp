// The text height or the slant of one dimension, changed by key-in with undo
// by confirm: each change hands back the value it replaced, and a confirm
// applies that one again; and one new text height for every dimension of
// the temporary list.
//
// Workload: one wait per prompt; one dimension change per keyed value or
// confirm, one per listed dimension in the group form.
#include <cmath>
#include <cstdint>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "common/model_range.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {

namespace dta = qz::dm::dta;
namespace cm2 = qz::dm::cm2;

constexpr int kHeightChange = 8;  // the dimension change that sets the text height
constexpr double kMaxSlant = 88.0;

double default_height() {
  TextParameters p{};
  C_cptxt_txtprm(1, &p);
  return p.reals[0];
}

// The leader's own end mark (header view word 6), 0 without a leader.
int leader_mark() {
  const ElementPointer leader = qz::dm::slot(qz::dm::kSlotLeader1);
  if (leader.index == 0) return 0;
  std::int32_t hv[QZ_HEADER_VALUES] = {};
  int n = 0;
  if (C_mgqry_retrvh(&leader, hv, &n) != 0) return 0;
  return hv[6];
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmtxht(const ElementPointer* dim, int* event, int form) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dim == nullptr || (form != 1 && form != 2)) return;
  const bool height = form == 1;
  const short info = height ? 1 : 3;
  const int mode = height ? 8 : 5;
  double v = 0.0;
  C_fkdm1_dminfo(info, dim, &v);
  double record[2] = {0.0, 0.0};  // the new value, then the one it replaced
  int state = 1;
  for (;;) {
    const double shown = std::fabs(v) < 0.001 ? 0.0 : v;
    DLM_msg_pcmsgd(state == 1 ? (height ? 67 : 77) : (height ? 68 : 78), 1, &shown);
    C_fkdm1_dmatn(state == 1 ? 5 : 13, &ev);
    double next = 0.0;
    if (ev == qz::dm::kKeyIn) {
      double w = 0.0;
      int count = 0;
      DLM_attn_keydbl(1, &count, &w);
      // A height the model cannot hold is refused as a negative one is.
      const bool ok = count >= 1 && (height ? w >= 0.0 && qz::model::within_model(w) : std::fabs(w) <= kMaxSlant);
      if (!ok) {
        DLM_msg_pcmsg(79);
        continue;
      }
      next = height && w == 0.0 ? default_height() : w;
    } else if (ev == qz::dm::kConfirm && state == 2) {
      next = record[1];
    } else {
      if (ev == qz::dm::kPick && !height) {
        const int item = DMDTA.word(dta::kMenuItem);
        if (item == 15 || item == 11) {
          ElementPointer picked{0, 0}, second{0, 0};
          std::int32_t kind[2] = {0, 0}, fourth = 0;
          double at[2] = {0.0, 0.0};
          DLM_attn_select(&picked, kind, &second, &fourth, at);
          if (kind[1] != 1 && kind[1] != 2 && kind[1] != 3) continue;
        }
      }
      return;
    }
    record[0] = next;
    const bool keep_leader = !height && qz::dm::slot(qz::dm::kSlotLeader1).index != 0;
    const std::int32_t saved = DMCM2.word(cm2::kLeaderEndMark);
    if (keep_leader) DMCM2.word(cm2::kLeaderEndMark) = leader_mark();
    int aux = 0, status = 0;
    C_fkdm1_chgdim(mode, dim, record, &aux, &status);
    if (keep_leader) DMCM2.word(cm2::kLeaderEndMark) = saved;
    if (status == 0) {
      state = 2;
      v = next;
    }
  }
}

namespace {

// Gives the texts of the shown dimensions of the temporary list the height
// h. The dimension change scales the further sizes of each text with its
// height and keeps the dimension clear of its text; a text of height 0
// takes the sizes of the default text parameters first, so that the ratio
// is never a division by zero.
void chgtht(double h) {
  qz::dm::for_each_listed([h](const qz::dm::ListedElement& l) {
    if ((l.type != 3015 && l.type != 3016) || l.shown == 0) return;
    C_fkdm2_dmprim(&l.e);
    double record[2] = {h, 0.0};
    int aux = 0, status = 0;
    C_fkdm1_chgdim(kHeightChange, &l.e, record, &aux, &status);
  });
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmtxht_g(int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  DLM_msg_clrlin(10);
  const double proposal = default_height();
  for (;;) {
    DLM_msg_pcmsgd(223, 1, &proposal);
    C_fkdm1_dmatn(12, &ev);
    if (ev == qz::dm::kMenuPending || ev == qz::dm::kEnd) return;
    if (ev == qz::dm::kConfirm) {
      chgtht(proposal);
    } else if (ev == qz::dm::kKeyIn) {
      double w = 0.0;
      int count = 0;
      DLM_attn_keydbl(1, &count, &w);
      if (count < 1 || !(w >= 0.0) || !qz::model::within_model(w)) {
        DLM_msg_pcmsg(79);
        continue;
      }
      chgtht(w == 0.0 ? proposal : w);
    }
  }
}
