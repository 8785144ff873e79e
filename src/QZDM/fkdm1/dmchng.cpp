// The change command (item 11 of the dimension menu, and the automatic
// command's way of handing over a picked dimension): the user picks a
// dimension and edits it in its edit menu, or edits the dimensions of the
// temporary list together in the group edit menu. A dimension confirmed out
// of its edit menu is broken up: its visible members are replaced by plain
// copies and its value text becomes an ordinary text.
//
// Workload: one user action per pass; a break-up copies at most the eight
// members of one dimension, the group count walks the temporary list once.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzmlt.h"
#include "qznls.h"
#include "qzpd1.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

// Mode 1 runs the command from the menu; mode 2 from the automatic command.
constexpr int kFromAutomatic = 2;

// Header values of a copy: DMSPC words 44 to 53 (its first ten values),
// and the words of its subtype and colour.
constexpr std::size_t kHeaderByte = 4 * 44;
constexpr std::size_t kHeaderBytes = 4 * 10;
constexpr std::size_t kSubtypeWord = 1, kColourWord = 5;

// The inheritance switches of colour and attributes.
constexpr int kInheritColour = 3, kInheritAttributes = 4;

// A text record of 16 words or fewer holds no characters.
constexpr int kEmptyTextWords = 16;

bool is_dimension(int type) { return type == 3015 || type == 3016; }

// Strips the value markers from a text element and rewrites it: every byte
// 0xFF of a single-byte text (subtype 0), every cell 0x00 0xFF of a text of
// two-byte cells. The text services' status (0 done); 1 for an element that
// is no text.
int baratxt(const ElementPointer& text) {
  if (C_mgqry_getgt(&text) != 1000) return 1;
  int kind[2] = {0, 0}, length = 0, status = 1;
  std::array<double, 6> geometry{};
  TextParameters parameters{};
  std::array<char, qz::dm::kTextBuffer> buffer{};
  C_cptxt_brktxt(0, &text, kind, geometry.data(), &parameters, &length, buffer.data(), &status);
  if (status != 0) return status;
  length = std::clamp(length, 0, static_cast<int>(buffer.size()));
  std::array<char, qz::dm::kTextBuffer> out{};
  int n = 0;
  if (kind[1] == 0) {
    for (int i = 0; i < length; ++i) {
      if (static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]) != 0xFF) out[static_cast<std::size_t>(n++)] = buffer[static_cast<std::size_t>(i)];
    }
  } else {
    int i = 0;
    for (; i + 1 < length; i += 2) {
      const auto hi = static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
      const auto lo = static_cast<unsigned char>(buffer[static_cast<std::size_t>(i) + 1]);
      if (hi == 0x00 && lo == 0xFF) continue;
      out[static_cast<std::size_t>(n++)] = buffer[static_cast<std::size_t>(i)];
      out[static_cast<std::size_t>(n++)] = buffer[static_cast<std::size_t>(i) + 1];
    }
    if (i < length) out[static_cast<std::size_t>(n++)] = buffer[static_cast<std::size_t>(i)];
  }
  return C_cptxt_modtxt(0, &text, kind, geometry.data(), &parameters, n, out.data(), &status);
}

// Erases the element when it is hidden.
void ersextn(const ElementPointer& e) {
  if (C_mgqry_gethidb(&e) != 1) return;
  int status = 0;
  C_mgers_erasee(&e, &status);
}

// The usable dimensions of the temporary list: the dimension sets whose
// header summary gives a non-zero third value and that are complete.
// Incomplete sets leave the list. Mode 1 shows the counted sets normal, 2
// highlights them; 0 only counts.
int chkgrpdm(int mode) {
  int where = 0;
  C_group_chktmp(&where);
  if (where != 1) return 0;
  int count = 0;
  // An element taken off the list on the way still leads the walk on to
  // the one after it.
  qz::dm::for_each_listed([&](const qz::dm::ListedElement& l) {
    if (!is_dimension(l.type)) return;
    if (mode != 0 && l.shown != 0) C_disp_bright(mode, &l.e);
    C_fkdm2_dmprim(&l.e);
    if (C_fkdm2_dmchck(&l.e) != 0) {
      C_group_deltmp(&l.e);
      if (mode == 2 && l.shown != 0) C_disp_bright(1, &l.e);
      return;
    }
    if (l.shown != 0) ++count;
  });
  return count;
}

