// Text justification of one dimension (item 8 of its edit menu) with its
// preview, and the group form that puts the texts of the temporary list
// back in their home places.
//
// Two kinds of texts move differently. Step-moved texts (sets of type 3016,
// curve dimensions of subtype 12 and angles recorded as 3021) shift
// sideways in whole character steps; the number of steps from the home
// place is kept in special double 1, within -100 to 100. Line-placed texts
// (the other 3015 dimensions) go to the foot of the indicated point on the
// dimension line, and the dimension is re-fitted around them.
//
// Workload: one wait per pass of the loop; a move or re-fit per user
// action; one copy of the dimension per cursor move while previewing; one
// walk of the temporary list per confirm of the group form.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "QZDM/internal/member_edit.h"
#include "QZDM/internal/preview_copy.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kStepLimit = 100;
constexpr int kFailed = 1;

// Shared with the preview callback: the dimension, its current step count,
// the character step, and the indicated point followed by the text's
// previous place.
ElementPointer just_iptrdmx{0, 0};
int just_oldj = 0;
double just_step = 0.0;
std::array<double, 4> just_u1{};

bool step_moved(const ElementPointer& dim) {
  const int type = C_mgqry_getgt(&dim), subtype = C_mgqry_getsgt(&dim);
  if (type == 3016 || subtype == 12) return true;
  return (subtype == 7 || subtype == 8) && C_utdim_gt5dimgt(&dim) == 3021;
}

bool no_centre(int subtype) { return one_of(subtype, {9, 10, 21, 22, 17, 18, 13, 25, 26, 27}); }

// The position of a text (data words 3-6).
Point text_place(const ElementPointer& text) {
  std::int32_t words[4] = {};
  Point p{};
  if (C_mgqry_retrve_l(&text, 4, 3, words) == 0) std::memcpy(p.data(), words, sizeof p);
  return p;
}
void write_place(const ElementPointer& text, const Point& p) {
  std::int32_t words[4] = {};
  std::memcpy(words, p.data(), sizeof words);
  C_mgrpl_replce_l(&text, 4, 3, words);
}

int step_count(const ElementPointer& dim) {
  double d = 0.0;
  C_meqry_getsdt(&dim, 1, 1, &d);
  return static_cast<int>(d);
}

// Centred subtypes that hide their slot-7 member, and what they become.
int centred_subtype(int subtype) {
  switch (subtype) {
    case 30: return 1;
    case 28: return 2;
    case 29: return 3;
    default: return 0;
  }
}
int uncentred_subtype(int subtype) {
  switch (subtype) {
    case 1: return 30;
    case 2: return 28;
    default: return 29;
  }
}

// A step move of the dimension in the slots: the count becomes `count`,
// the text goes to `base` shifted by n character steps, the clearance runs
// and the slot-7 member is hidden or shown by `hide`. On the screen only
// for the edited dimension. Status 0, or the status of the failed step.
int apply_steps(const ElementPointer& dim, int count, const Point& base, int n, bool hide, bool screen) {
  const ElementPointer text = slot(kSlotText);
  if (!live(text)) return kFailed;
  if (screen) {
    C_meers_setutl(&dim, 7);
    C_disp_shdupelm(0, &dim, 0);
  }
  const double value = count;
  int st = replace_special(dim, 1, std::span<const double>(&value, 1));
  if (st == 0) {
    write_place(text, {base[0] + n * just_step, base[1]});
    C_fkdm2_isoans(&dim, &st);
    const ElementPointer extra = slot(kSlotAdditional);
    if (extra.index != 0 && live(extra)) C_mgrpl_sethidb(hide ? 1 : 0, &extra);
  }
  if (screen) C_meers_setutl(&dim, 6);
  return st;
}

// The foot of a point on a stored line, or its place on a stored circle.
Point on_line(const ElementPointer& e, const Point& p) {
  double r[5] = {};
  Point f = p;
  if (C_mgqry_retrve(&e, 5, 0, r) == 0) C_intsc_ptxln(p.data(), r, f.data());
  return f;
}
Point on_circle(const ElementPointer& e, const Point& p) {
  double r[5] = {};
  Point f = p;
  int st = 1;
  if (C_mgqry_retrve(&e, 5, 0, r) == 0) C_intsc_ptxcr(p.data(), r, p.data(), f.data(), &st);
  return st == 0 ? f : p;
}

