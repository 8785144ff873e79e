// The fillet command of the corner function: the user picks two elements,
// keys or confirms a radius and indicates the inside of the corner; both
// elements are trimmed to the fillet arc (or, with no radius, to their
// corner), the corner point and the arc are stored, and a confirm
// withdraws them again. A third pick of a line or point makes a slot
// corner. In the continuous mode (a confirm before the first pick) each
// newly picked element is filleted with the one before it at once, the
// inside taken from the picks, and confirms withdraw and restore the last
// corner.
//
// The command runs as a small state machine: each state is one step of
// the dialogue (a wait and what its event leads to) and names the state
// that follows. The corner point and the arc are the only elements on the
// model interface's work list while a corner is shown, so that hiding and
// taking back that list withdraws exactly the corner.
//
// Workload: one call per use of the command; a few dozen waits, one
// solver run and two trims per corner.
#include <cmath>
#include <cstdint>
#include <optional>

#include "QZFK3/internal/fk3_commands.h"
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "QZFK3/internal/fkcn1_fillet.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzparts2.h"
#include "qzpd1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;
using namespace qz::fk3::event;  // the events of a wait

// Waits.
constexpr int kFirstWait = 0x1000009;        // pick, confirm
constexpr int kRadiusWait = 0x1000005;       // pick, key-in
constexpr int kSecondWait = 0x1000003;       // pick, position
constexpr int kSecondWaitChain = 0x1000007;  // pick, position, key-in
constexpr int kPickOnly = 0x1000001;
constexpr int kNoPosition = 13;  // pick, key-in, confirm
constexpr int kNoPick = 14;      // position, key-in, confirm
constexpr int kAfterWait = 0x1000009;
constexpr int kAfterWaitChain = 0x100000F;
// Messages of block 9.
constexpr int kFirstPrompt = 1;
constexpr int kRadiusNow = 5;
constexpr int kWithdrawPrompt = 6;
constexpr int kConcentric = 16;
constexpr int kWithdrawn = 20;
constexpr int kRadiusPrompt = 27;
constexpr int kRadiusKeyed = 29;
constexpr int kSecondPrompt = 30;
constexpr int kSameKindPrompt = 37;
constexpr int kChainRadius = 45;
constexpr int kChainNext = 46;
constexpr int kChainMade = 47;
constexpr int kChainMode = 50;
constexpr int kNoMeetPrompt = 53;
// Menus.
constexpr int kOptionsMenu = 2;
constexpr int kTrimColumn = 1;
constexpr int kOutsideColumn = -1;
// Element types.
constexpr int kPointType = 1;
// Step statuses.
constexpr int kQuadrantFailed = 1;
// Slot-corner results.
constexpr int kSlotAgain = 1;
constexpr int kSlotOver = 3;
constexpr int kSlotEnd = 6;
constexpr int kSlotNotBuilt = 7;

// Names the whole work list for C_mgrpl_sho.
const ElementPointer whole_work_list{0, 0};

struct XY {
  double x = 0.0, y = 0.0;
  double* data() { return &x; }
};
static_assert(sizeof(XY) == 2 * sizeof(double));

bool named(const ElementPointer& e) { return e.model != 0 || e.index != 0; }

XY utlty_xy(std::size_t byte) { return {UTLTY.real(byte), UTLTY.real(byte + 8)}; }
void set_utlty_xy(std::size_t byte, const XY& p) {
  UTLTY.set_real(byte, p.x);
  UTLTY.set_real(byte + 8, p.y);
}
XY cncom(std::size_t byte) { return {CNCOM.real(byte), CNCOM.real(byte + 8)}; }
void set_cncom(std::size_t byte, const XY& p) {
  CNCOM.set_real(byte, p.x);
  CNCOM.set_real(byte + 8, p.y);
}

enum class State {
  first_wait,      // W1: wait for the first element
  first_event,     // W1: the event of that wait
  second_wait,     // W2: wait for the second element
  second_cleared,  // W2: the event of that wait, lines to clear
  second_event,    // W2: the event, lines cleared
  prompt,          // after two picks: the radius, position or third pick
  dispatch,        // the event of that prompt
  make,            // make the corner
  after,           // the corner is made: withdraw or go on
  end_of_cycle,
  corner_failure,
  store_failure,
  done,
};

// One element slot of the corner: which CNCOM fields it uses.
struct Slot {
  std::size_t element_byte;
  std::size_t type_word;
  std::size_t segment_word;
  std::size_t segment_pick_byte;
  std::size_t saved_byte;
  std::size_t reference_byte;  // UTLTY A or B
};
constexpr Slot kFirst{cn::kFirstElementByte,     cn::kFirstType,      cn::kFirstSegment,
                      cn::kFirstSegmentPickByte, cn::kFirstSavedByte, ut::kReferenceAByte};
constexpr Slot kSecond{cn::kSecondElementByte,     cn::kSecondType,      cn::kSecondSegment,
                       cn::kSecondSegmentPickByte, cn::kSecondSavedByte, ut::kReferenceBByte};

class Fillet {
 public:
  explicit Fillet(int* eventCode) : event_(eventCode) {}
  void run();

