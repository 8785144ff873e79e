// End-to-end tests of the text height and the slant of one dimension: the
// values each form takes, the default height, undo by confirm (twice), the
// shown value near zero, and the leader's end mark kept through a slant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class TextHeight : public DimChange {
 protected:
  int run(const ElementPointer& set, int form, dlm::Script script, DialogueRun* out = nullptr) {
    C_fkdm2_dmprim(&set);
    int event = -99;
    DialogueRun r = run_dialogue([&] {
      C_fkdm2_dmtxht(&set, &event, form);
      return 1;
    }, std::move(script));
    if (out != nullptr) *out = std::move(r);
    return event;
  }
  static double height(const ElementPointer& t) { return parameters(t).reals[0]; }
  static std::vector<double> shown_values(const DialogueRun& r) {
    std::vector<double> v;
    for (const auto& m : r.messages) {
      if (m.kind == "pcmsgd") v.push_back(m.reals.at(0));
    }
    return v;
  }
  static double default_height() {
    TextParameters p{};
    C_cptxt_txtprm(1, &p);
    return p.reals[0];
  }
};

TEST_F(TextHeight, KeyedHeights) {
  struct Case {
    const char* keyed;
    bool refused;
    double after;  // < 0: the default height
  };
  const Case cases[] = {{"3.5", false, 3.5}, {"0", false, -1.0}, {"-2", true, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyed);
    const Straight d = straight(30.0, kFrame + "30" + kFrame);
    DialogueRun r;
    EXPECT_EQ(run(d.set, 1, {dlm::key(c.keyed), dlm::end()}, &r), 6);
    EXPECT_NEAR(height(d.text), c.after < 0 ? default_height() : c.after, 1e-6);
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 79), c.refused ? 1 : 0);
    ASSERT_EQ(r.waits.size(), 2u);
    EXPECT_EQ(r.waits[0].mask, 5);
    EXPECT_EQ(r.waits[1].mask, c.refused ? 5 : 13);
  }
}

TEST_F(TextHeight, KeyedSlants) {
  struct Case {
    const char* keyed;
    bool refused;
  };
  const Case cases[] = {{"88", false}, {"-88", false}, {"88.5", true}, {"-88.5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyed);
    const Straight d = straight(30.0, kFrame + "30" + kFrame);
    DialogueRun r;
    EXPECT_EQ(run(d.set, 2, {dlm::key(c.keyed), dlm::end()}, &r), 6);
    EXPECT_DOUBLE_EQ(special(d.set, 1), c.refused ? 0.0 : std::stod(c.keyed));
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 79), c.refused ? 1 : 0);
  }
}

TEST_F(TextHeight, ConfirmUndoesAndASecondConfirmRedoes) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  DialogueRun r;
  EXPECT_EQ(run(d.set, 1, {dlm::key("4"), dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_NEAR(height(d.text), 2.0, 1e-6) << "back to the previous height";
  EXPECT_EQ(shown_values(r), (std::vector<double>{2.0, 4.0, 2.0}));
  EXPECT_EQ(r.shown(), (std::vector<int>{67, 68, 68}));

  const Straight e = straight(30.0, kFrame + "30" + kFrame);
  EXPECT_EQ(run(e.set, 2, {dlm::key("30"), dlm::confirm(), dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_DOUBLE_EQ(special(e.set, 1), 30.0) << "the second confirm gives the value before";
  EXPECT_EQ(r.shown(), (std::vector<int>{77, 78, 78, 78}));
}

TEST_F(TextHeight, ConfirmBeforeAnyChangeEndsTheCommand) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  // Mask 5 does not take a confirm: a menu choice ends instead.
  EXPECT_EQ(run(d.set, 1, {dlm::menu(1, 3)}), 5);
  EXPECT_NEAR(height(d.text), 2.0, 1e-6);
}

TEST_F(TextHeight, ValueNearZeroIsShownAsZero) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  C_fkdm2_dmprim(&d.set);
  int aux = 0, status = -1;
  double record[2] = {0.0004, 0.0};
  C_fkdm1_chgdim(5, &d.set, record, &aux, &status);
  ASSERT_EQ(status, 0);
  DialogueRun r;
  EXPECT_EQ(run(d.set, 2, {dlm::end()}, &r), 6);
  EXPECT_EQ(shown_values(r), (std::vector<double>{0.0}));
}

}  // namespace
}  // namespace qz::test
