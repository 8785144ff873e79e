// End-to-end tests of the normal dimension command's steps after a build:
// the take-back prompt (a pick takes the dimension back and starts the
// next, confirm keeps it, anything else takes it back and leaves) and a
// pick of another element at the edit menu, which starts the next
// dimension and keeps the last.
//
// Workload: one short scripted run per case on four lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class NormalPaths : public DimCreate {
 protected:
  DialogueRun norm(dlm::Script script) {
    script.push_back(dlm::end());
    last_event = -1;
    DMDTA.word(qz::dm::dta::kMenuItem) = 4;
    return run_dialogue([&] {
      C_fkdm1_dmnorm(&last_event);
      return 1;
    }, std::move(script), DimPreviews::options());
  }
  static long count(const std::vector<int>& shown, int n) { return std::count(shown.begin(), shown.end(), n); }
};

TEST_F(NormalPaths, TheTakeBackPromptAndPicksAtTheEditMenu) {
  // Two pairs of parallel lines, 10 and 15 apart. The first pair is
  // dimensioned; then at its edit menu:
  struct Case {
    std::string what;
    dlm::Script after;            // the steps after the first dimension's position
    std::vector<double> values;   // the values of the dimensions left, in storing order
    int event;                    // the event the command leaves with
    long take_back_prompts;       // message 39 shown
    long edit_prompts;            // message 36 shown
  };
  const auto build_lines = [this] {
    return std::array<ElementPointer, 4>{ptlpt_line(0, 0, 10, 0), ptlpt_line(0, 10, 10, 10), ptlpt_line(30, 0, 40, 0),
                                         ptlpt_line(30, 15, 40, 15)};
  };
  for (int k = 0; k < 5; ++k) {
    // Each round starts from an empty drawing of the four lines.
    for (const ElementPointer& d : dimensions()) {
      for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
      qz::vmi1::take_out(d);
    }
    const auto l = build_lines();
    const dlm::Script next_pair{pick_on(l[2], 35, 0), pick_on(l[3], 37, 15), dlm::indicate(45, 7)};
    Case c;
    switch (k) {
      case 0:
        c = {"confirm, then a pick: taken back, the pick starts the next", {dlm::confirm()}, {15.0}, 6, 1, 2};
        c.after.insert(c.after.end(), next_pair.begin(), next_pair.end());
        break;
      case 1:
        c = {"confirm twice: kept, the edit menu again", {dlm::confirm(), dlm::confirm()}, {10.0}, 6, 1, 2};
        break;
      case 2:
        c = {"confirm, then the end: taken back and left", {dlm::confirm()}, {}, 6, 1, 1};
        break;
      case 3:
        c = {"a pick at the edit menu: kept, the pick starts the next", {}, {10.0, 15.0}, 6, 0, 2};
        c.after.insert(c.after.end(), next_pair.begin(), next_pair.end());
        break;
      default:
        c = {"kept, then a pick at the edit menu", {dlm::confirm(), dlm::confirm()}, {10.0, 15.0}, 6, 1, 3};
        c.after.insert(c.after.end(), next_pair.begin(), next_pair.end());
        break;
    }
    SCOPED_TRACE(c.what);
    dlm::Script script{pick_on(l[0], 5, 0), pick_on(l[1], 7, 10), dlm::indicate(20, 5)};
    script.insert(script.end(), c.after.begin(), c.after.end());
    const DialogueRun r = norm(script);
    EXPECT_TRUE(r.sound());
    EXPECT_EQ(last_event, c.event);
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(count(shown, 39), c.take_back_prompts);
    EXPECT_EQ(count(shown, 36), c.edit_prompts);
    const auto dims = dimensions();
    ASSERT_EQ(dims.size(), c.values.size()) << dump_model(model);
    for (std::size_t i = 0; i < dims.size(); ++i) {
      EXPECT_NEAR(special(dims[i], 0), c.values[i], 1e-9) << i;
      EXPECT_EQ(C_mgqry_getsgt(&dims[i]), 4) << "the normal form";
      EXPECT_TRUE(all_shown(dims[i], true)) << "a kept dimension stays on the screen";
    }
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