 private:
  // ---- fields and helpers ----
  static ElementPointer element(const Slot& s) { return qz::corner::pointer_at(CNCOM, s.element_byte); }
  static void set_element(const Slot& s, const ElementPointer& e) {
    qz::corner::set_pointer_at(CNCOM, s.element_byte, e);
  }
  static int type(const Slot& s) { return CNCOM.word(s.type_word); }
  static double radius() { return CNCOM.real(cn::kFilletRadiusByte); }
  static int& change(const Slot& s) {
    auto& c = qz::fk3::fillet_copies();
    return &s == &kFirst ? c.change1 : c.change2;
  }
  int& count(const Slot& s) { return &s == &kFirst ? count1_ : count2_; }
  ElementPointer& trimmed(const Slot& s) { return &s == &kFirst ? trimmed1_ : trimmed2_; }
  ElementPointer& original(const Slot& s) { return &s == &kFirst ? original1_ : original2_; }
  bool lines() const { return CNCOM.word(cn::kFirstType) == kLine && CNCOM.word(cn::kSecondType) == kLine; }
  bool arcs() const { return CNCOM.word(cn::kFirstType) == kArc && CNCOM.word(cn::kSecondType) == kArc; }
  void message_radius(int n) const {
    const double r = radius();
    DLM_msg_pcmsgd(n, 1, &r);
  }
  // Messages 50 and 5 (the radius) of the continuous mode.
  void chain_messages() const {
    DLM_msg_pcmsg(kChainMode);
    message_radius(kRadiusNow);
  }
  int wait(int mask) {
    DLM_attn_attn(mask, &event_code_);
    *event_ = event_code_;
    return event_code_;
  }
  void bright_slot(int mode, const Slot& s) {
    ElementPointer e = element(s);
    C_cnbright(mode, &e, 2, &change(s));
  }
  // Reads a keyed radius and keeps its absolute value. A radius the model
  // cannot hold, as it stands or once scaled, is refused: false, and the
  // kept radius stays as it was. A key-in without a value keeps it too.
  bool key_radius() const {
    double value = 0.0;
    int n = 0;
    DLM_attn_keydbl(1, &n, &value);
    if (n < 1) return true;
    const double r = std::fabs(value);
    if (!within_model(r) || !within_model(r * scale_)) return false;
    CNCOM.set_real(cn::kFilletRadiusByte, r);
    return true;
  }
  static void apply_arc_item(int item) {
    CNCOM.word(cn::kArcChoice1) = item - 1;
    CNCOM.word(cn::kArcChoice2) = 0;
    if (item - 1 == 2) {
      CNCOM.word(cn::kArcChoice1) = 1;
      CNCOM.word(cn::kArcChoice2) = 1;
    }
  }
  static void apply_menu(int column, int item) {
    if (column == kTrimColumn) CNCOM.word(cn::kTrimming) = item;
    if (column == kArcColumn) apply_arc_item(item);
  }
  // The menu rule: true when the selection lies outside the command's menus.
  static bool menu_rule() {
    int column = 0, item = 0;
    DLM_attn_mnuslt(&column, &item);
    if (column == kOutsideColumn) return true;
    apply_menu(column, item);
    return false;
  }
  // The inside-point step on the CNCOM elements; a curve that it replaces by
  // a working copy sets the slot's change flag and keeps the original.
  int inside_point(int mode, double ref1[2], double ref2[2], double out[2]) {
    ElementPointer first = element(kFirst), second = element(kSecond);
    const ElementPointer was1 = first, was2 = second;
    int st = 0;
    C_fkcn1_cnrint(mode, &first, &second, ref1, ref2, out, &flag1_, &flag2_, &st);
    for (const Slot* s : {&kFirst, &kSecond}) {
      const ElementPointer now = s == &kFirst ? first : second, was = s == &kFirst ? was1 : was2;
      if (same(now, was)) continue;
      if (change(*s) == 0) original(*s) = was;
      change(*s) = 1;
      set_element(*s, now);
    }
    return st;
  }
  // Erases the working copy of a slot and puts the original back. The
  // working copy of an offset curve is an offset curve on a hidden copy of
  // its base, made for it alone: that base copy goes with it.
  int drop_copy(const Slot& s) {
    if (change(s) == 0) return 0;
    change(s) = 0;
    const ElementPointer copy = element(s);
    std::int32_t base_index = 0;
    if (C_mgqry_getgt(&copy) == kCurve && C_mgqry_getsgt(&copy) == kOffsetCurve &&
        C_mgqry_retrve_l(&copy, 1, kBaseWord, &base_index) != 0)
      base_index = 0;
    int st = 0;
    C_mgers_erasee(&copy, &st);
    if (st == 0 && base_index != 0) {
      const ElementPointer base_copy{copy.model, base_index};
      C_mgers_erasee(&base_copy, &st);
    }
    set_element(s, original(s));
    original(s) = {};
    return st;
  }
  void save_data(const Slot& s);
  void read_data(const Slot& s, double out[qz::fk3::kSavedReals]);
  bool pick_into(const Slot& s);
  State pick_first();
  State pick_second();
  bool concentric() const;
  int sides();
  int side_of(const Slot& s, const XY& reference, int& side);
  int trim(const Slot& s, const double end[2], int flag, int& side);
  void compress_multi_lines();
  void chain_on();
  void leave_cleanly();

  // ---- states ----
  State start();
  State first_wait();
  State first_event();
  State second_wait();
  State second_cleared();
  State second_event();
  State prompt();
  State dispatch();
  State make();
  State concentric_pair();
  std::optional<State> corner_geometry();
  bool store_within_model() const;
  State trim_and_store();
  State after();
  State end_of_cycle();
  State corner_failure();
  State store_failure();

