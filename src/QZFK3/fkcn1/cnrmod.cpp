// The corner modify command of the corner function: the user picks an
// existing fillet arc or chamfer line, the command finds its two neighbours
// and rebuilds the corner with a keyed or confirmed radius (0 leaves a sharp
// corner and removes the arc at the next action that is not a confirm) or
// chamfer distance and angle; a confirm right after undoes it. For a chamfer
// a marker shows the end at which the distance is measured; an indicated
// position moves it to the nearer end.
//
// Workload: one call per use of the command; each rebuild rewrites three
// elements and keeps their old data words for the undo.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QZFK3/internal/fk3_commands.h"
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzparts2.h"
#include "qzpd1.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace cn = qz::corner::cn;
using namespace qz::fk3::event;  // the events of a wait and the wait bit

// Messages of block 9.
constexpr int kMayNotEraseMessage = 25;
constexpr int kPickPrompt = 54;
constexpr int kModifyRadiusPrompt = 55;
constexpr int kChamferPrompt = 56;
constexpr int kModifyUndoPrompt = 57;
constexpr int kNoFilletNeighbour = 58;
constexpr int kNoChamferNeighbour = 59;
constexpr int kParallelNeighbours = 60;
constexpr int kTwoNeighbours = 61;
constexpr int kFilletTypeFirst = 62;  // 62, 63, 64 for types 1, 2, 3
constexpr int kChamferPicked = 65;
constexpr int kTypeNotFound = 66;
// Menus.
constexpr int kCornerMenu = 1;
constexpr int kFilletMenu = 4;
constexpr int kModifyItem = 3;
// Keyed values: the angle unit and the largest value taken.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kMaxValue = 1000000.0;

bool live(const ElementPointer& e) {
  if (e.index == 0) return false;
  int st = 1;
  C_mgqry_ptrchk(&e, &st);
  return st == 0;
}

}  // namespace

// The chamfer's end on its first neighbour: the crossing of the chamfer a
// with b nearest a's two end points. A multi-line b stands for its segment
// at a's start, where the neighbour search found its end: the crossing with
// any other of its segments is no point of the chamfer's end, and there is
// none when that segment is parallel to the chamfer.
extern "C" int C_crospt(const ElementPointer* a, const ElementPointer* b, double point[2]) {
  double as[2], at[2], bs[2], bt[2];
  int st = 0;
  C_mgqry_ends(a, as, at, &st);
  if (st != 0) return 1;
  C_mgqry_ends(b, bs, bt, &st);
  if (st != 0) return 2;
  if (C_mgqry_getgt(b) == kMultiLine) {
    qz::fk3::MultiLineEnd end{};
    double chamfer[5];
    if (!qz::fk3::multi_line_end(*b, as, &end) || C_mgqry_retrve(a, 5, 0, chamfer) != 0) return 3;
    C_intsc_lnxln(chamfer, end.line, point, &st);
    return st == 0 ? 0 : 3;
  }
  C_intsc_point(a, b, as, at, point, &st);
  return st == 0 ? 0 : 3;
}

