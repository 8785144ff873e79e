// The witness line change: the user hides or shows a witness line of the
// dimension in hand, or gives it another end mark, by pointing at it, with
// undo by confirm (each change hands back what it replaced); a radius
// dimension of the second type form has its text placed at indicated
// points instead. The group form applies one choice to both witness lines
// of every dimension of the temporary list at each confirm.
//
// Workload: one wait per user action; one dimension change per point, one
// walk of the temporary list per group confirm.
#include <array>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "QZDM/internal/member_edit.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kChoiceColumn = 2;
constexpr int kHiddenLineMessage = 258;
constexpr int kToggle = 1;  // dimension change modes: hide or show, end mark
constexpr int kMark = 2;
constexpr int kGroupChoiceMenu = 52;

// The choice menu of each dimension menu item 1 to 10; any other item 52.
constexpr std::array<int, 10> kChoiceMenus = {5, 10, 15, 19, 24, 29, 33, 38, 43, 48};
int choice_menu(int item) {
  return item >= 1 && item <= 10 ? kChoiceMenus[static_cast<std::size_t>(item - 1)] : kGroupChoiceMenu;
}

// The end mark that choice items 2, 3 and 4 set.
int mark_of(int item) { return item + 2; }

// True when the last change of the command in hand was a hide or show, so
// that a confirm repeats it rather than setting the replaced mark again.
bool g_last_was_toggle = false;

// The subtypes that the pick of another dimension passes over while the
// command runs from the change or automatic command.
bool passed_over_subtype(int s) {
  switch (s) {
    case 4: case 5: case 6: case 11: case 13: case 14: case 23: case 24: case 25: case 26: case 27: return true;
    default: return false;
  }
}

// The specific type of a dimension: its recorded type code, else its set
// type.
int specific_type(const ElementPointer* dim) {
  const int code = C_utdim_gt5dimgt(dim);
  return code != 0 ? code : C_mgqry_getgt(dim);
}

// Places the text of the dimension at each indicated point until the user
// does anything else.
void place_text(const ElementPointer* dim, int& ev) {
  DLM_msg_pcmsg(193);
  for (;;) {
    C_fkdm1_dmatn(2, &ev);
    if (ev != qz::dm::kIndicate) return;
    double at[2] = {0.0, 0.0};
    DLM_attn_ind(at);
    const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
    if (text.index == 0 || !qz::dm::live(text)) continue;
    C_meers_setutl(dim, 7);
    std::int32_t words[4];
    std::memcpy(words, at, sizeof words);
    C_mgrpl_replce_l(&text, 4, 3, words);
    int status = 0;
    C_fkdm2_isoans(dim, &status);
    C_meers_setutl(dim, 6);
  }
}

bool line_hidden() {
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  return C_mgqry_gethidb(&line) == 1;
}

// The command on one dimension: its state between user actions.
class WitnessChange {
 public:
  WitnessChange(const ElementPointer* dim, int& ev) : dim_(dim), ev_(ev) {}
  void run();

 private:
  enum class Next { prompt, wait, end };
  Next on_event();
  Next apply(int mode);

  const ElementPointer* dim_;
  int& ev_;
  int state_ = 1;
  int item_ = 0;
  bool line_hidden_ = false;
  double point_[4] = {0.0, 0.0, 0.0, 0.0};  // the point of the change
  int value_[2] = {0, 0};                    // the new end mark, then the one it replaced
};

void WitnessChange::run() {
  line_hidden_ = line_hidden();
  DLM_menu_setid(choice_menu(DMDTA.word(qz::dm::dta::kMenuItem)));
  item_ = DLM_menu_query(kChoiceColumn);
  Next next = Next::prompt;
  for (;;) {
    int mask = 11;
    if (next == Next::prompt) {
      if (state_ == 2) {
        DLM_msg_pcmsg(66);
      } else if (line_hidden_ && item_ == 1) {
        DLM_msg_pcmsg(12);
        mask = 1;
      } else {
        DLM_msg_pcmsg(65);
        mask = 3;
      }
    }
    C_fkdm1_dmatn(static_cast<short>(mask), &ev_);
    if (next == Next::prompt && state_ == 1) DLM_msg_clrfld(kHiddenLineMessage);
    next = on_event();
    if (next == Next::end) return;
  }
}

