// A window scale the window was left with outside its limits (0.001 to
// 9999: tiny, zero, negative, huge, infinite or no number) against the
// window function and the window services other modules call: each reads
// it held to the limits, and none leaves a scale outside them or shows one
// that is no number.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "wn_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class KeptWindowScale : public WindowModel {
 protected:
  DialogueRun run(dlm::Script script) { return run_dialogue(C_fkwn1_mainwn, std::move(script), options()); }
};

TEST_F(KeptWindowScale, IsHeldToItsLimitsByEveryCommandThatReadsIt) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double kept;
    double held;  // what the limits make of it
  } scales[] = {
      {"the smallest positive number", 5e-324, 0.001}, {"zero", 0.0, 0.001},      {"negative", -2.0, 0.001},
      {"negative infinity", -kInf, 0.001},             {"above the limit", 20000.0, 9999.0},
      {"huge", 1.7e308, 9999.0},                       {"infinity", kInf, 9999.0}, {"no number", std::nan(""), 1.0},
  };
  // Each command; `exact` when it leaves the held scale as it is.
  struct Command {
    const char* what;
    bool exact;
    std::function<void(std::vector<double>& shown)> run;
  };
  const auto shown_reals = [](const DialogueRun& r, std::vector<double>& out) {
    for (const auto& m : r.messages)
      for (double v : m.reals) out.push_back(v);
  };
  const Command commands[] = {
      {"the function entered and ended", true, [&](auto& out) { shown_reals(run({dlm::end()}), out); }},
      {"window to all", false,
       [&](auto& out) {
         build->line(0.0, 0.0, 100.0, 50.0);
         shown_reals(run({dlm::menu(4, 3), dlm::end()}), out);
       }},
      {"size by an indication", false,
       [&](auto& out) { shown_reals(run({dlm::menu(1, 2), dlm::indicate(10, 10), dlm::end()}), out); }},
      {"move to a keyed centre", true,
       [&](auto& out) { shown_reals(run({dlm::menu(1, 1), dlm::key("5,5"), dlm::end()}), out); }},
      {"the exact fit other modules ask for", false,
       [](auto&) {
         const double centre[2] = {1.0, 2.0};
         C_fkwn1_winrect(centre, 0.0, 10.0, 10.0);
       }},
      {"the offset other modules ask for", true,
       [](auto&) {
         const double offset[2] = {1.0, 2.0};
         C_fkwn1_winofst(offset);
       }},
      {"the zoom about a screen point", false,
       [](auto&) {
         const double point[2] = {10.0, 10.0};
         C_fkwn1_winsize(point, 2.0);
       }},
  };
  for (const auto& c : commands) {
    for (const auto& s : scales) {
      SCOPED_TRACE(std::string(c.what) + ", kept " + s.what);
      SetUp();
      set_window(3.0, 4.0, 0.0, s.kept);
      std::vector<double> shown;
      c.run(shown);
      const double scale = window().scale;
      EXPECT_GE(scale, 0.001);
      EXPECT_LE(scale, 9999.0);
      if (c.exact) {
        EXPECT_EQ(scale, s.held);
      }
      for (double v : shown) EXPECT_TRUE(std::isfinite(v)) << "a message shows " << v;
      double axis[5] = {};
      C_fkwn1_getwax(axis);
      EXPECT_EQ(axis[4], scale) << "the axis record gives the window's scale";
    }
  }
}

// A fit that needs more than the largest scale gets the largest, not the
// few units in the last place more that the factor's rounding gives from
// some scales (9999 / s * s).
TEST_F(KeptWindowScale, AFitBeyondTheLargestScaleGetsNoMore) {
  for (const double from : {1.0, 18.428571428571427, 35.57142857142857}) {
    SCOPED_TRACE(from);
    set_window(0.0, 0.0, 0.0, from);
    const double centre[2] = {0.0, 0.0}, size[2] = {4e8, 1.0};
    C_fkwn1_winrct(0, centre, 0.0, size);
    EXPECT_LE(window().scale, 9999.0);
    EXPECT_NEAR(window().scale, 9999.0, 1e-9);
  }
}

// The axis record other modules read gives the held scale even where no
// command of the window function has written the window yet.
TEST_F(KeptWindowScale, TheAxisRecordGivesTheHeldScale) {
  const struct {
    double kept, held;
  } cases[] = {{5e-324, 0.001}, {1.7e308, 9999.0}, {std::nan(""), 1.0}, {2.5, 2.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    set_window(0.0, 0.0, 0.0, c.kept);
    double axis[5] = {};
    C_fkwn1_getwax(axis);
    EXPECT_EQ(axis[4], c.held);
  }
}

}  // namespace
}  // namespace qz::test
