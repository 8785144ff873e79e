// The normal offset command of the offset function: one picked element (or
// the chain that the chain offset command gathered) offset once or several
// times, on one side or on both, toward an indicated point, through a point
// or a second element, or by a keyed distance. The copies stay in the model
// interface's work list until the next action keeps them (shown) or takes
// them back (hidden by a confirm).
//
// The distance lives in OFCM1 words 4-5 in view units and the copy count in
// word 0, so both survive from one command to the next; model distances are
// the view distance times the view scale.
//
// Workload: one command per user action sequence; each offset costs one
// service call per copy (at most 99 copies, twice with both sides).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "common/model_word.h"
#include "QZFK3/internal/fk3_commands.h"
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkof1.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qznls.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "qzwn.h"

namespace {

namespace of1 = qz::corner::of1;
namespace of2 = qz::corner::of2;
namespace fk3 = qz::fk3;

// The curve subtype no offset is made of.
constexpr int kRefusedCurve = 3;
// Text subtype refused, and the code-conversion answer that refuses one.
constexpr int kRefusedText = 5;
constexpr int kRefusedTextCode = 20;

// Event codes.
using qz::fk3::event::kConfirm, qz::fk3::event::kEnd, qz::fk3::event::kKeyIn, qz::fk3::event::kMenu,
    qz::fk3::event::kPick, qz::fk3::event::kPosition;

// Limits of a key-in.
constexpr double kMaxCount = 99.0;
// Below this distance with one copy the failure step does not redraw.
constexpr double kNoRedrawDistance = 1e-7;

// Statuses of the offset service and the through point.
constexpr int kNoOffset = 1;
constexpr int kRefused = 2;
constexpr int kOffsetModelFull = 3;
constexpr int kThroughRadius = 2;
constexpr int kSequenceShort = 10;

// Results of the command.
constexpr int kFunctionEnds = 1;
constexpr int kChainDone = 0;
constexpr int kChainNewPick = 1;

double view_distance() { return OFCM1.real(of1::kDistanceByte); }
void set_view_distance(double d) { OFCM1.set_real(of1::kDistanceByte, d); }

// True when a copy just made lies within the model's values: the extent
// the model reports for it (ends, arc quadrant points, vertices, text
// position); for a line and an arc every real it stores (a line's distance
// from the origin and its end parameters, an arc's centre, radius and
// angles), which can pass the limit where its ends do not; and, for an
// offset curve, the offset it stores from its base. An element of which the
// model reports no extent adds nothing to check.
bool lands_within_model(const ElementPointer& made) {
  const int type = C_mgqry_getgt(&made);
  if (type == kLine || type == kArc) {
    double record[5] = {};
    if (C_mgqry_retrve(&made, 5, 0, record) == 0 && !all_within_model(record)) return false;
  }
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  int st = 0;
  C_mgqry_elemnmx(&made, &xmin, &xmax, &ymin, &ymax, &st);
  if (st == 0 && !(qz::model::within_model(xmin) && qz::model::within_model(xmax) &&
                   qz::model::within_model(ymin) && qz::model::within_model(ymax)))
    return false;
  if (type == kCurve && C_mgqry_getsgt(&made) == kOffsetCurve) {
    double offset = 0.0;
    if (C_mgqry_retrve(&made, 1, kOffsetReal, &offset) == 0 && !qz::model::within_model(offset)) return false;
  }
  return true;
}

void prompt_values(int message, double d, int count) {
  const double values[2] = {std::fabs(d), static_cast<double>(count)};
  DLM_msg_pcmsgd(message, 2, values);
}

// The steps of the command.
enum class Step { start, first_pick, picked, side, distance, offsets, after, further, menu, end, failure, full };

class NormalOffset {
 public:
  int run();