  int* event_;
  int event_code_ = 0;
  bool continuous_ = false;
  bool early_ = false;           // a position came before the second pick
  bool chain_position_ = false;  // the user indicated the inside (continuous)
  bool after_undo_ = false;      // a corner was withdrawn (normal mode)
  int no_meet_ = 0;
  double scale_ = 1.0;
  double r_ = 0.0;                        // model radius, 0 a sharp corner
  double ref_[4] = {};                    // ref1, ref2
  double pick1_[2] = {}, pick2_[2] = {};  // continuous: pick-derived points
  XY second_picked_;                      // where the second element was picked
  XY d1_;
  int count1_ = 0, count2_ = 0;
  int flag1_ = 0, flag2_ = 0;
  XY corner_;
  double arc_[5] = {};
  XY t1_, t2_;
  int side1_ = 0, side2_ = 0;
  ElementPointer trimmed1_{}, trimmed2_{};
  ElementPointer original1_{}, original2_{};
  ElementPointer point_{}, arc_element_{};
  double new1_[qz::fk3::kSavedReals] = {}, new2_[qz::fk3::kSavedReals] = {};
  int preview_ = 0;  // 0 the corner shown, 1 withdrawn
};

// ---------------------------------------------------------------- data --

void Fillet::save_data(const Slot& s) {
  double values[qz::fk3::kSavedReals] = {};
  read_data(s, values);
  for (int k = 0; k < qz::fk3::kSavedReals; ++k)
    CNCOM.set_real(s.saved_byte + 8 * static_cast<std::size_t>(k), values[k]);
}

// The data of a slot's element laid out as its saved data (bounded by the
// area, whatever payload length the element claims).
void Fillet::read_data(const Slot& s, double out[qz::fk3::kSavedReals]) {
  const ElementPointer e = element(s);
  const auto place = qz::fk3::saved_place(e, type(s), count(s), CNCOM.word(s.segment_word), false);
  if (type(s) == kCurve) count(s) = place.count;
  for (int k = 0; k < qz::fk3::kSavedReals; ++k) out[k] = 0.0;
  if (C_mgqry_retrve(&e, place.count, place.first, out) != 0) {
    for (int k = 0; k < qz::fk3::kSavedReals; ++k) out[k] = 0.0;
  }
}

// The pick of one element into a slot: the pick check, the pick position
// in UTLTY, the type, and for a multi-line its segment with the position
// moved onto it. False when the pick check refused the element.
bool Fillet::pick_into(const Slot& s) {
  ElementPointer e{};
  int picked[2] = {0, 0};
  double at[2] = {0.0, 0.0};
  C_fkcn1_crnsel(&e, picked, &count(s), at);
  set_element(s, e);
  set_utlty_xy(s.reference_byte, {at[0], at[1]});
  change(s) = 0;
  original(s) = {};
  if (&s == &kSecond) second_picked_ = {at[0], at[1]};
  if (picked[0] == 0) return false;
  CNCOM.word(s.type_word) = picked[0];
  CNCOM.word(s.segment_word) = 0;
  if (picked[0] == kMultiLine) {
    double line[5] = {};
    int segment = 0, st = 0;
    C_meqry_mlmkln(1, &e, at, &segment, line, &st);
    if (st == kSegmentFound) CNCOM.word(s.segment_word) = segment;
    set_utlty_xy(s.reference_byte, {at[0], at[1]});
  }
  set_cncom(s.segment_pick_byte, {at[0], at[1]});
  if (continuous_) {
    double* ref = &s == &kFirst ? ref_ : ref_ + 2;
    double* pick = &s == &kFirst ? pick1_ : pick2_;
    ref[0] = pick[0] = at[0];
    ref[1] = pick[1] = at[1];
  }
  return true;
}

bool Fillet::concentric() const {
  if (!arcs()) return false;
  const double tolerance = qz::geom::resolution();
  const XY c1 = cncom(cn::kFirstSavedByte), c2 = cncom(cn::kSecondSavedByte);
  return std::fabs(c1.x - c2.x) < tolerance && std::fabs(c1.y - c2.y) < tolerance;
}

void Fillet::compress_multi_lines() {
  for (const Slot* s : {&kFirst, &kSecond}) {
    if (type(*s) != kMultiLine) continue;
    const ElementPointer e = element(*s);
    int st = 0;
    C_merpl_mlcmpr(&e, &st);
  }
}

// Any working copy still in a slot goes when the command returns.
void Fillet::leave_cleanly() {
  drop_copy(kFirst);
  drop_copy(kSecond);
}

// ---------------------------------------------------------------- start --

State Fillet::start() {
  auto& c = qz::fk3::fillet_copies();
  c.change1 = c.change2 = 0;
  set_element(kFirst, {});
  set_element(kSecond, {});
  for (std::size_t w : {cn::kFirstSegment, cn::kSecondSegment, cn::kRadiusGiven, cn::kSlotCorner}) CNCOM.word(w) = 0;
  scale_ = qz::fk3::view_scale();
  DLM_msg_clrlin(2);
  DLM_msg_clrfld(kChainMode);
  CNCOM.word(cn::kTrimming) = kTrimBoth;
  CNCOM.word(cn::kArcChoice1) = 0;
  CNCOM.word(cn::kArcChoice2) = 0;
  DLM_menu_setid(kOptionsMenu);
  if (const int item = DLM_menu_query(kTrimColumn); item != 0) CNCOM.word(cn::kTrimming) = item;
  if (const int item = DLM_menu_query(kArcColumn); item != 0) apply_arc_item(item);
  DLM_msg_pcmsg(kFirstPrompt);
  return State::first_wait;
}

