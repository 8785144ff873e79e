// The text half turn of a group: each confirm turns the value text of every
// dimension of the temporary list by 180 degrees. Texts of the datum and
// ordinate-like subtypes that stand at one end of their line (9, 10, 17,
// 18, 21, 22) swap their left and right justification so that they keep
// standing at that end after the turn.
//
// Workload: one walk of the temporary list per confirm, a parameter read
// and write per dimension text; every pass of the loop waits.
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "QZDM/internal/text_turn.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {

constexpr short kConfirmOnly = 8;
constexpr int kPrompt = 242;

bool swaps_ends(int subtype) {
  switch (subtype) {
    case 9: case 10: case 17: case 18: case 21: case 22: return true;
    default: return false;
  }
}

void walk() {
  qz::dm::for_each_listed([](const qz::dm::ListedElement& l) {
    if (l.type != 3015 || l.shown == 0 || qz::dm::text_stays_unturned(l.e, l.subtype)) return;
    C_fkdm2_dmprim(&l.e);
    qz::dm::half_turn_text(swaps_ends(l.subtype));
  });
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmtext_g(int* event) {
  int scratch = 0;
  int& out = event != nullptr ? *event : scratch;
  DLM_msg_clrlin(10);
  for (;;) {
    DLM_msg_pcmsg(kPrompt);
    C_fkdm1_dmatn(kConfirmOnly, &out);
    if (out == qz::dm::kMenuPending || out == qz::dm::kEnd) return;
    if (out == qz::dm::kConfirm) {
      walk();
      out = 0;
    }
  }
}