namespace {

// Makes the chamfer end nearer the indicated position the chamfer's start:
// 1 it already was (point := the start); 2 the end was as near or nearer,
// the line is written reversed (point := its new start); 3 the end points
// cannot be read.
int C_chgend(const ElementPointer* chamfer, const double indicated[2], double point[2]) {
  double s[2], t[2];
  int st = 0;
  C_mgqry_ends(chamfer, s, t, &st);
  if (st != 0) return 3;
  if (C_geom_v2dist(indicated, t) <= C_geom_v2dist(indicated, s)) {
    double line[5];
    C_geom_ptlpt(t, s, line, &st);
    if (st != 0) return 3;
    SSR_ssr_ssr(5, 1, chamfer, nullptr);
    C_mgrpl_replce(chamfer, 5, 0, line);
    SSR_ssr_ssr(5, 0, chamfer, nullptr);
    point[0] = t[0];
    point[1] = t[1];
    return 2;
  }
  point[0] = s[0];
  point[1] = s[1];
  return 1;
}

// The marker of the measured chamfer end: mode 1 stores it at the point
// (100 when not stored), mode 2 erases it when it is live and clears the
// pointer, mode 3 moves it to the point (1 when there is none). 0 done.
int C_makedot(int mode, const double point[2], ElementPointer* marker) {
  if (mode == 1) {
    const std::int32_t header[QZ_HEADER_VALUES] = {2002, 5, 1, 0, 0, 0, 0, 0, 0};
    const double data[5] = {point[0], point[1], 0.0, 0.0, qz::geom::kTwoPi};
    int st = 0;
    C_mgcrt_stoelt(header, 5, data, qz::vmi::Word{}, marker, &st);
    if (st != 0) {
      *marker = {};
      return 100;
    }
    return 0;
  }
  if (mode == 2) {
    if (live(*marker)) C_mgrpl_sho(3, marker);
    *marker = {};
    return 0;
  }
  if (mode == 3) {
    if (!live(*marker)) return 1;
    SSR_ssr_ssr(5, 1, marker, nullptr);
    C_mgrpl_replce(marker, 2, 0, point);
    SSR_ssr_ssr(5, 0, marker, nullptr);
    return 0;
  }
  return 0;
}

// The data words of an element: its payload length, 8 for a curve.
int word_count(const ElementPointer& e) {
  std::int32_t header[QZ_HEADER_VALUES] = {};
  int n = 0;
  if (C_mgqry_retrvh(&e, header, &n) != 0) return 0;
  return header[0] == kCurve ? kCurveWords : n;
}

struct Saved {
  std::vector<std::int32_t> words;
};

class CornerModify {
 public:
  explicit CornerModify(int* eventCode) : event_(eventCode) {}
  void run();

 private:
  void prompt();
  void after_wait(int event);
  bool pick();  // false: return to the corner loop
  void position();
  bool key_in();
  bool confirm();
  bool rebuild(double first_value, double angle);
  void each(int mode) {
    for (const ElementPointer* e : {&corner_, &n1_, &n2_})
      if (e->index != 0) C_disp_bright(mode, e);
    if (kind_ == kChamfer && live(marker_)) C_disp_bright(mode, &marker_);
  }
  void images(int erase) {
    for (const ElementPointer* e : {&corner_, &n1_, &n2_}) SSR_ssr_ssr(5, erase, e, nullptr);
  }
  void remove_marker() {
    if (kind_ == kChamfer) C_makedot(2, marker_point_, &marker_);
  }
  bool store_marker() {
    if (C_makedot(1, marker_point_, &marker_) != 0) return false;
    C_disp_bright(2, &marker_);
    return true;
  }
  bool stay_after_refusal() {
    DLM_menu_setid(kCornerMenu);
    menu_ = kCornerMenu;
    if (DLM_menu_query(1) != kModifyItem) return false;
    state_ = 0;
    mask_ = 0x1;
    return true;
  }
  void erase_corner() {
    int st = 0;
    SSR_ssr_ssr(5, 1, &corner_, nullptr);
    C_mgers_erasee(&corner_, &st);
  }

