// The chamfer command of the corner function: the user picks two lines,
// keys in or confirms the chamfer distance and angle, chooses the trimming
// in menu 3 and indicates the inside of the corner; the builder makes the
// chamfer, which a confirm undoes. In the continuous mode (a confirm before
// the first pick) each newly picked line is chamfered with the one before
// it, the inside taken from the two picks, with undo and redo by confirm.
//
// Workload: one call per use of the command; a few dozen waits, one build
// per chamfer.
#include <cmath>
#include <cstdint>

#include "QZFK3/internal/fk3_commands.h"
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzssr.h"
#include "qzut3.h"
#include "qzut3_math.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;
using namespace qz::fk3::event;  // the events of a wait and the wait bit

// Messages of block 9.
constexpr int kParallel = 7;
constexpr int kContinuousFirst = 14;
constexpr int kSecondLine = 15;
constexpr int kNoChamferMessage = 19;
constexpr int kDistanceNow = 32;
constexpr int kAngleNow = 33;
constexpr int kDistancePrompt = 34;
constexpr int kAnglePrompt = 35;
constexpr int kChamferPositionPrompt = 41;
constexpr int kChamferUndoPrompt = 42;
constexpr int kChamferAgainPrompt = 43;
constexpr int kFirstLine = 48;
constexpr int kContinuousValues = 49;
constexpr int kContinuousMode = 50;
constexpr int kContinuousUndo = 52;
// Menu 3 holds the trimming choice in column 1.
constexpr int kChamferMenu = 3;
constexpr int kLineType = 2;
// Limits of the keyed values.
constexpr double kMaxDistance = 1000000.0;
// Parallel lines: |n1 . n2| strictly between these.
constexpr double kParallelLow = 0.9999;
constexpr double kParallelHigh = 1.0001;

struct Line {
  ElementPointer e{};
  double pick[2] = {0.0, 0.0};
  double picked[5] = {};  // data when it was picked (the undo)
  double after[5] = {};   // data right after the last chamfer (the redo)
};

// The normalised chamfer angle, or false when the angle is refused (not
// finite, or reaching 0 or pi while turns are taken off). The whole turns
// beyond one are taken off in one step (the remainder is exact), so that a
// huge angle costs no more than a small one; the loop then runs at most
// twice.
bool normalise_angle(double a, double& out) {
  if (!std::isfinite(a)) return false;
  if (std::fabs(a) >= qz::geom::kTwoPi) a = std::fmod(a, qz::geom::kTwoPi);
  for (;;) {
    if (std::fabs(a) <= kSmallest || std::fabs(a) == qz::geom::kPi) return false;
    if (a < kSmallest) {
      a += qz::geom::kTwoPi;
    } else if (a >= qz::geom::kTwoPi) {
      a -= qz::geom::kTwoPi;
    } else {
      out = a;
      return true;
    }
  }
}

bool parallel_lines(const double a[5], const double b[5]) {
  const double dot = std::fabs(a[0] * b[0] + a[1] * b[1]);
  return dot > kParallelLow && dot < kParallelHigh;
}

class Chamfer {
 public:
  explicit Chamfer(int* eventCode) : event_(eventCode) {}
  void run();