WitnessChange::Next WitnessChange::on_event() {
  switch (ev_) {
    case qz::dm::kPick: {
      ElementPointer picked{0, 0}, second{0, 0};
      std::int32_t kind[2] = {0, 0}, fourth = 0;
      double at[2] = {0.0, 0.0};
      DLM_attn_select(&picked, kind, &second, &fourth, at);
      const int item = DMDTA.word(qz::dm::dta::kMenuItem);
      if ((item == 15 || item == 11) && (kind[0] == 3015 || kind[0] == 3016) && passed_over_subtype(kind[1])) {
        return Next::prompt;
      }
      if (picked.model != dim_->model || picked.index != dim_->index) return Next::end;
      point_[0] = at[0];
      point_[1] = at[1];
      break;
    }
    case qz::dm::kIndicate:
      DLM_attn_ind(point_);
      break;
    case qz::dm::kConfirm:
      if (g_last_was_toggle) return apply(kToggle);
      value_[0] = value_[1];
      return apply(kMark);
    case qz::dm::kMenuPending: {
      int column = 0, item = 0;
      DLM_attn_mnuslt(&column, &item);
      if (column == qz::dm::kOutside) return Next::end;
      if (column == kChoiceColumn) {
        if (item == 1 && line_hidden_) {
          DLM_msg_pcmsg(kHiddenLineMessage);
        } else {
          item_ = item;
        }
      }
      state_ = 1;
      return Next::prompt;
    }
    default:
      return Next::end;
  }
  if (item_ == 1) {
    if (line_hidden_) {
      DLM_msg_pcmsg(kHiddenLineMessage);
      return Next::prompt;
    }
    g_last_was_toggle = true;
    return apply(kToggle);
  }
  if (item_ < 2 || item_ > 4) return Next::prompt;
  g_last_was_toggle = false;
  value_[0] = mark_of(item_);
  return apply(kMark);
}

WitnessChange::Next WitnessChange::apply(int mode) {
  int status = 0;
  C_fkdm1_chgdim(mode, dim_, point_, value_, &status);
  if (status != 0) return Next::prompt;
  if (state_ == 1) {
    state_ = 2;
    return Next::prompt;
  }
  return Next::wait;
}

// The choice of the group form applied to the two witness lines of the
// dimension in the slots: mode 1 hides a shown line and shows a hidden one;
// mode 2 gives the line the mark, at its second end for subtypes 13, 15 and
// 16 when its first end has none.
void chgext(int mode, int mark, int subtype) {
  for (std::size_t k : {qz::dm::kSlotWitness1, qz::dm::kSlotWitness2}) {
    const ElementPointer w = qz::dm::slot(k);
    if (w.index == 0 || !qz::dm::live(w)) continue;
    std::array<std::int32_t, QZ_HEADER_VALUES> h{};
    int n = 0;
    if (C_mgqry_retrvh(&w, h.data(), &n) != 0 || h[1] == 12 || h[1] == 13) continue;
    if (mode == kToggle) {
      qz::dm::toggle_hidden(w);
      continue;
    }
    C_fkdm2_dmssr1(&w);
    const bool far_end = (subtype == 13 || subtype == 15 || subtype == 16) && h[6] == 0;
    h[far_end ? 7 : 6] = mark;
    C_mgrpl_replch(&w, h.data());
    C_fkdm2_dmssr0(&w);
  }
}

// One walk of the group form; true when a dimension was passed over
// because its dimension line is hidden.
bool walk(int mode, int mark) {
  bool passed_over = false;
  qz::dm::for_each_listed([&](const qz::dm::ListedElement& l) {
    if ((l.type != 3015 && l.type != 3016) || l.shown == 0) return;
    C_fkdm2_dmprim(&l.e);
    if (line_hidden()) {
      passed_over = true;
      return;
    }
    chgext(mode, mark, l.subtype);
  });
  return passed_over;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmxtln(const ElementPointer* dim, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dim == nullptr) return;
  if (specific_type(dim) == 3016 && C_mgqry_getsgt(dim) == 5) {
    place_text(dim, ev);
    return;
  }
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(2, 1, 3, 4, 5, 0, 0, 0, 0);
  WitnessChange(dim, ev).run();
  C_mgoper_rsttrv(2);
}

QZ_EXTERN_C QZ_API void C_fkdm2_dmxtln_g(int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  int mode = kToggle, mark = 4;
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(2, 1, 3, 4, 5, 0, 0, 0, 0);
  DLM_menu_setid(kGroupChoiceMenu);
  DLM_msg_pcmsg(220);
  bool passed_over = false;
  for (;;) {
    if (passed_over) DLM_msg_pcmsg(kHiddenLineMessage);
    C_fkdm1_dmatn(8, &ev);
    if (passed_over) DLM_msg_clrfld(kHiddenLineMessage);
    passed_over = false;
    if (ev == qz::dm::kEnd) break;
    if (ev == qz::dm::kConfirm) {
      passed_over = walk(mode, mark);
      ev = 0;
    } else if (ev == qz::dm::kMenuPending) {
      int column = 0, item = 0;
      DLM_attn_mnuslt(&column, &item);
      if (column == qz::dm::kOutside) {
        ev = 0;
        break;
      }
      if (column == kChoiceColumn && item == 1) {
        mode = kToggle;
      } else if (column == kChoiceColumn && item >= 2 && item <= 4) {
        mode = kMark;
        mark = mark_of(item);
      }
    }
  }
  C_mgoper_rsttrv(2);
}
