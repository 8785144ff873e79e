// The leader of one dimension's text (item 9 of its edit menu) with its
// preview: the user places the text on a leader at an indicated point,
// moves it, flips it to the other side by picking the dimension, removes
// and restores it by confirming, keys in the leader angle, chooses the
// leader's end mark in the picture menu of pop-up window 25 (or through
// the menu items when the window cannot be had), and switches the
// dimensions that have one between their plain and their leader form.
// The leader itself is made by the leader change (C_fkdm1_chgldr).
//
// Workload: one wait per pass of each loop; one leader change per user
// action; one copy of the dimension per cursor move while previewing.
#include <array>
#include <cmath>
#include <cstdint>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/line_marks.h"
#include "QZDM/internal/preview_copy.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzmlt.h"
#include "qzpop1.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

// Shared with the preview callback: the leader angle last taken (degrees)
// and the dimension.
double keyang = 0.0;
ElementPointer lead_iptrdmx{0, 0};
// The mode last passed to the leader change.
int modopt = 0;

// The leader menu of a creation item (DMDTA word 14).
int leader_menu() {
  constexpr std::array<int, 10> kMenus = {6, 11, 16, 20, 25, 30, 34, 39, 44, 49};
  const int item = DMDTA.word(dta::kMenuItem);
  return item >= 1 && item <= 10 ? kMenus[static_cast<std::size_t>(item - 1)] : 53;
}

bool leader_present() { return slot(kSlotLeader1).index != 0; }

// The entry of the picture menu that stands for a mark (1 for any other).
int entry_of(int mark) {
  for (std::size_t k = 0; k < kPictureMarks.size(); ++k) {
    if (kPictureMarks[k] == mark) return static_cast<int>(k) + 1;
  }
  return 1;
}

// The leader record of the leader change for a text point.
std::array<double, 6> record_at(const Point& p) {
  return {p[0], p[1], keyang / kDegreesPerRadian, DMDTA.real(dta::kSecondLeaderAngleByte) / kDegreesPerRadian,
          0.0, 0.0};
}

Point current_text_position() {
  const ElementPointer text = slot(kSlotText);
  double at[6] = {};
  int kind[2] = {0, 0}, st = 1;
  C_cptxt_brktxt(1, &text, kind, at, nullptr, nullptr, nullptr, &st);
  return {at[0], at[1]};
}

class Lead {
 public:
  Lead(int kind, const ElementPointer& dim) : kind_(kind), dim_(dim) {}
  int run();

 private:
  enum class Next { wait, restart, end, end_with_forms };
  void set_up_menu();
  void restart();
  void prompt_and_wait();
  Next dispatch();
  Next on_pick();
  Next on_key();
  Next on_menu();
  Next change(int mode, const Point& p, bool keyed, bool confirmed);
  bool set_form_switch();
  void follow_switches(int subtype);
  Next choose_mark();
  void set_mark(int code);
  void highlight_entry(int entry);
  void close_window();
  void apply_forms();

  int kind_;
  ElementPointer dim_;
  int menu_ = 53;
  int state_ = 1;
  bool preview_ = true;
  bool switch_set_ = false;
  bool just_switched_ = false;  // no change since the leader form was switched
  bool forms_due_ = false;      // the last change lets the end switch the form
  bool window_tried_ = false, window_ = false;
  ElementPointer picture_{0, 0};
  std::array<double, 6> record_{};  // the leader record of the last change
  int event_ = 0;
};

void Lead::set_up_menu() {
  DLM_menu_setid(menu_);
  DLM_menu_change(menu_, 1, 0);
  C_fkdm2_dmprim(&dim_);
  DLM_menu_enabled(leader_present() ? 1 : 0, menu_, 1, 1);
  const int subtype = C_mgqry_getsgt(&dim_);
  if (one_of(subtype, {19, 20, 23, 24})) {
    DLM_menu_enabled(1, menu_, 1, 2);
    DLM_menu_change(menu_, 1, 2);
    DMCM2.word(subtype <= 20 ? cm2::kLeaderForm910 : cm2::kLeaderForm56) = 1;
    switch_set_ = true;
  } else if (one_of(subtype, {9, 10, 5, 6})) {
    const bool on = (kind_ == 1 && DMDTA.word(dta::kDimensionType) == 3) ||
                    (kind_ == 2 && C_utdim_gt5dimgt(&dim_) == 3015);
    DLM_menu_enabled(on ? 1 : 0, menu_, 1, 2);
  } else {
    DLM_menu_enabled(0, menu_, 1, 2);
  }
}

