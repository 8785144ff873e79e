// End-to-end tests of the out-of-scale mark of one dimension and of the
// temporary list, and of the group decimal places: the framed text and its
// exact restoration, texts too long for the marks, dimensions passed over and
// the codes each kind takes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

class OutOfScale : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    set_mark(300, "[");
    set_mark(313, "]*");
    DMDTA.word(dta::kPrimaryUnit) = 1;
    DMDTA.word(dta::kTypeStyle) = 0;
    DMDTA.word(dta::kLengthDecimals) = 2;
    DMDTA.word(dta::kAngleDecimals) = 1;
    DMDTA.word(dta::kSecondaryDecimals) = 99;
    C_group_cltmplst();
  }
  void TearDown() override {
    qz::vmi1::fail_store(0);
    qz::pdu::reset();
    DimChange::TearDown();
  }
  static void set_mark(std::size_t byte, const char* s) {
    auto b = QZPF3.bytes(byte, std::strlen(s) + 1);
    std::memcpy(b.data(), s, b.size());
  }
  // A dimension on the temporary list.
  Straight listed(double value, const std::string& s, int subtype = 1) {
    const Straight d = straight(value, s, 3015, subtype);
    C_group_addtmp(&d.set);
    return d;
  }
  int run(const std::function<void(int*)>& f, dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command(f, std::move(script), out);
  }
  // The messages shown without a value (the prompts with one left out).
  static std::vector<int> plain(const DialogueRun& r) {
    std::vector<int> out;
    for (const auto& m : r.messages) {
      if (m.kind == "pcmsg") out.push_back(m.number);
    }
    return out;
  }
  int run_one(const ElementPointer& set, dlm::Script script, DialogueRun* out = nullptr) {
    C_fkdm2_dmprim(&set);
    return run([&](int* e) { C_fkdm1_dmofsc(&set, e); }, std::move(script), out);
  }
};

