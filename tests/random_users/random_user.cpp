// Random users at the five module entries (see random_user.h): the case
// generator, its description, the run of one case in a child process with
// its report to the parent, and the mending loop.
//
// Workload: a few hundred cases per test run, a child process per run.
#include "random_user.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <sstream>

#include "QZDM/settings_windows.h"
#include "common/model_range.h"
#include "dialogue_actions.h"
#include "dwm_record.h"
#include "host/model_build.h"
#include "host/model_view.h"
#include "host/run_checks.h"
#include "host/scenario.h"
#include "host/script_reader.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzdwm.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzincl_dim.h"
#include "qzincl_ovly.h"
#include "qzincl_wn.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzwn.h"
#include "support/child_process.h"
#include "support/dm_host_settings.h"
#include "support/qz_model.h"

namespace qz::test::random_users {

const char* entry_name(Entry e) {
  switch (e) {
    case Entry::dimensioning: return "C_fkdm2_maindm";
    case Entry::corners: return "C_fkcn1_maincn";
    case Entry::offsets: return "C_fkof1_mainof";
    case Entry::windows: return "C_fkwn1_mainwn";
    case Entry::overlays: return "C_fkov1_mainov";
  }
  return "?";
}

namespace {

using Rng = std::mt19937_64;

int uniform(Rng& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }
double real_in(Rng& r, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(r); }
bool chance(Rng& r, double p) { return std::bernoulli_distribution(p)(r); }
template <class T>
const T& one_of(Rng& r, const std::vector<T>& v) {
  return v[static_cast<std::size_t>(uniform(r, 0, static_cast<int>(v.size()) - 1))];
}

// A point on a coarse grid, so that lines share their ends and meet.
std::array<double, 2> grid_point(Rng& r) { return {5.0 * uniform(r, -12, 12), 5.0 * uniform(r, -12, 12)}; }

// Points of a shape a user may aim at: on it, then its ends.
std::vector<std::array<double, 2>> aim_points(const Shape& s) {
  const auto& v = s.v;
  switch (s.kind) {
    case Shape::Kind::point:
    case Shape::Kind::text:
      return {{v[0], v[1]}};
    case Shape::Kind::line:
      return {{(v[0] + v[2]) / 2, (v[1] + v[3]) / 2}, {v[0], v[1]}, {v[2], v[3]}};
    case Shape::Kind::circle:
      return {{v[0] + v[2], v[1]}, {v[0], v[1] - v[2]}};
    case Shape::Kind::arc: {
      const double m = (v[3] + v[4]) / 2;
      return {{v[0] + v[2] * std::cos(m), v[1] + v[2] * std::sin(m)},
              {v[0] + v[2] * std::cos(v[3]), v[1] + v[2] * std::sin(v[3])},
              {v[0] + v[2] * std::cos(v[4]), v[1] + v[2] * std::sin(v[4])}};
    }
    case Shape::Kind::ellipse:
      return {{v[0] + v[2] * std::cos(v[4]), v[1] + v[2] * std::sin(v[4])}, {v[0], v[1] + v[3]}};
    case Shape::Kind::spline:
    case Shape::Kind::point_curve:
    case Shape::Kind::multiline: {
      std::vector<std::array<double, 2>> out;
      for (std::size_t k = 0; k + 1 < v.size(); k += 2) out.push_back({v[k], v[k + 1]});
      return out;
    }
    case Shape::Kind::dimension:
      return {{0.0, 0.0}};
  }
  return {{0.0, 0.0}};
}

Shape random_shape(Rng& r, const std::vector<Shape>& before) {
  Shape s;
  const int k = uniform(r, 0, 19);
  const auto p = grid_point(r);
  if (k < 7) {
    s.kind = Shape::Kind::line;
    auto q = grid_point(r);
    if (q == p) q[0] += 5.0;
    if (chance(r, 0.05)) q = {p[0] + 1e-7, p[1]};  // all but a point
    s.v = {p[0], p[1], q[0], q[1]};
  } else if (k < 9) {
    s.kind = Shape::Kind::arc;
    const double a0 = real_in(r, 0, 2 * std::numbers::pi);
    s.v = {p[0], p[1], 5.0 * uniform(r, 1, 8), a0, a0 + real_in(r, 0.1, 6.0)};
  } else if (k < 10) {
    s.kind = Shape::Kind::circle;
    s.v = {p[0], p[1], 5.0 * uniform(r, 1, 8)};
  } else if (k < 11) {
    s.kind = Shape::Kind::point;
    s.v = {p[0], p[1]};
  } else if (k < 13) {
    s.kind = Shape::Kind::text;
    s.v = {p[0], p[1]};
    s.text = one_of(r, std::vector<std::string>{"A", "R12", "%%C20", "TEXT", "12.5", std::string(40, 'T')});
  } else if (k < 15) {
    s.kind = Shape::Kind::ellipse;
    s.v = {p[0], p[1], 5.0 * uniform(r, 2, 8), 5.0 * uniform(r, 1, 4), real_in(r, 0, std::numbers::pi)};
  } else if (k < 16) {
    s.kind = Shape::Kind::spline;
    for (int n = uniform(r, 3, 5), i = 0; i < n; ++i) {
      const auto q = grid_point(r);
      s.v.insert(s.v.end(), {q[0] + 0.5 * i, q[1]});
    }
  } else if (k < 17) {
    s.kind = Shape::Kind::point_curve;
    for (int n = uniform(r, 3, 6), i = 0; i < n; ++i) {
      const auto q = grid_point(r);
      s.v.insert(s.v.end(), {q[0] + 0.5 * i, q[1]});
    }
  } else if (k < 18) {
    s.kind = Shape::Kind::multiline;
    for (int n = uniform(r, 2, 5), i = 0; i < n; ++i) {
      const auto q = grid_point(r);
      s.v.insert(s.v.end(), {q[0] + 0.5 * i, q[1]});
    }
  } else {
    // A dimension of an earlier line, else a line.
    std::vector<int> lines;
    for (std::size_t i = 0; i < before.size(); ++i)
      if (before[i].kind == Shape::Kind::line) lines.push_back(static_cast<int>(i));
    if (lines.empty()) {
      s.kind = Shape::Kind::line;
      s.v = {p[0], p[1], p[0] + 10.0, p[1]};
    } else {
      s.kind = Shape::Kind::dimension;
      const int m = one_of(r, lines);
      const auto& l = before[static_cast<std::size_t>(m)].v;
      s.v = {std::hypot(l[2] - l[0], l[3] - l[1]), 0.0};
      s.members = {m};
    }
  }
  return s;
}

// Settings a host holds, each with the entries that read it, the values a
// host keeps there and its limits; the case draws the fields its entry
// reads, now and then at a value no key-in gives (extreme_real,
// extreme_word).
enum EntryBits : unsigned {
  kDm = 1u << static_cast<int>(Entry::dimensioning),
  kCn = 1u << static_cast<int>(Entry::corners),
  kOf = 1u << static_cast<int>(Entry::offsets),
  kWn = 1u << static_cast<int>(Entry::windows),
  kOv = 1u << static_cast<int>(Entry::overlays),
  kAll = kDm | kCn | kOf | kWn | kOv,
};
unsigned entry_bit(Entry e) { return 1u << static_cast<int>(e); }

struct SettingChoice {
  const char* block;
  bool real;                  // a double at byte `offset`, else a word at word `offset`
  std::size_t offset;
  unsigned entries;           // EntryBits of the entries that read it
  std::vector<double> usual;  // values a host keeps there
  double low = 0.0, high = 0.0;  // its limits: a real's range, a word's codes
  double often = 0.0;         // the chance that a case of an entry reading it sets it
  int focus = 1;              // its weight among the entry's sizes drawn at an extreme
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kModel = qz::model::kModelLimit;
constexpr double kTurn = 2 * std::numbers::pi;
// A real that sizes or places what is built (a size, a distance, a radius,
// a scale, the units) is set in a case more often than a code.
constexpr double kSize = 0.6;
constexpr double kCode = 0.12;

// The fields, by the named offsets of the blocks' headers. Doubles of the
// window record by byte (word * 4).
const std::vector<SettingChoice>& setting_choices() {
  namespace dta = qz::dm::dta;
  namespace cm2 = qz::dm::cm2;
  namespace qck = qz::dm::qck;
  namespace cn = qz::corner::cn;
  namespace of1 = qz::corner::of1;
  namespace ovy3 = qz::ovy3;
  constexpr std::size_t dwm = 4;  // bytes of a word of the window record
  static const std::vector<SettingChoice> choices{
      // Units and resolution, read by every entry (scaling, tolerances).
      {"UNITS", true, 0, kAll, {25.4, 1.0, 304.8}, 1e-6, kModel, kSize},
      {"UNITS", true, 8, kAll, {0.001, 1e-6}, 1e-9, 1.0, kSize},
      {"UNITS", true, 24, kDm, {1e-6}, 1e-12, 1.0, kCode},
      // Dimensioning: DMDTA and DMDEF (its defaults, the same layout).
      // The overshoot and the text height size every dimension made.
      {"DMDTA", true, dta::kOvershootByte, kDm, {1.0, 2.0, 0.0}, 0.0, kModel, kSize, 2},
      {"DMDEF", true, dta::kOvershootByte, kDm, {1.0, 2.0}, 0.0, kModel, kSize},
      {"DMDTA", true, dta::kTextHeightByte, kDm, {3.5, 1.0, 10.0}, 0.0, kModel, kSize, 2},
      {"DMDEF", true, dta::kTextHeightByte, kDm, {3.5, 2.5}, 0.0, kModel, kSize},
      {"DMDTA", true, dta::kMinimumSpaceByte, kDm, {3.0, 0.0}, 0.0, kModel, kSize},
      {"DMDTA", true, dta::kSymmetricReachByte, kDm, {2.0, 0.0}, 0.0, kModel, kSize},
      {"DMDTA", true, dta::kLeaderAngleByte, kDm, {60.0, 45.0, 0.0}, -360.0, 360.0, kSize},
      {"DMDTA", true, dta::kSecondLeaderAngleByte, kDm, {60.0, 30.0}, -360.0, 360.0, kSize},
      {"DMDTA", true, dta::kPrimaryUpperDevByte, kDm, {0.1, 0.0}, -kModel, kModel, kSize},
      {"DMDTA", true, dta::kPrimaryLowerDevByte, kDm, {-0.1, 0.0}, -kModel, kModel, kSize},
      {"DMDTA", true, dta::kSecondaryUpperDevByte, kDm, {0.1}, -kModel, kModel, kCode},
      {"DMDTA", true, dta::kSecondaryLowerDevByte, kDm, {-0.1}, -kModel, kModel, kCode},
      {"DMDTA", false, dta::kPrimaryUnit, kDm, {1, 2, 3, 4, 7}, 1, 8, kCode},
      {"DMDTA", false, dta::kPrimaryForm, kDm, {0, 1, 2, 3}, 0, 3, kCode},
      {"DMDTA", false, dta::kWitnessEndMark, kDm, {4, 5, 6}, 4, 6, kCode},
      {"DMDTA", false, dta::kLengthDecimals, kDm, {2, 0, 4}, 0, 6, kCode},
      {"DMDTA", false, dta::kAngleDecimals, kDm, {1, 0, 3}, 0, 6, kCode},
      {"DMDTA", false, dta::kSecondaryDecimals, kDm, {1, 2}, 0, 6, kCode},
      {"DMDTA", false, dta::kSecondaryLayout, kDm, {0, 5550}, 0, 5550, kCode},
      {"DMDTA", false, dta::kSecondaryUnit, kDm, {0, 1, 4}, 0, 8, kCode},
      {"DMDTA", false, dta::kSecondaryForm, kDm, {0, 1}, 0, 3, kCode},
      {"DMDTA", false, dta::kDimLineEndMark, kDm, {1, 2, 4}, 0, 32, kCode},
      {"DMDTA", false, dta::kAngleCurveSwitch, kDm, {0, 1}, 0, 1, kCode},
      {"DMDTA", false, dta::kFitTolHeight, kDm, {1, 2, 3}, 1, 3, kCode},
      {"DMDTA", false, dta::kDevTolHeight, kDm, {1, 2, 3}, 1, 3, kCode},
      {"DMDTA", false, dta::kDimensionType, kDm, {1, 3, 6}, 1, 6, kCode},
      {"DMDTA", false, dta::kBoxedText, kDm, {0, 1}, 0, 1, kCode},
      {"DMCM2", false, cm2::kZeroSuppression, kDm, {0, 1, 2, 3}, 0, 3, kCode},
      {"DMCM2", false, cm2::kLeaderEndMark, kDm, {1, 4}, 0, 32, kCode},
      {"DMCM2", false, cm2::kLeaderForm56, kDm, {0, 1}, 0, 1, kCode},
      {"DMQCK", true, qck::kSpacingByte, kDm, {7.0, 10.0}, 0.0, kModel, kSize},
      // Text sizes and font of the host's system parameters, the leader's
      // factors and the character-code setting.
      {"QZPF2", true, 32, kDm, {2.5, 0.0, 40}, 0.0, kModel, kSize},
      {"QZPF2", true, 40, kDm, {2.0, 0.0, 40}, 0.0, kModel, kSize},
      {"QZPF2", true, 48, kDm, {0.5, 0.0}, 0.0, kModel, kSize},
      {"QZPF2", true, 192, kDm, {1.0, 0.5}, 0.0, kModel, kSize},
      {"QZPF2", false, 14, kDm, {2, 0, 20}, 0, 214748364, kCode},
      {"SYCOM", true, 264, kDm, {0.0, 1.0}, 0.0, kModel, kCode},
      {"SYCOM", true, 272, kDm, {0.0, 1.0}, 0.0, kModel, kCode},
      {"KANJI", false, 8, kDm, {0, 1, 3}, 0, 3, kCode},
      // Corners: the kept chamfer angle (radians), distance and fillet
      // radius, in the save area and in the working record they come to.
      {"CNSAVE", true, cn::kChamferAngleByte, kCn, {cn::kDefaultChamferAngle, 0.1, 1.5}, 1e-6, kTurn, kSize},
      {"CNSAVE", true, cn::kChamferDistanceByte, kCn, {5.0, 0.5, 40.0}, 0.0, 1e6, kSize},
      {"CNSAVE", true, cn::kFilletRadiusByte, kCn, {5.0, 0.5, 40.0}, 0.0, 1e6, kSize},
      {"CNCOM", true, cn::kChamferAngleByte, kCn, {cn::kDefaultChamferAngle}, 1e-6, kTurn, kCode},
      {"CNCOM", true, cn::kFilletRadiusByte, kCn, {5.0}, 0.0, 1e6, kCode},
      // Offsets: the kept copy count and distance, the switches.
      {"OFCM1", false, of1::kCopyCount, kOf | kCn, {1, 2, 3, 99}, 1, 99, kSize},
      {"OFCM1", true, of1::kDistanceByte, kOf, {15.0, 0.5, 0.0}, 0.0, kModel, kSize},
      {"OFCM1", false, of1::kMeasureSwitch, kOf, {0, 1}, 0, 1, kCode},
      {"OFCM1", false, of1::kCopyAttributes, kOf | kCn, {0, 1}, 0, 1, kCode},
      {"OFCM1", false, of1::kInherit, kOf, {0, 1}, 0, 1, kCode},
      {"LWLS2", true, 16, kOf, {0.35, 0.5}, 0.0, kModel, kCode},
      {"QZPF3", false, 11, kOf, {0, 1}, 0, 1, kCode},
      // Windows: the current window's record and the kept zoom factor.
      // The scale weighs most: every command of the entry reads it.
      {"DWMINFO", true, dwm * qz::dwm::kScaleWord, kWn, {1.0, 0.5, 2.0}, 0.001, 9999.0, kSize, 3},
      {"DWMINFO", true, dwm * qz::dwm::kCentreXWord, kWn, {0.0, 50.0}, -kModel, kModel, kSize},
      {"DWMINFO", true, dwm * qz::dwm::kCentreYWord, kWn, {0.0, -30.0}, -kModel, kModel, kSize},
      {"DWMINFO", true, dwm * qz::dwm::kRotationWord, kWn, {0.0, 0.5}, -kTurn, kTurn, kSize},
      {"WNCOM", true, qz::wn::kZoomFactorByte, kWn, {2.0, 0.5}, 0.001, 9999.0, kSize},
      {"WNCOM", false, qz::wn::kFitFlag, kWn, {0, 1}, 0, 1, kCode},
      {"WNCOM", false, qz::wn::kOverlayTarget, kWn, {0, 1}, 0, 1, kCode},
      // Overlays: the host's choices of the overlay commands.
      {"FKOVY3", false, ovy3::kChooseMode, kOv, {0, 1, 2}, 0, 2, kCode},
      {"FKOVY3", false, ovy3::kExistCheckMode, kOv, {0, 1}, 0, 1, kCode},
      {"FKOVY3", false, ovy3::kListContent, kOv, {0, 1}, 0, 1, kCode},
      {"FKOVY3", false, ovy3::kStoreOption, kOv, {0, 1}, 0, 1, kCode},
      {"FKOVY3", false, ovy3::kUseColourPanel, kOv, {0, 1}, 0, 1, kCode},
      {"FKOVY3", false, ovy3::kDefaultChoose, kOv, {0, 1, 2}, 0, 2, kCode},
      {"FKOVY3", false, ovy3::kDefaultChooseSet, kOv, {0, 1}, 0, 1, kCode},
      {"FKOVY3", false, ovy3::kKeepChoose, kOv, {0, 1}, 0, 1, kCode},
      {"COLR", false, 0, kOv, {0, 1}, 0, 1, kCode},
  };
  return choices;
}

// A value of a real no key-in gives, the kinds that build beyond the model
// most often: huge (+-1e300, +-1.7e308, +-1e20, +-2e9, +-2^31) with the
// chance `huge_share`, else its upper limit (a size of 1e9 passes a size's
// own bound and may still build beyond), its other limits, 0 and the
// smallest doubles, or not finite.
double extreme_real(Rng& r, const SettingChoice& s, double huge_share = 0.4) {
  static const std::vector<double> huge{1e300, -1e300, 1.7e308, -1.7e308, 1e20, -1e20,
                                        2e9,   -2e9,   2147483648.0, -2147483648.0};
  static const std::vector<double> tiny{0.0, 5e-324, -5e-324};
  static const std::vector<double> nonfinite{kInf, -kInf, kNan};
  if (chance(r, huge_share)) return one_of(r, huge);
  const int k = uniform(r, 0, 11);
  if (k < 4) return s.high;
  if (k < 6) return chance(r, 0.5) ? s.low : -s.high;
  if (k < 9) return one_of(r, tiny);
  return one_of(r, nonfinite);
}
// A word no key-in gives: 0, -1, its codes' limits and one beyond, +-2^31
// (its largest and smallest) and 2e9.
std::int32_t extreme_word(Rng& r, const SettingChoice& s) {
  const auto low = static_cast<std::int64_t>(s.low), high = static_cast<std::int64_t>(s.high);
  const std::vector<std::int64_t> values{0, -1, low, high, low - 1, high + 1, 2147483647, -2147483647 - 1,
                                         2000000000, -2000000000};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(one_of(r, values), INT32_MIN, INT32_MAX));
}

// A field the entry does not read, which it should leave alone.
const SettingChoice& random_other_setting(Rng& r, Entry e) {
  std::vector<const SettingChoice*> others;
  for (const auto& s : setting_choices())
    if ((s.entries & entry_bit(e)) == 0) others.push_back(&s);
  return *one_of(r, others);
}

Field random_field(Rng& r, const SettingChoice& s) {
  Field f;
  f.block = s.block;
  f.real = s.real;
  f.offset = static_cast<int>(s.offset);
  // A size is mostly one a host keeps (the case's one or two extreme sizes
  // come on top); a code is as often beyond its codes as not.
  const bool extreme = chance(r, s.often == kSize ? 0.3 : 0.5);
  if (s.real) f.value = extreme ? extreme_real(r, s) : one_of(r, s.usual);
  else f.word = extreme ? extreme_word(r, s) : static_cast<std::int32_t>(one_of(r, s.usual));
  return f;
}

const std::vector<std::string>& key_texts() {
  static const std::vector<std::string> texts{
      "0", "1", "5", "-5", "12.5", "45", "90", "3,4", "10,20,30", "0,0", "1e300", "-1e300", "nan", "inf", "-inf",
      "1e20", "-3e9", "1e-12", "A", "B", "ABC", "X Y", std::string(600, 'W'), "OVL1", "M1", "M2", "CUR", "NEWOV",
      ""};
  return texts;
}

// Numbers of the range's edges and beyond, alone and as either value of a
// two-value key-in (a distance and a count, a distance and an angle).
const std::vector<std::string>& extreme_key_texts() {
  static const std::vector<std::string> texts{
      "1e9", "2e9", "1.7e308", "-1.7e308", "5e-324", "2147483648", "-2147483648", "999999999", "0.001", "9999",
      "5,1e300", "1e300,2", "10,2e9", "2e9,2", "5,1.7e308", "1.7e308,1", "5,nan", "nan,3", "3,inf", "5,5e-324",
      "1e8,99", "5,2147483648", "-5,3", "5,-3", "1e9,1e9"};
  return texts;
}

Action random_action(Rng& r, const Case& c) {
  Action a;
  const int k = uniform(r, 0, 99);
  const int n = static_cast<int>(c.shapes.size());
  if (k < 32 && n > 0) {
    a.kind = chance(r, 0.1) ? Action::Kind::hover : Action::Kind::pick;
    a.element = uniform(r, 0, n - 1);
    const auto aims = aim_points(c.shapes[static_cast<std::size_t>(a.element)]);
    auto at = one_of(r, aims);
    if (chance(r, 0.15)) at = {at[0] + 1000.0, at[1] - 1000.0};  // far away from it
    a.x = at[0];
    a.y = at[1];
    if (chance(r, 0.2)) a.second = uniform(r, 0, n - 1);
  } else if (k < 48) {
    a.kind = chance(r, 0.2) ? Action::Kind::move : Action::Kind::indicate;
    const auto p = grid_point(r);
    a.x = p[0] + real_in(r, -3, 3);
    a.y = p[1] + real_in(r, -3, 3);
    if (chance(r, 0.05)) a.x = 1e7;
  } else if (k < 70) {
    a.kind = Action::Kind::key;
    a.text = one_of(r, chance(r, 0.4) ? extreme_key_texts() : key_texts());
  } else if (k < 74) {
    a.kind = Action::Kind::cancel;
  } else if (k < 80) {
    a.kind = Action::Kind::confirm;
  } else if (k < 92) {
    a.kind = Action::Kind::menu;
    a.a = chance(r, 0.9) ? uniform(r, 1, 4) : uniform(r, -1, 6);
    a.b = chance(r, 0.9) ? uniform(r, 1, 12) : uniform(r, 0, 40);
  } else if (k < 96) {
    // Mostly the windows the functions open: the settings dialog's four,
    // the line-end marks' picture menu, the overlay member list.
    a.kind = Action::Kind::popup;
    a.a = chance(r, 0.7) ? one_of(r, std::vector<int>{25, 49, 50, 51, 52, 85}) : uniform(r, 1, 120);
    a.b = uniform(r, 1, 70);
    a.c = one_of(r, std::vector<int>{4, 4, 4, 11, 10, uniform(r, 1, 12)});
    if (a.c == 11) a.d = uniform(r, 1, 12);  // the picture picked
    if (a.c == 10) a.text = one_of(r, key_texts());  // a text keyed into a field
  } else {
    a.kind = Action::Kind::end;
  }
  return a;
}

// A pick of one of the shapes at one of its aim points; lines most often,
// which every entry takes; now and then with the same shape under the pick
// (the dimensions' second pick).
Action aimed_pick(Rng& r, const Case& c) {
  Action a;
  a.kind = Action::Kind::pick;
  std::vector<int> lines;
  for (std::size_t i = 0; i < c.shapes.size(); ++i)
    if (c.shapes[i].kind == Shape::Kind::line) lines.push_back(static_cast<int>(i));
  a.element = !lines.empty() && chance(r, 0.75) ? one_of(r, lines) : uniform(r, 0, static_cast<int>(c.shapes.size()) - 1);
  const auto at = one_of(r, aim_points(c.shapes[static_cast<std::size_t>(a.element)]));
  a.x = at[0];
  a.y = at[1];
  if (chance(r, 0.3)) a.second = a.element;
  return a;
}

// A command carried through as a user means it: an item of the menu shown
// (mostly column 1), the elements it works on picked, its values keyed
// (often at the range's edges) or confirmed as kept, and a position shown.
std::vector<Action> random_command(Rng& r, const Case& c) {
  // The items of each column of the menus each entry shows: its commands
  // in column 1, their choices, the edit of what was made, the saved
  // windows and screens and the fits in the others.
  static const std::array<std::vector<int>, kEntries> menus{{
      {15, 12, 11},   // dimensioning
      {4, 4, 4},      // corners
      {3, 2, 2},      // offsets
      {8, 7, 4, 3},   // windows
      {12, 12},       // overlays
  }};
  const std::vector<int>& items = menus[static_cast<std::size_t>(c.entry)];
  const auto menu_item = [&](int column) {
    Action m;
    m.kind = Action::Kind::menu;
    m.a = column;
    m.b = uniform(r, 1, items[static_cast<std::size_t>(column - 1)]);
    return m;
  };
  const int columns = static_cast<int>(items.size());
  std::vector<Action> out;
  out.push_back(menu_item(chance(r, 0.5) ? 1 : uniform(r, 2, columns)));
  // More picks than most commands take: those a wait refuses are dropped.
  for (int n = uniform(r, 2, 4), i = 0; i < n && !c.shapes.empty(); ++i) out.push_back(aimed_pick(r, c));
  // The first value mostly one the command takes (confirmed as kept, or a
  // usual number), so that the prompts after it come; the later ones
  // confirmed as often as keyed, for a kept value the entry cannot use is
  // met only so, and keyed mostly at the range's edges.
  const auto value = [&r](bool first) {
    Action v;
    v.kind = Action::Kind::key;
    const int k = uniform(r, 0, 19);
    if (k < 10) v.kind = Action::Kind::confirm;
    else if (k < (first ? 20 : 13)) v.text = one_of(r, std::vector<std::string>{"5", "10", "2.5", "45", "3,2", "2"});
    else v.text = one_of(r, extreme_key_texts());
    return v;
  };
  const auto position = [&r] {
    Action at;
    at.kind = Action::Kind::indicate;
    const auto p = grid_point(r);
    at.x = p[0] + real_in(r, -3, 3);
    at.y = p[1] + real_in(r, -3, 3);
    return at;
  };
  for (int n = uniform(r, 2, 4), i = 0; i < n; ++i) out.push_back(value(i == 0));
  out.push_back(position());
  // Half the time a choice of another column follows (an edit of what was
  // made, a variant of the command) with its value.
  if (chance(r, 0.5)) {
    out.push_back(menu_item(uniform(r, 2, columns)));
    Action v = value(false);
    if (chance(r, 0.5)) {
      v.kind = Action::Kind::key;
      v.text = one_of(r, extreme_key_texts());
    }
    out.push_back(v);
    if (chance(r, 0.5)) out.push_back(position());
  }
  return out;
}

}  // namespace

Case generate(std::uint64_t seed) {
  Rng r(seed);
  Case c;
  c.seed = seed;
  // Dimensioning, which reads the most settings and builds the most
  // elements from them, most often.
  c.entry = static_cast<Entry>(std::discrete_distribution<int>({30, 20, 18, 20, 12})(r));
  for (int n = uniform(r, 4, 24), i = 0; i < n; ++i) c.shapes.push_back(random_shape(r, c.shapes));
  // Each field the entry reads now and then (a size more often than a
  // code), and once in a while a field of another entry.
  for (const SettingChoice& f : setting_choices()) {
    if ((f.entries & entry_bit(c.entry)) != 0 && chance(r, f.often))
      c.settings.push_back(random_field(r, f));
  }
  if (chance(r, 0.2)) c.settings.push_back(random_field(r, random_other_setting(r, c.entry)));
  // Most cases hold one or two sizes of the entry's own beyond what a
  // key-in gives, mostly huge (the units, which every entry shares, aside: at an
  // extreme they leave little to build).
  std::vector<const SettingChoice*> sizes;
  for (const SettingChoice& f : setting_choices())
    if ((f.entries & entry_bit(c.entry)) != 0 && f.real && f.often == kSize && std::string_view(f.block) != "UNITS")
      sizes.insert(sizes.end(), static_cast<std::size_t>(f.focus), &f);
  for (int n = chance(r, 0.7) ? uniform(r, 1, 2) : 0, i = 0; i < n && !sizes.empty(); ++i) {
    const SettingChoice& f = *one_of(r, sizes);
    Field x;
    x.block = f.block;
    x.real = true;
    x.offset = static_cast<int>(f.offset);
    x.value = extreme_real(r, f, 0.7);
    c.settings.push_back(x);
  }
  if (chance(r, 0.7)) {
    switch (c.entry) {
      case Entry::dimensioning: c.menus.push_back({1, 1, uniform(r, 1, 16)}); break;
      case Entry::corners: c.menus.push_back({1, 1, uniform(r, 1, 4)}); break;
      case Entry::offsets:
        c.menus.push_back({1, 1, uniform(r, 1, 3)});
        c.menus.push_back({2, uniform(r, 1, 5), uniform(r, 1, 2)});
        break;
      case Entry::windows: c.menus.push_back({1, 1, uniform(r, 1, 7)}); break;
      case Entry::overlays: c.menus.push_back({1, 1, uniform(r, 1, 2)}); break;
    }
  }
  if (chance(r, 0.15)) c.escape_at = uniform(r, 1, 3);
  if (c.entry == Entry::overlays) {
    for (int n = uniform(r, 0, 2), i = 0; i < n; ++i) {
      qzidm::WindowAnswer w;
      w.answer = uniform(r, 0, 1);
      for (int e = uniform(r, 0, 2), j = 0; j < e; ++j) w.entries.push_back(one_of(r, std::vector<std::string>{"M1", "M2", "P1", "CUR", "NONE"}));
      c.selections.push_back(w);
    }
  }
  // Mostly two or three commands carried through first, then actions of
  // every kind.
  if (chance(r, 0.85)) {
    for (int n = uniform(r, 2, 3), i = 0; i < n; ++i) {
      const std::vector<Action> command = random_command(r, c);
      c.script.insert(c.script.end(), command.begin(), command.end());
    }
  }
  for (int n = uniform(r, 3, 40), i = 0; i < n; ++i) c.script.push_back(random_action(r, c));
  add_dialogue_sessions(c);
  return c;
}

namespace {

std::string num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

std::string degrees(double radians) { return num(radians * 180.0 / std::numbers::pi); }

std::string shape_line(const Shape& s) {
  std::string out;
  auto list = [&](const char* head) {
    out = head;
    for (double x : s.v) out += " " + num(x);
  };
  switch (s.kind) {
    case Shape::Kind::point: list("point"); break;
    case Shape::Kind::line: list("line"); break;
    case Shape::Kind::circle: list("circle"); break;
    case Shape::Kind::arc:
      out = "arc " + num(s.v[0]) + " " + num(s.v[1]) + " " + num(s.v[2]) + " " + degrees(s.v[3]) + " " + degrees(s.v[4]);
      break;
    case Shape::Kind::text: out = "text " + num(s.v[0]) + " " + num(s.v[1]) + " " + s.text; break;
    case Shape::Kind::ellipse:
      out = "ellipse " + num(s.v[0]) + " " + num(s.v[1]) + " " + num(s.v[2]) + " " + num(s.v[3]) + " " + degrees(s.v[4]);
      break;
    case Shape::Kind::spline: list("spline"); break;
    case Shape::Kind::point_curve: list("point curve"); break;
    case Shape::Kind::multiline: list("multiline"); break;
    case Shape::Kind::dimension:
      list("dimension");
      out += " members";
      for (int m : s.members) out += " e" + std::to_string(m);
      break;
  }
  return out;
}

std::string action_line(const Action& a) {
  auto element = [&](const char* head) {
    std::string out = std::string(head) + " e" + std::to_string(a.element) + " at " + num(a.x) + " " + num(a.y);
    if (a.second >= 0) out += " second e" + std::to_string(a.second);
    return out;
  };
  switch (a.kind) {
    case Action::Kind::pick: return element("pick");
    case Action::Kind::hover: return element("hover");
    case Action::Kind::indicate: return "indicate " + num(a.x) + " " + num(a.y);
    case Action::Kind::move: return "move " + num(a.x) + " " + num(a.y);
    case Action::Kind::key:
      return a.text.size() > 40 ? "key " + std::string(1, a.text[0]) + " (" + std::to_string(a.text.size()) + " bytes)"
                                : "key " + a.text;
    case Action::Kind::cancel: return "cancel";
    case Action::Kind::confirm: return "confirm";
    case Action::Kind::menu: return "menu " + std::to_string(a.a) + " " + std::to_string(a.b);
    case Action::Kind::end: return "end";
    case Action::Kind::answer: return "answer " + std::to_string(a.a);
    case Action::Kind::popup:
      return "popup " + std::to_string(a.a) + " " + std::to_string(a.b) + " " + std::to_string(a.c) +
             (a.d > 0 ? " entry " + std::to_string(a.d) : std::string()) +
             (a.c == 10 ? " detail 6 text " + (a.text.size() > 40 ? std::to_string(a.text.size()) + " bytes" : a.text) : std::string());
  }
  return "?";
}

}  // namespace

std::string describe(const Case& c) {
  std::ostringstream o;
  o << "# seed " << c.seed << "\n";
  for (const Field& f : c.settings)
    o << "common " << f.block << (f.real ? " real " : " word ") << f.offset << " "
      << (f.real ? num(f.value) : std::to_string(f.word)) << "\n";
  for (const auto& m : c.menus) o << "menu " << m[0] << " " << m[1] << " " << m[2] << "\n";
  if (const auto& w = c.display_window)
    o << "display window " << num((*w)[0]) << " " << num((*w)[1]) << " " << num((*w)[2]) << " " << num((*w)[3]) << "\n";
  if (c.escape_at > 0) o << "escape from interrupt check " << c.escape_at << "\n";
  for (const auto& s : c.selections) {
    o << "selection " << s.answer;
    for (const auto& e : s.entries) o << " entry " << e;
    o << "\n";
  }
  o << "model\n";
  for (std::size_t i = 0; i < c.shapes.size(); ++i) o << "  e" << i << " = " << shape_line(c.shapes[i]) << "\n";
  o << "endmodel\nrun " << entry_name(c.entry) << "\n";
  for (const Action& a : c.script) o << "  " << action_line(a) << "\n";
  o << "endrun\n";
  return o.str();
}

namespace {

int (*entry_function(Entry e))() {
  switch (e) {
    case Entry::dimensioning: return C_fkdm2_maindm;
    case Entry::corners: return C_fkcn1_maincn;
    case Entry::offsets: return C_fkof1_mainof;
    case Entry::windows: return C_fkwn1_mainwn;
    case Entry::overlays: return C_fkov1_mainov;
  }
  return nullptr;
}

ElementPointer build_shape(ModelBuilder& b, const Shape& s, const std::vector<ElementPointer>& made) {
  const auto& v = s.v;
  auto points = [&] {
    std::vector<std::pair<double, double>> p;
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) p.emplace_back(v[k], v[k + 1]);
    return p;
  };
  switch (s.kind) {
    case Shape::Kind::point: return b.point(v[0], v[1]);
    case Shape::Kind::line: return b.line(v[0], v[1], v[2], v[3]);
    case Shape::Kind::circle: return b.circle(v[0], v[1], v[2]);
    case Shape::Kind::arc: return b.arc(v[0], v[1], v[2], v[3], v[4]);
    case Shape::Kind::text: return b.text(v[0], v[1], s.text, 3.5);
    case Shape::Kind::ellipse: return b.ellipse(v[0], v[1], v[2], v[3], v[4]);
    case Shape::Kind::spline: return b.spline(points());
    case Shape::Kind::point_curve: return b.point_curve(points());
    case Shape::Kind::multiline: {
      std::vector<std::array<double, 2>> p;
      for (const auto& [x, y] : points()) p.push_back({x, y});
      return b.multiline(p);
    }
    case Shape::Kind::dimension: {
      std::vector<ElementPointer> members;
      for (int m : s.members) members.push_back(made[static_cast<std::size_t>(m)]);
      return b.dimension(std::span<const double>(v), std::span<const ElementPointer>(members));
    }
  }
  return {};
}

qz::dlm::Step step_of(const Action& a, const std::vector<ElementPointer>& made) {
  namespace dlm = qz::dlm;
  auto element = [&](int i) { return i >= 0 && i < static_cast<int>(made.size()) ? made[static_cast<std::size_t>(i)] : ElementPointer{}; };
  switch (a.kind) {
    case Action::Kind::pick: return dlm::pick(element(a.element), a.x, a.y, element(a.second));
    case Action::Kind::hover: return dlm::hover(element(a.element), a.x, a.y, element(a.second));
    case Action::Kind::indicate: return dlm::indicate(a.x, a.y);
    case Action::Kind::move: return dlm::move(a.x, a.y);
    case Action::Kind::key: return dlm::key(a.text);
    case Action::Kind::cancel: return dlm::key_cancel();
    case Action::Kind::confirm: return dlm::confirm();
    case Action::Kind::menu: return dlm::menu(a.a, a.b);
    case Action::Kind::end: return dlm::end();
    case Action::Kind::answer: return dlm::answer(a.a);
    case Action::Kind::popup:
      return a.c == 10 ? dlm::popup_detail(a.a, a.b, 10, 6, a.text) : dlm::popup(a.a, a.b, a.c, a.d);
  }
  return dlm::end();
}

void put_field(const Field& f) {
  const qz::host::SettingsBlock* b = qz::host::find_settings_block(f.block);
  if (b == nullptr) return;
  unsigned char bytes[8];
  if (f.real) {
    std::memcpy(bytes, &f.value, 8);
    b->put(static_cast<std::size_t>(f.offset), std::span<const unsigned char>(bytes, 8));
  } else {
    std::memcpy(bytes, &f.word, 4);
    b->put(4 * static_cast<std::size_t>(f.offset), std::span<const unsigned char>(bytes, 4));
  }
}

// The script line a stand-in fault names ("(script line N)"), 0 none.
int fault_line(const std::string& f) {
  const std::size_t at = f.find("(script line ");
  return at == std::string::npos ? 0 : std::atoi(f.c_str() + at + 13);
}

// True when the fault is the script's own: the user cannot click a greyed
// item or press a button of a window that is not open.
bool script_fault(const std::string& f) {
  return fault_line(f) > 0 && (f.find("which is greyed") != std::string::npos || f.find("which is not open") != std::string::npos);
}

// The window scale's limits, of the drawing windows, the saved windows and
// screens and the kept zoom factor.
constexpr double kMinScale = 0.001;
constexpr double kMaxScale = 9999.0;

// What is wrong with `v` for a value of the model's range, empty when
// nothing.
std::string model_value_fault(double v) {
  if (!std::isfinite(v)) return "is not finite";
  if (!qz::model::within_model(v)) return "is beyond the model's range";
  return {};
}
std::string scale_fault(double v) {
  if (!std::isfinite(v)) return "is not finite";
  if (!(v >= kMinScale && v <= kMaxScale)) return "is beyond the window scale's limits";
  return {};
}
std::string finite_fault(double v) { return std::isfinite(v) ? std::string() : "is not finite"; }

// A whole word of the dump that is a number ("nan" and "inf" too).
bool number_word(const std::string& w, double& v) {
  if (w.empty()) return false;
  char* end = nullptr;
  v = std::strtod(w.c_str(), &end);
  return end == w.c_str() + w.size();
}

// The faults of one line of the model dump (model_view.h), by field: the
// word before a number names it. Lines of coordinates, sizes and saved
// windows judge each number by the model's range, but angles and rotations
// (finite), scales (the window scale's limits) and the integers among them
// (counts, numbers of windows and viewports, pages, codes: not judged);
// every other line only that its numbers are finite.
std::vector<std::string> dump_line_faults(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  std::vector<std::string> out;
  if (w.empty()) return out;
  static const std::set<std::string> sized{"point", "line", "circle", "arc", "closed", "multi-line", "grid",
                                           "text", "values", "special", "window", "screen", "width"};
  // An arc's "from" and "to" are its angles, a line's its ends.
  const std::set<std::string> angles = w[0] == "arc" ? std::set<std::string>{"rotation", "angle", "from", "to"}
                                                     : std::set<std::string>{"rotation", "angle"};
  static const std::set<std::string> integers{"justification", "integers", "padding", "of", "page", "viewport",
                                              "entry", "uses", "window", "screen"};
  const bool judged = sized.count(w[0]) > 0 && !(w.size() > 1 && w[0] == "text" && w[1] == "bytes");
  std::string field = w[0];
  for (std::size_t i = 1; i < w.size(); ++i) {
    double v = 0.0;
    if (!number_word(w[i], v)) {
      field = w[i];
      continue;
    }
    std::string fault;
    if (!judged || angles.count(field) > 0 || integers.count(field) > 0) fault = finite_fault(v);
    else if (field == "scale") fault = scale_fault(v);
    else fault = model_value_fault(v);
    if (!fault.empty()) out.push_back(field + " " + w[i] + " " + fault);
  }
  return out;
}

// The facts of every open model beyond their range: the dump's lines (but
// a text's own bytes), by field, and the reals of every curve whose
// payload is all reals (its points and parameters), which the dump does
// not decode.
std::vector<std::string> model_faults() {
  std::vector<std::string> out;
  for (int m = 1; m <= 400; ++m) {
    if (!qz::mlt::is_open(m)) continue;
    std::ostringstream dump;
    qz::host::write_dump(m, dump);
    std::istringstream lines(dump.str());
    std::string element, line;
    while (std::getline(lines, line)) {
      if (line.find("text bytes") != std::string::npos) continue;
      if (!line.empty() && line[0] != ' ') element = line;
      for (const std::string& f : dump_line_faults(line)) out.push_back(element + ": " + line + ": " + f);
    }
    const RawModel raw{m};
    for (std::int32_t e = 1; e < raw.header_end(); e += 12) {
      if (!raw.live(e) || raw.type(e) != 15) continue;
      const int subtype = static_cast<int>((static_cast<std::uint32_t>(raw.h(e)) >> 8) & 0xFF);
      if (subtype == 2) continue;
      const std::int32_t rec = raw.h(e + 7);
      const std::int32_t len = raw.d(rec);
      for (std::int32_t w = rec + 2; w + 1 < rec + len; w += 2) {
        std::int32_t words[2] = {raw.d(w), raw.d(w + 1)};
        double v;
        std::memcpy(&v, words, 8);
        if (const std::string f = model_value_fault(v); !f.empty()) {
          out.push_back(std::to_string(m) + ":" + std::to_string(e) + " curve real " + std::to_string((w - rec - 2) / 2) +
                        " " + num(v) + " " + f);
          break;
        }
      }
    }
  }
  return out;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

WindowState window_state() {
  WindowState s;
  for (int n = 1; n <= kWindowsChecked; ++n) {
    s.exists[static_cast<std::size_t>(n)] = qz::dwm::window_exists(n);
    if (s.exists[static_cast<std::size_t>(n)]) s.records[static_cast<std::size_t>(n)] = qz::dwm::window_info(n);
  }
  s.zoom = WNCOM.real(qz::wn::kZoomFactorByte);
  return s;
}

std::vector<std::string> window_faults(const WindowState& before, const WindowState& after) {
  std::vector<std::string> out;
  const struct {
    const char* name;
    std::size_t word;
    std::string (*judge)(double);
  } fields[] = {{"centre x", qz::dwm::kCentreXWord, model_value_fault},
                {"centre y", qz::dwm::kCentreYWord, model_value_fault},
                {"rotation", qz::dwm::kRotationWord, finite_fault},
                {"scale", qz::dwm::kScaleWord, scale_fault}};
  for (int n = 1; n <= kWindowsChecked; ++n) {
    const auto k = static_cast<std::size_t>(n);
    if (!after.exists[k]) continue;
    for (const auto& f : fields) {
      const double v = qz::dwm::real(after.records[k], f.word);
      if (before.exists[k] && same_bits(v, qz::dwm::real(before.records[k], f.word))) continue;
      if (const std::string why = f.judge(v); !why.empty())
        out.push_back("window " + std::to_string(n) + " " + f.name + " " + num(v) + " " + why);
    }
  }
  if (!same_bits(after.zoom, before.zoom))
    if (const std::string why = scale_fault(after.zoom); !why.empty())
      out.push_back("kept zoom factor " + num(after.zoom) + " " + why);
  return out;
}

namespace {

std::string one_line(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

// The child: builds the case, runs it and writes its report to `out`.
[[noreturn]] void child_run(const Case& c, const ChildSetUp& setup, int out) {
  int model = setup ? setup(c) : 0;
  if (model == 0) {
    model = C_mltmi_miopen(12, 16);
    C_mltmi_micrnt(model);
    C_mltmi_miactv(model);
  }
  ModelBuilder b(model);
  if (!setup || model == 0 || RawModel{model}.header_end() <= 1) {
    b.model_header();
    b.view();
  }
  std::vector<ElementPointer> made;
  for (const Shape& s : c.shapes) made.push_back(build_shape(b, s, made));
  C_mgqry_update(1);
  fill_dim_host_settings();
  declare_settings_windows();
  for (const Field& f : c.settings) put_field(f);
  qz::dlm::clear_menu_selections();
  for (const auto& m : c.menus) qz::dlm::select_item(m[0], m[1], m[2]);
  if (const auto& w = c.display_window)
    qz::display::set_window_rectangle(qz::display::Rectangle{(*w)[0], (*w)[1], (*w)[2], (*w)[3]});
  // The interrupt checks of both kinds answer "stop" (2) from that check on.
  switch (c.escape_at) {
    case 1: qz::dlm::script_abort({2, 2, 2, 2, 2, 2, 2, 2}); qz::dlm::script_peek({2, 2, 2, 2, 2, 2, 2, 2}); break;
    case 2: qz::dlm::script_abort({0, 2, 2, 2, 2, 2, 2, 2}); qz::dlm::script_peek({0, 2, 2, 2, 2, 2, 2, 2}); break;
    case 3: qz::dlm::script_abort({0, 0, 2, 2, 2, 2, 2, 2}); qz::dlm::script_peek({0, 0, 2, 2, 2, 2, 2, 2}); break;
    default: break;
  }
  qz::host::put_selections(c.selections);
  const WindowState windows_before = window_state();
  qz::dlm::Script script;
  for (std::size_t i = 0; i < c.script.size(); ++i) {
    script.push_back(step_of(c.script[i], made));
    script.back().line = static_cast<int>(i + 1);
  }
  qz::host::RunOptions options;
  options.allow_exhausted = true;
  options.allow_unused = true;
  options.remover = [](const ElementPointer& e) { qz::host::take_out_preview(e); };
  options.alive = [](const ElementPointer& e) {
    int status = 1;
    C_mgqry_ptrchk(&e, &status);
    return status == 0;
  };
  int (*fn)() = entry_function(c.entry);
  const qz::host::RunRecord run = qz::host::run_checked([fn] { return fn(); }, script, options);

  std::set<std::size_t> drop;
  std::size_t outwaited = 0;
  for (const qz::dlm::Wait& w : run.waits) {
    // A step the wait refused, a pick of a class it does not select among
    // them (the dialogue stand-in refuses it), is dropped.
    if (w.refused && w.line > 0) drop.insert(static_cast<std::size_t>(w.line - 1));
    if (w.unscripted && !w.refused) ++outwaited;
  }
  std::ostringstream o;
  std::vector<std::string> faults;
  for (const std::string& f : run.faults) {
    if (script_fault(f)) {
      drop.insert(static_cast<std::size_t>(fault_line(f) - 1));
    } else if (f.rfind("MQZD_", 0) == 0 && f.find(": no scripted answer") != std::string::npos) {
      o << "unanswered\n";  // a selection window the script has no answer for
    } else if (const std::size_t at = f.find(" is not listed"); f.rfind("MQZD_", 0) == 0 && at != std::string::npos) {
      const std::size_t from = f.find(": ") + 2;
      o << "unlisted " << f.substr(from, at - from) << "\n";  // a name the window does not offer
    } else {
      faults.push_back(f);
    }
  }
  for (const std::size_t s : drop) o << "drop " << s << "\n";
  o << "outwaited " << outwaited << "\nunused " << run.steps_left << "\nreturned " << run.returned << "\n";
  // A refused step stops the script: what follows says nothing of the function.
  const bool refused = std::any_of(run.waits.begin(), run.waits.end(), [](const auto& w) { return w.refused; });
  if (!refused) {
    for (const std::string& f : faults) o << "fault " << one_line(f) << "\n";
    for (const std::string& p : run.problems) o << "problem " << one_line(p) << "\n";
  }
  for (const std::string& f : model_faults()) o << "beyond " << one_line(f) << "\n";
  for (const std::string& f : window_faults(windows_before, window_state())) o << "beyond " << one_line(f) << "\n";
  o << "done\n";
  const std::string text = o.str();
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = write(out, text.data() + at, text.size() - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  _exit(0);
}

}  // namespace

RunResult run_once(const Case& c, std::chrono::milliseconds bound, const ChildSetUp& setup) {
  RunResult result;
  int report[2], errors[2];
  if (pipe(report) != 0 || pipe(errors) != 0) {
    result.end = RunResult::End::crashed;
    result.child_error = "no pipe for the child";
    return result;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The report goes on descriptor 3, and everything the child prints (a
    // sanitizer's report, a test failure in the child) to the error pipe.
    dup2(errors[1], 1);
    dup2(errors[1], 2);
    dup2(report[1], 3);
    if (::close_range(4, ~0U, 0) != 0)
      for (int fd = 4; fd < 65536; ++fd) ::close(fd);
    child_run(c, setup, 3);
  }
  close(report[1]);
  close(errors[1]);
  std::string text, err;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  bool open[2] = {true, true};
  bool late = false;
  while (open[0] || open[1]) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    pollfd fds[2] = {{report[0], static_cast<short>(open[0] ? POLLIN : 0), 0}, {errors[0], static_cast<short>(open[1] ? POLLIN : 0), 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k) {
      if (!open[k] || fds[k].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(k == 0 ? report[0] : errors[0], buf, sizeof buf);
      if (n <= 0) open[k] = false;
      else (k == 0 ? text : err).append(buf, static_cast<std::size_t>(n));
    }
  }
  if (late) kill(pid, SIGKILL);
  const int status = qz::test::detail::wait_status(pid);
  close(report[0]);
  close(errors[0]);
  if (late) {
    result.end = RunResult::End::timed_out;
    return result;
  }
  const bool done = text.size() >= 5 && text.compare(text.size() - 5, 5, "done\n") == 0;
  if (!done || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.end = RunResult::End::crashed;
    result.child_error = (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                              : "exit status " + std::to_string(WEXITSTATUS(status))) +
                         (err.empty() ? std::string() : ":\n" + err.substr(0, 8000));
    return result;
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t sp = line.find(' ');
    const std::string head = line.substr(0, sp), rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (head == "drop") result.drop.push_back(std::stoul(rest));
    else if (head == "outwaited") result.outwaited = std::stoul(rest);
    else if (head == "unused") result.unused = std::stoul(rest);
    else if (head == "returned") result.returned = std::stoi(rest);
    else if (head == "fault") result.faults.push_back(rest);
    else if (head == "problem") result.problems.push_back(rest);
    else if (head == "beyond") result.beyond.push_back(rest);
    else if (head == "unanswered") ++result.unanswered;
    else if (head == "unlisted") result.unlisted.push_back(rest);
  }
  return result;
}

Case line_case(Entry entry, std::vector<Action> script) {
  Case c;
  c.entry = entry;
  Shape l;
  l.kind = Shape::Kind::line;
  l.v = {0, 0, 100, 0};
  c.shapes = {l};
  c.script = std::move(script);
  return c;
}

Verdict run_mended(Case c, std::chrono::milliseconds bound, int max_runs, const ChildSetUp& setup,
                   const std::function<void()>& before_run) {
  Verdict v;
  for (v.runs = 1;; ++v.runs) {
    if (before_run) before_run();
    const RunResult r = run_once(c, bound, setup);
    std::string why;
    if (r.end == RunResult::End::timed_out) why += "the run took longer than " + std::to_string(bound.count()) + " ms\n";
    if (r.end == RunResult::End::crashed) why += "the run crashed: " + r.child_error + "\n";
    for (const auto& f : r.beyond) why += "beyond its range: " + f + "\n";
    const bool mend = !r.drop.empty() || r.outwaited > 0 || r.unused > 0 || r.unanswered > 0 || !r.unlisted.empty();
    if (!why.empty() || !mend || v.runs >= max_runs) {
      if (why.empty() && mend)
        why += "the script still needed mending after " + std::to_string(v.runs) + " runs: never judged\n";
      for (const auto& f : r.faults) why += "dialogue fault: " + f + "\n";
      for (const auto& p : r.problems) why += "run check: " + p + "\n";
      v.failed = !why.empty();
      v.why = why;
      v.mended = c;
      return v;
    }
    // A name the selection window does not list is not chosen; a window
    // the script has no answer for is closed choosing nothing.
    for (const std::string& name : r.unlisted)
      for (auto& w : c.selections) std::erase(w.entries, name);
    if (r.unlisted.empty())
      for (std::size_t k = 0; k < r.unanswered; ++k) c.selections.push_back(qzidm::WindowAnswer{});
    // Only the first step to drop goes: what the function did after it
    // depended on it, so the later ones are judged again in the next run.
    if (!r.drop.empty() && r.drop.front() < c.script.size())
      c.script.erase(c.script.begin() + static_cast<std::ptrdiff_t>(r.drop.front()));
    if (r.drop.empty()) {
      // The function returned before the steps left, or waited beyond the
      // script: those steps go, or the user ends it.
      if (r.unused > 0) c.script.resize(c.script.size() - std::min(r.unused, c.script.size()));
      for (std::size_t k = 0; k < r.outwaited; ++k) c.script.push_back(Action{});
    }
  }
}

}  // namespace qz::test::random_users
