// End-to-end tests of the model's range in the dimensioning function: a
// kept setting far beyond the model (the witness-line overshoot, also of
// stacked datum dimensions, their edit and extension arcs, the symmetric
// reach, the units value, a text size, the text height keyed in an edit)
// never reaches the model. Each row runs the dimensioning function on a
// small model with the setting and checks that every coordinate and size
// stored lies within the model, and that the run either made its
// dimensions or refused them with the message the row names, leaving none
// behind; a row may also check where the held setting puts a member.
//
// Workload: one short run of the dimensioning function per row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "QZDM/internal/dm_members.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;

constexpr double kRangeLimit = 1.0e9;  // the largest magnitude the model holds

bool range_inside(double v) { return v >= -kRangeLimit && v <= kRangeLimit; }

class ModelRange : public DimCreate {
 public:
  using DimCreate::dimensions;

 protected:
  // The first value of a live element of the model that lies beyond the
  // model's range, described; empty when there is none. Points, lines
  // (their reals and both end points), arcs and texts (position and the
  // five sizes of their parameters).
  std::string first_outside() const {
    qz::host::RawModel raw{model};
    for (std::int32_t h = 1; h < raw.header_end(); h += 12) {
      if (!raw.live(h)) continue;
      const ElementPointer e{model, h};
      const int type = C_mgqry_getgt(&e);
      std::vector<double> values;
      if (type == 1 || type == 2 || type == 3) {
        std::array<double, 5> r{};
        if (C_mgqry_retrve(&e, type == 1 ? 2 : 5, 0, r.data()) != 0) continue;
        values.assign(r.begin(), r.begin() + (type == 1 ? 2 : 5));
        if (type == 2) {
          for (const double t : {r[3], r[4]}) {
            values.push_back(r[2] * r[0] + t * r[1]);
            values.push_back(r[2] * r[1] - t * r[0]);
          }
        }
      } else if (type == 1000) {
        double at[2] = {};
        TextParameters p{};
        char text[600] = {};
        int length = 0, status = 1;
        C_cptxt_gettxt(at, &p, &length, text, &e, &status);
        if (status != 0) continue;
        values = {at[0], at[1]};
        for (const float f : p.reals) values.push_back(f);
      }
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (!range_inside(values[i])) {
          return "element " + std::to_string(h) + " (type " + std::to_string(type) + ") value " + std::to_string(i) +
                 " = " + std::to_string(values[i]);
        }
      }
    }
    return {};
  }
};

// A vertical dimension of the line from (-5, -45.546), picked at that end,
// with its dimension line at x.
dlm::Script range_vertical_of(const ElementPointer& l, double x) {
  return {dlm::menu(1, 2), dlm::pick(l, -5, -45.546, l), dlm::indicate(x, -1), dlm::end()};
}

// The first dimension of a stacked datum sequence of horizontal
// dimensions from the datum (0, 10) to (30, 20), its dimension line at
// y = 0, then `at_edit` at its edit step.
std::function<dlm::Script(ModelBuilder&)> range_stacked_datum(dlm::Script at_edit) {
  return [at_edit](ModelBuilder& b) {
    const ElementPointer datum = b.point(0, 10), far = b.point(30, 20);
    dlm::Script s{dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), dlm::pick(datum, 0, 10, datum),
                  dlm::pick(far, 30, 20, far), dlm::indicate(15, 0)};
    s.insert(s.end(), at_edit.begin(), at_edit.end());
    s.push_back(dlm::end());
    return s;
  };
}

// A symmetric dimension (item 10) of the point (20, 10) about the centre
// line x = cx, its dimension line at y = 40.
std::function<dlm::Script(ModelBuilder&)> range_symmetric(double cx) {
  return [cx](ModelBuilder& b) {
    const ElementPointer centre = b.line(cx, -50, cx, 50), side = b.point(20, 10);
    return dlm::Script{dlm::menu(1, 10), dlm::pick(centre, cx, 0, centre), dlm::pick(side, 20, 10, side),
                       dlm::indicate(25, 40), dlm::end()};
  };
}

// A horizontal dimension of the line (0, 0)-(40, 0), its dimension line at
// y = -10, then a leader (item 9 of the edit menu) taking its text to (x, y).
std::function<dlm::Script(ModelBuilder&)> range_leader_to(double x, double y) {
  return [x, y](ModelBuilder& b) {
    const ElementPointer l = b.line(0, 0, 40, 0);
    return dlm::Script{dlm::menu(1, 1), dlm::pick(l, 0, 0, l), dlm::indicate(20, -10), dlm::menu(3, 9),
                       dlm::indicate(x, y), dlm::end()};
  };
}

