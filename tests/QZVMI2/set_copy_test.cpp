// Set copies of the element transform (modes 1, 11, 21, 31 and their
// inheritance forms 101 to 131): the new set with copies of the members,
// the header values, attributes and additional data it takes from the
// source, the texts through the geometry service's rule, the display calls
// of each mode, offset-curve members, and the removal of a half-built copy
// after every kind of failure part way.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "qz_geom2d.h"
#include "qzcrt.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzvmi2.h"
#include "QZVMI2/mirrored_set.h"
#include "plane_transforms.h"
#include "support/xform_fixture.h"

namespace qz::test {
namespace {

const double kMirrorDouble[5] = {0, 0, -1, 0, -2};  // x -> -2x, y -> 2y

class SetCopyTest : public qz::test::MirroredSetModel {
 protected:
  std::vector<std::int32_t> header_values(const ElementPointer& e) {
    std::vector<std::int32_t> v(QZ_HEADER_VALUES, -1);
    int length = 0;
    EXPECT_EQ(C_mgqry_retrvh(&e, v.data(), &length), 0);
    return v;
  }
  // Header indices of the live elements of the model.
  std::set<std::int32_t> live() {
    std::set<std::int32_t> out;
    for (std::int32_t e = 1; e < build->raw().header_end(); e += 12)
      if (build->raw().live(e)) out.insert(e);
    return out;
  }
  // End points of a line record, the one of smaller x (then y) first: the
  // normalisation of a moved line may turn its direction round.
  std::vector<double> ends(const ElementPointer& line) {
    const auto r = reals(line, 5);
    const auto l = qz::geom::load_line(r.data());
    auto p = l.at(r[3]), q = l.at(r[4]);
    if (q.x < p.x - 1e-9 || (std::abs(q.x - p.x) <= 1e-9 && q.y < p.y)) std::swap(p, q);
    return {p.x, p.y, q.x, q.y};
  }
  ElementPointer copy(int mode, const ElementPointer& set, const double* to, int expect = 0) {
    ElementPointer result{};
    int status = -1;
    C_mgrpl_trelem(mode, kIdentity, to, &set, &result, &status);
    EXPECT_EQ(status, expect) << "mode " << mode;
    return result;
  }
};

void expect_ends(const std::vector<double>& got, const std::vector<double>& want, const std::string& why) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << why << ", value " << k;
}

// ---- what a copy holds ----

TEST_F(SetCopyTest, CopyHoldsMembersAttributesAndTransformedTexts) {
  UNITS.set_real(16, 0.0);
  std::vector<double> sub(8, 0.0);
  sub[6] = 5.0;
  const ElementPointer data = store_reals(3009, 0, sub);
  const ElementPointer line = build->line(1, 2, 4, 2);
  const ElementPointer text = build->text(2, 1, "AB");
  const ElementPointer arc = build->arc(0, 0, 1, 0.0, kPi / 2);
  std::vector<ElementPointer> list{data, line, text, arc, {model, 0}};
  ElementPointer set{};
  int status = -1;
  C_mecrt_makset(3015, 12, 1, list.data(), &set, &status);
  ASSERT_EQ(status, 0);
  std::int32_t hv[QZ_HEADER_VALUES] = {3015, 12, 1, 3, 2, 6, 1, 4};
  C_mgrpl_replch(&set, hv);
  const ElementPointer attribute = build->attribute(set, {42});

  const ElementPointer made = copy(21, set, kMirrorDouble);
  ASSERT_NE(made.index, 0);
  ASSERT_NE(made.index, set.index);
  // Type, subtype, shown flag, style, width, colour and line ends of the source.
  auto v = header_values(made);
  EXPECT_EQ(std::vector<std::int32_t>(v.begin(), v.begin() + 8),
            (std::vector<std::int32_t>{3015, 12, 1, 3, 2, 6, 1, 4}));
  // The attribute is linked to both sets.
  int type = 0, count = 0, parents = 0, attributes = 0;
  ASSERT_EQ(C_meqry_qryset(&made, &type, &count, &parents, &attributes), 0);
  EXPECT_EQ(attributes, 1);
  EXPECT_EQ(build->raw().list(build->raw().h(made.index + 9)), std::vector<std::int32_t>{attribute.index});

  // Members: new elements of the same types in the same order; the source's
  // own members are still the source's alone.
  const auto copies = members(made);
  ASSERT_EQ(copies.size(), 4u);
  const std::vector<ElementPointer> originals{data, line, text, arc};
  for (std::size_t k = 0; k < copies.size(); ++k) {
    EXPECT_NE(copies[k].index, originals[k].index);
    EXPECT_EQ(C_mgqry_getgt(&copies[k]), C_mgqry_getgt(&originals[k]));
    EXPECT_EQ(C_meqry_qrymem(&copies[k]), 1);
    EXPECT_EQ(C_meqry_qrymem(&originals[k]), 1);
  }
  EXPECT_EQ(members(set).size(), 4u);

  // Mode 21 moves the copy; the source stays where it was.
  EXPECT_EQ(real(data, 6), 5.0);
  EXPECT_EQ(real(copies[0], 6), 10.0) << "sub-data value rescaled";
  expect_ends(ends(line), {1, 2, 4, 2}, "source line kept");
  const auto r = reals(copies[1], 5);
  EXPECT_LT(r[3], r[4]) << "copied line normalised";
  expect_ends(ends(copies[1]), {-8, 4, -2, 4}, "copied line");
  ASSERT_NO_FATAL_FAILURE(expect_mirrored_text(copies[2]));
  std::int32_t w[7];
  ASSERT_EQ(C_mgqry_retrve_l(&text, 7, 0, w), 0);
  double pos[2];
  std::memcpy(pos, w + 3, sizeof pos);
  EXPECT_DOUBLE_EQ(pos[0], 2.0) << "source text kept";
  expect_mirrored_arc(copies[3]);
  EXPECT_MODEL_SOUND(model);
}

// The mode table on sets: which set moves and the display calls (S the
// source set, C the copy).
TEST_F(SetCopyTest, ModeTableOfSetCopies) {
  struct Case {
    int mode;
    bool source_moves;
    std::vector<std::string> display;
  };
  const Case cases[] = {
      {1, true, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 S"}},
      {11, true, {"SSR_ssr_ssr 5 0 C"}},
      {101, true, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 S"}},
      {111, true, {"SSR_ssr_ssr 5 0 C"}},
      {21, false, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 C"}},
      {31, false, {}},
      {121, false, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 C"}},
      {131, false, {}},
  };
  for (const auto& c : cases) {
    const ElementPointer line = build->line(1, 2, 4, 2);
    const ElementPointer set = build->set(3019, 0, {line});
    qz::display::reset();
    const ElementPointer made = copy(c.mode, set, kShift);
    ASSERT_NE(made.index, 0) << "mode " << c.mode;
    const auto copies = members(made);
    ASSERT_EQ(copies.size(), 1u) << "mode " << c.mode;
    ASSERT_NE(copies[0].index, line.index);
    const ElementPointer& moved = c.source_moves ? line : copies[0];
    const ElementPointer& kept = c.source_moves ? copies[0] : line;
    expect_ends(ends(moved), {11, 7, 14, 7}, "moved, mode " + std::to_string(c.mode));
    expect_ends(ends(kept), {1, 2, 4, 2}, "kept, mode " + std::to_string(c.mode));
    std::vector<std::string> want;
    for (std::string s : c.display) {
      s.replace(s.size() - 1, 1, s.back() == 'S' ? at_(set) : at_(made));
      want.push_back(s);
    }
    EXPECT_EQ(qz::display::log(), want) << "mode " << c.mode;
    EXPECT_MODEL_SOUND(model);
  }
}

// Header values of the copy by mode, inheritance switch and COLR word 4;
// attributes by SETAT word 1 and inheritance switch 4.
TEST_F(SetCopyTest, HeaderValuesAndAttributesFollowTheSwitches) {
  struct Case {
    int mode;
    bool colour_switch;      // inheritance switch 3
    bool attribute_switch;   // inheritance switch 4
    int colr4;               // COLR word 4
    int setat1;              // SETAT word 1
    int colour;              // colour of the copy
    bool attributes_copied;
  };
  const Case cases[] = {
      {1, false, false, 0, 0, 6, true},  {1, false, false, 1, 0, 0, true},  {1, false, false, 0, 1, 6, false},
      {101, false, false, 0, 0, 9, false}, {101, true, true, 0, 0, 6, true}, {121, true, true, 0, 1, 6, false},
  };
  for (const auto& c : cases) {
    MODAL.word(0) = 9;
    C_styl2_stinhert(3, c.colour_switch ? 1 : 0);
    C_styl2_stinhert(4, c.attribute_switch ? 1 : 0);
    COLR.word(4) = c.colr4;
    SETAT.word(1) = c.setat1;
    const ElementPointer line = build->line(1, 2, 4, 2);
    const ElementPointer set = build->set(3019, 0, {line});
    std::int32_t hv[QZ_HEADER_VALUES] = {3019, 0, 1, 3, 2, 6, 1, 4};
    C_mgrpl_replch(&set, hv);
    build->attribute(set);
    const ElementPointer made = copy(c.mode, set, kShift);
    ASSERT_NE(made.index, 0);
    const auto v = header_values(made);
    EXPECT_EQ(v[3], 3) << "style, mode " << c.mode;
    EXPECT_EQ(v[4], 2) << "width, mode " << c.mode;
    EXPECT_EQ(v[5], c.colour) << "colour, mode " << c.mode;
    EXPECT_EQ(v[6], 1);
    EXPECT_EQ(v[7], 4);
    EXPECT_EQ(build->raw().h(made.index + 9) != 0, c.attributes_copied) << "mode " << c.mode;
    EXPECT_MODEL_SOUND(model);
  }
}

// A leader note with its text in a gap (3018, subtype 4): a plain copy
// takes the source's additional data; an inherited copy takes style and
// width only by the switches, else the current width.
TEST_F(SetCopyTest, GapNoteTakesAdditionalDataOrInheritedWidth) {
  const std::int32_t item = 77;
  auto note = [&](int width) {
    const ElementPointer text = build->text(0, 0, "A");
    const ElementPointer set = build->set(3018, 4, {text});
    std::int32_t hv[QZ_HEADER_VALUES] = {3018, 4, 1, 3, width, 6, 1, 4};
    C_mgrpl_replch(&set, hv);
    EXPECT_EQ(C_mgrpl_repadta(&set, 0, 5301, 1, &item), 0);
    return set;
  };
  {
    const ElementPointer set = note(2);
    const ElementPointer made = copy(31, set, kShift);
    EXPECT_EQ(C_mgqry_getdlen(&made), C_mgqry_getdlen(&set)) << "additional data copied";
    EXPECT_EQ(header_values(made)[4], 2);
  }
  struct Case {
    int source_width;
    bool style_switch, width_switch, user_switch;
    int current_code;       // LWLS2 word 1
    int style, width, ends; // of the copy (ends: start mark)
    double user_width;      // width-table width of the copy (0: none)
  };
  const Case cases[] = {
      {2, true, true, false, 0, 3, 2, 1, 0.0},     // plain width inherited
      {2, false, false, false, 0, 0, 0, 0, 0.0},   // nothing inherited, current plain: width and ends 0
      {0, false, false, false, 0, 0, 0, 1, 0.0},   // width 0 kept
      {2, false, false, false, 100, 0, 100, 0, 0.25},  // current width-table width
      {100, false, false, true, 0, 0, 100, 1, 0.5},    // source's width-table width
  };
  for (const auto& c : cases) {
    C_styl2_stinhert(0, c.style_switch ? 1 : 0);
    C_styl2_stinhert(1, c.width_switch ? 1 : 0);
    C_styl2_stinhert(2, c.user_switch ? 1 : 0);
    const ElementPointer set = note(2);
    if (c.source_width == 100) {
      ASSERT_EQ(C_styl2_chgwdth(&set, 100, 0.5, 3), 0);
    }
    if (c.source_width == 0) C_mgrpl_chghlw(&set, 0);
    if (c.current_code == 100) {
      const ElementPointer holder = build->line(0, 0, 1, 0);
      ASSERT_EQ(C_styl2_chgwdth(&holder, 100, 0.25, 2), 0);
      ASSERT_EQ(C_styl2_lwmod(100, 2, 0.25), 0);
    } else {
      ASSERT_EQ(C_styl2_lwmod(c.current_code, 0, 0.0), 0);
    }
    const ElementPointer made = copy(131, set, kShift);
    ASSERT_NE(made.index, 0);
    const auto v = header_values(made);
    EXPECT_EQ(v[3], c.style) << "source width " << c.source_width;
    EXPECT_EQ(v[4], c.width) << "source width " << c.source_width;
    EXPECT_EQ(v[6], c.ends) << "source width " << c.source_width;
    EXPECT_EQ(C_mgqry_getdlen(&made) != 0, c.user_width != 0.0) << "no additional data but a width item";
    if (c.user_width != 0.0) {
      int code = 0, entry = 0, attribute = 0;
      double w = 0.0;
      ASSERT_EQ(C_mgqry_getwdth(&made, &code, &entry, &attribute, &w), 0);
      EXPECT_EQ(code, 100);
      EXPECT_DOUBLE_EQ(w, c.user_width);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

// An offset-curve member is not copied: the element its work word names
// takes its place, and one whose work word is 0 adds nothing (it used to
// repeat the member added before it).
TEST_F(SetCopyTest, OffsetCurveMembersByWorkWord) {
  const ElementPointer a = build->line(0, 0, 1, 0);
  const ElementPointer offset = store_reals(15, 2, std::vector<double>(8, 0.0));
  const ElementPointer b = build->line(0, 1, 1, 1);
  const ElementPointer set = build->set(3019, 0, {a, offset, b});
  {
    const ElementPointer made = copy(21, set, kShift);
    const auto copies = members(made);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0].index, copies[1].index);
    EXPECT_EQ(C_mgqry_getgt(&copies[1]), 2);
    expect_ends(ends(copies[1]), {10, 6, 11, 6}, "the copy of b follows the copy of a");
    EXPECT_MODEL_SOUND(model);
  }
  {
    const ElementPointer stand_in = store_reals(15, 2, std::vector<double>(8, 0.0));
    build->raw().set_h(offset.index + 3, stand_in.index);
    const ElementPointer made = copy(21, set, kShift);
    const auto copies = members(made);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[1].index, stand_in.index);
    EXPECT_EQ(build->raw().list(build->raw().h(stand_in.index + 8)), std::vector<std::int32_t>{made.index});
    EXPECT_MODEL_SOUND(model);
  }
}

// ---- failures part way ----

// A set copy that fails part way leaves no trace: the copy's set and
// every member copy are taken out again, whatever the status; the source
// is untouched.
class SetCopyFailure : public SetCopyTest {
 protected:
  void SetUp() override {
    SetCopyTest::SetUp();
    a = build->line(1, 2, 4, 2);
    t = build->text(0, 0, "AB");
    b = build->line(0, 1, 1, 1);
    set = build->set(3019, 0, {a, t, b});
    build->attribute(set);
  }
  // Runs the copy and checks what must hold after it: on success a whole
  // copy, on failure nothing new; either way the source as it was.
  int attempt(int mode) {
    const auto before = live();
    const auto source = reals(a, 5);
    ElementPointer result{};
    int status = -1;
    C_mgrpl_trelem(mode, kIdentity, kShift, &set, &result, &status);
    qz::vmi1::fail_store(0);
    qz::crt::fail_nth(0);
    if (status == 0) {
      EXPECT_EQ(members(result).size(), 3u);
      EXPECT_EQ(live().size(), before.size() + 4);
    } else {
      EXPECT_EQ(result.index, 0) << "status " << status;
      EXPECT_EQ(live(), before) << "status " << status;
    }
    if (mode == 21 || status != 0) {
      EXPECT_EQ(reals(a, 5), source);
    }
    EXPECT_EQ(members(set).size(), 3u);
    EXPECT_MODEL_SOUND(model);
    return status;
  }
  ElementPointer a{}, t{}, b{}, set{};
};

TEST_F(SetCopyFailure, EveryFailingStoreOrExpansion) {
  int failures = 0;
  for (long n = 1; n < 40; ++n) {
    qz::vmi1::fail_store(n);
    const int status = attempt(n % 2 == 0 ? 21 : 1);
    if (status == 0) break;
    EXPECT_EQ(status, 100) << "store " << n;
    ++failures;
  }
  EXPECT_GE(failures, 8) << "set, attribute, three member copies and their additions";
}

TEST_F(SetCopyFailure, EveryFailingAllocation) {
  int failures = 0;
  for (long n = 1; n < 60; ++n) {
    const long before = qz::crt::calls();
    qz::crt::fail_nth(n);
    const int status = attempt(21);
    if (status != 0) ++failures;
    if (qz::crt::calls() - before < n) break;  // the copy made fewer calls
  }
  EXPECT_GE(failures, 1);
}

TEST_F(SetCopyFailure, ModelLimitReachedPartWay) {
  // Room for the set and a member or two: the copy runs out part way.
  for (int extra : {8, 20, 30, 40}) {
    qz::vmi1::set_limits(model, -1, build->raw().data_end() - 1 + extra);
    EXPECT_EQ(attempt(31), 100) << "extra " << extra;
  }
  qz::vmi1::set_limits(model, -1, -1);
}

TEST_F(SetCopyFailure, OtherStatusesAlsoRemoveTheCopy) {
  // A work word naming no live element: the member cannot be added
  // (status 1), after the set and a member copy were made.
  const ElementPointer offset = store_reals(15, 2, std::vector<double>(8, 0.0));
  std::vector<ElementPointer> list{a, offset, b, {model, 0}};
  ElementPointer other{};
  int st = -1;
  C_mecrt_makset(3019, 0, 1, list.data(), &other, &st);
  ASSERT_EQ(st, 0);
  build->raw().set_h(offset.index + 3, 12 * 200 + 1);
  set = other;
  EXPECT_EQ(attempt(21), 1);
}

TEST_F(SetCopyFailure, SizeCheckStopsBeforeAnythingIsMade) {
  GPCOM.word(39) = 1;
  GPCOM.word(40) = 1;
  qz::vmi1::set_limits(model, -1, build->raw().data_end() - 1 + 10);
  const auto snapshot = build->raw().snapshot();
  EXPECT_EQ(attempt(1), 100);
  EXPECT_EQ(build->raw().snapshot(), snapshot);
  qz::vmi1::set_limits(model, -1, -1);
  EXPECT_EQ(attempt(1), 0) << "room again";
}

}  // namespace
}  // namespace qz::test
