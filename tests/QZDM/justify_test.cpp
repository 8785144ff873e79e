// End-to-end tests of the text justification through the scripted
// dialogue: step-moved texts (steps keyed or given by a point, the limit
// of 100 steps, centring and its undo, the subtypes that hide a member
// while centred), the offers of the first wait, line-placed texts that
// follow the indicated point, the preview's answers, the group form and
// the menus' dispatch to both.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "made_dims.h"
#include "QZDM/command_run.h"
#include "support/dim_preview.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzincl_text.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

// A dimension text of some 300 bytes.
constexpr const char* kLongText =
    "\xff" "30\xff THE VALUE OF THIS DIMENSION IS FOLLOWED BY A LONG REMARK THAT TAKES MANY DATA WORDS "
    "IN THE MODEL SO THAT A COPY OF THE DIMENSION NEEDS MORE ROOM THAN THE WAIT ASKS FOR, WHICH IS A "
    "HUNDRED AND TWENTY SEVEN DATA WORDS AND NINE ELEMENTS; THE REMARK GOES ON A LITTLE LONGER STILL.";

// Fixture for running the justification on hand-made dimensions. The tests read the outcome from
// the model: the text's place through text_of and the kept step count through count_of. The two
// must agree, since a stepped text stands at 15 + count * step() along the dimension line.
// run_just returns the event that ended the command: 6 after end(), 5 after a menu item, 1 after a
// pick without a position.
class Justify : public MadeDims {
 protected:
  void SetUp() override {
    MadeDims::SetUp();
    TXTDF.set_real(qz::txtblk::kRealByte, 2.5);  // the default character height: the step
  }
  // Reads the step back through the text parameters instead of repeating the 2.5 of SetUp, so
  // expected places follow the height the library reports. With 2.5, a count of 2 puts the text at
  // x = 20.
  static double step() {
    TextParameters p{};
    C_cptxt_txtprm(1, &p);
    return p.reals[0];
  }
  // A dimension of `type` along y = 20 from x = 0 to 30 whose text stands
  // `count` steps right of the centre (15, 20), with that count kept; with
  // an additional line (kind 12) when asked.
  ElementPointer stepped(int type, int subtype, int count, ElementPointer* extra = nullptr) {
    const ElementPointer line = seg(1, {0.0, 20.0}, {30.0, 20.0}, 1, 1);
    const ElementPointer w1 = seg(2, {0.0, 0.0}, {0.0, 22.0}, 4);
    const ElementPointer w2 = seg(3, {30.0, 10.0}, {30.0, 22.0}, 4);
    std::vector<ElementPointer> list = {line, w1, w2, dim_text({15.0 + count * step(), 20.0})};
    // The additional line goes last in the member list, behind the text, so the order of the other
    // members is the same with and without it.
    if (extra != nullptr) {
      *extra = seg(12, {30.0, 22.0}, {40.0, 22.0});
      list.push_back(*extra);
    }
    // The special data are the value, the step count and the line's two end parameters. The count
    // sits at index 1, where count_of reads it; the text's x must be built from the same count or
    // the set contradicts itself.
    const Rec5 r = reals(line);
    return made(type, subtype, {30.0, static_cast<double>(count), r[3], r[4]}, list);
  }
  int run_just(const ElementPointer& dim, dlm::Script script, DialogueRun* out = nullptr,
               const DialogueOptions& options = DimPreviews::options()) {
    return run_event_command([&](int* event) { C_fkdm1_dmjust(&dim, event); }, std::move(script), out, options);
  }
  // dmprim sorts the members of the given set into shared slots, so it has to run for this set
  // directly before the slot is read; otherwise the slot still holds a member of whichever set was
  // sorted last.
  static ElementPointer text_of(const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(qz::dm::kSlotText);
  }
  static int count_of(const ElementPointer& set) { return static_cast<int>(special(set, 1)); }
};