 private:
  double distance() const { return CNCOM.real(cn::kChamferDistanceByte); }
  double angle() const { return CNCOM.real(cn::kChamferAngleByte); }
  double degrees() const {
    double r = angle(), d = 0.0;
    int other[3] = {};
    C_func1_angcvt(1, &r, &d, other);
    return d;
  }
  void prompt(int& mask);
  // The angle prompt with the distance now: the same in both modes.
  void angle_prompt(double dist, double deg, int& mask) {
    DLM_msg_pcmsgd(kAnglePrompt, 1, &deg);
    DLM_msg_pcmsgd(kDistanceNow, 1, &dist);
    mask = 0xC;
  }
  // The trimming chosen in column 1 of the chamfer menu.
  void read_trimming() {
    DLM_menu_setid(kChamferMenu);
    CNCOM.word(cn::kTrimming) = DLM_menu_query(1);
  }
  // True when the model can hold the distance (view units) once scaled;
  // a keyed distance it cannot hold is refused, the kept one staying.
  bool holds_distance(double d) const { return within_model(d * scale_); }
  void pick();
  void continuous_pick(Line& picked);
  void position();
  void key_in();
  void confirm();
  void fetch_after() {
    C_mgqry_retrve(&first_.e, 5, 0, first_.after);
    C_mgqry_retrve(&second_.e, 5, 0, second_.after);
  }
  void normal(const Line& l) { C_disp_bright(1, &l.e); }
  void bright(const Line& l) { C_disp_bright(2, &l.e); }
  void leave(int event);
  // Continuous mode: the second line of the last chamfer becomes the first
  // line of the next, with its data after that chamfer as its undo.
  void second_becomes_first() {
    first_.e = second_.e;
    first_.pick[0] = second_.pick[0];
    first_.pick[1] = second_.pick[1];
    for (int k = 0; k < 5; ++k) first_.picked[k] = first_.after[k] = second_.after[k];
  }
  // Continuous mode: the next pick is the next line, with the values kept;
  // `state` is 1 after a chamfer was made, 0 when none was.
  void wait_for_next_line(int state) {
    state_ = state;
    pick_stage_ = 1;
    value_stage_ = 2;
  }
  // Continuous mode: both lines shown normally and the command back at its
  // first pick.
  void start_over() {
    normal(first_);
    normal(second_);
    state_ = pick_stage_ = value_stage_ = 0;
  }
  int make(const double ref[2]) { return C_fkcn1_cham_mak(ref, &first_.e, &second_.e, &line_, &point_); }

  int* event_;
  Line first_, second_;
  ElementPointer line_{}, point_{};
  int pick_stage_ = 0;
  int value_stage_ = 0;
  int state_ = 0;  // 0 none, 1 made, 2 undone
  bool continuous_ = false;
  double scale_ = 1.0;
  bool done_ = false;
};

void Chamfer::prompt(int& mask) {
  double two[2] = {distance(), degrees()};
  const double dist = distance(), deg = degrees();
  if (!continuous_) {
    if (state_ == 1) {
      DLM_msg_pcmsg(kChamferUndoPrompt);
      fetch_after();
      mask = 0x9;
    } else if (state_ == 2) {
      DLM_msg_pcmsg(kChamferAgainPrompt);
      mask = 0x3;
    } else if (pick_stage_ == 0) {
      DLM_msg_pcmsg(kFirstLine);
      mask = 0x9;
    } else if (pick_stage_ == 1) {
      DLM_msg_pcmsg(kSecondLine);
      mask = 0x1;
    } else if (value_stage_ == 0) {
      DLM_msg_pcmsgd(kDistancePrompt, 1, &dist);
      mask = 0xC;
    } else if (value_stage_ == 1) {
      angle_prompt(dist, deg, mask);
    } else {
      DLM_msg_pcmsg(kChamferPositionPrompt);
      DLM_msg_pcmsgd(kAngleNow, 1, &deg);
      read_trimming();
      mask = 0x2;
    }
    return;
  }
  DLM_msg_pcmsg(kContinuousMode);
  if (state_ != 0) {
    DLM_msg_pcmsgd(kContinuousUndo, 2, two);
    if (state_ == 1) fetch_after();
    mask = 0xD;
  } else if (pick_stage_ == 0) {
    DLM_msg_pcmsg(kContinuousFirst);
    mask = 0x1;
  } else if (value_stage_ == 0) {
    DLM_msg_pcmsgd(kDistancePrompt, 1, &dist);
    read_trimming();
    mask = 0xC;
  } else if (value_stage_ == 1) {
    angle_prompt(dist, deg, mask);
  } else {
    DLM_msg_pcmsgd(kContinuousValues, 2, two);
    mask = 0x5;
  }
}

void Chamfer::pick() {
  Line picked;
  std::int32_t type[2] = {0, 0};
  ElementPointer other{};
  std::int32_t flag = 0;
  DLM_attn_select(&picked.e, type, &other, &flag, picked.pick);
  if (type[0] != kLineType) return;
  if (!continuous_) state_ = 0;
  if (pick_stage_ == 0) {
    C_mgqry_retrve(&picked.e, 5, 0, picked.picked);
    first_ = picked;
    bright(first_);
    pick_stage_ = 1;
    return;
  }
  if (pick_stage_ != 1) return;
  if (continuous_) {
    continuous_pick(picked);
    return;
  }
  C_mgqry_retrve(&picked.e, 5, 0, picked.picked);
  if (same(picked.e, first_.e) || parallel_lines(first_.picked, picked.picked)) {
    DLM_msg_pcmsg(kParallel);
    return;
  }
  second_ = picked;
  bright(second_);
  pick_stage_ = 2;
}