// ---------------------------------------------------------- first element --

State Fillet::first_wait() {
  C_mgqry_update(1);
  C_mgoper_sttrvs(2, 3, 4, 0, 0, 0, 0, 0, 0);
  wait(kFirstWait);
  if (!continuous_) DLM_msg_clrlin(3);
  if (event_code_ != kConfirm) return State::first_event;
  continuous_ = true;
  early_ = true;
  for (;;) {
    DLM_msg_clrlin(10);
    message_radius(kChainRadius);
    chain_messages();
    wait(kRadiusWait);
    if (event_code_ == kKeyIn) {
      key_radius();  // a refused radius leaves the kept one; the loop asks again
    } else if (event_code_ == kMenu) {
      if (menu_rule()) return State::done;
    } else {
      return State::first_event;
    }
  }
}

State Fillet::first_event() {
  switch (event_code_) {
    case kMenu:
      return menu_rule() ? State::done : State::first_wait;
    case kEnd:
      return State::done;
    case kPick:
      return pick_first();
    default:
      return State::first_wait;
  }
}

State Fillet::pick_first() {
  if (!pick_into(kFirst)) return State::first_wait;
  ElementPointer first = element(kFirst);
  C_disp_bright(2, &first);
  if (continuous_) {
    message_radius(kChainNext);
    chain_messages();
  } else {
    DLM_msg_pcmsg(kSecondPrompt);
  }
  return State::second_wait;
}

// --------------------------------------------------------- second element --

State Fillet::second_wait() {
  wait(continuous_ ? kSecondWaitChain : kSecondWait);
  return State::second_cleared;
}

State Fillet::second_cleared() {
  DLM_msg_clrlin(3);
  if (continuous_) chain_messages();
  return State::second_event;
}

State Fillet::second_event() {
  if (event_code_ == kPosition) {
    double p[2] = {0.0, 0.0};
    DLM_attn_ind(p);
    if (!continuous_) {
      ref_[0] = p[0];
      ref_[1] = p[1];
      early_ = true;
    } else {
      ref_[2] = p[0];
      ref_[3] = p[1];
      chain_position_ = true;
      DLM_msg_clrfld(kChainNext);
      message_radius(kChainNext);
    }
    return State::second_wait;
  }
  if (event_code_ != kPick) {
    int column = 0, item = 0;
    DLM_attn_mnuslt(&column, &item);
    if (event_code_ == kEnd || (event_code_ == kMenu && column == kOutsideColumn && !continuous_))
      bright_slot(1, kFirst);
    if (!continuous_) {
      C_mgoper_settrv(trv, 0, 0);
      if (event_code_ == kMenu) return menu_rule() ? State::done : State::second_wait;
      if (event_code_ == kEnd) return State::done;
      return State::end_of_cycle;
    }
    if (event_code_ == kEnd) return State::done;
    if (event_code_ == kKeyIn || event_code_ == kMenu) return State::dispatch;
    return State::second_wait;
  }
  return pick_second();
}

State Fillet::pick_second() {
  if (!pick_into(kSecond)) {
    message_radius(kChainNext);
    wait(kPickOnly);
    DLM_msg_clrlin(3);
    if (continuous_) chain_messages();
    return State::second_event;
  }
  if (same(element(kFirst), element(kSecond))) {
    if (continuous_) DLM_msg_pcmsg(kNoCorner);
    return State::second_wait;
  }
  save_data(kFirst);
  save_data(kSecond);
  r_ = 0.0;
  ElementPointer first = element(kFirst), second = element(kSecond);
  C_disp_bright(2, &second);
  if (CNCOM.word(cn::kRadiusGiven) != 0) DLM_msg_pcmsg(kRadiusKeyed);
  C_disp_bright(2, &first);
  if (!continuous_) return State::prompt;
  event_code_ = kPosition;
  *event_ = event_code_;
  return State::make;
}

// ------------------------------------------------------ after two picks --

State Fillet::prompt() {
  int mask = kNoPick;
  bool apart = false;
  if (lines()) {
    const ElementPointer first = element(kFirst), second = element(kSecond);
    const XY a = utlty_xy(ut::kReferenceAByte), b = utlty_xy(ut::kReferenceBByte);
    XY p;
    int st = 0;
    C_intsc_point(&first, &second, &a.x, &b.x, p.data(), &st);
    apart = st != 0;
  }
  if (apart) {
    DLM_msg_clrfld(kNoMeetPrompt);
    message_radius(kNoMeetPrompt);
    mask = kNoPosition;
    C_mgoper_sttrvs(1, 2, 3, 4, 0, 0, 0, 0, 0);
  } else {
    message_radius(!after_undo_ && (lines() || arcs()) ? kSameKindPrompt : kRadiusPrompt);
    if (lines() || arcs() || after_undo_) {
      C_mgoper_sttrvs(1, 2, 3, 4, 0, 0, 0, 0, 0);
      mask = kAnyInput;
    }
  }
  do {
    if (after_undo_) DLM_msg_pcmsg(kWithdrawn);
    wait(mask);
    DLM_msg_clrlin(3);
    if (continuous_) chain_messages();
  } while (mask == kNoPick && event_code_ == kPick);
  if (event_code_ == kEnd) {
    bright_slot(1, kFirst);
    bright_slot(1, kSecond);
  }
  return State::dispatch;
}

