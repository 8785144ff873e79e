// The text half turn of a group: each confirm turns the value text of every
// dimension of the temporary list by 180 degrees. Texts of the datum and
// ordinate-like subtypes that stand at one end of their line (9, 10, 17,
// 18, 21, 22) swap their left and right justification so that they keep
// standing at that end after the turn.
//
// Workload: one walk of the temporary list per confirm, a parameter read
// and write per dimension text; every pass of the loop waits.
#include <cstdint>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/group_menu.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {

constexpr int kConfirm = 4, kMenuPending = 5, kEnd = 6;
constexpr short kConfirmOnly = 8;
constexpr int kPrompt = 242;
constexpr int kHalfTurn = 1800, kFullTurn = 3600;  // tenths of a degree
constexpr std::size_t kAngle = 0, kJustification = 5;  // TextParameters::ints

bool swaps_ends(int subtype) {
  switch (subtype) {
    case 9: case 10: case 17: case 18: case 21: case 22: return true;
    default: return false;
  }
}

// Dimensions whose text the group turn leaves alone: subtype 12 and the
// 3021 dimensions of subtypes 25, 26, 7 and 8.
bool excluded(const ElementPointer& set, int subtype) {
  if (subtype == 12) return true;
  if (subtype != 25 && subtype != 26 && subtype != 7 && subtype != 8) return false;
  return C_utdim_gt5dimgt(&set) == 3021;
}

// Turns the text of one dimension (members loaded) by half a turn.
void turn_text(int subtype) {
  const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
  if (text.index == 0 || !qz::dm::live(text)) return;
  TextParameters p{};
  int kind[2] = {0, 0}, status = 1;
  if (C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &status) != 0) return;
  int angle = p.ints[kAngle] + kHalfTurn;
  if (angle >= kFullTurn) angle -= kFullTurn;
  p.ints[kAngle] = angle;
  if (swaps_ends(subtype)) {
    if (p.ints[kJustification] == 4) {
      p.ints[kJustification] = 0;
    } else if (p.ints[kJustification] == 0) {
      p.ints[kJustification] = 4;
    }
  }
  C_fkdm2_dmssr1(&text);
  C_cptxt_modtxt(2, &text, nullptr, nullptr, &p, 0, nullptr, &status);
  C_fkdm2_dmssr0(&text);
}

void walk() {
  qz::dm::for_each_listed([](const qz::dm::ListedElement& l) {
    if (l.type != 3015 || l.shown == 0 || excluded(l.e, l.subtype)) return;
    C_fkdm2_dmprim(&l.e);
    turn_text(l.subtype);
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
    if (out == kMenuPending || out == kEnd) return;
    if (out == kConfirm) {
      walk();
      out = 0;
    }
  }
}