void Chamfer::continuous_pick(Line& picked) {
  const Line previous = state_ == 1 ? second_ : first_;
  double now_previous[5] = {}, now_picked[5] = {};
  C_mgqry_retrve(&previous.e, 5, 0, now_previous);
  C_mgqry_retrve(&picked.e, 5, 0, now_picked);
  if (same(picked.e, previous.e) || parallel_lines(now_previous, now_picked)) {
    if (state_ == 1) {
      second_becomes_first();
      C_mgrpl_replce(&first_.e, 5, 0, first_.after);
    }
    wait_for_next_line(0);
    DLM_msg_pcmsg(kParallel);
    return;
  }
  if (state_ == 1) {
    normal(second_);
    second_becomes_first();
  }
  const Line kept_first = first_;
  second_ = picked;
  bright(second_);
  C_mgqry_retrve(&second_.e, 5, 0, second_.picked);

  // The inside of the corner from the two picks.
  double ref1[2] = {first_.pick[0], first_.pick[1]}, ref2[2] = {second_.pick[0], second_.pick[1]};
  double inside[2] = {0.0, 0.0};
  int flag = 0, st = 0;
  C_fkcn1_cnrint(1, &first_.e, &second_.e, ref1, ref2, inside, &flag, &flag, &st);
  if (st == 0) {
    UTLTY.set_real(ut::kReferenceBByte, inside[0]);
    UTLTY.set_real(ut::kReferenceBByte + 8, inside[1]);
  }
  if (st == kInsideNotStored) {
    start_over();
    return;
  }
  if (st != 0) {
    normal(second_);
    first_ = kept_first;
    bright(first_);
    DLM_msg_pcmsg(kNoChamferMessage);
    wait_for_next_line(0);
    return;
  }
  const int result = make(inside);
  if (result == kNotStored) {
    start_over();
    return;
  }
  if (result != 0) {
    first_ = kept_first;
    DLM_msg_pcmsg(kNoChamferMessage);
    bright(first_);
    wait_for_next_line(0);
    return;
  }
  bright(second_);
  wait_for_next_line(1);
}

void Chamfer::position() {
  double p[2] = {0.0, 0.0};
  DLM_attn_ind(p);
  UTLTY.set_real(ut::kReferenceBByte, p[0]);
  UTLTY.set_real(ut::kReferenceBByte + 8, p[1]);
  const int result = make(p);
  if (result == 0) {
    fetch_after();
    state_ = 1;
  } else {
    if (result != kNotStored) DLM_msg_pcmsg(kNoChamferMessage);
    state_ = 0;
  }
  pick_stage_ = 0;
  value_stage_ = 0;
}

void Chamfer::key_in() {
  int count = 0;
  if (value_stage_ == 0) {
    double x = 0.0;
    DLM_attn_keydbl(1, &count, &x);
    if (count < 1) return;
    double d = std::fabs(x);
    if (d > kMaxDistance) d = kMaxDistance;
    if (!(d >= kSmallest)) return;  // also what is no number
    if (!holds_distance(d)) return;
    CNCOM.set_real(cn::kChamferDistanceByte, d);
    value_stage_ = 1;
  } else if (value_stage_ == 1) {
    double radians = 0.0, deg = 0.0;
    std::int32_t dms[3] = {};
    if (DLM_attn_keyang(&radians, &deg, dms) != 0) return;
    double a = 0.0;
    if (!normalise_angle(radians, a)) return;
    CNCOM.set_real(cn::kChamferAngleByte, a);
    value_stage_ = 2;
  } else {
    double two[2] = {distance(), degrees()};
    DLM_attn_keydbl(2, &count, two);
    double d = std::fabs(two[0]);
    if (d > kMaxDistance) d = kMaxDistance;
    if (d > kSmallest && holds_distance(d)) CNCOM.set_real(cn::kChamferDistanceByte, d);
    const double r = std::fabs(two[1]) * kRadiansPerDegree;
    double a = 0.0;
    if (r > kSmallest && r != qz::geom::kPi && normalise_angle(r, a)) CNCOM.set_real(cn::kChamferAngleByte, a);
    pick_stage_ = 1;
  }
}