State Fillet::dispatch() {
  switch (event_code_) {
    case kPick: {
      if (after_undo_) return State::end_of_cycle;
      ElementPointer picked{}, under{};
      std::int32_t kind[2] = {0, 0}, fourth = 0;
      double at[2] = {0.0, 0.0};
      DLM_attn_select(&picked, kind, &under, &fourth, at);
      qz::corner::set_pointer_at(CNCOM, cn::kThirdElementByte, under);
      CNCOM.word(cn::kThirdType) = fourth;
      if (fourth != kPointType && fourth != kLine) return State::prompt;
      int result = 0;
      C_fkcn1_sltcrn(event_, &result);
      event_code_ = *event_;
      switch (result) {
        case kSlotAgain:
          return State::prompt;
        case kSlotOver:
          return State::end_of_cycle;
        case kSlotEnd:
          DLM_msg_clrlin(10);
          event_code_ = kEnd;
          *event_ = kEnd;
          C_mgoper_settrv(trv, 0, 0);
          return State::done;
        case kSlotNotBuilt:
          return State::done;
        default:
          return State::prompt;
      }
    }
    case kKeyIn:
    case kConfirm: {
      // A radius the model cannot hold (not finite, or beyond the model's
      // values once scaled), keyed or kept, is not taken: the wait comes
      // again, and a keyed one leaves the kept radius as it was.
      if (event_code_ == kKeyIn && !key_radius()) return continuous_ ? State::second_wait : State::prompt;
      if (!within_model(radius() * scale_)) return continuous_ ? State::second_wait : State::prompt;
      if (!continuous_) message_radius(lines() || arcs() ? kSameKindPrompt : kRadiusPrompt);
      CNCOM.set_real(cn::kFilletRadiusByte, std::fabs(radius()));
      r_ = std::fabs(radius() * scale_);
      CNCOM.word(cn::kRadiusGiven) = 1;
      message_radius(kRadiusNow);
      if (!continuous_) return State::prompt;
      DLM_msg_clrlin(2);
      message_radius(kChainNext);
      if (!lines() && !arcs()) chain_messages();
      return State::second_wait;
    }
    case kMenu: {
      int column = 0, item = 0;
      DLM_attn_mnuslt(&column, &item);
      if (column == kOutsideColumn) {
        bright_slot(1, kFirst);
        if (!continuous_) bright_slot(1, kSecond);
        return State::done;
      }
      DLM_msg_clrlin(3);
      if (continuous_) {
        DLM_msg_clrlin(2);
        message_radius(kChainNext);
        chain_messages();
      }
      apply_menu(column, item);
      return continuous_ ? State::second_wait : State::prompt;
    }
    case kPosition:
      return State::make;
    case kEnd:
      return State::done;
    default:
      return State::prompt;
  }
}

// ------------------------------------------------------------ the corner --

// The side flag of one element around the corner point, against its
// reference (the pick-derived position that lies on the part to keep).
int Fillet::side_of(const Slot& s, const XY& reference, int& side) {
  ElementPointer e = element(s);
  XY q = corner_;
  if (no_meet_ != 0) {
    set_utlty_xy(ut::kReferenceAByte, corner_);
    set_utlty_xy(ut::kReferenceBByte, corner_);
    const auto header = qz::corner::header_values(kPointType, 0, 0);
    ElementPointer mark{};
    int st = 0;
    C_mgcrt_stoelm(header.data(), 2, &corner_.x, qz::vmi::Word{}, &mark, &st);
    if (st != 0) return kQuadrantNotStored;
    const XY ref = type(s) == kMultiLine ? cncom(s.segment_pick_byte) : utlty_xy(s.reference_byte);
    C_intsc_point(&mark, &e, &ref.x, &ref.x, q.data(), &st);
    if (st != 0) return kQuadrantFailed;
  }
  set_utlty_xy(ut::kReferenceAByte, reference);
  set_utlty_xy(ut::kReferenceBByte, reference);
  int other = 0, st = 0;
  C_fkcn1_qudrnt(1, &e, &e, q.data(), &side, &other, &st);
  return st;
}

// The side flags of both elements, inverted for the end trimming. 0 done,
// 1 no answer, 2 a working point was not stored.
int Fillet::sides() {
  const bool second_choice = CNCOM.word(cn::kArcChoice1) == 1;
  const XY ref1{ref_[0], ref_[1]}, ref2{ref_[2], ref_[3]};
  int st = 0;
  if (no_meet_ == 0 && !early_) {
    set_utlty_xy(ut::kReferenceAByte, ref1);
    set_utlty_xy(ut::kReferenceBByte, ref1);
    ElementPointer first = element(kFirst), second = element(kSecond);
    C_fkcn1_qudrnt(0, &first, &second, corner_.data(), &side1_, &side2_, &st);
  } else {
    const XY centre{arc_[0], arc_[1]};
    const XY mirrored{2 * corner_.x - centre.x, 2 * corner_.y - centre.y};
    XY reference1 = ref1;
    if (no_meet_ == 1 && !early_) reference1 = second_choice ? mirrored : centre;
    const XY chain{pick2_[0], pick2_[1]};
    XY reference2 = continuous_ ? chain : ref2;
    if (second_choice && !continuous_ && !early_) reference2 = mirrored;
    st = side_of(kFirst, reference1, side1_);
    if (st == 0) st = side_of(kSecond, reference2, side2_);
  }
  if (st != 0) return st;
  side1_ = side1_ == 0 ? 1 : 0;
  side2_ = side2_ == 0 ? 1 : 0;
  return 0;
}