// Keyed steps add to the count already kept, and the limit of 100 applies to the sum, not to the
// single entry. So 60 and then 50 would make 110 and leaves 60, while 60 and then -30 gives 30. A
// refused entry changes neither count nor place.
TEST_F(Justify, StepsBeyondAHundredAreRefused) {
  struct Case {
    const char* what;
    dlm::Script script;
    int count;
  };
  const Case cases[] = {
      {"150 keyed", {dlm::key_ints({150}), dlm::end()}, 0},
      {"-101 keyed", {dlm::key_ints({-101}), dlm::end()}, 0},
      {"60 and then 50", {dlm::key_ints({60}), dlm::key_ints({50}), dlm::end()}, 60},
      {"60 and then -30", {dlm::key_ints({60}), dlm::key_ints({-30}), dlm::end()}, 30},
      {"100 exactly", {dlm::key_ints({100}), dlm::end()}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new dimension for each case, because the count stays in the model and would be added to by
    // the next case.
    const ElementPointer set = stepped(3016, 1, 0);
    EXPECT_EQ(run_just(set, c.script), 6);
    EXPECT_EQ(count_of(set), c.count);
    EXPECT_NEAR(text_at(text_of(set))[0], 15.0 + c.count * step(), 1e-9);
  }
  const ElementPointer set = stepped(3016, 1, 0);
  DialogueRun run;
  EXPECT_EQ(run_just(set, {dlm::key_ints({150}), dlm::end()}, &run), 6);
  // The refused entry shows message 97 between two showings of the step prompt 72: the command
  // goes on waiting and does not end.
  EXPECT_EQ(run.shown(), (std::vector<int>{72, 97, 72}));
}

TEST_F(Justify, ACountThatCannotBeStoredLeavesTheDimension) {
  // Special data of the value alone: the count must be added to it.
  const ElementPointer line = seg(1, {0.0, 20.0}, {30.0, 20.0}, 1, 1);
  const ElementPointer w1 = seg(2, {0.0, 0.0}, {0.0, 22.0}, 4);
  const ElementPointer w2 = seg(3, {30.0, 10.0}, {30.0, 22.0}, 4);
  const ElementPointer text = dim_text({15.0, 20.0});
  // Without a stored count, even the first step makes the special data grow, and that is the store
  // to be refused.
  const ElementPointer set = made(3016, 1, {30.0}, {line, w1, w2, text});
  int event = 0;
  qz::vmi1::fail_store(0);
  run_dialogue([&] {
    // The refusal is set inside the dialogue, directly before the command, so that it meets a
    // store of the command and none of the set-up. It is switched off after the run because the
    // second half needs its stores to succeed.
    qz::vmi1::fail_store(1);
    C_fkdm1_dmjust(&set, &event);
    return 1;
  }, {dlm::key_ints({5}), dlm::end()}, DimPreviews::options());
  qz::vmi1::fail_store(0);
  EXPECT_EQ(special(set, 0), 30.0) << "the value is kept";
  // The special data have no second value here, which is expected to read as a count of 0.
  EXPECT_EQ(count_of(set), 0);
  EXPECT_TRUE(near(text_at(text), {15.0, 20.0}, 1e-9)) << "the text stays";

  EXPECT_EQ(run_just(set, {dlm::key_ints({5}), dlm::end()}), 6);
  EXPECT_EQ(special(set, 0), 30.0);
  EXPECT_EQ(count_of(set), 5) << "with room the count is added";
  EXPECT_NEAR(text_at(text)[0], 15.0 + 5 * step(), 1e-9);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Justify, APointGivesWholeStepsFromTheText) {
  const ElementPointer set = stepped(3016, 1, 2);
  const double s = step();
  // With a step of 2.5 the text stands at 20 and the point at x = 29.25, which is 3.7 steps
  // further on. The fraction is cut off, not rounded, so the count becomes 2 + 3 = 5 and the text
  // goes to 27.5. The point's height of 40 plays no part.
  EXPECT_EQ(run_just(set, {dlm::indicate(15.0 + 2 * s + 3.7 * s, 40.0), dlm::end()}), 6);
  EXPECT_EQ(count_of(set), 5) << "3.7 steps are 3";
  EXPECT_NEAR(text_at(text_of(set))[0], 15.0 + 5 * s, 1e-9);
}

TEST_F(Justify, ConfirmCentresAndConfirmAgainPutsPlaceAndCountBack) {
  const ElementPointer set = stepped(3016, 1, 7);
  const Pt before = text_at(text_of(set));
  DialogueRun run;
  EXPECT_EQ(run_just(set, {dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_EQ(count_of(set), 0);
  EXPECT_TRUE(near(text_at(text_of(set)), {15.0, 20.0}, 1e-9)) << "the centre of the dimension line";
  EXPECT_EQ(run.shown(), (std::vector<int>{72, 73}));

  // A new run on the dimension centred above: its undo reaches back only to the place this run
  // began with, so the 7 steps of the earlier run do not return.
  EXPECT_EQ(run_just(set, {dlm::confirm(), dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_EQ(run.shown(), (std::vector<int>{72, 73, 72}));
  EXPECT_EQ(count_of(set), 0) << "centred, then the centred place put back";

  // Here centring and undo fall in the same run, so both the count of 7 and the text's place must
  // come back.
  const ElementPointer again = stepped(3016, 1, 7);
  EXPECT_EQ(run_just(again, {dlm::confirm(), dlm::confirm(), dlm::end()}), 6);
  EXPECT_EQ(count_of(again), 7);
  EXPECT_TRUE(near(text_at(text_of(again)), before, 1e-9));
}

TEST_F(Justify, ACentredSubtype30HidesItsMemberUntilItIsErased) {
  ElementPointer extra{};
  const ElementPointer set = stepped(3016, 30, 3, &extra);
  // Centred; a keyed 0 keeps it there and turns the preview on again, whose
  // copy shows what the set is like meanwhile.
  int copy_subtype = 0, copy_hidden = -1;
  DialogueOptions o = DimPreviews::options();
  // The original remover is kept before it is replaced, since the replacement must still call it
  // to take the element away.
  const auto remove = o.remover;
  // The preview copy exists only during the command, so it is examined at the moment of its
  // removal, before the original remover erases it. Other elements that are removed pass through
  // unexamined.
  o.remover = [&](const ElementPointer& e) {
    if (C_mgqry_getgt(&e) == 3016) {
      copy_subtype = C_mgqry_getsgt(&e);
      for (const ElementPointer& m : members(e)) {
        if (C_mgqry_getgt(&m) == 2 && C_mgqry_getsgt(&m) == 12) copy_hidden = C_mgqry_gethidb(&m);
      }
    }
    remove(e);
  };
  // Centring turns subtype 30 into 1 at once but only hides the additional line, which keeps an
  // undo possible; the line is erased when the command is left.
  EXPECT_EQ(run_just(set, {dlm::confirm(), dlm::key_ints({0}), dlm::move(20.0, 30.0), dlm::end()}, nullptr, o), 6);
  EXPECT_EQ(copy_subtype, 1);
  EXPECT_EQ(copy_hidden, 1) << "the member is hidden while centred";
  EXPECT_EQ(C_mgqry_getsgt(&set), 1);
  EXPECT_FALSE(has_member(set, extra)) << "leaving the command centred erases the member";
  EXPECT_FALSE(DimPreviews::stored(extra));

  ElementPointer kept{};
  const ElementPointer other = stepped(3016, 30, 3, &kept);
  // The second confirm comes before the command is left, so the member still exists: it is shown
  // again, and subtype and count return with it.
  EXPECT_EQ(run_just(other, {dlm::confirm(), dlm::confirm(), dlm::end()}), 6);
  EXPECT_EQ(C_mgqry_getsgt(&other), 30) << "the undo turns it back";
  EXPECT_TRUE(has_member(other, kept));
  EXPECT_EQ(C_mgqry_gethidb(&kept), 0);
  EXPECT_EQ(count_of(other), 3);
}

TEST_F(Justify, CentredSubtypesTakeTheirPlainForm) {
  struct Case {
    int from, to;
  };
  for (const Case c : {Case{30, 1}, Case{28, 2}, Case{29, 3}}) {
    SCOPED_TRACE(c.from);
    ElementPointer extra{};
    const ElementPointer set = stepped(3016, c.from, 3, &extra);
    // Left through a menu item instead of end(), hence event 5; the additional line must be erased
    // on this way out as well.
    EXPECT_EQ(run_just(set, {dlm::confirm(), dlm::menu(-1, 0)}), 5);
    EXPECT_EQ(C_mgqry_getsgt(&set), c.to);
    EXPECT_FALSE(DimPreviews::stored(extra));
  }
}

TEST_F(Justify, TheFirstWaitOffersByTypeAndSubtype) {
  struct Case {
    int type, subtype, message, mask;
  };
  // Bit 8 of the mask is the confirm, and it goes together with prompt 72; the rows with prompt 71
  // lack it. Type 3016 has bit 4 on top of what 3015 gets: 15 against 11, and 7 against 3.
  const Case cases[] = {
      {3016, 25, 71, 7}, {3016, 26, 71, 7}, {3016, 27, 71, 7}, {3016, 9, 71, 7},
      {3015, 25, 71, 3}, {3015, 13, 71, 3}, {3015, 17, 71, 3},
      {3016, 1, 72, 15}, {3015, 1, 72, 11}, {3015, 2, 72, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " subtype " << c.subtype);
    const ElementPointer set = stepped(c.type, c.subtype, 0);
    DialogueRun run;
    EXPECT_EQ(run_just(set, {dlm::end()}, &run), 6);
    EXPECT_EQ(run.shown(), (std::vector<int>{c.message}));
    ASSERT_EQ(run.waits.size(), 1u);
    EXPECT_EQ(run.waits[0].mask, c.mask) << "no confirm for the subtypes that cannot be centred";
    EXPECT_TRUE(run.waits[0].armed);
  }
}

TEST_F(Justify, ALinePlacedTextFollowsTheIndicatedPoint) {
  const ElementPointer set = horizontal();
  DialogueRun run;
  // The text of this dimension keeps no step count and goes to the exact foot of the point: (22,
  // 31) lands on (22, 20), with no rounding to steps.
  EXPECT_EQ(run_just(set, {dlm::indicate(22.0, 31.0), dlm::end()}, &run), 6);
  EXPECT_TRUE(near(text_at(text_of(set)), {22.0, 20.0}, 1e-9)) << "the foot on the dimension line";
  EXPECT_EQ(run.shown(), (std::vector<int>{72, 73}));
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_FALSE(run.waits[1].armed) << "the preview is off after a change";

  // A confirm right after a change puts the text back where it stood.
  EXPECT_EQ(run_just(set, {dlm::indicate(8.0, 31.0), dlm::confirm(), dlm::end()}), 6);
  EXPECT_TRUE(near(text_at(text_of(set)), {22.0, 20.0}, 1e-9));
  // A confirm first puts it home.
  EXPECT_EQ(run_just(set, {dlm::confirm(), dlm::end()}), 6);
  EXPECT_TRUE(near(text_at(text_of(set)), {15.0, 20.0}, 1e-9));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Justify, ATextOnALeaderRidesOnItsShoulder) {
  const ElementPointer set = horizontal();
  double record[6] = {40.0, 35.0, 0.5, 0.0, 0.0, 0.0};
  int st = -1;
  C_fkdm1_chgldr(1, &set, record, &st);
  ASSERT_EQ(st, 0);
  C_fkdm2_dmprim(&set);
  const ElementPointer shoulder = qz::dm::slot(qz::dm::kSlotLeader2), text = qz::dm::slot(qz::dm::kSlotText);
  // The shoulder's line is read before the run because the command changes this element in place;
  // the expected foot is worked out from the old line.
  const Rec5 before = reals(shoulder);
  const Pt start = ends(shoulder).first;
  const Pt to{47.0, 50.0};
  Pt foot{};
  C_intsc_ptxln(to.data(), before.data(), foot.data());

  EXPECT_EQ(run_just(set, {dlm::indicate(to[0], to[1]), dlm::end()}), 6);
  EXPECT_TRUE(near(text_at(text), foot, 1e-9)) << "the foot on the shoulder line";
  const Rec5 after = reals(shoulder);
  double half = 0.0;
  C_fkdm2_dmtlen(&text, &half);
  EXPECT_TRUE(near(ends(shoulder).first, start, 1e-9)) << "the shoulder keeps its start";
  // The difference of the line's last two reals is its length. It must equal the distance from the
  // kept start to the foot plus the half text length that dmtlen gives.
  EXPECT_NEAR(after[4] - after[3], std::hypot(foot[0] - start[0], foot[1] - start[1]) + half, 1e-9)
      << "and runs on past the text by half its length";
  // The members are sorted into the slots again, so that the check sees the set as the command
  // left it and not the slots filled before the run.
  C_fkdm2_dmprim(&set);
  EXPECT_NE(qz::dm::slot(qz::dm::kSlotLeader1).index, 0) << "the leader stays";
}

TEST_F(Justify, APickThatGivesNoPositionEnds) {
  const ElementPointer set = stepped(3016, 1, 0);
  DialogueRun run;
  // The script has no end(): the pick itself must finish the command, with event 1 and the count
  // untouched.
  EXPECT_EQ(run_just(set, {dlm::pick({0, 0}, 3.0, 3.0)}, &run), 1);
  EXPECT_EQ(count_of(set), 0);
}

TEST_F(Justify, ThePreviewAnswersAsItsCasesArise) {
  const double s = step();
  {
    const ElementPointer set = stepped(3016, 1, 0);
    DialogueRun run;
    // The first move lies 3.5 steps off and gets a preview, result 1; the second lies 150 steps
    // off and is answered with 0. Neither may write to the dimension itself.
    EXPECT_EQ(run_just(set, {dlm::move(15.0 + 3.5 * s, 30.0), dlm::move(15.0 + 150 * s, 30.0), dlm::end()}, &run), 6);
    ASSERT_EQ(run.previews.size(), 2u);
    EXPECT_EQ(run.previews[0].result, 1);
    EXPECT_EQ(run.previews[1].result, 0) << "beyond 100 steps";
    EXPECT_EQ(count_of(set), 0) << "the dimension itself stays";
  }
  {
    const ElementPointer set = horizontal();
    DialogueRun run;
    EXPECT_EQ(run_just(set, {dlm::move(22.0, 30.0), dlm::end()}, &run), 6);
    ASSERT_EQ(run.previews.size(), 1u);
    EXPECT_EQ(run.previews[0].result, 1);
    EXPECT_TRUE(near(text_at(text_of(set)), {15.0, 20.0}, 1e-9));
  }
  {
    // Room for the wait (9 elements, 127 words) but not for the copy of a
    // dimension with a long text: the callback reports the full model.
    const ElementPointer set = stepped(3016, 1, 0);
    const std::string long_text = kLongText;
    const ElementPointer text = text_of(set);
    std::string keyed = long_text;
    int st = 1;
    C_cptxt_modtxt(3, &text, nullptr, nullptr, nullptr, static_cast<int>(keyed.size()), keyed.data(), &st);
    ASSERT_EQ(st, 0);
    int count = 0, words = 0;
    ASSERT_EQ(C_fkdm1_cmpsiz(&set, &count, &words), 0);
    // The copy is checked against its own words plus 16. Unless that exceeds the 127 of the wait,
    // no limit could let the wait pass and stop the copy, and the search below would find nothing.
    ASSERT_GT(words + 16, 127);
    const qz::host::RawModel raw{model};
    bool limited = false;
    // Raises the limit on the data words one at a time until the wait's request just fits. The
    // copy asks for more, so at that point it is still refused. The start values of the two flags
    // count as not found, so a check that sets nothing cannot end the search.
    for (long long d = raw.data_end(); d < raw.data_end() + 1000 && !limited; ++d) {
      qz::vmi1::set_limits(model, -1, d);
      int wait_full = 1, copy_full = 0;
      C_mgqry_mfulck(9, 127, &wait_full);
      C_mgqry_mfulck(count + 2, words + 16, &copy_full);
      limited = wait_full == 0 && copy_full != 0;
    }
    ASSERT_TRUE(limited);
    DialogueRun run;
    EXPECT_EQ(run_just(set, {dlm::move(15.0 + 2.5 * s, 30.0), dlm::end()}, &run), 6);
    // The limits are lifted before the checks, because an ASSERT that fails leaves the test at
    // once and the cases below need room for new dimensions.
    qz::vmi1::set_limits(model, -1, -1);
    ASSERT_EQ(run.previews.size(), 1u);
    EXPECT_EQ(run.previews[0].result, 10000);
    EXPECT_TRUE(run.previews[0].elements.empty());
  }
  struct Case {
    long fail;
    int result;
    std::size_t named;
  };
  // Refusing a later store changes the answer: with 2 the result is 10001 and one element is
  // named, with 3 it is 10002 and two are named.
  for (const Case c : {Case{2, 10001, 1}, Case{3, 10002, 2}}) {
    SCOPED_TRACE(c.result);
    const ElementPointer set = stepped(3016, 1, 0);
    int event = 0;
    qz::vmi1::fail_store(0);
    DialogueRun run = run_dialogue([&] {
      qz::vmi1::fail_store(c.fail);
      C_fkdm1_dmjust(&set, &event);
      return 1;
    }, {dlm::move(15.0 + 2.5 * s, 30.0), dlm::end()}, DimPreviews::options());
    qz::vmi1::fail_store(0);
    ASSERT_EQ(run.previews.size(), 1u);
    EXPECT_EQ(run.previews[0].result, c.result);
    EXPECT_EQ(run.previews[0].elements.size(), c.named);
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Justify, TheGroupPutsTextsHomeAndSkipsLeaders) {
  const ElementPointer plain = horizontal(3015, 1, {24.0, 20.0});
  const ElementPointer stepped_set = stepped(3016, 1, 6);
  const ElementPointer with_leader = horizontal(3015, 1, {26.0, 20.0});
  // For this test a single line of kind 4, added to the finished set, is enough to make the text
  // count as standing on a leader.
  const ElementPointer leg = seg(4, {20.0, 20.0}, {26.0, 26.0});
  ElementPointer list[2] = {leg, {model, 0}};
  int st = 1;
  C_merpl_addmem(&with_leader, 1, 5, list, &st);
  ASSERT_EQ(st, 0);
  const ElementPointer datum = horizontal(3015, 9, {27.0, 20.0});
  // At -4 steps the text starts at x = 5. The single command offers no confirm for type 3016
  // subtype 9, yet the group form does bring such a text back to the centre.
  const ElementPointer stepped_datum = stepped(3016, 9, -4);
  for (const ElementPointer& e : {plain, stepped_set, with_leader, datum, stepped_datum}) C_group_addtmp(&e);

  DialogueRun run;
  // One confirm handles the whole list and the command then returns by itself with event 0, so the
  // script needs no end().
  int event =
      run_event_command([](int* e) { C_fkdm1_dmjust_g(e); }, {dlm::confirm()}, &run, DimPreviews::options());
  EXPECT_EQ(event, 0);
  EXPECT_EQ(run.shown(), (std::vector<int>{221}));
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(run.waits[0].mask, 8);
  EXPECT_TRUE(near(text_at(text_of(plain)), {15.0, 20.0}, 1e-9));
  // Going home also sets the justification kept with the text, not just its place.
  EXPECT_EQ(params(text_of(plain)).ints[5], 2);
  EXPECT_EQ(count_of(stepped_set), 0);
  EXPECT_TRUE(near(text_at(text_of(stepped_set)), {15.0, 20.0}, 1e-9));
  EXPECT_TRUE(near(text_at(text_of(with_leader)), {26.0, 20.0}, 1e-9)) << "a text on a leader stays";
  EXPECT_TRUE(near(text_at(text_of(datum)), {27.0, 20.0}, 1e-9)) << "line-placed datum texts stay";
  EXPECT_EQ(count_of(stepped_datum), 0);
  EXPECT_NEAR(text_at(text_of(stepped_datum))[0], 15.0, 1e-9) << "a stepped datum text steps back";

  // Any other event returns at once.
  EXPECT_EQ((run_dialogue([&] {
              // The comma expression runs the dialogue first and reads the event afterwards; the 0
              // left by the run above would not pass the check.
              C_fkdm1_dmjust_g(&event);
              return 1;
            }, {dlm::menu(2, 3)}), event), 5);
}

TEST_F(Justify, TheMenusRunTheJustificationAsTheirItem8) {
  const ElementPointer set = stepped(3016, 1, 0);
  DMDTA.word(dta::kMenuItem) = 11;
  ElementPointer in_hand = set;
  // Item 8 hands the rest of the script to the justification: the 4 is keyed there, and its
  // closing event 6 comes back through the edit menu.
  EXPECT_EQ(edit(2, in_hand, {dlm::menu(2, 8), dlm::key_ints({4}), dlm::end()}, nullptr, DimPreviews::options()), 6);
  EXPECT_EQ(count_of(set), 4);

  const ElementPointer listed = stepped(3016, 1, 5);
  C_group_addtmp(&listed);
  DialogueRun run;
  // After the confirm the group menu waits again, so the script needs a further menu item to leave
  // it.
  int event = run_event_command([](int* e) { C_fkdm1_dmedit_g(e); },
                                {dlm::menu(2, 8), dlm::confirm(), dlm::menu(-1, 0)}, &run, DimPreviews::options());
  EXPECT_EQ(event, 0);
  EXPECT_EQ(count_of(listed), 0);
}

}  // namespace
}  // namespace qz::test