// Copies one member of the dimension: colour and attributes of the
// dimension set by the inheritance switches. 0, or the failing status (the
// copy then erased).
int copy_dim_inherit(const ElementPointer& set, const ElementPointer& member, ElementPointer& copy) {
  std::array<std::int32_t, QZ_HEADER_VALUES> values{};
  int status = 0;
  copy = ElementPointer{member.model, 0};
  C_mgcrt_cpyelti(&member, values.data(), &copy, &status);
  if (status != 0) return status;
  if (C_styl2_gtinhert(kInheritColour) != 0) {
    std::array<std::int32_t, QZ_HEADER_VALUES> of_set{}, of_copy{};
    int length = 0;
    C_mgqry_retrvh(&set, of_set.data(), &length);
    C_mgqry_retrvh(&copy, of_copy.data(), &length);
    of_copy[kColourWord] = of_set[kColourWord];
    C_mgrpl_replch(&copy, of_copy.data());
  }
  if (C_styl2_gtinhert(kInheritAttributes) != 0) {
    C_mecrt_cpyatr(&set, &copy, &status);
    if (status != 0) {
      int erased = 0;
      C_mgers_erasee(&copy, &erased);
      return status;
    }
  }
  return 0;
}

// Erases the first n copies.
void mfull_err(const std::array<ElementPointer, qz::dm::spc::kSlots>& copies, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    int status = 0;
    C_mgers_erasee(&copies[k], &status);
  }
}

void draw(const ElementPointer& e, int flag) {
  std::array<std::int32_t, 16> work{};
  SSR_ssr_ssr(5, flag, &e, work.data());
}

// Turns the copy of a dimension text into a plain text of the same code
// set without markers. 0, or the status of the text services.
int plain_text(const ElementPointer& copy) {
  std::array<std::int32_t, QZ_HEADER_VALUES> values{};
  int length = 0;
  C_mgqry_retrvh(&copy, values.data(), &length);
  const int subtype = values[kSubtypeWord];
  values[kSubtypeWord] = subtype == 3 ? 0 : subtype < 10 ? NLS_code_asptxsgt(10) : subtype - 1;
  std::memcpy(DMSPC.bytes(kHeaderByte, kHeaderBytes).data(), values.data(), kHeaderBytes);
  C_mgrpl_replch(&copy, values.data());
  return baratxt(copy);
}