// Trims a slot's element to `end` when the trimming choice and its
// protection allow; otherwise draws it normally (the second element in
// the normal mode only). Returns the end trimming's status.
int Fillet::trim(const Slot& s, const double end[2], int flag, int& side) {
  const int choice = CNCOM.word(cn::kTrimming);
  const int own = &s == &kFirst ? kTrimFirst : kTrimSecond;
  ElementPointer e = element(s);
  if ((choice == kTrimBoth || choice == own) && C_pdu_pdelm(&e, 1, 1, 1) == 0) {
    C_mgrpl_sho(2, &e);
    if (continuous_ && type(s) == kCurve) side = flag;
    const XY a = utlty_xy(ut::kReferenceAByte), b = utlty_xy(ut::kReferenceBByte);
    const XY segment_pick = cncom(s.segment_pick_byte);
    int st = 0;
    C_fkcn1_cnends(4, &e, 1, end, &a.x, &b.x, CNCOM.word(s.segment_word), &side, &segment_pick.x, &st);
    if (st != 0) return st;
    trimmed(s) = e;
  } else if (&s == &kFirst || !continuous_) {
    C_cnbright(1, &e, 2, &change(s));
  }
  return 0;
}

State Fillet::make() {
  // A corner kept earlier is no longer this corner's business.
  trimmed1_ = trimmed2_ = {};
  if (concentric()) return concentric_pair();
  if (const auto failed = corner_geometry()) return *failed;
  return trim_and_store();
}

// Two concentric arcs: the second element is to be picked again.
State Fillet::concentric_pair() {
  DLM_msg_pcmsg(kConcentric);
  bright_slot(1, kSecond);
  if (continuous_) return State::second_wait;
  for (;;) {
    wait(kPickOnly);
    if (event_code_ == kPick) return State::second_event;
    if (event_code_ != kMenu) {
      bright_slot(1, kFirst);
      C_mgoper_settrv(trv, 0, 0);
      return State::done;
    }
    DLM_msg_clrlin(3);
    if (menu_rule()) return State::done;
  }
}

// The inside, the radius, the fillet arc or sharp corner and the tangent
// points; the failure state when there is none.
std::optional<State> Fillet::corner_geometry() {
  int st = 0;
  if (!continuous_) {
    DLM_attn_ind(ref_ + 2);
  } else if (!chain_position_) {
    st = inside_point(1, pick1_, pick2_, ref_ + 2);
    if (st == kInsideNotStored) return State::store_failure;
    if (st != 0) return State::corner_failure;
  }
  const auto reference = [&](const Slot& s, const XY& otherwise) {
    return type(s) == kMultiLine ? cncom(s.segment_pick_byte) : otherwise;
  };
  ElementPointer first = element(kFirst), second = element(kSecond);
  if (continuous_) {
    const XY ref2{ref_[2], ref_[3]};
    const XY a = reference(kFirst, ref2), b = reference(kSecond, ref2);
    C_intsc_point(&first, &second, &a.x, &b.x, corner_.data(), &st);
    if (st != 0) return State::corner_failure;
  }
  if (after_undo_ && CNCOM.word(cn::kRadiusGiven) == 0) r_ = 0.0;
  CNCOM.word(cn::kRadiusGiven) = 0;
  after_undo_ = false;
  DLM_msg_clrlin(3);
  if (continuous_) {
    chain_messages();
    r_ = std::fabs(radius() * scale_);
    // A kept radius the model cannot hold gives no fillet.
    if (!within_model(r_)) return State::corner_failure;
    double d2[2] = {0.0, 0.0};
    st = inside_point(0, pick1_, pick2_, d1_.data());
    if (st == 0) st = inside_point(2, pick1_, pick2_, d2);
    if (st == kInsideNotStored) return State::store_failure;
    if (st != 0) return State::corner_failure;
    pick1_[0] = d1_.x;
    pick1_[1] = d1_.y;
    pick2_[0] = d2[0];
    pick2_[1] = d2[1];
    ref_[0] = d1_.x;
    ref_[1] = d1_.y;
    first = element(kFirst);
    second = element(kSecond);
  }
  if (!continuous_ && !early_) {
    ref_[0] = ref_[2];
    ref_[1] = ref_[3];
  }
  if (r_ != 0.0) {
    C_fkcn1_cornr2(&first, &second, CNCOM.word(cn::kArcChoice1), CNCOM.word(cn::kArcChoice2), &no_meet_, r_, ref_, arc_,
                   corner_.data(), t1_.data(), t2_.data(), &st);
    if (st == kSolverNoFillet) return State::corner_failure;
    if (st == kSolverNotStored) return State::store_failure;
    if (st != 0) return State::corner_failure;
  } else {
    const XY ref2{ref_[2], ref_[3]};
    set_utlty_xy(ut::kReferenceAByte, ref2);
    set_utlty_xy(ut::kReferenceBByte, ref2);
    const XY a = reference(kFirst, ref2), b = reference(kSecond, ref2);
    C_intsc_point(&first, &second, &a.x, &b.x, corner_.data(), &st);
    if (st != 0) return State::corner_failure;
    t1_ = t2_ = corner_;
    no_meet_ = 0;
  }
  // The one check of what the corner is about to store: a corner the
  // model cannot hold is no corner.
  if (!store_within_model()) return State::corner_failure;
  return std::nullopt;
}

