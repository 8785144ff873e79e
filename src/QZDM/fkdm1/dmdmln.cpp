// The dimension-line form of one dimension (item 1 of its edit menu): the
// user picks a line-end mark in the picture menu of pop-up window 25 and
// indicates the end it goes to, reverses the arrows by picking the
// dimension, takes the last mark change back by confirming right after it,
// and hides or shows the dimension line of the dimensions that allow it.
// Every change goes through the member change of the dimension.
//
// Workload: one user action per pass of the loop; each pass waits, so the
// loop never spins.
#include <array>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/edit_menu.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/line_marks.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzpop1.h"
#include "qzvmi1.h"

namespace {

using qz::dm::kMarkArea;
using qz::dm::kMarkWindow;

constexpr int kSetUpFailed = -1;

// Masks: pick, indicate and pop-up events; with confirm.
constexpr int kMaskNoConfirm = 67;
constexpr int kMaskConfirm = 75;

// Member-change modes.
constexpr int kMark = 3, kReverse = 7, kHide = 11, kShow = 12;

constexpr int kHiddenLineMessage = 258;
constexpr int kWitnessHiddenMessage = 259;

class LineForm {
 public:
  explicit LineForm(const ElementPointer& dim) : dim_(dim) {}

  // Runs the form; the EventCode it ends with.
  int run();

 private:
  enum class Next { prompt, wait_again, done };

  bool set_up();
  void prompt_and_wait();
  void wait_again();
  Next dispatch();
  Next on_pick();
  Next on_confirm();
  Next on_popup();
  Next on_menu();
  Next change(int mode);
  Next leave(int event) {
    C_fkdm1_dmdmln_win_close(&picture_);
    event_ = event;
    return Next::done;
  }
  // The mask of a wait after a prompt.
  int mask() const { return phase_ == 1 && !hideable_ ? kMaskNoConfirm : kMaskConfirm; }

