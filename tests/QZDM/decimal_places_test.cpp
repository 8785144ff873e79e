// End-to-end tests of the decimal places of one dimension: the codes each
// kind of dimension accepts, the code keyed last shown again for the next
// dimension of its kind (angles and lengths apart), a text that would grow
// too long, a rebuild refused for an out-of-scale dimension, and the events
// that end the function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzincl_dim.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

class DecimalPlaces : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    DMDTA.word(dta::kPrimaryUnit) = 1;
    DMDTA.word(dta::kTypeStyle) = 0;
    DMDTA.word(dta::kLengthDecimals) = 2;
    DMDTA.word(dta::kAngleDecimals) = 1;
  }
  Straight length_dimension() { return straight(30.0, kFrame + "30.00" + kFrame); }
  Straight angle_dimension() { return straight(45.0, kFrame + "45.0!" + kFrame, 3015, 7); }
  // Runs the function on the set; its event.
  int run(const ElementPointer& set, dlm::Script script, DialogueRun* out = nullptr) {
    C_fkdm2_dmprim(&set);
    int event = -1;
    DialogueRun r = run_dialogue([&] {
      C_fkdm1_dmdcpl(&set, &event);
      return 1;
    }, std::move(script));
    if (out != nullptr) *out = std::move(r);
    return event;
  }
  // The codes shown with message 80, in order.
  static std::vector<int> shown_codes(const DialogueRun& r) {
    std::vector<int> codes;
    for (const auto& m : r.messages) {
      if (m.kind == "pcmsgi" && m.number == 80) codes.push_back(m.ints.at(0));
    }
    return codes;
  }
  static int count(const std::vector<int>& v, int x) { return static_cast<int>(std::count(v.begin(), v.end(), x)); }
};

TEST_F(DecimalPlaces, AcceptedCodesByKind) {
  struct Case {
    const char* what;
    bool angle;
    int keyed;
    bool accepted;
  };
  const Case cases[] = {
      {"angle 4", true, 4, false},      {"angle -3", true, -3, true},      {"angle 3", true, 3, true},
      {"angle -4", true, -4, false},    {"length 9", false, 9, false},     {"length 101", false, 101, false},
      {"length -10001", false, -10001, false}, {"length 8", false, 8, true}, {"length 102", false, 102, true},
      {"length -10000", false, -10000, true},  {"length 10100", false, 10100, true},
      {"length 10101", false, 10101, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = c.angle ? angle_dimension() : length_dimension();
    DialogueRun r;
    EXPECT_EQ(run(d.set, {dlm::key(std::to_string(c.keyed)), dlm::end()}, &r), 6);
    const std::vector<int> codes = shown_codes(r);
    ASSERT_EQ(codes.size(), 2u);
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(count(shown, 79), c.accepted ? 0 : 1);
    if (c.accepted) EXPECT_EQ(codes[1], c.keyed) << "shown again with the keyed code";
    else EXPECT_EQ(codes[1], codes[0]) << "the old code stays";
  }
}

TEST_F(DecimalPlaces, KeyedCodeIsShownForTheNextDimensionOfItsKind) {
  // An angle code first, then a length code: each kind keeps its own.
  run(angle_dimension().set, {dlm::key("-2"), dlm::end()});
  run(length_dimension().set, {dlm::key("4"), dlm::end()});
  DialogueRun r;
  run(length_dimension().set, {dlm::end()}, &r);
  EXPECT_EQ(shown_codes(r), std::vector<int>{4});
  run(angle_dimension().set, {dlm::end()}, &r);
  EXPECT_EQ(shown_codes(r), std::vector<int>{-2});
  // The keyed code is remembered also when it is -10000 (fractions of
  // ten-thousandths, an accepted code).
  run(length_dimension().set, {dlm::key("-10000"), dlm::end()});
  run(length_dimension().set, {dlm::end()}, &r);
  EXPECT_EQ(shown_codes(r), std::vector<int>{-10000});
}

TEST_F(DecimalPlaces, ConfirmRecomposesWithTheShownCode) {
  run(length_dimension().set, {dlm::key("3"), dlm::end()});
  const Straight d = length_dimension();
  EXPECT_EQ(run(d.set, {dlm::confirm(), dlm::end()}), 6);
  EXPECT_EQ(stored(d.text), kFrame + "30.000" + kFrame);
}

TEST_F(DecimalPlaces, TooLongTextWaitsWithoutThePrompt) {
  // A two-byte text with a prefix of 496 bytes: eight decimals make the
  // recomposed text too long.
  const std::string prefix(248, 'P');
  const ElementPointer l = line(1, 0, 20, 30, 20);
  const ElementPointer t = text(cells(prefix + kFrame + "30.00" + kFrame), 15, 20, 11);
  const ElementPointer set = loaded(3015, 1, {30.0, 0.0}, {l, t});
  const std::string before = stored(t);
  DialogueRun r;
  EXPECT_EQ(run(set, {dlm::key("8"), dlm::end()}, &r), 6);
  const std::vector<int> shown = r.shown();
  EXPECT_EQ(count(shown, 96), 1);
  EXPECT_EQ(shown_codes(r).size(), 1u) << "the next wait comes without message 80";
  EXPECT_EQ(r.waits.size(), 2u);
  EXPECT_EQ(stored(t), before);
}

TEST_F(DecimalPlaces, ARefusedRebuildShowsMessage99AndAsksAgain) {
  // A dimension marked out of scale holds a negative value, which the
  // text rebuild refuses: message 99, the text stays, and the prompt with
  // the code comes again.
  const Straight d = straight(-30.0, kFrame + "30.00" + kFrame);
  DialogueRun r;
  EXPECT_EQ(run(d.set, {dlm::key("3"), dlm::end()}, &r), 6);
  EXPECT_EQ(count(r.shown(), 99), 1);
  const std::vector<int> codes = shown_codes(r);
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[1], 3) << "the keyed code, shown again";
  EXPECT_EQ(r.waits.size(), 2u);
  EXPECT_EQ(stored(d.text), kFrame + "30.00" + kFrame);
}

TEST_F(DecimalPlaces, OtherEventsEndTheFunction) {
  const ElementPointer plain = build->line(0, 80, 10, 80);
  for (const auto& [step, event] : std::vector<std::pair<dlm::Step, int>>{
           {dlm::pick(plain, 5, 80), 1}, {dlm::menu(1, 3), 5}, {dlm::end(), 6}}) {
    SCOPED_TRACE(event);
    const Straight d = length_dimension();
    DialogueRun r;
    EXPECT_EQ(run(d.set, {step}, &r), event);
    ASSERT_EQ(r.waits.size(), 1u);
    EXPECT_EQ(r.waits[0].mask, 13);
    EXPECT_EQ(stored(d.text), kFrame + "30.00" + kFrame) << "nothing changed";
  }
}

}  // namespace
}  // namespace qz::test