// Rewrites the position of the text (its image erased and drawn again).
int redraw_text_at(const ElementPointer& text, const Point& p) {
  text_off(text);
  int st = 1;
  C_cptxt_modtxt(1, &text, nullptr, p.data(), nullptr, 0, nullptr, &st);
  text_on(text);
  return st;
}

// Subtypes 17 and 18: the foot on the dimension line, taken back to the
// crossing with the witness line when it lies beyond the line's end there.
Point ordinate_place(const ElementPointer& line, const ElementPointer& witness, const Point& p) {
  const Point f = on_line(line, p);
  Point s{}, e{};
  C_fkdm1_dmendp(&line, s.data(), e.data());
  Point x{};
  int st = 1;
  C_intsc_point(&line, &witness, s.data(), s.data(), x.data(), &st);
  if (st != 0) return f;
  const double r = qz::geom::resolution();
  const bool inside = f[0] >= std::min(s[0], e[0]) - r && f[0] <= std::max(s[0], e[0]) + r &&
                      f[1] >= std::min(s[1], e[1]) - r && f[1] <= std::max(s[1], e[1]) + r;
  if (inside) return f;
  int k = 1;
  C_geom_nearpt(s.data(), e.data(), f.data(), &k);
  const Point& nearer = k == 1 ? s : e;
  return C_fkdm1_dmclsp(nearer.data(), x.data()) == 0 ? x : f;
}

// The text of a dimension with a leader rides on the shoulder line (slot
// 6), which runs from its start to the text and on by half the text.
int ride_shoulder(const Point& p) {
  const ElementPointer text = slot(kSlotText), shoulder = slot(kSlotLeader2);
  if (!live(text) || !live(shoulder)) return kFailed;
  const Point f = on_line(shoulder, p);
  int st = redraw_text_at(text, f);
  if (st != 0) return st;
  Point s{}, e{};
  C_fkdm1_dmendp(&shoulder, s.data(), e.data());
  double rec[5] = {};
  C_geom_ptlpt(s.data(), f.data(), rec, &st);
  if (st != 0) return st;
  double half = 0.0;
  C_fkdm2_dmtlen(&text, &half);
  rec[4] += half;
  text_off(shoulder);
  C_mgrpl_replce(&shoulder, 5, 0, rec);
  text_on(shoulder);
  return 0;
}

// Re-fit of a line-placed text with a point: the point goes onto the
// dimension's line (by subtype), then the dimension is moved and re-fitted
// around it. Status 0 or the failing step's.
int refit(const ElementPointer& dim, Point p) {
  C_fkdm2_dmprim(&dim);
  if (slot(kSlotLeader1).index != 0) return ride_shoulder(p);
  const int subtype = C_mgqry_getsgt(&dim);
  const ElementPointer line = slot(kSlotLine), second = slot(kSlotWitness1);
  if (C_mgqry_getgt(&line) == 2) {
    if (one_of(subtype, {9, 10, 25, 26})) {
      p = on_line(second, p);
    } else if (subtype == 13) {
      p = on_circle(second, p);
    } else if (subtype == 21 || subtype == 22) {
      return C_fkdm2_dmtxtm(&dim, p.data());
    } else if (subtype == 17 || subtype == 18) {
      return redraw_text_at(slot(kSlotText), ordinate_place(line, second, p));
    } else {
      p = on_line(line, p);
    }
  } else {
    p = on_circle(line, p);
  }
  if (one_of(subtype, {9, 10, 13})) save_on_flag = 1;
  Point previous{};
  int st = 0;
  C_fkdm2_movdim(2, &dim, p.data(), previous.data(), &st);
  return st;
}

// The position an event gives: the identifying point of a pick, or the
// indicated point. False without a valid pick or for other events.
bool event_position(int event, Point& p) {
  if (event == kIndicate) {
    DLM_attn_ind(p.data());
    return true;
  }
  if (event != kPick) return false;
  ElementPointer picked{0, 0}, second{0, 0};
  int kind[2] = {0, 0}, pick_class = 0;
  C_fkdm2_seldet(&picked, kind, &second, &pick_class, p.data());
  return picked.index != 0;
}