  ElementPointer dim_;
  bool hideable_ = false;
  bool visible_ = true;
  int phase_ = 1;          // 1 before a mark change, 2 right after one
  int picture_no_ = 1;     // the current picture
  ElementPointer picture_{0, 0};
  std::array<double, 4> position_{};  // the last indicated position (and room the change may use)
  std::array<int, 2> value_{};        // new mark, old mark of the last change
  int event_ = 0;
};

bool LineForm::set_up() {
  hideable_ = qz::dm::line_can_hide(dim_);
  C_fkdm2_dmprim(&dim_);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  visible_ = !hideable_ || C_mgqry_gethidb(&line) == 0;
  C_mgoper_sttrvs(2, 3, 5, 1, 4, 0, 0, 0, 0);
  return qz::dm::open_mark_window(picture_);
}

void LineForm::prompt_and_wait() {
  int message = 63;
  if (phase_ == 1) message = !hideable_ ? 62 : visible_ ? 250 : 251;
  DLM_msg_pcmsg(message);
  DLM_attn_attn(mask(), &event_);
}

// A wait without a new prompt admits the confirm whatever the dimension.
void LineForm::wait_again() {
  DLM_attn_attn(kMaskConfirm, &event_);
  DLM_msg_clrfld(kHiddenLineMessage);
}

LineForm::Next LineForm::change(int mode) {
  int status = 0;
  C_fkdm1_chgdim(mode, &dim_, position_.data(), value_.data(), &status);
  if (status == 0 && mode == kHide) visible_ = false;
  if (status == 0 && mode == kShow) visible_ = true;
  if (mode == kReverse) {
    phase_ = 1;
    return Next::prompt;
  }
  if (status != 0) return Next::prompt;
  if (phase_ == 2) return Next::wait_again;
  if (mode == kMark) phase_ = 2;
  return Next::prompt;
}

LineForm::Next LineForm::on_pick() {
  ElementPointer picked{0, 0}, second{0, 0};
  int type[2] = {0, 0}, pick_class = 0;
  double at[2] = {0.0, 0.0};
  C_fkdm2_seldet(&picked, type, &second, &pick_class, at);
  if (picked.model != dim_.model || picked.index != dim_.index) return leave(qz::dm::kPick);
  if (!visible_) {
    DLM_msg_pcmsg(kHiddenLineMessage);
    return Next::wait_again;
  }
  return change(kReverse);
}

LineForm::Next LineForm::on_confirm() {
  if (phase_ == 2) {
    value_[0] = value_[1];
    return change(kMark);
  }
  // A dimension whose line cannot be hidden has nothing to hide or show:
  // a confirm that such a wait admits changes nothing.
  if (!hideable_) return Next::wait_again;
  if (!visible_) return change(kShow);
  const ElementPointer w1 = qz::dm::slot(qz::dm::kSlotWitness1);
  if (C_mgqry_gethidb(&w1) != 0) {
    DLM_msg_pcmsg(kWitnessHiddenMessage);
    return Next::wait_again;
  }
  return change(kHide);
}

LineForm::Next LineForm::on_popup() {
  int window = 0, object = 0, type = 0;
  DLM_pop_QryEventType(&window, &object, &type);
  if (window != kMarkWindow) return Next::wait_again;
  if (object == qz::dm::kPictureObject && type == qz::dm::kPictureEvent) {
    ElementPointer chosen{0, 0};
    int aux = 0;
    if (DLM_pop_VisualMenuSelect(&chosen, &aux) != 0) return Next::wait_again;
    qz::dm::brighten_picture(picture_, false);
    int number = 0;
    if (DLM_pop_VisualMenuGetNo(kMarkWindow, kMarkArea, &chosen, &number) != 0) return leave(kSetUpFailed);
    picture_ = chosen;
    picture_no_ = number;
    qz::dm::brighten_picture(picture_, true);
    return Next::prompt;
  }
  if (object == qz::dm::kCloseObject && type == qz::dm::kCloseEvent) {
    C_fkdm1_dmdmln_win_close(&picture_);
    return Next::prompt;
  }
  return Next::wait_again;
}

LineForm::Next LineForm::on_menu() {
  int menu = 0, item = 0;
  DLM_attn_mnuslt(&menu, &item);
  if (menu == 2 && item == 1) {
    if (DLM_pop_QryWindowOpen(kMarkWindow) != 0) return Next::prompt;
    event_ = qz::dm::kMenuPending;
    return Next::done;
  }
  if (menu == -1) DLM_menu_change(qz::dm::edit_menu_of(DMDTA.word(qz::dm::dta::kMenuItem)), 2, 0);
  return leave(qz::dm::kMenuPending);
}

LineForm::Next LineForm::dispatch() {
  switch (event_) {
    case qz::dm::kPick:
      return on_pick();
    case qz::dm::kIndicate:
      if (!visible_) {
        DLM_msg_pcmsg(kHiddenLineMessage);
        return Next::wait_again;
      }
      DLM_attn_ind(position_.data());
      value_[0] = qz::dm::picture_mark(picture_no_);
      return change(kMark);
    case qz::dm::kConfirm:
      return on_confirm();
    case qz::dm::kMenuPending:
      return on_menu();
    case qz::dm::kEnd:
      return leave(qz::dm::kEnd);
    case qz::dm::kPopup:
      return on_popup();
    default:
      return Next::wait_again;
  }
}

int LineForm::run() {
  if (!set_up()) return kSetUpFailed;
  Next next = Next::prompt;
  for (;;) {
    if (next == Next::prompt) {
      prompt_and_wait();
    } else {
      wait_again();
    }
    next = dispatch();
    if (next == Next::done) return event_;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmdmln_win_close(const ElementPointer* picture) {
  if (DLM_pop_QryWindowOpen(kMarkWindow) == 0) return 0;
  if (picture != nullptr && picture->index != 0) qz::dm::brighten_picture(*picture, false);
  DLM_pop_FreeDrawArea(kMarkWindow, kMarkArea);
  return DLM_pop_CloseWindow(kMarkWindow);
}

QZ_EXTERN_C QZ_API void C_fkdm1_dmdmln(const ElementPointer* dimension, int* event) {
  int scratch = 0;
  int& out = event != nullptr ? *event : scratch;
  if (dimension == nullptr) {
    out = kSetUpFailed;
    return;
  }
  LineForm form(*dimension);
  out = form.run();
}