// What is wrong with the dimension line of the model's one dimension when
// it should run from (x, 40) to (20, 40): empty when it does.
std::string range_symmetric_line_from(const ModelRange& t, double x) {
  const std::vector<ElementPointer> made = t.dimensions();
  if (made.size() != 1) return "no one dimension";
  C_fkdm2_dmprim(&made[0]);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  double a[2] = {}, b[2] = {};
  C_fkdm1_dmendp(&line, a, b);
  if (std::fabs(a[0] - x) > 1e-9 || std::fabs(a[1] - 40) > 1e-9 || std::fabs(b[0] - 20) > 1e-9 ||
      std::fabs(b[1] - 40) > 1e-9) {
    return "the line runs from (" + std::to_string(a[0]) + ", " + std::to_string(a[1]) + ") to (" +
           std::to_string(b[0]) + ", " + std::to_string(b[1]) + ")";
  }
  return {};
}

// The overshoot, and dimension type 3, which offers the extension form of
// radius dimensions.
void range_extension_form(double overshoot) {
  DMDTA.set_real(dta::kOvershootByte, overshoot);
  C_merpl_setdim(3);
  C_utdim_stdimtyp(3);
}

// A radius (item 5) in the extension form (item 2 of its sub-menu) of the
// arc (0, 0) r 10 from 0 to 1 rad, its dimension line along 2.5 rad, off
// the arc.
dlm::Script range_radius_off_the_arc(ModelBuilder& b) {
  const ElementPointer arc = b.arc(0, 0, 10, 0.0, 1.0);
  return {dlm::menu(1, 5), dlm::menu(1, 2), dlm::pick(arc, 10 * std::cos(0.5), 10 * std::sin(0.5), arc),
          dlm::indicate(20 * std::cos(2.5), 20 * std::sin(2.5)), dlm::end()};
}

// What is wrong with the extension arc of the model's one dimension when
// it should run on the circle (0, 0) r 10 from 1 rad to `end`: empty when
// it does.
std::string range_extension_arc_to(const ModelRange& t, double end) {
  const std::vector<ElementPointer> made = t.dimensions();
  if (made.size() != 1) return "no one dimension";
  C_fkdm2_dmprim(&made[0]);
  const ElementPointer arc = qz::dm::slot(qz::dm::kSlotWitness1);
  std::array<double, 5> r{};
  if (C_mgqry_getgt(&arc) != 3 || C_mgqry_retrve(&arc, 5, 0, r.data()) != 0) return "no extension arc";
  if (std::fabs(r[0]) > 1e-9 || std::fabs(r[1]) > 1e-9 || std::fabs(r[2] - 10) > 1e-9 || std::fabs(r[3] - 1) > 1e-9 ||
      std::fabs(r[4] - end) > 1e-10) {
    return "the arc " + std::to_string(r[0]) + " " + std::to_string(r[1]) + " r " + std::to_string(r[2]) + " from " +
           std::to_string(r[3]) + " to " + std::to_string(r[4]);
  }
  return {};
}

// What is wrong with the stacked datum dimension of range_stacked_datum
// when its dimension line should lie at y = line_y and the datum's own
// witness line run from the datum (0, 10) to (0, end_y): empty when they do.
std::string range_datum_lines(const ModelRange& t, double line_y, double end_y) {
  std::string out;
  const auto ends_of = [](const ElementPointer& set, std::array<double, 4>& e) {
    C_fkdm2_dmprim(&set);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    C_fkdm1_dmendp(&line, &e[0], &e[2]);
  };
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); };
  int found = 0;
  for (const ElementPointer& d : t.dimensions()) {
    std::array<double, 4> e{};
    ends_of(d, e);
    const std::string at = "(" + std::to_string(e[0]) + ", " + std::to_string(e[1]) + ")-(" + std::to_string(e[2]) +
                           ", " + std::to_string(e[3]) + ")";
    if (C_mgqry_getsgt(&d) == 11) {
      ++found;
      const bool from_datum = near(e[0], 0) && near(e[1], 10);
      if (!from_datum || !near(e[2], 0) || !near(e[3], end_y)) out += " the datum line runs " + at;
    } else {
      ++found;
      if (!near(e[1], line_y) || !near(e[3], line_y)) out += " the dimension line runs " + at;
    }
  }
  if (found != 2) out += " not two sets";
  return out;
}