class Justify {
 public:
  explicit Justify(const ElementPointer& dim) : dim_(dim) {}
  int run();

 private:
  enum class Next { wait, applied, refused, end };
  void prompt_and_wait();
  Next on_position(const Point& p);
  Next on_steps(int n);
  Next on_confirm();
  Next steps(int count, const Point& base, int n);
  void finish();

  ElementPointer dim_;
  bool stepped_ = false;
  int type_ = 0, subtype_ = 0;
  int state_ = 1;
  bool preview_ = true;
  bool hide_ = false;
  Point place_{};        // the text's place (step-moved)
  Point saved_place_{};  // and the one the undo puts back
  int saved_count_ = 0;
  int event_ = 0;
};

void Justify::prompt_and_wait() {
  const bool t3016 = type_ == 3016;
  int message = 73, mask = t3016 ? 15 : 11;
  if (state_ == 1 && no_centre(subtype_)) {
    message = 71;
    mask = t3016 ? 7 : 3;
  } else if (state_ == 1) {
    message = 72;
  }
  DLM_msg_pcmsg(message);
  just_iptrdmx = dim_;
  if (preview_) {
    C_fkdm1_dmatn_rb(3, &C_fkdm1_dmjust_rb, 0, static_cast<short>(mask), &event_);
  } else {
    C_fkdm1_dmatn(static_cast<short>(mask), &event_);
  }
  if (event_ != kConfirm) save_on_flag = 0;
  C_fkdm2_dmprim(&dim_);
}

Justify::Next Justify::steps(int count, const Point& base, int n) {
  const int st = apply_steps(dim_, count, base, n, hide_, true);
  if (st != 0) return Next::refused;
  just_oldj = count;
  place_ = text_place(slot(kSlotText));
  return Next::applied;
}

Justify::Next Justify::on_steps(int n) {
  const int count = n + just_oldj;
  if (count < -kStepLimit || count > kStepLimit) {
    DLM_msg_pcmsg(97);
    return Next::wait;
  }
  saved_place_ = place_;
  saved_count_ = just_oldj;
  return steps(count, place_, n);
}

Justify::Next Justify::on_position(const Point& p) {
  if (stepped_) {
    if (!(just_step > 0.0)) return Next::wait;
    return on_steps(static_cast<int>((p[0] - place_[0]) / just_step));
  }
  just_u1 = {p[0], p[1], 0.0, 0.0};
  const Point before = text_place(slot(kSlotText));
  just_u1[2] = before[0];
  just_u1[3] = before[1];
  return refit(dim_, p) == 0 ? Next::applied : Next::refused;
}

Justify::Next Justify::on_confirm() {
  if (stepped_ && state_ == 1) {
    saved_count_ = just_oldj;
    saved_place_ = place_;
    if (one_of(subtype_, {25, 26, 27})) return Next::wait;
    if (subtype_ == 9 || subtype_ == 10) return steps(0, place_, -just_oldj);
    Point centre = place_;
    C_fkdm1_dmactr(&dim_, centre.data());
    const int to = centred_subtype(subtype_);
    if (to != 0) {
      hide_ = true;
      C_mgrpl_chgsgt(&dim_, to);
      subtype_ = to;
    }
    return steps(0, centre, 0);
  }
  if (stepped_) {
    const Point back = saved_place_;
    const int count = saved_count_;
    saved_place_ = place_;
    saved_count_ = just_oldj;
    if (hide_) {
      hide_ = false;
      const ElementPointer extra = slot(kSlotAdditional);
      if (extra.index != 0 && live(extra)) C_mgrpl_sethidb(0, &extra);
      subtype_ = uncentred_subtype(subtype_);
      C_mgrpl_chgsgt(&dim_, subtype_);
    }
    return steps(count, back, 0);
  }
  if (state_ == 1) {
    if (one_of(subtype_, {9, 10, 21, 22, 17, 18, 13, 25, 26})) return Next::wait;
    const Point before = text_place(slot(kSlotText));
    just_u1[2] = before[0];
    just_u1[3] = before[1];
    double point[4] = {before[0], before[1], 0.0, 0.0};
    int aux[2] = {0, 0}, st = 0;
    C_fkdm1_chgdim(10, &dim_, point, aux, &st);
    return st == 0 ? Next::applied : Next::refused;
  }
  const Point back = save_on_flag != 0 ? save_xyold : Point{just_u1[2], just_u1[3]};
  const Point before = text_place(slot(kSlotText));
  just_u1[2] = before[0];
  just_u1[3] = before[1];
  return refit(dim_, back) == 0 ? Next::applied : Next::refused;
}