void Chamfer::confirm() {
  if (state_ == 1) {
    C_mgrpl_sho(2, &line_);
    C_mgrpl_sho(2, &point_);
    C_mgrpl_sho(2, &first_.e);
    C_mgrpl_sho(2, &second_.e);
    for (const Line* l : {&first_, &second_}) SSR_ssr_ssr(5, 1, &l->e, nullptr);
    SSR_ssr_ssr(5, 1, &line_, nullptr);
    C_mgrpl_replce(&first_.e, 5, 0, first_.picked);
    C_mgrpl_replce(&second_.e, 5, 0, second_.picked);
    C_mgrpl_sho(1, &first_.e);
    C_mgrpl_sho(1, &second_.e);
    if (!continuous_) {
      C_mgqry_update(0);
    } else {
      bright(first_);
      normal(second_);
    }
    state_ = 2;
    return;
  }
  if (continuous_ && state_ == 2) {
    C_mgrpl_sho(2, &first_.e);
    C_mgrpl_sho(2, &second_.e);
    for (const Line* l : {&first_, &second_}) SSR_ssr_ssr(5, 1, &l->e, nullptr);
    // The chamfer line and the corner point are shown after the old images
    // of the lines are gone, so that they stay on the screen.
    C_mgrpl_sho(1, &line_);
    C_mgrpl_sho(1, &point_);
    C_mgrpl_replce(&first_.e, 2, 3, &first_.after[3]);
    C_mgrpl_replce(&second_.e, 2, 3, &second_.after[3]);
    C_mgrpl_sho(1, &first_.e);
    C_mgrpl_sho(1, &second_.e);
    bright(second_);
    normal(first_);
    state_ = 1;
    return;
  }
  if (pick_stage_ == 0 && value_stage_ == 0) {
    continuous_ = true;
    return;
  }
  if (value_stage_ == 0) {
    // A kept distance the model cannot hold (not finite, or beyond the
    // model's values once scaled) is refused as a too small one is.
    const double d = distance();
    if (d >= kSmallest && std::fabs(d * scale_) >= kSmallest && holds_distance(d)) value_stage_ = 1;
    return;
  }
  if (value_stage_ == 1) {
    double a = 0.0;
    if (normalise_angle(angle(), a)) {
      CNCOM.set_real(cn::kChamferAngleByte, a);
      value_stage_ = 2;
    }
  }
}

void Chamfer::leave(int event) {
  *event_ = event;
  if (first_.e.index != 0) normal(first_);
  if (second_.e.index != 0) normal(second_);
  done_ = true;
}

void Chamfer::run() {
  CNCOM.word(cn::kTrimming) = 1;
  scale_ = qz::fk3::view_scale();
  C_mgoper_sttrvs(2, 0, 0, 0, 0, 0, 0, 0, 0);
  DLM_msg_clrlin(3);
  DLM_menu_setid(kChamferMenu);
  while (!done_) {
    int mask = 0;
    prompt(mask);
    int event = 0;
    DLM_attn_attn(mask | kWaitBit, &event);
    DLM_msg_clrlin(3);
    if (event != kKeyIn && event != kConfirm && event != kMenu) {
      if (state_ == 2) C_mgqry_update(0);
      if (state_ == 1) C_mgqry_update(1);
    }
    switch (event) {
      case kPick:
        pick();
        break;
      case kPosition:
        position();
        break;
      case kKeyIn:
        key_in();
        break;
      case kConfirm:
        confirm();
        break;
      case kMenu: {
        int column = 0, item = 0;
        DLM_attn_mnuslt(&column, &item);
        if (column == -1) {
          leave(kMenu);
          if (state_ == 2) C_mgqry_update(0);
          if (state_ == 1) C_mgqry_update(1);
        } else if (column == 1) {
          CNCOM.word(cn::kTrimming) = item;
        }
        break;
      }
      case kEnd:
        leave(kEnd);
        break;
      default:
        break;
    }
  }
  C_mgoper_rstrvs();
}

}  // namespace

extern "C" void C_fkcn1_cham(int* eventCode) {
  Chamfer command(eventCode);
  command.run();
}
