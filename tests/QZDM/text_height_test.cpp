// End-to-end tests of the text height and the slant of one dimension: the
// values each form takes, the default height, undo by confirm (twice), the
// shown value near zero, and the leader's end mark kept through a slant;
// and the group height: the sizes kept in their ratio, a text of height 0,
// the proposal and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzincl_text.h"
#include "qzut1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// The fixture's dimensions start with text height 2.0 and slant 0.0, which is why those two
// numbers stand for "unchanged" in the expectations below.
class TextHeight : public DimChange {
 protected:
  // Form 1 changes the height and form 2 the slant. C_fkdm2_dmprim comes first so that the command
  // starts with this set's elements in the slots, not those of an earlier dimension. The result is
  // the event that ended the command: 6 after dlm::end(), 5 after the menu choice used here.
  int run(const ElementPointer& set, int form, dlm::Script script, DialogueRun* out = nullptr) {
    C_fkdm2_dmprim(&set);
    return run_event_command([&](int* event) { C_fkdm2_dmtxht(&set, event, form); }, std::move(script), out);
  }
  static double height(const ElementPointer& t) { return parameters(t).reals[0]; }
  // Keeps the first real of each "pcmsgd" message in the order shown, so a test can follow the
  // displayed value step by step.
  static std::vector<double> shown_values(const DialogueRun& r) {
    std::vector<double> v;
    for (const auto& m : r.messages) {
      if (m.kind == "pcmsgd") v.push_back(m.reals.at(0));
    }
    return v;
  }
  // Read at the time of the call, so the expectations follow whatever defaults are set then.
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
  // A keyed 0 is accepted and means the default height, while -2 is refused with message 79 and
  // leaves the 2.0 in place.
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
    // 13 is 5 plus 8, the bit that admits a confirm. It is added only once a change was accepted,
    // since a refusal leaves nothing to undo.
    EXPECT_EQ(r.waits[1].mask, c.refused ? 5 : 13);
  }
}

TEST_F(TextHeight, KeyedSlants) {
  struct Case {
    const char* keyed;
    bool refused;
  };
  // The limit is 88 degrees in both directions and is itself allowed.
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
  // The height before, the keyed 4, then the 2.0 that the confirm brings back.
  EXPECT_EQ(shown_values(r), (std::vector<double>{2.0, 4.0, 2.0}));
  // The first prompt is 67; from the first change on it is 68, also after the undo. The slant uses
  // 77 and 78 in the same way.
  EXPECT_EQ(r.shown(), (std::vector<int>{67, 68, 68}));

  const Straight e = straight(30.0, kFrame + "30" + kFrame);
  // Each confirm swaps the current and the previous slant: 0 to 30 by the key, back to 0, then 30
  // again.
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
  // Stored directly, as the test needs a tiny value that is already there when the command opens.
  // The comparison below is exact, so 0.0004 itself would fail it.
  double record[2] = {0.0004, 0.0};
  C_fkdm1_chgdim(5, &d.set, record, &aux, &status);
  ASSERT_EQ(status, 0);
  DialogueRun r;
  EXPECT_EQ(run(d.set, 2, {dlm::end()}, &r), 6);
  EXPECT_EQ(shown_values(r), (std::vector<double>{0.0}));
}

TEST_F(TextHeight, ASlantKeepsTheLeadersEndMark) {
  const std::int32_t saved_mark = DMCM2.word(qz::dm::cm2::kLeaderEndMark);
  for (const int user_exit : {0, 1}) {
    SCOPED_TRACE(user_exit);
    const Straight d = straight(30.0, kFrame + "30" + kFrame);
    C_fkdm2_dmprim(&d.set);
    double record[6] = {40.0, 30.0, 0.5, 0.25, 0.0, 0.0};
    int st = -1;
    C_fkdm1_chgldr(1, &d.set, record, &st);
    ASSERT_EQ(st, 0);
    // The leader was only just added, so the slots must be filled again before its leg can be
    // found.
    C_fkdm2_dmprim(&d.set);
    const ElementPointer leg = qz::dm::slot(qz::dm::kSlotLeader1);
    ASSERT_NE(leg.index, 0);
    // The leg's mark 7 differs from the general setting 1 below, so a leader redrawn with the
    // setting would show up as 1.
    marks(leg, 7, 0);
    DMCM2.word(qz::dm::cm2::kLeaderEndMark) = 1;
    const std::int32_t saved_exit = IUEQZ.word(0);
    IUEQZ.word(0) = user_exit;
    EXPECT_EQ(run(d.set, 2, {dlm::key("20"), dlm::end()}), 6);
    IUEQZ.word(0) = saved_exit;
    EXPECT_DOUBLE_EQ(special(d.set, 1), 20.0);
    // The slots are filled anew because the change may have replaced the leader's elements.
    C_fkdm2_dmprim(&d.set);
    const ElementPointer now = qz::dm::slot(qz::dm::kSlotLeader1);
    ASSERT_NE(now.index, 0);
    EXPECT_EQ(end_marks(now)[0], 7);
    EXPECT_EQ(DMCM2.word(qz::dm::cm2::kLeaderEndMark), 1) << "put back after the change";
  }
  DMCM2.word(qz::dm::cm2::kLeaderEndMark) = saved_mark;
}