  int* event_;
  ElementPointer corner_{}, n1_{}, n2_{}, marker_{};
  double marker_point_[2] = {0.0, 0.0};
  int kind_ = 0;
  int state_ = 0;
  int mask_ = 0x1;
  int menu_ = 0;
  int type_ = 1;
  double ref_[2] = {0.0, 0.0};
  double radius_ = 0.0, distance_ = 0.0, degrees_ = 0.0, radians_ = 0.0;
  double scale_ = 1.0;
  bool erase_ = false;
  Saved saved_[3];
};

void CornerModify::prompt() {
  if (state_ == 1 || state_ == 3) {
    if (kind_ == kFillet) {
      DLM_menu_setid(kFilletMenu);
      menu_ = kFilletMenu;
      if (type_ >= 1 && type_ <= 3) DLM_menu_change(kFilletMenu, 1, type_);
      DLM_msg_pcmsgd(kModifyRadiusPrompt, 1, &radius_);
    } else {
      const double two[2] = {distance_, degrees_};
      DLM_msg_pcmsgd(kChamferPrompt, 2, two);
    }
  }
  C_mgoper_sttrvs(3, 2, 0, 0, 0, 0, 0, 0, 0);
}

void CornerModify::after_wait(int event) {
  DLM_msg_clrlin(3);
  if (corner_.index != 0) {
    if (state_ == 2 && event != kConfirm && erase_) {
      erase_corner();
    } else {
      C_disp_bright(1, &corner_);
    }
  }
  if (n1_.index != 0) C_disp_bright(1, &n1_);
  if (n2_.index != 0) C_disp_bright(1, &n2_);
  if (kind_ == kChamfer && live(marker_)) C_disp_bright(1, &marker_);
  erase_ = false;
}

bool CornerModify::pick() {
  remove_marker();
  std::int32_t type[2] = {0, 0};
  ElementPointer under{};
  std::int32_t flag = 0;
  double at[2] = {0.0, 0.0};
  DLM_attn_select(&corner_, type, &under, &flag, at);
  // A new corner starts over: the modification of the last one stays, and
  // nothing of its undo may reach the new elements.
  state_ = 0;
  mask_ = 0x1;
  n1_ = n2_ = {};
  if (C_parts_modelm(&corner_) == 0 || !same(under, corner_) || C_pdu_pdelm(&corner_, 1, 1, 1) != 0) {
    DLM_msg_pcmsg(kPickPrompt);
    return stay_after_refusal();
  }
  C_disp_bright(2, &corner_);
  const int t = C_mgqry_getgt(&corner_);
  if (t == 3) {
    kind_ = kFillet;
  } else if (t == 2) {
    kind_ = kChamfer;
  } else {
    return true;
  }
  const int found = C_fkcn1_cnchan(kind_, &corner_, &n1_, &n2_);
  if (found != 0) {
    if (found >= 1 && found <= 3) {
      DLM_msg_pcmsg(kind_ == kFillet ? kNoFilletNeighbour : kNoChamferNeighbour);
    } else if (found == 6) {
      DLM_msg_pcmsg(kParallelNeighbours);
    } else {
      DLM_msg_pcmsg(kTwoNeighbours);
    }
    DLM_msg_pcmsg(kPickPrompt);
    C_disp_bright(1, &corner_);
    n1_ = n2_ = {};
    return stay_after_refusal();
  }
  if (kind_ == kFillet) {
    const int ft = C_fkcn1_chkcnr(&corner_, &n1_, &n2_, ref_);
    if (ft < 0) {
      DLM_msg_pcmsg(kNoCorner);
      DLM_msg_pcmsg(kTypeNotFound);
      return true;
    }
    type_ = ft;
    DLM_menu_setid(kFilletMenu);
    menu_ = kFilletMenu;
    DLM_menu_change(kFilletMenu, 1, type_);
    DLM_msg_pcmsg(kFilletTypeFirst + type_ - 1);
  } else {
    DLM_msg_pcmsg(kChamferPicked);
    DLM_menu_setid(kCornerMenu);
    menu_ = kCornerMenu;
    if (DLM_menu_query(1) != kModifyItem) return false;
  }
  C_disp_bright(2, &n1_);
  C_disp_bright(2, &n2_);
  if (kind_ == kChamfer) {
    if (C_crospt(&corner_, &n1_, marker_point_) != 0 || !store_marker()) {
      DLM_msg_pcmsg(kPickPrompt);
      return true;
    }
  }
  state_ = 1;
  mask_ = kind_ == kFillet ? 0xD : 0xF;
  return true;
}

void CornerModify::position() {
  if (kind_ != kChamfer) return;
  double p[2] = {0.0, 0.0};
  DLM_attn_ind(p);
  const int r = C_chgend(&corner_, p, marker_point_);
  if (r == 2) {
    const ElementPointer t = n1_;
    n1_ = n2_;
    n2_ = t;
  }
  if (r == 3 || C_makedot(3, marker_point_, &marker_) != 0) {
    DLM_msg_pcmsg(kPickPrompt);
    return;
  }
  each(2);
}

bool CornerModify::key_in() {
  int count = 0;
  if (kind_ == kFillet) {
    double r = radius_;
    DLM_attn_keydbl(1, &count, &r);
    if (r < 0.0 || !within_model(r * scale_)) {
      DLM_msg_pcmsg(kNoCorner);
      each(2);
      return true;
    }
    radius_ = r;
    return rebuild(std::fabs(r * scale_), 0.0);
  }
  double two[2] = {distance_, degrees_};
  DLM_attn_keydbl(2, &count, two);
  double d = two[0], a = two[1];
  if (d > kMaxValue) d = kMaxValue;
  if (d < kSmallest) {
    DLM_msg_pcmsg(kNoCorner);
    each(2);
    return true;
  }
  if (a > kMaxValue) a = kMaxValue;
  const double model_distance = std::fabs(d * scale_);
  if (count == 1) a = radians_ * kDegreesPerRadian;
  distance_ = d;
  degrees_ = a;
  radians_ = std::fabs(a) * kRadiansPerDegree;
  if (model_distance < kSmallest) {
    DLM_msg_pcmsg(kNoCorner);
    return true;
  }
  return rebuild(model_distance, radians_);
}

bool CornerModify::confirm() {
  if (state_ == 1 || state_ == 3) {
    // A kept radius or distance the model cannot hold once scaled is
    // refused as a too small distance is.
    const double model_value = std::fabs((kind_ == kFillet ? radius_ : distance_) * scale_);
    if (!within_model(model_value)) {
      DLM_msg_pcmsg(kNoCorner);
      return true;
    }
    if (kind_ == kFillet) return rebuild(model_value, 0.0);
    const double model_distance = model_value;
    if (model_distance < kSmallest) {
      DLM_msg_pcmsg(kNoCorner);
      return true;
    }
    return rebuild(model_distance, std::fabs(degrees_) * kRadiansPerDegree);
  }
  if (state_ == 2) {
    images(1);
    const ElementPointer* all[3] = {&corner_, &n1_, &n2_};
    for (int k = 0; k < 3; ++k) {
      const auto& w = saved_[k].words;
      if (!w.empty()) C_mgrpl_replce_l(all[k], static_cast<int>(w.size()), 0, w.data());
    }
    images(0);
    each(2);
    if (kind_ == kChamfer) store_marker();
    state_ = 3;
    mask_ = kind_ == kFillet ? 0xD : 0xF;
  }
  return true;
}

bool CornerModify::rebuild(double first_value, double angle) {
  images(1);
  if (kind_ == kChamfer && live(marker_)) SSR_ssr_ssr(5, 1, &marker_, nullptr);
  double new_corner[5] = {};
  std::vector<std::int32_t> new1(qz::fk3::kModifyWords), new2(qz::fk3::kModifyWords);
  int result = 0;
  if (kind_ == kFillet) {
    result = C_fkcn1_modcnr(&corner_, &n1_, &n2_, type_, first_value, ref_, new_corner, new1.data(), new2.data());
    if (result == -1) {
      erase_ = true;
      result = 0;
    }
  } else {
    // The neighbours' new payloads, a multi-line's whole point list.
    std::vector<double> f(qz::fk3::kModifyReals), s(qz::fk3::kModifyReals);
    result = C_fkcn1_modchm(&corner_, &n1_, &n2_, first_value, angle, new_corner, f.data(), s.data());
    std::memcpy(new1.data(), f.data(), f.size() * sizeof(double));
    std::memcpy(new2.data(), s.data(), s.size() * sizeof(double));
  }
  C_mgqry_update(0);
  marker_ = {};
  if (result != 0) {
    if (result == 1) DLM_msg_pcmsg(kNoCorner);
    if (result == 3) DLM_msg_pcmsg(kMayNotEraseMessage);
    images(0);
    each(2);
    if (kind_ == kChamfer) {
      store_marker();
      SSR_ssr_ssr(5, 0, &marker_, nullptr);
    }
    return true;
  }
  C_parts_rmvhdinf(&corner_);
  C_parts_rmvhdinf(&n1_);
  C_parts_rmvhdinf(&n2_);
  std::int32_t corner_words[10];
  std::memcpy(corner_words, new_corner, sizeof corner_words);
  const ElementPointer* all[3] = {&corner_, &n1_, &n2_};
  const std::int32_t* fresh[3] = {corner_words, new1.data(), new2.data()};
  const int room[3] = {10, qz::fk3::kModifyWords, qz::fk3::kModifyWords};
  for (int k = 0; k < 3; ++k) {
    int n = word_count(*all[k]);
    if (n > room[k]) n = room[k];
    saved_[k].words.assign(static_cast<std::size_t>(n), 0);
    if (n > 0) {
      C_mgqry_retrve_l(all[k], n, 0, saved_[k].words.data());
      C_mgrpl_replce_l(all[k], n, 0, fresh[k]);
    }
  }
  if (!erase_) SSR_ssr_ssr(5, 0, &corner_, nullptr);
  SSR_ssr_ssr(5, 0, &n1_, nullptr);
  SSR_ssr_ssr(5, 0, &n2_, nullptr);
  DLM_menu_setid(kCornerMenu);
  menu_ = kCornerMenu;
  if (DLM_menu_query(1) != kModifyItem) {
    // Leaving is the next action: an arc removed by radius 0 goes now.
    if (erase_) erase_corner();
    return false;
  }
  DLM_msg_pcmsg(kModifyUndoPrompt);
  DLM_msg_clrlin(3);
  state_ = 2;
  mask_ = 0x9;
  return true;
}

void CornerModify::run() {
  C_mgqry_update(1);
  qz::corner::set_pointer_at(CNCOM, cn::kFirstElementByte, ElementPointer{});
  radius_ = CNCOM.real(cn::kFilletRadiusByte);
  distance_ = CNCOM.real(cn::kChamferDistanceByte);
  radians_ = CNCOM.real(cn::kChamferAngleByte);
  degrees_ = radians_ * kDegreesPerRadian;
  scale_ = qz::fk3::view_scale();
  DLM_msg_clrlin(2);
  DLM_msg_pcmsg(kPickPrompt);
  for (;;) {
    prompt();
    int event = 0;
    DLM_attn_attn(mask_ | kWaitBit, &event);
    *event_ = event;
    after_wait(event);
    switch (event) {
      case kMenu: {
        int column = 0, item = 0;
        DLM_attn_mnuslt(&column, &item);
        if (menu_ == kCornerMenu || menu_ == 0 || column == -1) {
          remove_marker();
          return;
        }
        type_ = item;
        each(2);
        break;
      }
      case kEnd:
        remove_marker();
        return;
      case kPick:
        if (!pick()) return;
        break;
      case kPosition:
        position();
        break;
      case kKeyIn:
        if (!key_in()) return;
        break;
      case kConfirm:
        if (!confirm()) return;
        break;
      default:
        break;
    }
  }
}

}  // namespace

extern "C" void C_fkcn1_cnrmod(int* eventCode) {
  CornerModify command(eventCode);
  command.run();
}