TEST_F(OutOfScale, ConfirmMarksAndASecondConfirmRestoresExactly) {
  const Straight d = straight(30.0, kFrame + "30.00" + kFrame);
  const std::string before = stored(d.text);
  DialogueRun r;
  EXPECT_EQ(run_one(d.set, {dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_EQ(stored(d.text), "[30.00]*");
  EXPECT_EQ(special(d.set, 0), -30.0);
  EXPECT_EQ(r.shown(), (std::vector<int>{69, 70}));
  ASSERT_EQ(r.waits.size(), 2u);
  EXPECT_EQ(r.waits[0].mask, 9);

  const Straight e = straight(30.0, kFrame + "30.00" + kFrame);
  EXPECT_EQ(run_one(e.set, {dlm::confirm(), dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_EQ(stored(e.text), before);
  EXPECT_EQ(special(e.set, 0), 30.0);
  EXPECT_EQ(r.shown(), (std::vector<int>{69, 70, 69}));
}

TEST_F(OutOfScale, AMarkedDimensionIsLeftAlone) {
  const Straight d = straight(-30.0, "[30.00]*");
  DialogueRun r;
  EXPECT_EQ(run_one(d.set, {dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_EQ(stored(d.text), "[30.00]*");
  EXPECT_EQ(special(d.set, 0), -30.0);
  EXPECT_EQ(r.shown(), (std::vector<int>{69, 69}));
}

TEST_F(OutOfScale, MarksOnlyWhereTheTextHasRoom) {
  struct Case {
    const char* what;
    int code_set;
    std::size_t inner;  // characters between the value markers
    bool framed;
    double value;
  };
  const Case cases[] = {
      {"single-byte, 256 with the marks", 3, 253, true, 30.0},
      {"single-byte, 257 with the marks", 3, 254, false, 30.0},
      {"two-byte, 512 with the marks", 11, 253, true, 30.0},
      {"two-byte, 514 with the marks", 11, 254, false, 30.0},
      {"a value of zero", 3, 4, true, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string inner(c.inner, '7');
    const bool two = c.code_set != 3;
    const std::string s = kFrame + inner + kFrame;
    const ElementPointer l = line(1, 0, 20, 30, 20);
    const ElementPointer t = text(two ? cells(s) : s, 15, 20, c.code_set);
    const ElementPointer set = loaded(3015, 1, {c.value, 0.0, 0.0, 30.0}, {l, t});
    EXPECT_EQ(run_one(set, {dlm::confirm(), dlm::end()}), 6);
    const std::string want = c.framed ? "[" + inner + "]*" : inner;
    EXPECT_EQ(stored(t), two ? cells(want) : want);
    EXPECT_EQ(special(set, 0), c.value == 0.0 ? -1e-10 : -c.value);
  }
}

TEST_F(OutOfScale, OtherEventsEndTheCommand) {
  const ElementPointer plain = build->line(0, 80, 10, 80);
  for (const auto& [step, event] : std::vector<std::pair<dlm::Step, int>>{
           {dlm::pick(plain, 5, 80), 1}, {dlm::menu(1, 3), 5}, {dlm::end(), 6}}) {
    SCOPED_TRACE(event);
    const Straight d = straight(30.0, kFrame + "30.00" + kFrame);
    EXPECT_EQ(run_one(d.set, {step}), event);
    EXPECT_EQ(special(d.set, 0), 30.0);
  }
}

TEST_F(OutOfScale, GroupMarkSkipsProtectedAndMarkedDimensions) {
  const Straight plain = listed(30.0, kFrame + "30.00" + kFrame);
  const Straight locked = listed(30.0, kFrame + "30.00" + kFrame);
  const Straight marked = listed(-30.0, "[30.00]*");
  qz::pdu::protect(locked.set);
  DialogueRun r;
  EXPECT_EQ(run(&C_fkdm1_dmofsc_g, {dlm::confirm()}, &r), 0);
  EXPECT_EQ(stored(plain.text), "[30.00]*");
  EXPECT_EQ(special(plain.set, 0), -30.0);
  EXPECT_EQ(stored(locked.text), kFrame + "30.00" + kFrame);
  EXPECT_EQ(special(locked.set, 0), 30.0);
  EXPECT_EQ(special(marked.set, 0), -30.0);
  EXPECT_EQ(r.shown(), (std::vector<int>{69}));
  ASSERT_EQ(r.waits.size(), 1u);
  EXPECT_EQ(r.waits[0].mask, 8);

  // Nothing left to mark: message 99.
  EXPECT_EQ(run(&C_fkdm1_dmofsc_g, {dlm::confirm()}, &r), 0);
  EXPECT_EQ(r.shown(), (std::vector<int>{69, 99}));
  EXPECT_EQ(stored(marked.text), "[30.00]*");
}

TEST_F(OutOfScale, GroupMarkTakesShownDimensionsOfBothTypesOnly) {
  // One list holding every kind at once: the walk marks a shown dimension
  // of either type and passes over a hidden one and a set that is no
  // dimension, though each has the members and the value of a dimension.
  struct Case {
    const char* what;
    int type;
    bool shown;
    bool marked;
  };
  const Case cases[] = {
      {"shown 3015", 3015, true, true},
      {"shown 3016", 3016, true, true},
      {"hidden 3015", 3015, false, false},
      {"hidden 3016", 3016, false, false},
      {"shown set of type 3011", 3011, true, false},
  };
  std::vector<Straight> sets;
  for (const Case& c : cases) {
    sets.push_back(straight(30.0, kFrame + "30.00" + kFrame, c.type));
    if (!c.shown) C_mgrpl_setshob(0, &sets.back().set);
    C_group_addtmp(&sets.back().set);
  }
  DialogueRun r;
  EXPECT_EQ(run(&C_fkdm1_dmofsc_g, {dlm::confirm()}, &r), 0);
  EXPECT_EQ(plain(r), (std::vector<int>{69})) << "something was marked: no message 99";
  for (std::size_t i = 0; i < sets.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(stored(sets[i].text), cases[i].marked ? "[30.00]*" : kFrame + "30.00" + kFrame);
    EXPECT_EQ(special(sets[i].set, 0), cases[i].marked ? -30.0 : 30.0);
  }
}

TEST_F(OutOfScale, AFramedTextThatCannotBeWrittenLeavesTheDimensionUnmarked) {
  // The framed text (9 bytes against 8) needs a longer record, which the
  // model refuses once: the dimension gets back exactly the value it had
  // (a zero stays zero, not the 1e-10 that carries a mark), its text stays,
  // the single command stays unmarked (prompt 69 again) and the group
  // command, with nothing marked, shows message 99.
  struct Case {
    const char* what;
    bool group;
    double value;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"single, 30", false, 30.0, {69, 69}},
      {"single, zero", false, 0.0, {69, 69}},
      {"group, 30", true, 30.0, {69, 99}},
      {"group, zero", true, 0.0, {69, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C_group_cltmplst();
    const Straight d = listed(c.value, kFrame + "30.000" + kFrame);
    const std::string before = stored(d.text);
    DialogueRun r;
    qz::vmi1::fail_store(1);
    if (c.group) {
      EXPECT_EQ(run(&C_fkdm1_dmofsc_g, {dlm::confirm()}, &r), 0);
    } else {
      EXPECT_EQ(run_one(d.set, {dlm::confirm(), dlm::end()}, &r), 6);
    }
    qz::vmi1::fail_store(0);
    EXPECT_EQ(stored(d.text), before);
    EXPECT_EQ(special(d.set, 0), c.value) << "not marked, the value exactly as it was";
    EXPECT_EQ(plain(r), c.messages);
  }
}

TEST_F(OutOfScale, GroupMarkFramesTwoByteTextsInCells) {
  const ElementPointer l = line(1, 0, 20, 30, 20);
  const ElementPointer t = text(cells(kFrame + "30.00" + kFrame), 15, 20, 11);
  const ElementPointer set = loaded(3015, 1, {30.0, 0.0, 0.0, 30.0}, {l, t});
  C_group_addtmp(&set);
  EXPECT_EQ(run(&C_fkdm1_dmofsc_g, {dlm::confirm()}), 0);
  EXPECT_EQ(stored(t), cells("[30.00]*"));
}

TEST_F(OutOfScale, GroupMarkWithoutConfirmChangesNothing) {
  const Straight d = listed(30.0, kFrame + "30.00" + kFrame);
  EXPECT_EQ(run(&C_fkdm1_dmofsc_g, {dlm::end()}), 6);
  EXPECT_EQ(special(d.set, 0), 30.0);
}

TEST_F(OutOfScale, GroupDecimalsByKind) {
  struct Case {
    const char* code;
    double length;
    bool angle_changes;
    std::string length_after;
  };
  const Case cases[] = {
      {"2", 30.0, true, kFrame + "30.00" + kFrame},
      {"5", 30.0, false, kFrame + "30.00000" + kFrame},
      // Stacked quarters: 30 1/4 as the whole, then the stacked 1 over 4.
      {"104", 30.25, false, kFrame + "30\x15\x11" "1$\x14\x06" "4\x14\x07\x16" + kFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    C_group_cltmplst();
    const Straight len = listed(c.length, kFrame + "30.0" + kFrame);
    const Straight ang = listed(45.0, kFrame + "45.000!" + kFrame, 7);
    const std::string ang_before = stored(ang.text);
    DialogueRun r;
    EXPECT_EQ(run(&C_fkdm1_dmdcpl_g, {dlm::key(c.code), dlm::end()}, &r), 6);
    EXPECT_EQ(stored(len.text), c.length_after);
    EXPECT_EQ(stored(ang.text) != ang_before, c.angle_changes) << stored(ang.text);
    EXPECT_EQ(plain(r), (std::vector<int>{})) << "something changed: no message 99";
  }
}

TEST_F(OutOfScale, GroupDecimalsPromptsAndRefusals) {
  const Straight len = listed(30.0, kFrame + "30.0" + kFrame);
  DialogueRun r;
  EXPECT_EQ(run(&C_fkdm1_dmdcpl_g, {dlm::key("9"), dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_EQ(plain(r), (std::vector<int>{79}));
  EXPECT_EQ(stored(len.text), kFrame + "30.00" + kFrame) << "the confirm applies the shown code 2";
  std::vector<int> codes;
  for (const auto& m : r.messages) {
    if (m.kind == "pcmsgi" && m.number == 224) codes.push_back(m.ints.at(0));
  }
  EXPECT_EQ(codes, (std::vector<int>{2, 2, 2}));
  ASSERT_FALSE(r.waits.empty());
  EXPECT_EQ(r.waits[0].mask, 12);

  // Only an angle and code 5: nothing changes, message 99.
  C_group_cltmplst();
  const Straight ang = listed(45.0, kFrame + "45.0!" + kFrame, 7);
  EXPECT_EQ(run(&C_fkdm1_dmdcpl_g, {dlm::key("5"), dlm::menu(1, 3)}, &r), 5);
  EXPECT_EQ(plain(r), (std::vector<int>{99}));
  EXPECT_EQ(stored(ang.text), kFrame + "45.0!" + kFrame);
}

TEST_F(OutOfScale, GroupDecimalsKeepOneCountForTheCommand) {
  // An angle takes code 2 and not code 5: the second walk changes nothing,
  // but the command has changed a dimension already, so no message 99.
  const Straight ang = listed(45.0, kFrame + "45.0!" + kFrame, 7);
  DialogueRun r;
  EXPECT_EQ(run(&C_fkdm1_dmdcpl_g, {dlm::key("2"), dlm::key("5"), dlm::end()}, &r), 6);
  EXPECT_NE(stored(ang.text), kFrame + "45.0!" + kFrame) << "the first walk changed it";
  EXPECT_EQ(plain(r), (std::vector<int>{}));
}

TEST_F(OutOfScale, AFullModelStopsTheGroupDecimals) {
  const Straight first = listed(30.0, kFrame + "30.0" + kFrame);
  const Straight second = listed(30.0, kFrame + "30.0" + kFrame);
  // The longer value text needs room that the model refuses once: the
  // first rewrite fails, and the walk stops before the second dimension.
  qz::vmi1::fail_store(1);
  DialogueRun r;
  EXPECT_EQ(run(&C_fkdm1_dmdcpl_g, {dlm::key("8"), dlm::end()}, &r), 6);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(stored(first.text), kFrame + "30.0" + kFrame);
  EXPECT_EQ(stored(second.text), kFrame + "30.0" + kFrame) << "the walk stopped";
  EXPECT_EQ(plain(r), (std::vector<int>{})) << "no message 99 after a stopped walk";
  ASSERT_EQ(r.waits.size(), 2u) << "back to the prompt at once";

  // The text change itself reports the refused write.
  C_fkdm2_dmprim(&first.set);
  qz::vmi1::fail_store(1);
  int status = -1;
  C_fkdm1_chgtxt(3, &first.set, 8, 99, &status);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(stored(first.text), kFrame + "30.0" + kFrame);
  C_fkdm1_chgtxt(3, &first.set, 8, 99, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stored(first.text), kFrame + "30.00000000" + kFrame);
}

}  // namespace
}  // namespace qz::test