void Lead::restart() {
  C_mgoper_sttrvs(1, 2, 5, 3, 4, 0, 0, 0, 0);
  keyang = DMCM2.word(cm2::kLeaderForm56) != 0 ? 0.0 : DMDTA.real(dta::kLeaderAngleByte);
  C_fkdm2_dmprim(&dim_);
  state_ = leader_present() ? 2 : 1;
}

void Lead::prompt_and_wait() {
  const int message = state_ == 1 ? 74 : state_ == 2 ? 75 : 76;
  DLM_msg_pcmsg(message);
  DLM_msg_pcmsgd(state_ == 2 ? 83 : 82, 1, &keyang);
  const short mask = state_ == 1 ? 7 : 15;
  lead_iptrdmx = dim_;
  if (preview_) {
    C_fkdm1_dmatn_rb(3, &C_fkdm1_dmlead_rb, 0, mask, &event_);
  } else {
    C_fkdm1_dmatn(mask, &event_);
  }
  C_fkdm2_dmprim(&dim_);
  DLM_msg_clrfld(204);
}

// Runs the leader change with `mode` at the point `p`. A change made
// right after the leader form was switched by a point or flip, or made by
// a confirm, lets the end switch the dimension's form.
Lead::Next Lead::change(int mode, const Point& p, bool keyed, bool confirmed) {
  if (keyang != 0.0) DMDTA.set_real(dta::kLeaderAngleByte, keyang);
  // A new leader goes to the point; removing fills the record from the old
  // leader, which restoring and flipping use as it stands.
  if (mode == 1) record_ = record_at(p);
  int st = 0;
  modopt = mode;
  C_fkdm1_chgldr(mode, &dim_, record_.data(), &st);
  if (st != 0) {
    DLM_msg_pcmsg(99);
    return Next::wait;
  }
  DLM_menu_enabled(mode == 1 || mode == 3 ? 1 : 0, menu_, 1, 1);
  if (!keyed) preview_ = !preview_;
  if (mode >= 1 && mode <= 3) state_ = mode == 3 ? 2 : mode + 1;
  forms_due_ = confirmed || (just_switched_ && !keyed && (mode == 1 || mode == 5));
  just_switched_ = false;
  return Next::wait;
}

Lead::Next Lead::on_pick() {
  ElementPointer picked{0, 0}, second{0, 0};
  int kind[2] = {0, 0}, pick_class = 0;
  Point p{};
  C_fkdm2_seldet(&picked, kind, &second, &pick_class, p.data());
  if (picked.model == dim_.model && picked.index == dim_.index) {
    if (state_ == 1) return Next::wait;
    return change(5, current_text_position(), false, false);
  }
  if (picked.index == 0 || pick_class == 1) return change(1, p, false, false);
  const int item = DMDTA.word(dta::kMenuItem);
  if (item == 15 || item == 11) {
    const int type = C_mgqry_getgt(&picked), subtype = C_mgqry_getsgt(&picked);
    const bool angle3021 = (subtype == 7 || subtype == 8) && C_utdim_gt5dimgt(&picked) == 3021;
    if (type == 3016 || (type == 3015 && one_of(subtype, {25, 26, 23, 24})) ||
        (is_dimension_type(type) && (subtype == 12 || angle3021))) {
      return Next::wait;
    }
  }
  return Next::end_with_forms;
}

Lead::Next Lead::on_key() {
  double values[2] = {0.0, 0.0};
  int count = 0;
  DLM_attn_keydbl(2, &count, values);
  global_ldr_hzflg = count == 2 && std::fabs(values[1]) < qz::geom::resolution() ? 1 : 0;
  const double angle = values[0];
  const bool lines = DMCM2.word(cm2::kLeaderForm56) != 0;
  if (count < 1 || angle > 90.0 || (!lines && !(angle > 0.0))) {
    DLM_msg_pcmsg(79);
    return Next::wait;
  }
  keyang = angle;
  if (state_ == 1) return Next::wait;
  return change(1, current_text_position(), true, false);
}

Lead::Next Lead::on_menu() {
  int column = 0, item = 0;
  DLM_attn_mnuslt(&column, &item);
  if (column != 1) return Next::end;
  if (item == 2) return set_form_switch() ? Next::restart : Next::wait;
  if (item != 1) return Next::wait;
  if (state_ != 2) {
    DLM_msg_pcmsg(204);
    state_ = 1;
    return Next::wait;
  }
  return choose_mark();
}

Lead::Next Lead::dispatch() {
  switch (event_) {
    case kPick:
      return on_pick();
    case kIndicate: {
      Point p{};
      DLM_attn_ind(p.data());
      return change(1, p, false, false);
    }
    case kKeyIn:
      return on_key();
    case kConfirm:
      return change(state_, current_text_position(), false, true);
    case kMenuPending:
      return on_menu();
    default:
      return Next::end;
  }
}

