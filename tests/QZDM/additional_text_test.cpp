// End-to-end tests of the additional text of dimensions: which prefix and
// suffix a copy keeps, sources without additional text, the length limits,
// the line prefix switched by confirm, undo of a copy, further dimensions in
// the change mode, a refused write, and the group form; the two-byte and
// language cases run on a Japanese installation in a process of their own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qznls.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "support/nls_installation.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// Stands in front of the whole text, ahead of the prefix, and adds two bytes to a single-byte
// text.
const std::string kLinePrefix = "\x14\x13";

// Fixture for the single and the group command. The group list is emptied before each test, so a
// group run meets just the dimensions the test added. The armed store failure and the protection
// are process state and are lifted before the base class tears down, so they cannot reach a later
// test.
class AdditionalText : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    C_group_cltmplst();
  }
  void TearDown() override {
    qz::vmi1::fail_store(0);
    qz::pdu::reset();
    DimChange::TearDown();
  }
  // Primes the dimension with C_fkdm2_dmprim, then plays the script against the command. The tests
  // compare the result with the event that ended the dialogue: 6 after dlm::end(), 5 after a menu
  // pick, 1 after a pick of some other element.
  int run(int mode, const ElementPointer& set, dlm::Script script, DialogueRun* out = nullptr) {
    C_fkdm2_dmprim(&set);
    return run_event_command([&](int* event) { C_fkdm2_dmchge(mode, &set, event); }, std::move(script), out);
  }
  // Takes no dimension and primes none: the command finds its dimensions in the group list, which
  // the test fills with C_group_addtmp first.
  int run_group(dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command([](int* event) { C_fkdm2_dmchge_g(event); }, std::move(script), out);
  }
  // Builds a single-byte text around the value 30. The frames and the value take four bytes, so
  // framed("AB", "CD") is 8 bytes long; the length cases below count on this.
  static std::string framed(const std::string& prefix, const std::string& suffix) {
    return prefix + kFrame + "30" + kFrame + suffix;
  }
};