 private:
  int wait(int mask) {
    int event = 0;
    DLM_attn_attn(mask, &event);
    OFCM2.word(of2::kLastEvent) = event;
    return event;
  }
  void select(ElementPointer* element, double* point) {
    std::int32_t type[2] = {0, 0};
    ElementPointer second{};
    std::int32_t fourth = 0;
    DLM_attn_select(element, type, &second, &fourth, point);
    OFCM2.word(of2::kLastType) = type[0];
    OFCM2.word(of2::kLastSubtype) = type[1];
  }
  // The chain list of OFCM2 as the chain offset command gathered it.
  std::vector<ElementPointer> chain() const {
    std::vector<ElementPointer> list(static_cast<std::size_t>(chain_count_));
    if (!list.empty()) std::memcpy(list.data(), OFCM2.bytes(of2::chain_byte(1), list.size() * 8).data(), list.size() * 8);
    return list;
  }
  // The chain being offset becomes `list`; its first element is the one a
  // second element is measured against.
  void work_on(std::vector<ElementPointer> list) {
    list_ = std::move(list);
    element_ = list_.empty() ? ElementPointer{} : list_.front();
  }
  Step take_pick();
  Step side_step();
  Step second_element();
  Step distance_step();
  Step offsets_step();
  Step after_step();
  Step further_step();
  bool coincides(double made, double previous) const;
  bool within_model(double view_distance) const;
  bool offset_once(double d, int mode, int* status);
  void highlight(int mode) {
    if (chain_) {
      const auto list = chain();
      C_fkof1_brt(mode, list.data(), chain_count_);
    } else if (element_.index != 0) {
      C_disp_bright(mode, &element_);
    }
  }
  void settle() {
    if (!pending_) return;
    DLM_msg_clrfld(33);
    C_mgqry_update(hidden_ ? 0 : 1);
    pending_ = false;
  }
  int leave(bool end) {
    highlight(1);
    settle();
    const std::int32_t none = 0;
    C_mgoper_settrv(&none, 0, 0);
    if (!end) return kMenuPending;
    OFCM2.word(of2::kLastEvent) = kEnd;
    return chain_ ? kChainDone : kFunctionEnds;
  }
  bool protected_element() const;