TEST_F(ModelRange, KeptSettingsBeyondTheModelNeverReachIt) {
  const double huge = std::numeric_limits<double>::max();  // 1.7e308
  struct Row {
    const char* what;
    std::function<void()> setting;
    // The run's script on the model it builds.
    std::function<dlm::Script(ModelBuilder&)> script;
    int refusal;        // the message of a refused dimension, 0 when it is made
    int message;        // a further message the run shows, 0 none
    std::size_t made = 1;  // the dimension sets a run that is not refused leaves
    // A further check of the model the run left: what is wrong, or empty.
    std::function<std::string(const ModelRange&)> check = nullptr;
  };
  const Row rows[] = {
      // Held to the model's limit, the witness lines end at x = +-1e9: the
      // dimension line lies at x = 0.
      {"DMDTA real 152 (overshoot) 1.7e308, vertical dimension",
       [huge] { DMDTA.set_real(dta::kOvershootByte, huge); },
       [](ModelBuilder& b) { return range_vertical_of(b.line(-5, -45.546, 44.934, -90), 0.0); }, 0, 0},
      // Beyond it once the dimension line lies off x = 0: refused.
      {"DMDTA real 152 (overshoot) 1.7e308, vertical dimension at x = 3",
       [huge] { DMDTA.set_real(dta::kOvershootByte, huge); },
       [](ModelBuilder& b) { return range_vertical_of(b.line(-5, -45.546, 44.934, -90), 3.0); }, 99, 0},
      {"DMDTA real 152 (overshoot) 2e9, vertical dimension at x = 3", [] { DMDTA.set_real(dta::kOvershootByte, 2e9); },
       [](ModelBuilder& b) { return range_vertical_of(b.line(-5, -45.546, 44.934, -90), 3.0); }, 99, 0},
      {"DMDTA real 152 (overshoot) no number, vertical dimension",
       [] { DMDTA.set_real(dta::kOvershootByte, std::nan("")); },
       [](ModelBuilder& b) { return range_vertical_of(b.line(-5, -45.546, 44.934, -90), 0.0); }, 0, 0},
      {"QZPF2 real 40 (character pitch) 1e9, chamfer dimension", [] { QZPF2.set_real(40, 1e9); },
       [](ModelBuilder& b) {
         const ElementPointer l = b.line(-75, 50.289, 74.878, -5);
         const ElementPointer p = b.point(43.097, 0);
         return dlm::Script{dlm::menu(1, 9), dlm::pick(l, 0, 23, l), dlm::pick(p, 43.097, 0, p), dlm::end()};
       },
       99, 0},
      {"QZPF2 real 192 (extension gap) 1e300, chamfer dimension", [] { QZPF2.set_real(192, 1e300); },
       [](ModelBuilder& b) {
         const ElementPointer l = b.line(-75, 50.289, 74.878, -5);
         const ElementPointer p = b.point(43.097, 0);
         return dlm::Script{dlm::menu(1, 9), dlm::pick(l, 0, 23, l), dlm::pick(p, 43.097, 0, p), dlm::end()};
       },
       99, 0},
      {"text height keyed 1e300 at the edit of a horizontal dimension", [] {},
       [](ModelBuilder& b) {
         const ElementPointer l = b.line(0, 0, 40, 0);
         return dlm::Script{dlm::menu(1, 1), dlm::pick(l, 0, 0, l), dlm::indicate(20, -10), dlm::menu(3, 3),
                            dlm::key("1e300"), dlm::end()};
       },
       0, 79},
      // One millimetre of 1e300 / 25.4 sizes the arrow segments of a curve
      // dimension; held, they stay inside.
      {"UNITS real 0 (units per inch) 1e300, curve dimension along a spline",
       [] {
         UNITS.set_real(0, 1e300);
         C_merpl_setdim(1);
         C_utdim_stdimtyp(1);
       },
       [](ModelBuilder& b) {
         const ElementPointer sp = b.spline({{0, 0}, {10, 0}, {10, 10}});
         return dlm::Script{dlm::menu(1, 8), dlm::pick(sp, 14, -4, sp), dlm::indicate(14, -4), dlm::end()};
       },
       0, 0},
      // The width is held to 1e9 in the new text; ten times the height
      // would scale it past the model: the change is refused.
      {"QZPF2 real 32 (character width) 1e9, text height keyed ten times larger", [] { QZPF2.set_real(32, 1e9); },
       [](ModelBuilder& b) {
         const ElementPointer l = b.line(0, 0, 40, 0);
         return dlm::Script{dlm::menu(1, 1), dlm::pick(l, 0, 0, l), dlm::indicate(20, -10), dlm::menu(3, 3),
                            dlm::key("25"), dlm::end()};
       },
       0, 0},
      // The text moved past a witness line gets an extension of the
      // dimension line running the gap past it: refused, the text stays.
      {"QZPF2 real 192 (extension gap) 1e300, horizontal dimension moved outside", [] { QZPF2.set_real(192, 1e300); },
       [](ModelBuilder& b) {
         const ElementPointer l = b.line(0, 0, 40, 0);
         return dlm::Script{dlm::menu(1, 1), dlm::pick(l, 0, 0, l), dlm::indicate(20, -10), dlm::indicate(70, -10),
                            dlm::end()};
       },
       0, 0},
      // A stacked datum sequence: its first dimension's dimension line at
      // y = 0 (the witness lines end at the held overshoot, y = -1e9) and
      // the datum's own witness line, a second set, running from the datum
      // to the end of the first witness line.
      {"DMDTA real 152 (overshoot) 1.7e308, first stacked datum dimension",
       [huge] { DMDTA.set_real(dta::kOvershootByte, huge); }, range_stacked_datum({}), 0, 0, 2,
       [](const ModelRange& t) { return range_datum_lines(t, 0, -1e9); }},
      // No number reads as no overshoot: the witness lines end on the
      // dimension line.
      {"DMDTA real 152 (overshoot) no number, first stacked datum dimension",
       [] { DMDTA.set_real(dta::kOvershootByte, std::nan("")); }, range_stacked_datum({}), 0, 0, 2},
      // Moved at its edit to y = -5, the first dimension would take its
      // witness lines past the model: the move is refused, and the dimension
      // and the datum line stay as they were.
      {"DMDTA real 152 (overshoot) 1.7e308, first stacked datum dimension moved at its edit",
       [huge] { DMDTA.set_real(dta::kOvershootByte, huge); }, range_stacked_datum({dlm::indicate(15, -5)}), 0, 99, 2,
       [](const ModelRange& t) { return range_datum_lines(t, 0, -1e9); }},
      {"DMDTA real 152 (overshoot) 2e9, first stacked datum dimension moved at its edit",
       [] { DMDTA.set_real(dta::kOvershootByte, 2e9); }, range_stacked_datum({dlm::indicate(15, -5)}), 0, 99, 2,
       [](const ModelRange& t) { return range_datum_lines(t, 0, -1e9); }},
      // With no overshoot the datum line follows the move to the new end
      // of the first witness line.
      {"DMDTA real 152 (overshoot) no number, first stacked datum dimension moved at its edit",
       [] { DMDTA.set_real(dta::kOvershootByte, std::nan("")); }, range_stacked_datum({dlm::indicate(15, -5)}), 0, 0,
       2, [](const ModelRange& t) { return range_datum_lines(t, -5, -5); }},
      // A symmetric dimension of (20, 10) about the centre line x = -5,
      // its line at y = 40 from the mirrored point (-30, 40) to (20, 40).
      // Halved, the line starts the reach past the centre line: held to
      // 1e9, that start (x = -5 - 1e9) lies beyond the model, and the line
      // stays whole.
      {"DMDTA real 112 (symmetric reach) 1.7e308, symmetric dimension",
       [huge] { DMDTA.set_real(dta::kSymmetricReachByte, huge); }, range_symmetric(-5), 0, 0, 1,
       [](const ModelRange& t) { return range_symmetric_line_from(t, -30.0); }},
      {"DMDTA real 112 (symmetric reach) 2e9, symmetric dimension",
       [] { DMDTA.set_real(dta::kSymmetricReachByte, 2e9); }, range_symmetric(-5), 0, 0, 1,
       [](const ModelRange& t) { return range_symmetric_line_from(t, -30.0); }},
      // No number reads as no reach: the half line starts on the centre.
      {"DMDTA real 112 (symmetric reach) no number, symmetric dimension",
       [] { DMDTA.set_real(dta::kSymmetricReachByte, std::nan("")); }, range_symmetric(-5), 0, 0, 1,
       [](const ModelRange& t) { return range_symmetric_line_from(t, -5.0); }},
      // A character pitch at the model's limit makes the text of the value
      // "50" two billion wide: halving the dimension would move the text
      // by that along its line, beyond the model. The dimension stays
      // whole, its text where the builder put it.
      {"QZPF2 real 40 (character pitch) 2^31, symmetric dimension", [] { QZPF2.set_real(40, 2147483648.0); },
       range_symmetric(-5), 0, 0, 1, [](const ModelRange& t) { return range_symmetric_line_from(t, -30.0); }},
      // A radius of the arc (0, 0) r 10 from 0 to 1 rad in the extension
      // form, its line along 2.5 rad, off the arc: the extension arc from
      // the arc's end at 1 rad to the line's end, on by the overshoot along
      // the tangent (atan(overshoot / 10) round the centre). Held to 1e9,
      // the arc ends atan(1e8) past 2.5 rad; no number reads as none.
      {"DMDTA real 152 (overshoot) 1.7e308, radius with an extension arc",
       [huge] { range_extension_form(huge); }, range_radius_off_the_arc, 0, 0, 1,
       [](const ModelRange& t) { return range_extension_arc_to(t, 2.5 + std::atan(1e8)); }},
      {"DMDTA real 152 (overshoot) 2e9, radius with an extension arc", [] { range_extension_form(2e9); },
       range_radius_off_the_arc, 0, 0, 1,
       [](const ModelRange& t) { return range_extension_arc_to(t, 2.5 + std::atan(1e8)); }},
      {"DMDTA real 152 (overshoot) no number, radius with an extension arc",
       [] { range_extension_form(std::nan("")); }, range_radius_off_the_arc, 0, 0, 1,
       [](const ModelRange& t) { return range_extension_arc_to(t, 2.5); }},
      // One millimetre sizes the marks and clearances of every maker.
      {"UNITS real 0 (units per inch) 1e300, horizontal dimension", [] { UNITS.set_real(0, 1e300); },
       [](ModelBuilder& b) {
         const ElementPointer l = b.line(0, 0, 40, 0);
         return dlm::Script{dlm::menu(1, 1), dlm::pick(l, 0, 0, l), dlm::indicate(20, -10), dlm::end()};
       },
       0, 0},
      // In dimension type 2 a closed curve is measured whole along the
      // chord whose direction one millimetre along the curve at the
      // position gives.
      {"UNITS real 0 (units per inch) 1e300, curve dimension of a closed spline", [] { UNITS.set_real(0, 1e300); },
       [](ModelBuilder& b) {
         const ElementPointer sq = b.spline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
         return dlm::Script{dlm::menu(1, 8), dlm::pick(sq, 5, -3, sq), dlm::indicate(5, -3), dlm::end()};
       },
       0, 0},
      // A leader (item 9 of the edit menu) of a horizontal dimension, its
      // text taken to (30, 0), which lies on the line at the kept leader
      // angle of 45 degrees from the middle of the dimension line (20, -10):
      // the bend falls on the text point, and the second leg runs ten
      // resolutions along x instead. A resolution beyond the model, or a
      // leader angle that is no number, makes legs the model cannot hold:
      // the leader is refused with message 99 and the dimension stays.
      {"UNITS real 8 (resolution) -1.7e308, leader of a horizontal dimension",
       [huge] {
         UNITS.set_real(8, -huge);
         DMDTA.set_real(dta::kLeaderAngleByte, 45.0);
       },
       range_leader_to(30, 0), 0, 99},
      {"DMDTA real 72 (leader angle) no number, leader of a horizontal dimension",
       [] { DMDTA.set_real(dta::kLeaderAngleByte, std::nan("")); }, range_leader_to(30, 0), 0, 99},
      // A text two billion wide lengthens the second leg by half its width.
      {"QZPF2 real 40 (character pitch) 2^31, leader of a horizontal dimension",
       [] { QZPF2.set_real(40, 2147483648.0); }, range_leader_to(60, 20), 0, 99},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    C_merpl_setdim(2);
    C_utdim_stdimtyp(2);
    row.setting();
    const dlm::Script script = row.script(*build);
    const DialogueRun r = run_dialogue(C_fkdm2_maindm, script, DimPreviews::options());
    EXPECT_TRUE(r.sound()) << (r.faults.empty() ? std::string() : r.faults.front());
    EXPECT_EQ(first_outside(), "") << "every value stored lies within the model";
    const std::vector<int> shown = r.shown();
    if (row.refusal != 0) {
      EXPECT_TRUE(dimensions().empty()) << "a refused dimension leaves nothing behind";
      EXPECT_NE(std::find(shown.begin(), shown.end(), row.refusal), shown.end());
    } else {
      EXPECT_EQ(dimensions().size(), row.made) << "the dimension is made";
    }
    if (row.check) {
      EXPECT_EQ(row.check(*this), "");
    }
    if (row.message != 0) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), row.message), shown.end());
    }
    TearDown();
  }
}