// Replaces the dimension by plain copies of its visible members. Every
// copy is made before anything of the dimension is touched, so that a copy
// that fails (a full model) leaves the dimension as it was: false then,
// with the copies erased.
bool break_up(const ElementPointer& set) {
  using qz::dm::slot;
  C_meers_setutl(&set, 8);
  C_fkdm2_dmprim(&set);
  std::array<ElementPointer, qz::dm::spc::kSlots> members{}, copies{};
  for (std::size_t i = 0; i < members.size(); ++i) members[i] = slot(i);
  std::size_t k = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const ElementPointer& m = members[i];
    if (m.index == 0 || !qz::dm::live(m)) continue;
    const bool text = i == qz::dm::kSlotText;
    if (!text && C_mgqry_gethidb(&m) != 0) continue;
    if (text && C_mgqry_getdleng(&m) <= kEmptyTextWords) continue;
    draw(m, 1);
    int status = copy_dim_inherit(set, m, copies[k]);
    if (status == 0 && text) {
      ++k;
      status = plain_text(copies[k - 1]);
      if (status == 0) draw(copies[k - 1], 0);
    } else if (status == 0) {
      draw(copies[k++], 0);
    }
    if (status != 0) {
      mfull_err(copies, k);
      C_meers_setutl(&set, 8);
      return false;
    }
  }
  // Nothing can fail from here on.
  const ElementPointer& text = members[qz::dm::kSlotText];
  if (text.index != 0 && qz::dm::live(text) && C_mgqry_getdleng(&text) <= kEmptyTextWords) {
    draw(text, 1);
    int status = 0;
    C_meers_delmem(&set, &text, &status);
    C_mgers_erasee(&text, &status);
  }
  for (std::size_t i : {qz::dm::kSlotLine, qz::dm::kSlotWitness1, qz::dm::kSlotWitness2, qz::dm::kSlotAdditional}) {
    if (members[i].index != 0 && qz::dm::live(members[i])) ersextn(members[i]);
  }
  C_meers_setutl(&set, 4);
  return true;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmchng(int mode, int* out) {
  int scratch = 0;
  int& result = out != nullptr ? *out : scratch;
  C_mgoper_sttrvs(1, 2, 3, 5, 4, 0, 0, 0, 0);
  // Only the first pass of the automatic form finds its pick pending.
  bool pick_pending = mode == kFromAutomatic;
  for (;;) {
    const int n = mode == kFromAutomatic ? 0 : chkgrpdm(0);
    C_mltmi_mistrv(1);
    C_mltmi_mitrvs(1, 0, 1);
    C_pdu_selmask(0, 0, 0);
    int event = 0;
    if (n == 0) {
      DLM_msg_pcmsg(16);
      if (pick_pending) {
        event = qz::dm::kPick;
      } else {
        C_fkdm1_dmatn(1, &event);
      }
    } else {
      DLM_msg_pcmsg(219);
      C_fkdm1_dmatn(9, &event);
    }
    pick_pending = false;
    C_mltmi_mistrv(2);

    if (event == qz::dm::kConfirm) {
      chkgrpdm(2);
      C_fkdm1_dmedit_g(&event);
      chkgrpdm(1);
      C_group_inttmp();
      if (event == qz::dm::kEnd) {
        result = qz::dm::kEnd;
        return;
      }
      continue;
    }
    if (event != qz::dm::kPick) {
      result = event;
      return;
    }

    ElementPointer picked{0, 0}, second{0, 0};
    int type[2] = {0, 0}, pick_class = 0;
    double at[2] = {0.0, 0.0};
    C_fkdm2_seldet(&picked, type, &second, &pick_class, at);
    if (!is_dimension(type[0])) {
      if (type[0] == 1 || type[0] == 2 || type[0] == 3) {
        result = 0;
        return;
      }
      if (mode == kFromAutomatic) {
        result = qz::dm::kPick;
        return;
      }
      continue;
    }
    const int checked = C_utdim_ckrdiadt(&picked);
    if (checked != 0) {
      result = checked;
      return;
    }
    int edit = 0;
    while (edit == 0) {
      DLM_msg_pcmsg(17);
      result = 0;
      C_fkdm1_dmedit(2, &picked, &edit);
    }
    switch (edit) {
      case qz::dm::kPick:
        continue;
      case qz::dm::kConfirm:
        if (!break_up(picked)) {
          DLM_menu_setid(1);
          continue;
        }
        if (mode == kFromAutomatic) {
          result = qz::dm::kConfirm;
          return;
        }
        DLM_menu_setid(1);
        continue;
      case qz::dm::kMenuPending:
        DLM_menu_setid(1);
        DLM_menu_change(1, 1, mode == kFromAutomatic ? 15 : 11);
        if (mode == kFromAutomatic) {
          result = qz::dm::kMenuPending;
          return;
        }
        continue;
      default:
        result = edit;
        return;
    }
  }
}