void Justify::finish() {
  C_mgoper_rsttrv(2);
  if (!hide_) return;
  C_fkdm2_dmprim(&dim_);
  remove_member(&dim_, kSlotAdditional);
}

int Justify::run() {
  C_mgoper_rsttrv(1);
  type_ = C_mgqry_getgt(&dim_);
  subtype_ = C_mgqry_getsgt(&dim_);
  stepped_ = step_moved(dim_);
  C_fkdm2_dmprim(&dim_);
  if (!stepped_) {
    C_mgoper_sttrvs(1, 2, 3, 4, 5, 0, 0, 0, 0);
  } else {
    TextParameters p{};
    C_cptxt_txtprm(1, &p);
    set_text_parameters(p);
    just_step = p.reals[0];
    place_ = text_place(slot(kSlotText));
    just_oldj = step_count(dim_);
  }
  save_on_flag = 0;
  for (;;) {
    prompt_and_wait();
    Next next = Next::end;
    Point p{};
    switch (event_) {
      case kPick:
      case kIndicate:
        next = event_position(event_, p) ? on_position(p) : Next::end;
        break;
      case kKeyIn: {
        int count = 0;
        std::int32_t n = 0;
        DLM_attn_keyint(1, &count, &n);
        if (count < 1) {
          DLM_msg_pcmsg(97);
          next = Next::wait;
        } else {
          next = on_steps(n);
        }
        break;
      }
      case kConfirm:
        next = on_confirm();
        break;
      default:
        break;
    }
    if (next == Next::end) break;
    if (next != Next::applied) continue;
    if (state_ == 1) {
      state_ = 2;
    } else if (event_ == kConfirm) {
      state_ = 1;
    }
    preview_ = !preview_;
  }
  finish();
  return event_;
}

// ---- the group form ----

// Home place of a line-placed text: between the ends of a straight
// dimension line, or at the middle of an arc with the text turned along it;
// the line extension (slot 1) goes.
void home_line_placed(const ElementPointer& dim) {
  const ElementPointer text = slot(kSlotText), line = slot(kSlotLine);
  if (!live(text)) return;
  int kind[2] = {0, 0}, length = 0, st = 1;
  double at[6] = {};
  TextParameters p{};
  std::array<char, kTextBuffer> buf{};
  if (C_cptxt_brktxt(0, &text, kind, at, &p, &length, buf.data(), &st) != 0) return;
  const int gt = C_mgqry_getgt(&line);
  if (gt == 2) {
    Point s{}, e{};
    C_fkdm1_dmendp(&line, s.data(), e.data());
    C_intsc_ptxpt(s.data(), e.data(), at);
    p.ints[5] = 2;
  } else if (gt == 3) {
    double r[5] = {};
    if (C_mgqry_retrve(&line, 5, 0, r) != 0) return;
    const double m = (r[3] + r[4]) / 2.0;
    at[0] = r[0] + r[2] * std::cos(m);
    at[1] = r[1] + r[2] * std::sin(m);
    int angle = 0, just = 0;
    C_fkdm2_txtang(std::cos(m), std::sin(m), &angle, &just);
    p.ints[0] = angle;
    p.ints[5] = 2;
    p.ints[6] = C_utdim_gt5dimgt(&dim) == 3015 ? 0 : 5;
  } else {
    return;
  }
  C_fkdm2_dmssr1(&text);
  C_cptxt_modtxt(0, &text, kind, at, &p, length, buf.data(), &st);
  C_fkdm2_dmssr0(&text);
  ElementPointer extension = slot(kSlotExtension);
  C_fkdm1_dmdelm(&dim, &extension);
  set_slot(kSlotExtension, extension);
}

