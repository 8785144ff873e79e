// The slot-corner step of the corner command: after the two sides and a
// third element (a line across the slot or a point) are picked, it asks for
// the position that tells the side, builds the slot arc, trims or extends
// the sides to it, hides the line across (erased when the corner is kept),
// and offers one undo by confirm. Menu choices while it waits set the
// trimming and the arc choice.
//
// Workload: one call per slot corner; each position builds one arc.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QZFK3/internal/fk3_commands.h"
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzparts2.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;

// Results.
constexpr int kSizeRefused = 1;
constexpr int kOver = 3;
constexpr int kNotBuilt = 7;
// Messages of block 9.
constexpr int kOutsideRing = 8;
constexpr int kSlotPositionPrompt = 10;
constexpr int kLineKept = 11;
constexpr int kSlotUndoPrompt = 13;
constexpr int kSlotAgainPrompt = 29;
// Waits.
constexpr int kPickOrPosition = 0x3;
using qz::fk3::event::kConfirm, qz::fk3::event::kEnd, qz::fk3::event::kMenu, qz::fk3::event::kPick,
    qz::fk3::event::kPosition;
// Item 3 of the arc choice (column 2 of menu 2) does not apply to a slot.
constexpr int kNotForSlots = 3;
constexpr int kPointWords = 4;
constexpr int kLineWords = 10;
constexpr int kSavedWords = 10;

struct Elements {
  ElementPointer side1, side2, third;
};

void bright_each(const Elements& e, int mode) {
  C_disp_bright(mode, &e.side1);
  C_disp_bright(mode, &e.side2);
  C_disp_bright(mode, &e.third);
}

// Two arc sides and a point: the point must lie strictly inside the ring
// between them.
bool inside_ring(const Elements& e) {
  double a[3], b[3], p[2];
  if (C_mgqry_retrve(&e.side1, 3, 0, a) != 0 || C_mgqry_retrve(&e.side2, 3, 0, b) != 0 ||
      C_mgqry_retrve(&e.third, 2, 0, p) != 0)
    return false;
  const double rs = std::min(a[2], b[2]), rl = std::max(a[2], b[2]);
  const double d = std::hypot(p[0] - a[0], p[1] - a[1]);
  return d > rs && d < rl;
}

void restore_side(const ElementPointer& side, std::size_t saved_byte) {
  std::int32_t words[kSavedWords];
  for (int k = 0; k < kSavedWords; ++k) words[k] = CNCOM.word(saved_byte / 4 + static_cast<std::size_t>(k));
  SSR_ssr_ssr(5, 1, &side, nullptr);
  C_mgrpl_replce_l(&side, kSavedWords, 0, words);
  SSR_ssr_ssr(5, 0, &side, nullptr);
}

// The wait before a slot arc. True when a position was indicated; false
// when the step is to be left (the elements drawn normally where the user
// left it).
bool wait_for_position(const Elements& e, int* eventCode, int& remembered) {
  for (;;) {
    if (CNCOM.word(cn::kArcChoice2) == 1) {
      CNCOM.word(cn::kArcChoice1) = 0;
      remembered = 1;
    }
    CNCOM.word(cn::kArcChoice2) = 0;
    if (DLM_menu_query(kArcColumn) == kNotForSlots) DLM_menu_change(2, kArcColumn, remembered);
    remembered = DLM_menu_query(kArcColumn);
    C_mgoper_sttrvs(2, 3, 4, 0, 0, 0, 0, 0, 0);
    DLM_attn_attn(kPickOrPosition, eventCode);
    DLM_msg_clrlin(3);
    switch (*eventCode) {
      case kEnd:
        bright_each(e, 1);
        return false;
      case kPick:
        if (CNCOM.word(cn::kSlotCorner) == 0) continue;
        CNCOM.word(cn::kSlotCorner) = 0;
        return false;
      case kMenu: {
        int column = 0, item = 0;
        DLM_attn_mnuslt(&column, &item);
        if (column == -1) {
          bright_each(e, 1);
          return false;
        }
        if (column == 1) {
          CNCOM.word(cn::kTrimming) = item;
        } else if (item != kNotForSlots) {
          CNCOM.word(cn::kArcChoice1) = item - 1;
        }
        continue;
      }
      case kPosition:
        return true;
      default:
        return false;
    }
  }
}