// True when what the corner is about to store lies within the model's
// values: the corner point, the arc (centre, radius, angles) and the points
// each element is trimmed or extended to, for a line also its parameter
// there. Two lines that meet far away, or a large radius near the edge of
// the model, would otherwise put them beyond it.
bool Fillet::store_within_model() const {
  const double corner[2] = {corner_.x, corner_.y};
  if (!all_within_model(corner)) return false;
  if (r_ != 0.0 && !all_within_model(arc_)) return false;
  const auto trimmed_within = [](const Slot& s, const XY& to) {
    const double p[2] = {to.x, to.y};
    if (!all_within_model(p)) return false;
    const ElementPointer e = element(s);
    double line[5] = {};
    if (C_mgqry_getgt(&e) != kLine || C_mgqry_retrve(&e, 5, 0, line) != 0) return true;
    return line_parameter_within_model(line, p);
  };
  return trimmed_within(kFirst, t1_) && trimmed_within(kSecond, t2_);
}

// The side of each element to keep, the trimming, the stored corner point
// and arc.
State Fillet::trim_and_store() {
  int st = 0;
  ElementPointer first = element(kFirst), second = element(kSecond);
  if (CNCOM.word(cn::kTrimming) != kTrimNeither) {
    st = sides();
    if (st == kQuadrantNotStored) return State::store_failure;
    if (st != 0) return State::corner_failure;
  }
  if (continuous_) {
    // The working copies of curves go before the trimming: the curves
    // themselves are trimmed, as far as they may be changed.
    bool dropped = false;
    for (const Slot* s : {&kFirst, &kSecond}) {
      if (change(*s) == 0) continue;
      dropped = true;
      if (drop_copy(*s) != 0) return State::corner_failure;
    }
    if (dropped) {
      second = element(kSecond);
      C_disp_bright(4, &second);
    }
  }
  if (trim(kFirst, t1_.data(), flag1_, side1_) != 0) return State::corner_failure;
  if (trim(kSecond, t2_.data(), flag2_, side2_) != 0) return State::corner_failure;

  first = element(kFirst);
  second = element(kSecond);
  C_parts_rmvhdinf(&first);
  C_parts_rmvhdinf(&second);
  C_mgqry_update(0);
  C_disp_shdupelm(1, &first, 0);
  C_disp_shdupelm(1, &second, 0);
  if (change(kFirst) == 0) {
    C_disp_bright(3, &first);
    C_mgrpl_sho(1, &first);
  } else {
    C_cnbright(3, &first, 12, &change(kFirst));
  }
  if (change(kSecond) == 0) {
    if (!continuous_) C_disp_bright(3, &second);
    C_mgrpl_sho(1, &second);
  } else if (!continuous_) {
    C_cnbright(3, &second, 12, &change(kSecond));
  }
  const auto point_header = qz::corner::header_values(kPointType, 0, 1);
  C_mgcrt_stoelm(point_header.data(), 2, corner_.data(), qz::vmi::Word{}, &point_, &st);
  if (st != 0) return State::store_failure;
  C_mgrpl_sho(1, &point_);
  arc_element_ = {};
  if (r_ != 0.0) {
    const auto arc_header = qz::corner::header_values(kArc, 0, 1);
    C_mgcrt_stoelm(arc_header.data(), 5, arc_, qz::vmi::Word{}, &arc_element_, &st);
    if (st != 0 || C_fkcn1_mkinhelm(&first, &second, &arc_element_) != 0) return State::store_failure;
    C_mgrpl_sho(1, &arc_element_);
  }
  preview_ = 0;
  if (!continuous_) {
    DLM_msg_pcmsg(kWithdrawPrompt);
    C_mgoper_sttrvs(2, 3, 4, 0, 0, 0, 0, 0, 0);
  } else {
    read_data(kFirst, new1_);
    read_data(kSecond, new2_);
    DLM_msg_clrlin(2);
    message_radius(kChainMade);
  }
  return State::after;
}

// The second element becomes the first of the next corner.
void Fillet::chain_on() {
  compress_multi_lines();
  CNCOM.word(cn::kFirstSegment) = 0;
  const ElementPointer second = element(kSecond);
  XY carried = second_picked_;
  if (type(kSecond) == kMultiLine) {
    ElementPointer e = second;
    int segment = CNCOM.word(cn::kSecondSegment);
    carried = cncom(cn::kSecondSegmentPickByte);
    C_multi_sel2(&e, carried.data(), &segment);
    CNCOM.word(cn::kSecondSegment) = segment;
    set_utlty_xy(ut::kReferenceAByte, carried);
    set_cncom(cn::kFirstSegmentPickByte, carried);
    CNCOM.word(cn::kFirstSegment) = segment;
  }
  set_element(kFirst, second);
  CNCOM.word(cn::kFirstType) = type(kSecond);
  change(kFirst) = change(kSecond);
  original1_ = original2_;
  change(kSecond) = 0;
  original2_ = {};
  set_element(kSecond, {});
  count1_ = count2_;
  C_mgqry_update(1);
  chain_position_ = false;
  ref_[0] = pick1_[0] = carried.x;
  ref_[1] = pick1_[1] = carried.y;
}