// Runs the change command (item 11 of the dimension menu) on the model.
DialogueRun range_run_change(dlm::Script script) {
  DMDTA.word(dta::kMenuItem) = 11;
  return run_dialogue([] {
    int event = 0;
    C_fkdm1_dmchng(1, &event);
    return 1;
  }, std::move(script), DimPreviews::options());
}

// A horizontal dimension of the line (0, 0)-(40, 0), its dimension line at
// y = -10, made by the dimensioning function; the set.
ElementPointer range_horizontal_dimension(ModelBuilder& b, ModelRange& t) {
  const ElementPointer l = b.line(0, 0, 40, 0);
  EXPECT_TRUE(run_dialogue(C_fkdm2_maindm, {dlm::menu(1, 1), dlm::pick(l, 0, 0, l), dlm::indicate(20, -10), dlm::end()},
                           DimPreviews::options())
                  .sound());
  const auto made = t.dimensions();
  EXPECT_EQ(made.size(), 1u);
  return made.empty() ? ElementPointer{} : made[0];
}

// The reals of every member of the set, in member order.
std::vector<double> range_member_reals(const ElementPointer& set) {
  std::vector<double> out;
  int type = 0, count = 0, parents = 0, attributes = 0;
  C_meqry_qryset(&set, &type, &count, &parents, &attributes);
  for (int i = 0; i < count; ++i) {
    ElementPointer m{};
    C_meqry_getmem(&set, 1, i, &m);
    std::array<double, 5> r{};
    if (C_mgqry_retrve(&m, 5, 0, r.data()) == 0) out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

// A dimension moved after the overshoot became one the model cannot hold:
// the rebuild is refused with message 99 and the members keep the data
// they had.
TEST_F(ModelRange, ARefusedRebuildLeavesTheMembersAsTheyWere) {
  C_merpl_setdim(2);
  C_utdim_stdimtyp(2);
  const ElementPointer set = range_horizontal_dimension(*build, *this);
  const std::vector<double> before = range_member_reals(set);
  ASSERT_FALSE(before.empty());
  DMDTA.set_real(dta::kOvershootByte, std::numeric_limits<double>::max());
  const DialogueRun r = range_run_change({dlm::pick(set, 20, -10), dlm::indicate(20, -20), dlm::end()});
  EXPECT_TRUE(r.sound()) << (r.faults.empty() ? std::string() : r.faults.front());
  EXPECT_EQ(first_outside(), "");
  const std::vector<int> shown = r.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 99), shown.end());
  EXPECT_EQ(range_member_reals(set), before) << "the members as they were";
  EXPECT_EQ(dimensions().size(), 1u);
}