bool Lead::set_form_switch() {
  const int subtype = C_mgqry_getsgt(&dim_);
  if (one_of(subtype, {9, 10, 19, 20})) {
    DMCM2.word(cm2::kLeaderForm910) = 1;
  } else if (one_of(subtype, {5, 6, 23, 24})) {
    DMCM2.word(cm2::kLeaderForm56) = 1;
  } else {
    return false;
  }
  switch_set_ = true;
  just_switched_ = true;
  return true;
}

// The leader-form switches follow a newly picked dimension's subtype.
void Lead::follow_switches(int subtype) {
  const bool lines910 = subtype == 19 || subtype == 20, lines56 = subtype == 23 || subtype == 24;
  DMCM2.word(cm2::kLeaderForm910) = lines910 ? 1 : 0;
  DMCM2.word(cm2::kLeaderForm56) = lines56 ? 1 : 0;
  if (lines910 || lines56) switch_set_ = true;
}

void Lead::highlight_entry(int entry) {
  if (!window_) return;
  brighten_picture(picture_, false);
  ElementPointer p{0, 0};
  if (DLM_pop_VisualMenuGetPtr(kMarkWindow, kMarkArea, entry, &p) != 0) p = ElementPointer{0, 0};
  picture_ = p;
  brighten_picture(picture_, true);
}

void Lead::close_window() {
  if (window_) C_fkdm1_dmdmln_win_close(&picture_);
  window_ = false;
  picture_ = ElementPointer{0, 0};
}

// The leader's end mark (the first end of leg 1), redrawn.
void Lead::set_mark(int code) {
  const ElementPointer leg = slot(kSlotLeader1);
  if (leg.index == 0 || !live(leg)) {
    DLM_msg_pcmsg(204);
    return;
  }
  C_fkdm2_dmssr1(&leg);
  C_mltmi_micrnt(MD.active());
  std::int32_t hv[QZ_HEADER_VALUES] = {};
  int n = 0;
  C_mgqry_retrvh(&leg, hv, &n);
  hv[6] = code;
  C_mgrpl_replch(&leg, hv);
  C_fkdm2_dmssr0(&leg);
  savldr = code;
}

// The end-mark choice of a dimension with a leader.
Lead::Next Lead::choose_mark() {
  if (!window_tried_) {
    window_tried_ = true;
    window_ = open_mark_window(picture_);
  } else if (window_ && DLM_pop_QryWindowOpen(kMarkWindow) == 0) {
    window_ = false;
  }
  DLM_msg_clrlin(3);
  DLM_msg_pcmsg(203);
  C_mgoper_sttrvs(2, 3, 5, 0, 0, 0, 0, 0, 0);
  const ElementPointer leg = slot(kSlotLeader1);
  highlight_entry(leader_present() ? entry_of(C_mgqry_gethend1(&leg)) : 1);
  for (;;) {
    C_fkdm1_dmatn(window_ ? 0x41 : 1, &event_);
    DLM_msg_clrfld(204);
    C_fkdm2_dmprim(&dim_);
    if (event_ == kPopup && window_) {
      int window = 0, object = 0, type = 0;
      DLM_pop_QryEventType(&window, &object, &type);
      if (window != kMarkWindow) continue;
      if (object == kPictureObject && type == kPictureEvent) {
        ElementPointer chosen{0, 0};
        int aux = 0, number = 0;
        if (DLM_pop_VisualMenuSelect(&chosen, &aux) != 0) continue;
        if (DLM_pop_VisualMenuGetNo(kMarkWindow, kMarkArea, &chosen, &number) != 0) continue;
        brighten_picture(picture_, false);
        picture_ = chosen;
        brighten_picture(picture_, true);
        set_mark(picture_mark(number));
      } else if (object == kCloseObject && type == kCloseEvent) {
        close_window();
        if (switch_set_) DLM_menu_change(menu_, 1, 2);
        return Next::restart;
      }
      continue;
    }
    if (event_ == kPick) {
      ElementPointer picked{0, 0}, second{0, 0};
      int kind[2] = {0, 0}, pick_class = 0;
      double at[2] = {0.0, 0.0};
      C_fkdm2_seldet(&picked, kind, &second, &pick_class, at);
      const int type = C_mgqry_getgt(&picked), subtype = C_mgqry_getsgt(&picked);
      const bool angle3021 = (subtype == 7 || subtype == 8) && C_utdim_gt5dimgt(&picked) == 3021;
      if (type != 3015 || one_of(subtype, {12, 25, 26}) || angle3021) continue;
      C_fkdm1_dmelmbrt(2, &dim_);
      dim_ = picked;
      C_fkdm1_dmelmbrt(1, &dim_);
      follow_switches(subtype);
      C_fkdm2_dmprim(&dim_);
      if (!leader_present()) {
        DLM_menu_change(menu_, 1, 0);
        DLM_menu_enabled(0, menu_, 1, 1);
        close_window();
        return Next::restart;
      }
      const ElementPointer new_leg = slot(kSlotLeader1);
      highlight_entry(entry_of(C_mgqry_gethend1(&new_leg)));
      continue;
    }
    if (event_ == kMenuPending) {
      int column = 0, item = 0;
      DLM_attn_mnuslt(&column, &item);
      if (column == 1 && item == 1) continue;
      if (column == 1 && item == 2) {
        close_window();
        set_form_switch();
        return Next::restart;
      }
      if (column == kOutside) {
        if (switch_set_) DLM_menu_change(menu_, 1, 2);
        return Next::end;
      }
      if (window_ || item < 1 || item > static_cast<int>(kPictureMarks.size())) {
        close_window();
        return Next::end_with_forms;
      }
      set_mark(picture_mark(item));
      continue;
    }
    return Next::end_with_forms;
  }
}