class GroupTextHeight : public TextHeight {
 protected:
  void SetUp() override {
    TextHeight::SetUp();
    // The group command takes its dimensions from the temporary list, so entries left by another
    // test would be changed too.
    C_group_cltmplst();
  }
  int run_group(dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command([](int* event) { C_fkdm2_dmtxht_g(event); }, std::move(script), out);
  }
};

TEST_F(GroupTextHeight, EveryListedTextTakesTheHeightInRatio) {
  const Straight a = straight(30.0, kFrame + "30" + kFrame);
  const Straight b = straight(30.0, kFrame + "30" + kFrame, 3016, 1);
  const Straight off_list = straight(30.0, kFrame + "30" + kFrame);
  C_group_addtmp(&a.set);
  C_group_addtmp(&b.set);
  DialogueRun r;
  EXPECT_EQ(run_group({dlm::key("4"), dlm::end()}, &r), 6);
  for (const Straight* d : {&a, &b}) {
    const TextParameters p = parameters(d->text);
    EXPECT_NEAR(p.reals[0], 4.0, 1e-6);
    // The factor is 4 / 2 = 2, and it applies to width and spacing as well as to the height.
    EXPECT_NEAR(p.reals[1], 3.0, 1e-6) << "character width 1.5 at height 2";
    EXPECT_NEAR(p.reals[2], 1.0, 1e-6) << "spacing 0.5 at height 2";
  }
  EXPECT_NEAR(height(off_list.text), 2.0, 1e-6);
  EXPECT_NEAR(half_width(a.text), 2.0 * half_width(off_list.text), 1e-6) << "the text grew with its height";
  ASSERT_EQ(r.waits.size(), 2u);
  // 12 includes the confirm bit 8 at the first wait already, because here a confirm applies the
  // proposed height instead of undoing.
  EXPECT_EQ(r.waits[0].mask, 12);
  EXPECT_EQ(shown_values(r), (std::vector<double>{default_height(), default_height()})) << "the proposal stays";
}

TEST_F(GroupTextHeight, ATextOfHeightZeroStartsFromTheDefaultSizes) {
  const ElementPointer l = line(1, 0, 20, 30, 20);
  // With height 0 there is no ratio to form from the text's own sizes: 5 / 0 would give infinite
  // or undefined values.
  const ElementPointer t = text(kFrame + "30" + kFrame, 15, 20, 3, 0.0f);
  const ElementPointer set = loaded(3015, 1, {30.0, 0.0, 0.0, 30.0}, {l, t});
  C_group_addtmp(&set);
  // The default text parameters of the host (TXTDF), put back afterwards.
  std::array<double, 4> before{};
  // Four different sizes, so that a mixed-up parameter is noticed. At height 5 the factor is 5 /
  // 2.5 = 2.
  const std::array<double, 4> sizes = {2.5, 2.0, 0.5, 1.0};
  for (std::size_t i = 0; i < 4; ++i) {
    before[i] = TXTDF.real(qz::txtblk::kRealByte + 8 * i);
    TXTDF.set_real(qz::txtblk::kRealByte + 8 * i, sizes[i]);
  }
  EXPECT_EQ(run_group({dlm::key("5"), dlm::end()}), 6);
  TextParameters defaults{};
  C_cptxt_txtprm(1, &defaults);
  // Put back before the first assertion that can leave the test, so a failure does not pass these
  // sizes on to later tests.
  for (std::size_t i = 0; i < 4; ++i) TXTDF.set_real(qz::txtblk::kRealByte + 8 * i, before[i]);
  ASSERT_GT(defaults.reals[0], 0.0f);
  const TextParameters p = parameters(t);
  EXPECT_NEAR(p.reals[0], 5.0, 1e-6);
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(std::isfinite(p.reals[i]));
    EXPECT_NEAR(p.reals[i], defaults.reals[i] * 5.0 / defaults.reals[0], 1e-5);
  }
}

TEST_F(GroupTextHeight, KeyedValuesAndConfirm) {
  struct Case {
    const char* what;
    dlm::Step step;
    double after;  // < 0: the default height
    bool refused;
  };
  const Case cases[] = {
      {"a keyed height", dlm::key("3.5"), 3.5, false},
      {"0 applies the proposal", dlm::key("0"), -1.0, false},
      {"confirm applies the proposal", dlm::confirm(), -1.0, false},
      {"a negative height", dlm::key("-2"), 2.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the dimensions of earlier cases would still be listed and change along.
    C_group_cltmplst();
    const Straight d = straight(30.0, kFrame + "30" + kFrame);
    C_group_addtmp(&d.set);
    DialogueRun r;
    EXPECT_EQ(run_group({c.step, dlm::menu(1, 3)}, &r), 5);
    EXPECT_NEAR(height(d.text), c.after < 0 ? default_height() : c.after, 1e-6);
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 79), c.refused ? 1 : 0);
  }
}

}  // namespace
}  // namespace qz::test