// Runs the step; returns the result.
int slot_corner(int* eventCode) {
  const Elements e{qz::corner::pointer_at(CNCOM, cn::kFirstElementByte),
                   qz::corner::pointer_at(CNCOM, cn::kSecondElementByte),
                   qz::corner::pointer_at(CNCOM, cn::kThirdElementByte)};
  const int third_type = CNCOM.word(cn::kThirdType);
  if (CNCOM.word(cn::kFirstType) == kArc && CNCOM.word(cn::kSecondType) == kArc && third_type == kPoint &&
      !inside_ring(e)) {
    DLM_msg_pcmsg(kOutsideRing);
    return kSizeRefused;
  }
  DLM_msg_clrlin(3);
  C_disp_bright(2, &e.third);
  std::int32_t words[kLineWords] = {};
  const int n = third_type == kPoint ? kPointWords : kLineWords;
  if (C_mgqry_retrve_l(&e.third, n, 0, words) == 0) {
    for (int k = 0; k < n; ++k) CNCOM.word(cn::kThirdDataByte / 4 + static_cast<std::size_t>(k)) = words[k];
  }
  bright_each(e, 2);

  int remembered = 1;
  for (;;) {
    DLM_msg_pcmsg(CNCOM.word(cn::kSlotCorner) == 1 ? kSlotAgainPrompt : kSlotPositionPrompt);
    if (!wait_for_position(e, eventCode, remembered)) {
      C_mgqry_update(1);
      return kOver;
    }
    double position[2];
    DLM_attn_ind(position);
    UTLTY.set_real(ut::kReferenceAByte, position[0]);
    UTLTY.set_real(ut::kReferenceAByte + 8, position[1]);
    UTLTY.set_real(ut::kReferenceBByte, position[0]);
    UTLTY.set_real(ut::kReferenceBByte + 8, position[1]);
    if (CNCOM.word(cn::kSlotCorner) == 1) {
      CNCOM.word(cn::kSlotCorner) = 0;
      C_mgqry_update(0);
    }
    double side1[5], side2[5];
    int st = 0;
    C_fkcn1_cslot(side1, side2, &st);
    if (st != 0) return kNotBuilt;

    const ElementPointer arc = qz::corner::pointer_at(CNCOM, cn::kSlotElementByte);
    C_mgrpl_sho(1, &arc);
    SSR_ssr_ssr(5, 1, &e.side1, nullptr);
    C_mgrpl_replce(&e.side1, 5, 0, side1);
    SSR_ssr_ssr(5, 1, &e.side2, nullptr);
    C_parts_rmvhdinf(&e.side1);
    C_parts_rmvhdinf(&e.side2);
    C_parts_rmvhdinf(&e.third);
    C_mgrpl_replce(&e.side2, 5, 0, side2);
    C_disp_bright(3, &e.side1);
    C_disp_bright(3, &e.side2);
    C_mgrpl_sho(1, &e.side1);
    C_mgrpl_sho(1, &e.side2);
    // A line across that a set still holds stays; a point always does.
    int type = 0, members = 0, holders = 0, attributes = 0;
    C_meqry_qryset(&e.third, &type, &members, &holders, &attributes);
    const int held = third_type == kPoint ? 1 : holders;
    if (held > 0 && third_type == kLine) DLM_msg_pcmsg(kLineKept);
    bool going = false;
    C_disp_bright(1, &e.third);
    if (held == 0 && CNCOM.word(cn::kTrimming) != kTrimNeither && C_parts_modelm(&e.third) != 0) {
      C_mgrpl_sho(2, &e.third);
      going = true;
    }
    SSR_ssr_ssr(5, 0, &arc, nullptr);
    DLM_msg_pcmsg(kSlotUndoPrompt);
    C_mgoper_sttrvs(2, 3, 4, 0, 0, 0, 0, 0, 0);
    DLM_attn_attn(kAnyInput, eventCode);
    DLM_msg_clrlin(3);
    if (*eventCode != kConfirm) {
      if (going) C_mgers_erasee(&e.third, &st);
      C_mgqry_update(1);
      return kOver;
    }
    CNCOM.word(cn::kSlotCorner) = 1;
    SSR_ssr_ssr(5, 1, &arc, nullptr);
    C_mgers_erasee(&arc, &st);
    restore_side(e.side1, cn::kFirstSavedByte);
    restore_side(e.side2, cn::kSecondSavedByte);
    if (going) C_mgrpl_sho(1, &e.third);
  }
}

}  // namespace

extern "C" void C_fkcn1_sltcrn(int* eventCode, int* result) {
  *result = 0;
  *result = slot_corner(eventCode);
  C_mgoper_settrv(trv, 0, 0);
}