// Prefix and suffix are decided separately: a part of the source with a non-blank character
// replaces the dimension's own, a missing or blank one leaves it. Result 0 means copied, 1 too
// long, 2 nothing to copy; with 1 and 2 the text stays as it was.
TEST_F(AdditionalText, CopyKeepsTheOwnPartTheSourceLacks) {
  struct Case {
    const char* what;
    std::string source;
    std::string after;
    int result;
  };
  // The limit applies to the merged text, not to the source. With 250 prefix bytes, 4 for the
  // framed value and the kept "CD" the sum is 256 and passes; 251 bytes make 257 and are refused,
  // although that source alone has 255.
  const Case cases[] = {
      {"prefix only", framed("R", ""), framed("R", "CD"), 0},
      {"suffix only", framed("", "S"), framed("AB", "S"), 0},
      {"both", framed("R", "S"), framed("R", "S"), 0},
      {"blank prefix, suffix", framed("  ", "S"), framed("AB", "S"), 0},
      {"blanks only", framed("  ", " "), framed("AB", "CD"), 2},
      {"no additional text", framed("", ""), framed("AB", "CD"), 2},
      {"256 bytes", framed(std::string(250, 'R'), ""), framed(std::string(250, 'R'), "CD"), 0},
      {"257 bytes", framed(std::string(251, 'R'), ""), framed("AB", "CD"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(30.0, framed("AB", "CD"));
    const ElementPointer source = text(c.source);
    EXPECT_EQ(C_fkdm2_dmgett(&d.text, &source), c.result);
    EXPECT_EQ(stored(d.text), c.after);
    // The subtype has to stay 3 in the refused cases too.
    EXPECT_EQ(C_mgqry_getsgt(&d.text), 3);
  }
  const ElementPointer source = text(framed("R", ""));
  const ElementPointer elsewhere{model + 7, 13};
  EXPECT_EQ(C_fkdm2_dmgett(&elsewhere, &source), 3) << "not editable";
}

TEST_F(AdditionalText, APickedSourceIsCopiedAndConfirmRestoresExactly) {
  const Straight d = straight(30.0, framed("AB", "CD"));
  const Straight source = straight(30.0, framed("R", "S"));
  const std::string before = stored(d.text);
  const double h0 = half_width(d.text);
  DialogueRun r;
  EXPECT_EQ(run(1, d.set, {dlm::pick(source.set, 15, 20), dlm::end()}, &r), 6);
  EXPECT_EQ(stored(d.text), framed("R", "S"));
  EXPECT_EQ(r.shown(), (std::vector<int>{228, 231}));
  // In mode 1 the mask falls from 9 to 8 once the copy is made, while change mode stays at 9 for
  // further picks.
  EXPECT_EQ(wait_masks(r), (std::vector<int>{9, 8}));
  EXPECT_EQ(C_mgqry_getshob(&d.text), 1) << "the dimension is shown again";
  EXPECT_NE(half_width(d.text), h0);

  // A fresh dimension is needed because `d` already carries the copied text. It is built from the
  // same string and value, so `before` and `h0` hold for it as well.
  const Straight e = straight(30.0, framed("AB", "CD"));
  EXPECT_EQ(run(1, e.set, {dlm::pick(source.set, 15, 20), dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_EQ(stored(e.text), before);
  // The confirm brings back 228, the message from before the copy, along with the old text and
  // width.
  EXPECT_EQ(r.shown(), (std::vector<int>{228, 231, 228}));
  EXPECT_DOUBLE_EQ(half_width(e.text), h0);
}

TEST_F(AdditionalText, PicksThatGiveNoCopy) {
  const Straight marked = straight(-30.0, framed("R", "S"));
  const Straight empty = straight(30.0, framed("", ""));
  const ElementPointer plain = build->line(0, 80, 10, 80);
  struct Case {
    const char* what;
    dlm::Step step;
    int event;
    std::vector<int> shown;
  };
  // The first two picks are answered with a message of their own and then 228 again, so the
  // dialogue goes on. The third pick hands the event back to the caller.
  const Case cases[] = {
      {"an out-of-scale source", dlm::pick(marked.set, 15, 20), 6, {228, 234, 228}},
      {"a source without additional text", dlm::pick(empty.set, 15, 20), 6, {228, 236, 228}},
      {"another element ends", dlm::pick(plain, 5, 80), 1, {228}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(30.0, framed("AB", "CD"));
    DialogueRun r;
    dlm::Script script{c.step};
    // A dialogue that survives the pick needs a step to end it; the pick of the plain line has
    // already ended its own.
    if (c.event == 6) script.push_back(dlm::end());
    EXPECT_EQ(run(1, d.set, std::move(script), &r), c.event);
    EXPECT_EQ(stored(d.text), framed("AB", "CD"));
    EXPECT_EQ(r.shown(), c.shown);
  }
}

TEST_F(AdditionalText, ConfirmSwitchesTheLinePrefix) {
  struct Case {
    const char* what;
    std::string text;
    int confirms;
    std::string after;
    bool too_long;
  };
  // The switch would add two bytes and bring the text to 257, so it has to be refused with message
  // 235 and the text left alone.
  const std::string long_text = framed(std::string(251, 'R'), "");  // 255 bytes
  const Case cases[] = {
      {"on", framed("AB", ""), 1, kLinePrefix + framed("AB", ""), false},
      {"on and off", framed("AB", ""), 2, framed("AB", ""), false},
      {"a 255-byte text", long_text, 1, long_text, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(30.0, c.text);
    dlm::Script script;
    // An even number of confirms must give back the original text byte for byte.
    for (int i = 0; i < c.confirms; ++i) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    DialogueRun r;
    EXPECT_EQ(run(1, d.set, std::move(script), &r), 6);
    EXPECT_EQ(stored(d.text), c.after);
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 235), c.too_long ? 1 : 0);
  }
  // Datum dimensions are not offered the line prefix: picks only.
  const Straight datum = straight(30.0, framed("AB", ""), 3015, 9);
  DialogueRun r;
  EXPECT_EQ(run(1, datum.set, {dlm::end()}, &r), 6);
  // Message 229 stands where the other dimensions open with 228, and the mask lacks the 8 that is
  // present in their 9.
  EXPECT_EQ(r.shown(), (std::vector<int>{229}));
  EXPECT_EQ(wait_masks(r), (std::vector<int>{1}));
}

// The first pick names the source, the second is a target. The source is merged with what each
// target has itself: "R" joins "CD" in the first dimension and "GH" in the second.
TEST_F(AdditionalText, ChangeModeGivesEachFurtherDimensionTheSameText) {
  const Straight d = straight(30.0, framed("AB", "CD"));
  const Straight next = straight(30.0, framed("EF", "GH"));
  const Straight source = straight(30.0, framed("R", ""));
  DialogueRun r;
  EXPECT_EQ(run(2, d.set, {dlm::pick(source.set, 15, 20), dlm::pick(next.set, 15, 20), dlm::end()}, &r), 6);
  EXPECT_EQ(stored(d.text), framed("R", "CD"));
  EXPECT_EQ(stored(next.text), framed("R", "GH"));
  EXPECT_EQ(r.shown(), (std::vector<int>{228, 230, 230}));
  EXPECT_EQ(wait_masks(r), (std::vector<int>{9, 9, 9}));
}

// The new source counts from the menu pick on. The first dimension keeps what it got from the old
// source, and `next` keeps its own "EF" and takes "S", with no trace of the earlier "R".
TEST_F(AdditionalText, ChangeModeChoosesANewSourceFromItem10) {
  const Straight d = straight(30.0, framed("AB", "CD"));
  const Straight next = straight(30.0, framed("EF", "GH"));
  const Straight first = straight(30.0, framed("R", ""));
  const Straight second = straight(30.0, framed("", "S"));
  DialogueRun r;
  // The closing menu pick is why the expected event is 5 and not the 6 of dlm::end().
  EXPECT_EQ(run(2, d.set, {dlm::pick(first.set, 15, 20), dlm::menu(2, 10), dlm::pick(second.set, 15, 20),
                            dlm::pick(next.set, 15, 20), dlm::menu(1, 3)}, &r), 5);
  EXPECT_EQ(stored(d.text), framed("R", "CD"));
  EXPECT_EQ(stored(next.text), framed("EF", "S"));
  EXPECT_EQ(r.shown(), (std::vector<int>{228, 230, 229, 237, 230}));
}

TEST_F(AdditionalText, ARefusedWriteKeepsTheTextAndWaitsForAMenuPick) {
  const Straight d = straight(30.0, framed("AB", "CD"));
  const Straight source = straight(30.0, framed(std::string(60, 'R'), ""));
  // Armed after the dimensions are built, so that the failure hits the command's own write and not
  // the set-up. The merged text would have 66 bytes against the 8 stored.
  qz::vmi1::fail_store(1);
  DialogueRun r;
  EXPECT_EQ(run(1, d.set, {dlm::pick(source.set, 15, 20), dlm::end()}, &r), 6);
  EXPECT_EQ(stored(d.text), framed("AB", "CD"));
  EXPECT_EQ(C_mgqry_getsgt(&d.text), 3);
  EXPECT_EQ(wait_masks(r).back(), 0x200000);
  EXPECT_EQ(r.named("DLM_msg_clrlin").back().ints.at(0), 10);
}

TEST_F(AdditionalText, ADimensionThatMayNotBeChangedHandsBackAtOnce) {
  const ElementPointer elsewhere{model + 7, 13};
  // Starts at a value other than the expected 0, so a command that returns without setting the
  // event is caught. The helper run() would hide this, as it hands in an event of its own.
  int event = 5;  // the menu selection that ran the item
  const DialogueRun r = run_dialogue([&] {
    C_fkdm2_dmchge(1, &elsewhere, &event);
    return 1;
  }, {});
  // The script is empty, so the command has to return before it waits for input.
  EXPECT_EQ(event, 0) << "not the pending selection again";
  EXPECT_TRUE(r.waits.empty());
}

// The four dimensions react differently to the same two steps: `a` takes the prefix and keeps its
// suffix, `b` has no suffix to keep, `locked` refuses the copy but accepts the line prefix, and
// `datum` accepts the copy but not the line prefix.
TEST_F(AdditionalText, GroupCopiesAndSwitches) {
  const Straight a = straight(30.0, framed("AB", "CD"));
  const Straight b = straight(30.0, framed("EF", ""));
  const Straight locked = straight(-30.0, "[30]");
  const Straight datum = straight(30.0, framed("AB", ""), 3015, 9);
  qz::pdu::protect(locked.set);
  for (const Straight* d : {&a, &b, &locked, &datum}) C_group_addtmp(&d->set);
  const Straight source = straight(30.0, framed("R", ""));
  DialogueRun r;
  EXPECT_EQ(run_group({dlm::pick(source.set, 15, 20), dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_EQ(stored(a.text), kLinePrefix + framed("R", "CD"));
  EXPECT_EQ(stored(b.text), kLinePrefix + framed("R", ""));
  EXPECT_EQ(stored(locked.text), kLinePrefix + "[30]") << "out of scale and protected: the line prefix only";
  EXPECT_EQ(stored(datum.text), framed("R", "")) << "no line prefix for a datum dimension";
  EXPECT_EQ(r.shown(), (std::vector<int>{228}));
  EXPECT_EQ(wait_masks(r), (std::vector<int>{9, 9, 9}));

  // Nothing to copy: 236 and the walk stops; nothing to switch: 99.
  C_group_cltmplst();
  // With the datum dimension alone in the list, the confirm finds no text that could take the line
  // prefix.
  C_group_addtmp(&datum.set);
  const Straight empty = straight(30.0, framed("", ""));
  EXPECT_EQ(run_group({dlm::pick(empty.set, 15, 20), dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_EQ(r.shown(), (std::vector<int>{228, 236, 99}));
}

TEST_F(AdditionalText, TwoByteAndLanguageCases) {
  in_installation(kJapaneseCp, [this] {
    const std::string wide = "\x82\xa0";  // one two-byte character
    const unsigned char sj_blank[2] = {0x81, 0x40};
    // The blank is converted to the internal code of subtype 11 first, because the texts below are
    // stored in that code.
    const unsigned char* b = NLS_code_object(11, sj_blank);
    const std::string blank(reinterpret_cast<const char*>(b), 2);
    // The framed value in the two-byte form that a text of subtype 11 holds, so it can be joined
    // to `wide` and `blank` directly.
    const std::string value = cells(kFrame + "30" + kFrame);
    {
      SCOPED_TRACE("a single-byte text given a two-byte prefix");
      const Straight d = straight(30.0, framed("AB", "CD"));
      const ElementPointer source = text(wide + value, 15, 20, 11);
      EXPECT_EQ(C_fkdm2_dmgett(&d.text, &source), 0);
      // The mixed result cannot stay single-byte: the kept frame, value and "CD" are widened and
      // the subtype changes from 3 to 11.
      EXPECT_EQ(stored(d.text), wide + value + cells("CD"));
      EXPECT_EQ(C_mgqry_getsgt(&d.text), 11);
    }
    {
      SCOPED_TRACE("a two-byte text given a single-byte suffix");
      const ElementPointer t = text(wide + value, 15, 20, 11);
      const ElementPointer source = text(framed("", "S"));
      EXPECT_EQ(C_fkdm2_dmgett(&t, &source), 0);
      // The other way round the target sets the form: the suffix "S" is widened and the rest stays
      // as it was.
      EXPECT_EQ(stored(t), wide + value + cells("S"));
    }
    {
      SCOPED_TRACE("two-byte blanks only");
      const Straight d = straight(30.0, framed("AB", "CD"));
      // One real character makes a prefix count even with a blank beside it. The blank source is
      // tried first, as its refusal leaves `d` unchanged for the next copy.
      const ElementPointer source = text(wide + blank + value + blank, 15, 20, 11);
      const ElementPointer blanks = text(blank + value + cells(" ") + blank, 15, 20, 11);
      EXPECT_EQ(C_fkdm2_dmgett(&d.text, &blanks), 2);
      EXPECT_EQ(C_fkdm2_dmgett(&d.text, &source), 0) << "a prefix with a character";
      DialogueRun r;
      EXPECT_EQ(run(1, d.set, {dlm::pick(straight(30.0, framed(" ", " ")).set, 15, 20), dlm::end()}, &r), 6);
      const std::vector<int> shown = r.shown();
      EXPECT_EQ(std::count(shown.begin(), shown.end(), 236), 1) << "one-byte blanks";
    }
    {
      SCOPED_TRACE("two languages");
      const ElementPointer t = text(wide + value, 15, 20, 13);
      const ElementPointer source = text(wide + value, 15, 20, 13);
      // Both texts have subtype 13 and the same bytes and differ just in this flag, so the refusal
      // with 4 can come from nothing else. Setting the flags equal further down makes the same
      // copy succeed.
      ASSERT_EQ(NLS_code_ptcnvflg(&t, 1), 0);
      ASSERT_EQ(NLS_code_ptcnvflg(&source, 2), 0);
      EXPECT_EQ(C_fkdm2_dmgett(&t, &source), 4);
      // The dialogue picks whole dimensions, so both texts are wrapped in one to see the refusal
      // as message 241.
      const ElementPointer set = loaded(3015, 1, {30.0, 0.0, 0.0, 30.0}, {line(1, 0, 20, 30, 20), t});
      const ElementPointer from = loaded(3015, 1, {30.0, 0.0, 0.0, 30.0}, {line(1, 0, 20, 30, 20), source});
      DialogueRun r;
      EXPECT_EQ(run(1, set, {dlm::pick(from, 15, 20), dlm::end()}, &r), 6);
      EXPECT_EQ(r.shown(), (std::vector<int>{228, 241, 228}));
      ASSERT_EQ(NLS_code_ptcnvflg(&source, 1), 0);
      EXPECT_EQ(C_fkdm2_dmgett(&t, &source), 0);
    }
    {
      SCOPED_TRACE("a refused write puts the subtype back");
      const Straight d = straight(30.0, framed("AB", "CD"));
      // The two-byte prefix forces the change from subtype 3 to 11, as in the first block. When
      // the write then fails, the subtype has to return to 3 with the old bytes, or single-byte
      // content would be read as two-byte characters.
      const ElementPointer source = text(wide + wide + wide + wide + value, 15, 20, 11);
      qz::vmi1::fail_store(1);
      EXPECT_EQ(C_fkdm2_dmgett(&d.text, &source), 100);
      qz::vmi1::fail_store(0);
      EXPECT_EQ(C_mgqry_getsgt(&d.text), 3);
      EXPECT_EQ(stored(d.text), framed("AB", "CD"));
    }
    {
      SCOPED_TRACE("the line prefix of a two-byte text");
      const ElementPointer l = line(1, 0, 20, 30, 20);
      const ElementPointer t = text(wide + value, 15, 20, 11);
      const ElementPointer set = loaded(3015, 1, {30.0, 0.0, 0.0, 30.0}, {l, t});
      EXPECT_EQ(run(1, set, {dlm::confirm(), dlm::end()}), 6);
      // The length is given because the literal contains zero bytes; without it the string would
      // end before its first character.
      EXPECT_EQ(stored(t), std::string("\0\x14\0\x13", 4) + wide + value);
    }
  });
}

// ---- the dimension follows its wider text ----

class AdditionalTextRefit : public AdditionalText {
 protected:
  // A dimension made by the construction engine (mode 1) in dimension type
  // `type` (5 records 3021 for every subtype); its members loaded.
  ElementPointer made(int type, int subtype, std::vector<double> def) {
    // The type set here is process state and stays in force after the call; the test sets it to 2
    // again before it runs a command.
    C_utdim_stdimtyp(type);
    return DimChange::made(subtype, std::move(def));
  }
  // Priming fills the slots for this set and replaces those of the set primed before, so the text
  // is read straight afterwards and handed out as a copy of the pointer.
  static ElementPointer text_of(const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(qz::dm::kSlotText);
  }
  // The reals of every line and arc member, in member order.
  static std::vector<std::array<double, 5>> geometry(const ElementPointer& set) {
    std::vector<std::array<double, 5>> g;
    for (const ElementPointer& m : members(set)) {
      const int t = C_mgqry_getgt(&m);
      if (t == 2 || t == 3) g.push_back(reals(m));
    }
    return g;
  }
};

TEST_F(AdditionalTextRefit, AnglesRecordedAs3021AreClearedAndEveryOtherDimensionShifted) {
  // What the Part asks of a dimension whose text changed: the text
  // clearance for 3016 dimensions and 3021 angles (subtypes 7 and 8), a
  // shift by the change of the half text width for the others, among them
  // the radius and linear dimensions recorded 3021. Each dimension is
  // compared with a twin whose text was given the same string by hand and
  // which then went through that service.
  const double q = std::numbers::pi / 4, c = std::cos(q), sn = std::sin(q);
  struct Case {
    const char* what;
    int type;  // dimension type the dimension is made in
    int subtype;
    std::vector<double> def;
    bool beyond;  // the text is moved past the end first (an extension joins it)
    bool cleared;
  };
  const Case cases[] = {
      {"linear, 3015", 2, 1, {15, 20, 30, 0, 0, 30, 0, 0, -1}, true, false},
      {"linear, 3021", 5, 1, {15, 20, 30, 0, 0, 30, 0, 0, -1}, true, false},
      {"radius, 3021", 5, 5, {7 * c, 7 * c, 5, 5 * c, 5 * c, 0, 0, 5}, false, false},
      {"angle from its legs, 3021", 5, 7,
       {10 * std::cos(q / 2), 10 * std::sin(q / 2), 45, 30, 0, 30 * c, 30 * sn, 0, q, 0, 0}, false, true},
      {"angle about its centre, 3021", 5, 8,
       {20 * std::cos(q / 2), 20 * std::sin(q / 2), 45, 30, 0, 30 * c, 30 * sn, 0, 0}, false, true},
      {"linear, 3016", 1, 1, {15, 20, 30, 0, 0, 30, 0, 0, -1}, false, true},
  };
  const Straight source = straight(30.0, framed(std::string(12, 'R'), ""));
  // The single and the group command have to give the same geometry, so every case runs through
  // both with a new pair of dimensions.
  for (const bool group : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (group ? ", group command" : ", single command"));
      const ElementPointer dim = made(k.type, k.subtype, k.def), twin = made(k.type, k.subtype, k.def);
      if (k.beyond) {
        // The twin gets the same move, since it must start from the same geometry. The text goes
        // from x = 15 to x = 45, past the end of the dimension at 30.
        for (const ElementPointer& d : {dim, twin}) {
          double at[2] = {45, 20}, previous[2] = {0, 0};
          int status = -1;
          C_fkdm2_dmprim(&d);
          C_fkdm2_movdim(1, &d, at, previous, &status);
          ASSERT_EQ(status, 0);
        }
      }
      // From here type 2 is in force for all cases, so the dimensions made in types 1 and 5 meet
      // the command under a setting that differs from their own.
      C_utdim_stdimtyp(2);
      if (group) {
        C_group_cltmplst();
        C_group_addtmp(&dim);
        EXPECT_EQ(run_group({dlm::pick(source.set, 15, 20), dlm::end()}), 6);
      } else {
        EXPECT_EQ(run(1, dim, {dlm::pick(source.set, 15, 20), dlm::end()}), 6);
      }
      const std::string after = stored(text_of(dim));
      ASSERT_EQ(after.substr(0, 12), std::string(12, 'R')) << "the prefix was copied";

      // The twin: the same string, then the service the Part names.
      const ElementPointer t = text_of(twin);
      // Has to be measured before the string is replaced, because the shift is the difference
      // between the new and the old half width.
      const double half = half_width(t);
      std::string s = after;
      int status = 1;
      C_cptxt_modtxt(3, &t, nullptr, nullptr, nullptr, static_cast<int>(s.size()), s.data(), &status);
      ASSERT_EQ(status, 0);
      double delta = half_width(t) - half;
      ASSERT_GT(delta, 0.0);
      // Primed again after the text change, so that the service works on the twin's current state.
      C_fkdm2_dmprim(&twin);
      if (k.cleared) {
        C_fkdm2_isoans(&twin, &status);
      } else {
        C_fkdm1_dmdlta(&twin, &delta);
      }
      const auto got = geometry(dim), want = geometry(twin);
      // Stops the test on a different number of members; the loop below would otherwise index past
      // the end of the shorter list.
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        for (std::size_t j = 0; j < 5; ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-9) << "member " << i << " real " << j;
      }
    }
  }
}

}  // namespace
}  // namespace qz::test