// The dimension's plain or leader form by its leader, for the switches set.
void Lead::apply_forms() {
  C_fkdm2_dmprim(&dim_);
  const int subtype = C_mgqry_getsgt(&dim_);
  const bool leader = leader_present();
  int to = 0;
  if (DMCM2.word(cm2::kLeaderForm910) != 0) {
    if (leader && (subtype == 9 || subtype == 10)) to = subtype + 10;
    if (!leader && (subtype == 19 || subtype == 20)) to = subtype - 10;
  }
  if (DMCM2.word(cm2::kLeaderForm56) != 0) {
    if (leader && (subtype == 5 || subtype == 6)) to = subtype + 18;
    if (!leader && (subtype == 23 || subtype == 24)) to = subtype - 18;
  }
  if (to != 0) C_mgrpl_chgsgt(&dim_, to);
}

int Lead::run() {
  global_ldr_hzflg = 0;
  savldr = DMCM2.word(cm2::kLeaderEndMark);
  menu_ = leader_menu();
  set_up_menu();
  C_mgoper_rsttrv(1);
  restart();
  Next next = Next::wait;
  for (;;) {
    prompt_and_wait();
    next = dispatch();
    if (next == Next::restart) {
      restart();
      continue;
    }
    if (next == Next::end || next == Next::end_with_forms) break;
  }
  if (next == Next::end_with_forms || forms_due_) apply_forms();
  close_window();
  if (switch_set_) DLM_menu_change(menu_, 1, 0);
  DMCM2.word(cm2::kLeaderForm910) = 0;
  DMCM2.word(cm2::kLeaderForm56) = 0;
  C_mgoper_rsttrv(2);
  return event_;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmlead(int kind, const ElementPointer* dim, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dim == nullptr) return;
  Lead lead(kind, *dim);
  ev = lead.run();
}

QZ_EXTERN_C QZ_API int C_fkdm1_dmlead_rb(int event, void* data, ElementPointer* out) {
  (void)data;
  if (out == nullptr || (event != kPick && event != kIndicate)) return kPreviewNone;
  Point p{};
  DLM_attn_ind(p.data());
  const ElementPointer dim = lead_iptrdmx;
  // Without the style flag the old leader is made again, not copied; its
  // end mark goes to the new one.
  const bool fresh = DMDTA.word(dta::kTypeStyle) == 0;
  int mark = -1;
  const LeftOut old_leader = [&mark](const ElementPointer& m) {
    const int t = C_mgqry_getgt(&m), k = C_mgqry_getsgt(&m);
    if ((t != 2 && t != 3) || k < 4 || k > 6) return false;
    if (k == 4) mark = C_mgqry_gethend1(&m);
    return true;
  };
  ElementPointer copy{0, 0};
  const int made = copy_for_preview(dim, fresh ? old_leader : LeftOut{}, out, copy);
  if (made != kPreviewMade) return made;
  out[0] = copy;
  C_fkdm2_dmprim(&copy);
  std::array<double, 6> record = record_at(p);
  int st = 0;
  C_fkdm1_chgldr(1, &copy, record.data(), &st);
  if (st == kStoreFull) return kPreviewCopyFailed;
  if (st != 0) {
    drop_preview(copy);
    return kPreviewNone;
  }
  const ElementPointer leg = slot(kSlotLeader1);
  if (mark >= 0 && leg.index != 0) C_mgrpl_chghend1(&leg, mark);
  C_meers_setutl(&dim, 3);
  return kPreviewMade;
}