// The group text height (item 3 of the group edit menu) refuses a height
// the model cannot hold with message 79, as a negative one.
TEST_F(ModelRange, TheGroupTextHeightRefusesAHeightTheModelCannotHold) {
  C_merpl_setdim(2);
  C_utdim_stdimtyp(2);
  const ElementPointer set = range_horizontal_dimension(*build, *this);
  C_fkdm2_dmprim(&set);
  const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
  TextParameters p{};
  int kind[2] = {0, 0}, status = 1;
  C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &status);
  const float height = p.reals[0];
  C_group_chggpmdl();
  C_group_intcurgp();
  for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
  for (const char* keyed : {"1e300", "2e9", "-1"}) {
    SCOPED_TRACE(keyed);
    // The command empties the temporary list when its group menu ends.
    C_group_addtmp(&set);
    const DialogueRun r = range_run_change({dlm::confirm(), dlm::menu(2, 3), dlm::key(keyed), dlm::end()});
    EXPECT_TRUE(r.sound()) << (r.faults.empty() ? std::string() : r.faults.front());
    const std::vector<int> shown = r.shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), 79), shown.end());
    EXPECT_EQ(first_outside(), "");
    C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &status);
    EXPECT_EQ(p.reals[0], height) << "the height as it was";
  }
}

}  // namespace
}  // namespace qz::test