  bool chain_ = false, both_ = false, continuous_ = false;
  int chain_count_ = 0;
  double scale_ = 1.0;
  ElementPointer element_{};          // the element offset (the copy when the picked one may not change)
  ElementPointer source_{};           // the picked element when element_ is a copy of it
  std::array<double, 4> points_{};    // side or through point; pick point of a multi-line
  double pick_[2] = {0.0, 0.0};
  int count_ = 1;
  int mode_ = 0;
  bool through_ = false;
  bool hidden_ = false, displayed_ = false, pending_ = false;
  bool protect_ = false, zero_ = false;
  std::vector<ElementPointer> made_;  // the copies of the current offset
  // Chain case: the chain being offset (the OFCM2 list, or the copies a
  // new series started from) and the copies of the last sequence made.
  std::vector<ElementPointer> list_;
  std::vector<ElementPointer> last_results_;
  double last_distance_ = 0.0;        // the signed distance the last service call gave back
  // Continuous offset: the element (or chain) the series started from, the
  // last copy, the side (+1 or -1) and magnitude in model units of the
  // largest copy so far; `further_` asks the next offsets to step on from
  // that total on that side, `further_pick_` that they come from a picked
  // second element; `coincident_` that the last further copy was taken
  // back for lying on the previous one.
  ElementPointer series_{};
  std::vector<ElementPointer> series_list_;
  ElementPointer last_copy_{};
  double series_sign_ = 1.0;
  double series_total_ = 0.0;
  bool further_ = false;
  bool further_pick_ = false;
  bool coincident_ = false;
};

bool NormalOffset::protected_element() const {
  if (FKOVY2.word(qz::ovy2::kOverlayMode) != 1) return false;
  if (chain_) {
    // A chain counts as protected only when none of its elements may be
    // changed.
    for (const auto& e : list_)
      if (C_parts_modelm(&e) != 0) return false;
    return !list_.empty();
  }
  if (C_parts_modelm(&element_) == 0) return true;
  return source_.index != 0 && C_parts_modelm(&source_) == 0;
}

// Takes the pick of the current wait as the element to offset.
Step NormalOffset::take_pick() {
  fk3::global_MLTLN_segment = 0;
  DLM_msg_clrlin(10);
  ElementPointer e{};
  select(&e, pick_);
  points_ = {pick_[0], pick_[1], 0.0, 0.0};
  int type = 0, subtype = 0, shown = 0, n = 0;
  if (C_mgqry_gethdr(&e, &type, &subtype, &shown, &n) != 0) return Step::first_pick;
  source_ = {};
  element_ = e;
  if (type == kCurve) {
    if (subtype == kRefusedCurve) return Step::first_pick;
    if (C_parts_modelm(&e) == 0) {
      // Work on an editable copy; it joins no offset group of the original.
      const bool derived = subtype == kOffsetCurve;
      ElementPointer base = e;
      if (derived) {
        std::int32_t w = 0;
        C_mgqry_retrve_l(&e, 1, kBaseWord, &w);
        base = {e.model, w};
      }
      ElementPointer copy{};
      int st = 0;
      C_mgcrt_cpyelt(&base, qz::vmi::HeaderValues{}, &copy, &st);
      if (st == QZ_STORE_FULL) return Step::full;
      if (st != 0) return Step::failure;
      const int length = C_mgqry_getdleng(&copy);
      const std::int32_t zero[2] = {0, 0};
      if (length >= 2) C_mgrpl_replce_l(&copy, 2, length - 2, zero);
      C_mgrpl_sho(12, &copy);
      if (derived) {
        double offset = 0.0;
        C_mgqry_retrve(&e, 1, kOffsetReal, &offset);
        double p[4] = {pick_[0], pick_[1], 0.0, 0.0};
        double d = std::fabs(offset);
        ElementPointer remade{};
        C_fkof1_offutl(0, &copy, p, &d, &remade, &st);
        if (st == kRefused || st == kNoOffset) return Step::failure;
        if (st == kOffsetModelFull) return Step::full;
        C_mgrpl_sho(12, &remade);
        copy = remade;
      }
      C_mgqry_update(1);
      source_ = e;
      element_ = copy;
    }
  } else if (type == kMultiLine) {
    points_[2] = pick_[0];
    points_[3] = pick_[1];
  } else if (type == kText) {
    if (subtype == kRefusedText || NLS_code_aspstxiu(subtype) == kRefusedTextCode) return Step::first_pick;
  } else if (type != kLine && type != kArc) {
    return Step::first_pick;
  }
  C_disp_bright(2, source_.index != 0 ? &source_ : &element_);
  series_ = element_;
  last_copy_ = {};
  series_total_ = 0.0;
  further_ = false;
  C_mgoper_sttrvs(1, 2, 3, 4, 0, 0, 0, 0, 0);
  return Step::side;
}

// Side and distance: an indicated side, a second element, or (both sides)
// a key-in or a confirm.
Step NormalOffset::side_step() {
  for (;;) {
    if (both_) {
      prompt_values(chain_ ? 14 : 13, view_distance(), count_);
    } else {
      DLM_msg_pcmsg(chain_ ? 5 : 12);
    }
    const int event = wait(both_ ? 13 : 3);
    if (event == kMenu) return Step::menu;
    if (event == kEnd) return Step::end;
    if (event == kKeyIn || event == kConfirm) {
      if (!both_) continue;
      return Step::distance;  // the distance step reads this key-in or confirm
    }
    if (event == kPosition) {
      double p[2] = {0.0, 0.0};
      DLM_attn_ind(p);
      points_[0] = p[0];
      points_[1] = p[1];
      if (both_) continue;
      mode_ = 0;
      return Step::distance;
    }
    return second_element();
  }
}

// A second element picked: a point gives the through point; otherwise the
// through point or the radius distance of the through-point finder.
Step NormalOffset::second_element() {
  zero_ = false;
  ElementPointer second{};
  double at[2] = {0.0, 0.0};
  select(&second, at);
  std::memcpy(OFCM2.bytes(of2::kSecondElementByte, 8).data(), &second, 8);
  int type = 0, subtype = 0, shown = 0, n = 0;
  C_mgqry_gethdr(&second, &type, &subtype, &shown, &n);
  if (type == kPoint) {
    double p[2] = {0.0, 0.0};
    C_mgqry_retrve(&second, 2, 0, p);
    points_[0] = p[0];
    points_[1] = p[1];
    mode_ = 1;
    count_ = 1;
    return Step::offsets;
  }
  if (type == kMultiLine) {
    points_[2] = at[0];
    points_[3] = at[1];
  }
  int st = 1;
  C_fkof1_newoff(&element_, &second, at, points_.data(), &st);
  if (st == 0) {
    mode_ = 1;
    return Step::offsets;
  }
  if (st == kThroughRadius) {
    double r[3] = {0.0, 0.0, 0.0};
    C_mgqry_retrve(&second, 3, 0, r);
    set_view_distance(r[2] / scale_);
    mode_ = 0;
    points_[0] = at[0];
    points_[1] = at[1];
    count_ = 1;
    return Step::offsets;
  }
  return Step::failure;
}

// The distance and copy count: keyed, or confirmed as they stand. Entered
// with the current wait's event already known when it came from the
// both-sides prompt.
Step NormalOffset::distance_step() {
  int event = OFCM2.word(of2::kLastEvent);
  bool fresh = !(event == kKeyIn && further_) && !(both_ && (event == kKeyIn || event == kConfirm));
  zero_ = false;
  protect_ = protected_element();
  for (;;) {
    if (fresh) {
      prompt_values(6, view_distance(), count_);
      protect_ = protected_element();
      event = wait(12);
    }
    fresh = true;
    if (event == kMenu) return Step::menu;
    if (event == kEnd) return Step::end;
    if (event == kPick || event == kPosition) continue;
    if (event != kConfirm) {
      double v[2] = {0.0, 0.0};
      int n = 0;
      DLM_attn_keydbl(2, &n, v);
      std::array<char, 81> text{};
      int length = 0;
      DLM_attn_keytext(80, &length, text.data());
      if (length > 0 && text[0] == ',') v[0] = view_distance();
      if (n == 1) {
        if (protect_ && v[0] == 0.0) {
          set_view_distance(0.0);
          zero_ = true;
        } else if (!(v[0] >= 0.0) || !within_model(v[0])) {
          DLM_msg_pcmsg(11);
          continue;
        } else {
          set_view_distance(v[0]);
        }
      } else if (n >= 2) {
        const bool distance_taken = v[0] >= 0.0 && within_model(v[0]);
        if (distance_taken) set_view_distance(v[0]);
        if (v[1] > kMaxCount) {
          DLM_msg_pcmsg(17);
          continue;
        }
        if (!(v[1] >= 1.0) || !distance_taken) {
          DLM_msg_pcmsg(11);
          continue;
        }
        count_ = static_cast<int>(v[1]);
      } else {
        continue;
      }
      DLM_msg_clrfld(17);
    }
    // Confirm (keyed or given).
    const double d = view_distance();
    if (count_ < 1 || !(d >= 0.0) || !within_model(d)) {
      DLM_msg_pcmsg(11);
      continue;
    }
    if (d == 0.0) zero_ = true;
    DLM_msg_clrlin(2);
    set_view_distance(std::fabs(d));
    return Step::offsets;
  }
}

// One call of the service (or of the sequence builder for a chain); the
// copies join made_ and the displayed flag. False when the repetition ends.
bool NormalOffset::offset_once(double d, int mode, int* status) {
  std::array<ElementPointer, kChainMax> results{};
  int n = 1;
  if (chain_) {
    n = static_cast<int>(list_.size());
    C_fkof1_offut2(mode, list_.data(), points_.data(), n, &d, results.data(), status);
  } else {
    C_fkof1_offutl(mode, &element_, points_.data(), &d, &results[0], status);
    if (*status == kNoOffset) *status = kRefused;
  }
  last_distance_ = d;
  if (*status != 0 && *status != kSequenceShort) return false;
  // A copy beyond the model's values is refused as the service refuses
  // one: the failure step takes back what the command made.
  for (int k = 0; k < n; ++k) {
    const ElementPointer& made = results[static_cast<std::size_t>(k)];
    if (made.index != 0 && !lands_within_model(made)) {
      *status = kRefused;
      return false;
    }
  }
  last_results_.clear();
  for (int k = 0; k < n; ++k) {
    if (results[static_cast<std::size_t>(k)].index == 0) continue;
    made_.push_back(results[static_cast<std::size_t>(k)]);
    last_results_.push_back(results[static_cast<std::size_t>(k)]);
    std::int32_t visible = 0;
    SSR_ssr_ssr(5, 0, &results[static_cast<std::size_t>(k)], &visible);
    if (visible != 0) displayed_ = true;
  }
  return *status == 0;
}

// A further copy by a picked second element lies on the previous copy of
// the series (its signed distance within the resolution of the previous
// total) or on the series element itself.
bool NormalOffset::coincides(double made, double previous) const {
  const double r = qz::geom::resolution();
  return std::fabs(made - previous) < r || std::fabs(made) < r;
}

// The model can hold a view distance, as it stands and once scaled. Where
// the copies land is checked as each is made (lands_within_model).
bool NormalOffset::within_model(double view_distance) const {
  return qz::model::within_model(view_distance) && qz::model::within_model(view_distance * scale_);
}

Step NormalOffset::offsets_step() {
  made_.clear();
  displayed_ = false;
  hidden_ = false;
  const std::array<double, 4> saved = points_;
  if (mode_ == 1) {
    through_ = true;
    count_ = 1;
  } else {
    through_ = false;
  }
  // A further copy of a continuous series steps on from the previous
  // total (OFCM1 word 1 = 0) on the side of the series.
  const bool step_on = further_ && fk3::measured_from_previous();
  const double base = step_on ? series_total_ : 0.0;
  const double previous_total = series_total_, previous_sign = series_sign_;
  const bool check_coincidence = step_on && further_pick_ && !chain_;
  further_pick_ = false;
  double d = std::fabs(view_distance() * scale_);
  int mode = mode_;
  if (further_ && mode_ == 0) {
    d = series_sign_ * (d + base);
    mode = 3;
  }
  double sign = 1.0;
  double first = 0.0;  // the signed distance of the first copy
  for (int k = 1; k <= count_; ++k) {
    int st = 0;
    pending_ = true;
    offset_once(d, mode, &st);
    d = last_distance_;
    if (st == kOffsetModelFull) return Step::full;
    if (st == kRefused || st == kNoOffset) return Step::failure;
    // A sequence cut short in either pass keeps the copies made so far and
    // counts those before this one (at least one).
    const auto cut_short = [&] {
      count_ = k - 1 < 1 ? 1 : k - 1;
      DLM_msg_pcmsg(33);
    };
    if (st == kSequenceShort) {
      cut_short();
      break;
    }
    if (k == 1) first = d;
    if (through_ && k == 1) set_view_distance(std::fabs(d) / scale_);
    if (both_) {
      offset_once(-d, 2, &st);
      if (st == kOffsetModelFull) return Step::full;
      if (st == kRefused || st == kNoOffset) return Step::failure;
      if (st == kSequenceShort) {
        cut_short();
        break;
      }
    } else if (k == 1) {
      sign = d < 0.0 ? -1.0 : 1.0;
    }
    series_total_ = std::fabs(d);
    d = (view_distance() * (k + 1) * scale_ + base) * sign;
    mode = 3;
    points_ = saved;
  }
  points_ = saved;
  mode_ = 0;
  further_ = false;
  series_sign_ = sign;
  set_view_distance(std::fabs(view_distance()));
  OFCM1.word(of1::kCopyCount) = count_;
  C_mgrpl_pack();
  if (check_coincidence && count_ == 1 && coincides(first, previous_sign * previous_total)) {
    // The copy adds nothing to the series: taken back, and the series
    // goes on from the previous copy.
    C_mgqry_update(0);
    pending_ = false;
    made_.clear();
    series_total_ = previous_total;
    series_sign_ = previous_sign;
    DLM_msg_pcmsg(29);
    prompt_values(7, view_distance(), count_);
    DLM_msg_pcmsg(30);
    highlight(1);
    coincident_ = true;
    return Step::further;
  }
  if (!made_.empty()) last_copy_ = made_.back();
  prompt_values(7, view_distance(), count_);
  highlight(1);
  if (FKOVY2.word(qz::ovy2::kOverlayMode) == 1 && protect_ && zero_) {
    for (const auto& e : made_) SSR_ssr_ssr(5, 0, &e, nullptr);
  }
  if (!displayed_) {
    const int answer = C_fkwn1_wndoff();
    if (answer == 1 || answer == 2) pending_ = false;
    DLM_msg_clrfld(33);
    const ElementPointer none{0, 0};
    std::int32_t work = 0;
    SSR_ssr_ssr(3, 0, &none, &work);
    if (answer == 2) hidden_ = true;
    if (continuous_) return Step::further;
    return chain_ ? Step::menu : Step::start;  // the chain case returns 0 (see run)
  }
  return continuous_ ? Step::further : Step::after;
}

Step NormalOffset::after_step() {
  for (;;) {
    DLM_msg_pcmsg(9);
    if (chain_) {
      C_mgoper_sttrvs(2, 3, 0, 0, 0, 0, 0, 0, 0);
    } else {
      C_mgoper_sttrvs(2, 3, 4, 5, 0, 0, 0, 0, 0);
    }
    const int event = wait(9);
    DLM_msg_clrfld(33);
    if (event == kConfirm) {
      hidden_ = !hidden_;
      const ElementPointer all{MD.current(), 0};
      C_mgrpl_sho(hidden_ ? 2 : 1, &all);
      continue;
    }
    if (event == kPosition || event == kKeyIn) continue;
    if (event == kMenu) return Step::menu;
    if (event == kEnd) return Step::end;
    settle();
    return Step::picked;
  }
}

// Continuous offset: after an offset a picked second element or a key-in
// makes a further copy of the series element (or chain), an indicated side
// starts a new series from the last copy (OFCM1 word 1 = 0) or from the
// first element. After a further copy was taken back for lying on the
// previous one, the wait admits only a pick, a position or a key-in.
Step NormalOffset::further_step() {
  for (;;) {
    int event = 0;
    if (coincident_) {
      coincident_ = false;
      event = wait(7);
      DLM_msg_clrfld(29);
    } else {
      int message = 0, mask = 0;
      if (displayed_) {
        message = both_ ? (chain_ ? 24 : 19) : (chain_ ? 23 : 18);
        mask = 15;
      } else {
        message = both_ ? (chain_ ? 28 : 26) : (chain_ ? 27 : 25);
        mask = both_ ? 5 : 7;
      }
      prompt_values(message, view_distance(), count_);
      event = wait(mask);
    }
    if (event == kMenu) return Step::menu;
    if (event == kEnd) return Step::end;
    if (event == kConfirm) {
      hidden_ = !hidden_;
      const ElementPointer all{MD.current(), 0};
      C_mgrpl_sho(hidden_ ? 2 : 1, &all);
      continue;
    }
    settle();
    if (event == kPosition) {
      double p[2] = {0.0, 0.0};
      DLM_attn_ind(p);
      points_[0] = p[0];
      points_[1] = p[1];
      const bool from_last = fk3::measured_from_previous();
      if (chain_) {
        if (from_last && !last_results_.empty()) work_on(last_results_);
        series_list_ = list_;
      } else {
        element_ = from_last && last_copy_.index != 0 ? last_copy_ : series_;
        series_ = element_;
      }
      series_total_ = 0.0;
      further_ = false;
      mode_ = 0;
      return Step::distance;
    }
    // A pick (the second element) or a key-in (the distance) of a further
    // copy of what the series started from.
    if (chain_) {
      work_on(series_list_);
    } else {
      element_ = series_;
    }
    further_ = true;
    mode_ = 0;
    if (event == kKeyIn) return Step::distance;
    further_pick_ = true;
    return second_element();
  }
}

}  // namespace