// Home place of a step-moved text: no steps from it; a centred subtype
// that hides a member loses that member for good.
void home_stepped(const ElementPointer& dim, int subtype) {
  const ElementPointer text = slot(kSlotText);
  if (!live(text)) return;
  TextParameters p{};
  C_cptxt_txtprm(1, &p);
  just_step = p.reals[0];
  Point base = text_place(text);
  int n = 0;
  if (subtype == 9 || subtype == 10) {
    n = -step_count(dim);
  } else {
    C_fkdm1_dmactr(&dim, base.data());
  }
  const int to = centred_subtype(subtype);
  if (to != 0) {
    remove_member(&dim, kSlotAdditional);
    C_mgrpl_chgsgt(&dim, to);
  }
  apply_steps(dim, 0, base, n, false, true);
}

void home_all() {
  for_each_listed([](const ListedElement& l) {
    if (l.shown == 0) return;
    const bool angle3021 = (l.subtype == 7 || l.subtype == 8) && C_utdim_gt5dimgt(&l.e) == 3021;
    if (l.type == 3015 && !angle3021 && !one_of(l.subtype, {9, 10, 21, 22, 17, 18, 13, 25, 26, 12})) {
      C_fkdm2_dmprim(&l.e);
      if (slot(kSlotLeader1).index == 0) home_line_placed(l.e);
    } else if (l.type == 3016 ? !one_of(l.subtype, {25, 26, 27}) : (l.type == 3015 && (l.subtype == 12 || angle3021))) {
      C_fkdm2_dmprim(&l.e);
      home_stepped(l.e, l.subtype);
    }
  });
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmjust(const ElementPointer* dim, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dim == nullptr) return;
  Justify j(*dim);
  ev = j.run();
}

QZ_EXTERN_C QZ_API int C_fkdm1_dmjust_rb(int event, void* data, ElementPointer* out) {
  (void)data;
  if (out == nullptr) return kPreviewNone;
  Point p{};
  if (!event_position(event, p)) return kPreviewNone;
  just_u1[0] = p[0];
  just_u1[1] = p[1];
  const ElementPointer dim = just_iptrdmx;
  const bool stepped = step_moved(dim);
  int n = 0;
  if (stepped) {
    C_fkdm2_dmprim(&dim);
    const Point place = text_place(slot(kSlotText));
    if (!(just_step > 0.0)) return kPreviewNone;
    n = static_cast<int>((p[0] - place[0]) / just_step);
    const int count = n + just_oldj;
    if (count < -kStepLimit || count > kStepLimit) return kPreviewNone;
  }
  ElementPointer copy{0, 0};
  const int made = copy_for_preview(dim, {}, out, copy);
  if (made != kPreviewMade) return made;
  out[0] = copy;
  C_fkdm2_dmprim(&copy);
  int st = 0;
  if (stepped) {
    const ElementPointer extra = slot(kSlotAdditional);
    const bool hidden = extra.index != 0 && C_mgqry_gethidb(&extra) != 0;
    st = apply_steps(copy, n + just_oldj, text_place(slot(kSlotText)), n, hidden, false);
  } else {
    // The copy's re-fit leaves the command's undo point alone.
    const int flag = save_on_flag;
    const Point kept = save_xyold;
    st = refit(copy, p);
    save_on_flag = flag;
    save_xyold = kept;
  }
  if (st == kStoreFull) return kPreviewCopyFailed;
  if (st != 0) {
    drop_preview(copy);
    return kPreviewNone;
  }
  C_meers_setutl(&dim, 3);
  return kPreviewMade;
}

QZ_EXTERN_C QZ_API void C_fkdm1_dmjust_g(int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  DLM_msg_clrlin(10);
  DLM_msg_pcmsg(221);
  C_fkdm1_dmatn(8, &ev);
  if (ev != kConfirm) return;
  home_all();
  ev = 0;
}