State Fillet::after() {
  for (;;) {
    wait(continuous_ ? kAfterWaitChain : kAfterWait);
    if (!continuous_) {
      if (event_code_ == kConfirm) {
        C_mgrpl_sho(2, &whole_work_list);
        C_mgqry_update(0);
        C_fkcn1_corner_restor_elm(&trimmed1_, count1_, &trimmed2_, count2_);
        trimmed1_ = trimmed2_ = {};
        after_undo_ = true;
        return State::prompt;
      }
      if (event_code_ == kMenu) {
        if (menu_rule()) return State::end_of_cycle;
        continue;
      }
      return State::end_of_cycle;
    }
    ElementPointer first = element(kFirst), second = element(kSecond);
    const int segment1 = CNCOM.word(cn::kFirstSegment), segment2 = CNCOM.word(cn::kSecondSegment);
    if (event_code_ == kConfirm) {
      const double* old1 = nullptr;
      const double* old2 = nullptr;
      double saved1[qz::fk3::kSavedReals], saved2[qz::fk3::kSavedReals];
      for (int k = 0; k < qz::fk3::kSavedReals; ++k) {
        saved1[k] = CNCOM.real(cn::kFirstSavedByte + 8 * static_cast<std::size_t>(k));
        saved2[k] = CNCOM.real(cn::kSecondSavedByte + 8 * static_cast<std::size_t>(k));
      }
      old1 = saved1;
      old2 = saved2;
      if (preview_ == 0) {
        C_mgrpl_sho(2, &whole_work_list);
        if (named(trimmed1_)) C_fkcn1_corner_replce(0, &trimmed1_, count1_, new1_, old1, segment1);
        if (named(trimmed2_)) C_fkcn1_corner_replce(0, &trimmed2_, count2_, new2_, old2, segment2);
        C_disp_bright(2, &first);
        C_disp_bright(1, &second);
        preview_ = 1;
      } else {
        if (named(trimmed1_)) C_fkcn1_corner_replce(1, &trimmed1_, count1_, new1_, old1, segment1);
        if (named(trimmed2_)) C_fkcn1_corner_replce(1, &trimmed2_, count2_, new2_, old2, segment2);
        C_disp_bright(1, &first);
        C_disp_bright(2, &second);
        if (r_ > 0.0 && named(arc_element_)) C_mgrpl_sho(1, &arc_element_);
        C_mgrpl_sho(1, &point_);
        preview_ = 0;
      }
      continue;
    }
    if (preview_ == 0) {
      chain_on();
    } else {
      // The withdrawn corner leaves the model; the first element stays.
      C_mgqry_update(0);
      ref_[0] = d1_.x;
      ref_[1] = d1_.y;
    }
    return State::second_cleared;
  }
}

State Fillet::end_of_cycle() {
  compress_multi_lines();
  after_undo_ = false;
  early_ = false;
  C_mgqry_update(1);
  if (event_code_ == kPick) return pick_first();
  C_mgoper_settrv(trv, 0, 0);
  return State::done;
}

State Fillet::corner_failure() {
  DLM_msg_pcmsg(kNoCorner);
  bright_slot(1, kFirst);
  bright_slot(1, kSecond);
  C_fkcn1_corner_restor_elm(&trimmed1_, count1_, &trimmed2_, count2_);
  trimmed1_ = trimmed2_ = {};
  C_mgqry_update(0);
  ElementPointer second = element(kSecond);
  if (change(kSecond) == 0) C_mgrpl_sho(1, &second);
  if (!continuous_) return State::done;
  // The next pick replaces the second element: its working copy goes now.
  drop_copy(kSecond);
  ElementPointer first = element(kFirst);
  C_disp_bright(2, &first);
  DLM_msg_clrfld(kChainMade);
  message_radius(kChainNext);
  return State::second_wait;
}

State Fillet::store_failure() {
  C_mgqry_update(0);
  // A corner cut short leaves its elements as they were before it.
  C_fkcn1_corner_restor_elm(&trimmed1_, count1_, &trimmed2_, count2_);
  trimmed1_ = trimmed2_ = {};
  for (const Slot* s : {&kFirst, &kSecond}) {
    ElementPointer e = element(*s);
    if (!named(e)) continue;
    if (change(*s) == 0) {
      C_disp_bright(1, &e);
      C_mgrpl_sho(1, &e);
    } else {
      C_cnbright(1, &e, 2, &change(*s));
    }
  }
  wait(kMaskModelFull);
  return State::done;
}

void Fillet::run() {
  State s = start();
  while (s != State::done) {
    switch (s) {
      case State::first_wait:
        s = first_wait();
        break;
      case State::first_event:
        s = first_event();
        break;
      case State::second_wait:
        s = second_wait();
        break;
      case State::second_cleared:
        s = second_cleared();
        break;
      case State::second_event:
        s = second_event();
        break;
      case State::prompt:
        s = prompt();
        break;
      case State::dispatch:
        s = dispatch();
        break;
      case State::make:
        s = make();
        break;
      case State::after:
        s = after();
        break;
      case State::end_of_cycle:
        s = end_of_cycle();
        break;
      case State::corner_failure:
        s = corner_failure();
        break;
      case State::store_failure:
        s = store_failure();
        break;
      case State::done:
        break;
    }
  }
  leave_cleanly();
  *event_ = event_code_;
}

}  // namespace

extern "C" void C_fkcn1_corner(int* eventCode) {
  *eventCode = 0;
  Fillet command(eventCode);
  command.run();
}