namespace qz::fk3 {

int normal_offset() {
  NormalOffset command;
  return command.run();
}

}  // namespace qz::fk3

int NormalOffset::run() {
  chain_ = OFCM2.word(of2::kOffsetKind) == 2;
  both_ = OFCM2.word(of2::kBothSides) == 2;
  continuous_ = OFCM2.word(of2::kContinuous) == 2;
  Step step = Step::start;
  bool chain_restart = false;
  for (;;) {
    switch (step) {
      case Step::start: {
        if (chain_restart) return kChainDone;
        C_mltmi_micrnt(MD.active());
        int axis = 0;
        double ax[5] = {0.0, 0.0, 1.0, 0.0, 1.0};
        C_meqry_getax(&axis, ax);
        scale_ = ax[4] != 0.0 ? ax[4] : 1.0;
        // A kept count outside what a key-in admits is held to it.
        count_ = std::clamp(static_cast<int>(OFCM1.word(of1::kCopyCount)), 1, static_cast<int>(kMaxCount));
        mode_ = 0;
        if (chain_) {
          chain_count_ = OFCM2.word(of2::kChainCount);
          if (chain_count_ > kChainMax) chain_count_ = kChainMax;
          work_on(chain());
          series_list_ = list_;
          C_mgoper_sttrvs(1, 0, 0, 0, 0, 0, 0, 0, 0);
          if (both_) {
            points_[0] = OFCM2.real(of2::kLastPickByte);
            points_[1] = OFCM2.real(of2::kLastPickByte + 8);
          }
          chain_restart = true;
          step = Step::side;
        } else {
          step = Step::first_pick;
        }
        break;
      }
      case Step::first_pick: {
        if (continuous_) {
          DLM_msg_pcmsg(fk3::measure_switch() == 1 ? 2 : 3);
        } else {
          DLM_msg_pcmsg(1);
        }
        C_mgoper_sttrvs(2, 3, 4, 5, 0, 0, 0, 0, 0);
        const int event = wait(continuous_ ? 9 : 1);
        if (event == kPosition || event == kKeyIn) break;
        if (event == kConfirm) {
          fk3::toggle_measure_switch();
          DLM_msg_clrfld(11);
          break;
        }
        if (event == kMenu) return leave(false);
        if (event == kEnd) return leave(true);
        step = Step::picked;
        break;
      }
      case Step::picked:
        if (chain_) return kChainNewPick;
        step = take_pick();
        break;
      case Step::side:
        step = side_step();
        break;
      case Step::distance:
        step = distance_step();
        break;
      case Step::offsets:
        step = offsets_step();
        if (chain_ && step == Step::menu) return kChainDone;
        break;
      case Step::after:
        step = after_step();
        break;
      case Step::further:
        step = further_step();
        break;
      case Step::menu:
        return leave(false);
      case Step::end:
        return leave(true);
      case Step::failure: {
        highlight(1);
        const ElementPointer none{0, 0};
        std::int32_t work = 0;
        if (!(view_distance() < kNoRedrawDistance && count_ == 1)) SSR_ssr_ssr(3, 1, &none, &work);
        mode_ = 0;
        C_mgqry_update(0);
        pending_ = false;
        DLM_msg_pcmsg(11);
        if (chain_) return kChainDone;
        step = Step::first_pick;
        break;
      }
      case Step::full: {
        highlight(1);
        const ElementPointer none{0, 0};
        std::int32_t work = 0;
        SSR_ssr_ssr(3, 1, &none, &work);
        C_mgqry_update(0);
        pending_ = false;
        hidden_ = true;
        // Only a menu selection or the end is admitted; either ends the
        // function, since nothing more can be stored.
        wait(kMaskModelFull);
        return leave(true);
      }
    }
  }
}

extern "C" int C_fkof1_nrmoff(void) { return qz::fk3::normal_offset(); }
