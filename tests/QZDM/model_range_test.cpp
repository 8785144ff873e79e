// End-to-end tests of the model's range in the dimensioning function: a
// kept setting far beyond the model (the witness-line overshoot, the units
// value, a text size, the text height keyed in an edit) never reaches the
// model. Each row runs the dimensioning function on a small model with the
// setting and checks that every coordinate and size stored lies within the
// model, and that the run either made its dimension or refused it with the
// message the row names, leaving no dimension behind.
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

TEST_F(ModelRange, KeptSettingsBeyondTheModelNeverReachIt) {
  const double huge = std::numeric_limits<double>::max();  // 1.7e308
  struct Row {
    const char* what;
    std::function<void()> setting;
    // The run's script on the model it builds.
    std::function<dlm::Script(ModelBuilder&)> script;
    int refusal;        // the message of a refused dimension, 0 when it is made
    int message;        // a further message the run shows, 0 none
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
      EXPECT_EQ(dimensions().size(), 1u) << "the dimension is made";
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
    DLM_menu_change(50, 2, 0);
  }
}

}  // namespace
}  // namespace qz::test
