// Key-ins at the edit prompt of a dimension just made, played from the
// module entry: after the horizontal, diameter, chamfer and automatic
// commands a second key-in (or a cancelled one) after a first is answered
// as a key-in again, and the edit never hands the command a pick the user
// did not make; a keyed text survives a later change of the decimal places.
//
// Workload: about twenty short runs of the dimensioning function.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "qzincl_dim.h"
#include "creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzut1.h"

namespace qz::test {
namespace {

enum class Creation { horizontal, diameter, chamfer, automatic };

const char* name(Creation c) {
  switch (c) {
    case Creation::horizontal: return "horizontal";
    case Creation::diameter: return "diameter";
    case Creation::chamfer: return "chamfer";
    case Creation::automatic: return "automatic";
  }
  return "?";
}

class EditKeyIn : public DimCreate {
 protected:
  // The element measured, the menu choice and the steps up to the edit
  // prompt of the new dimension.
  dlm::Script up_to_the_edit(Creation c) {
    switch (c) {
      case Creation::horizontal: {
        const ElementPointer l = build->line(0, 0, 40, 0);
        return {dlm::menu(1, 1), dlm::pick(l, 0, 0, l), dlm::indicate(20, -10)};
      }
      case Creation::diameter: {
        const ElementPointer circle = build->circle(0, 0, 10);
        return {dlm::menu(1, 6), dlm::pick(circle, 10, 0, circle), dlm::indicate(20, 20)};
      }
      case Creation::chamfer: {
        const ElementPointer l = ptlpt_line(0, 2, 2, 0);
        return {dlm::menu(1, 9), dlm::pick(l, 1, 1, l), dlm::indicate(5, 5)};
      }
      case Creation::automatic: {
        const ElementPointer l = build->line(0, 0, 30, 0);
        return {dlm::menu(1, 15), dlm::pick(l, 15, 0, l), dlm::indicate(15, 10)};
      }
    }
    return {};
  }
  void SetUp() override {
    DimCreate::SetUp();
    C_merpl_setdim(2);
    C_utdim_stdimtyp(2);
  }
  // The text of the one dimension the run left.
  std::string dimension_text() {
    const auto made = dimensions();
    if (made.size() != 1) return "(" + std::to_string(made.size()) + " dimensions)";
    C_fkdm2_dmprim(&made[0]);
    const ElementPointer t = qz::dm::slot(qz::dm::kSlotText);
    char buf[520] = {};
    int kind[2] = {0, 0}, length = 0, status = 1;
    C_cptxt_brktxt(3, &t, kind, nullptr, nullptr, &length, buf, &status);
    return std::string(buf, static_cast<std::size_t>(std::max(length, 0)));
  }
};

TEST_F(EditKeyIn, ASecondKeyInAtTheEditPromptIsAKeyInAgain) {
  const std::string framed = "\xff\xff";
  const Creation creations[] = {Creation::horizontal, Creation::diameter, Creation::chamfer, Creation::automatic};
  struct Keys {
    const char* what;
    dlm::Step second;
    std::string text_after;  // after the framed empty value
    int message;             // shown for the second key-in, 0 none
  };
  const Keys keys[] = {
      {"two key-ins", dlm::key("B"), "B", 0},
      {"a key-in, then a cancelled one", dlm::key_cancel(), "A", 96},
  };
  for (const Creation c : creations) {
    for (const Keys& k : keys) {
      SCOPED_TRACE(std::string(name(c)) + ": " + k.what);
      SetUp();
      dlm::Script s = up_to_the_edit(c);
      C_mgqry_update(1);
      s.push_back(dlm::key("A"));
      s.push_back(k.second);
      s.push_back(dlm::end());
      const DialogueRun r = run_dialogue(C_fkdm2_maindm, s, DimPreviews::options());
      EXPECT_TRUE(r.sound()) << (r.faults.empty() ? std::string() : r.faults.front());
      const std::vector<int> shown = r.shown();
      EXPECT_EQ(std::count(shown.begin(), shown.end(), 249), 0) << "no incomplete dimension";
      if (k.message != 0) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), k.message), shown.end());
      }
      const std::string text = dimension_text();
      EXPECT_NE(text.find(framed + k.text_after), std::string::npos) << "the keyed text in the value's place";
      EXPECT_EQ(std::count(text.begin(), text.end(), '\xff'), 2) << "the value's frame bytes stay";
      // The end was answered by the edit prompt's wait: the second key-in
      // did not leave the edit.
      const std::vector<int> events = r.events();
      ASSERT_GE(events.size(), 3u);
      EXPECT_EQ(events[events.size() - 3], 3);
      EXPECT_EQ(events[events.size() - 2], 3);
      EXPECT_EQ(events.back(), 6);
      TearDown();
    }
  }
}

// A keyed text stays through every change of the decimal places: the edit's
// item 5, the group decimal places of the change command, and the text
// change itself; a later key-in then still takes the value's place.
TEST_F(EditKeyIn, AKeyedTextSurvivesAChangeOfTheDecimalPlaces) {
  const std::string framed = "\xff\xff";
  enum class Change { item5, group, chgtxt };
  struct Case {
    const char* what;
    Change change;
  };
  const Case cases[] = {
      {"edit item 5, 3 places", Change::item5},
      {"the group decimal places, 3 places", Change::group},
      {"C_fkdm1_chgtxt(3, set, 1, 99)", Change::chgtxt},
  };
  // Millimetres with one decimal: the 40 measured shows as 40.0 until a
  // text is keyed in its place.
  auto millimetres = [] {
    UNITS.set_real(0, 25.4);
    UNITS.set_real(8, 0.001);
    DMDTA.word(qz::dm::dta::kLengthDecimals) = 1;
    DMDTA.word(qz::dm::dta::kPrimaryUnit) = 1;
  };
  // The text a key-in of A leaves, with no change after it: the prefix,
  // the empty frame, the keyed text.
  millimetres();
  dlm::Script s = up_to_the_edit(Creation::horizontal);
  s.push_back(dlm::end());
  ASSERT_TRUE(run_dialogue(C_fkdm2_maindm, s, DimPreviews::options()).sound());
  EXPECT_NE(dimension_text().find("\xff" "40.0\xff"), std::string::npos) << "the measured value, framed";
  TearDown();
  SetUp();
  millimetres();
  s = up_to_the_edit(Creation::horizontal);
  s.push_back(dlm::key("A"));
  s.push_back(dlm::end());
  ASSERT_TRUE(run_dialogue(C_fkdm2_maindm, s, DimPreviews::options()).sound());
  const std::string keyed = dimension_text();
  const std::size_t at = keyed.find(framed + "A");
  ASSERT_NE(at, std::string::npos) << keyed;
  EXPECT_EQ(at + 3, keyed.size()) << "the keyed text ends the text";
  const std::string prefix = keyed.substr(0, at);
  EXPECT_EQ(prefix.find("40"), std::string::npos) << "no measured value";
  TearDown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    millimetres();
    s = up_to_the_edit(Creation::horizontal);
    s.push_back(dlm::key("A"));
    if (c.change == Change::item5) {
      s.push_back(dlm::menu(3, 5));
      s.push_back(dlm::key("3"));
    }
    s.push_back(dlm::end());
    DialogueRun r = run_dialogue(C_fkdm2_maindm, s, DimPreviews::options());
    ASSERT_TRUE(r.sound()) << (r.faults.empty() ? std::string() : r.faults.front());
    const auto made = dimensions();
    ASSERT_EQ(made.size(), 1u);
    if (c.change == Change::item5) {
      // The item ran: its prompt shows the code keyed.
      bool shown = false;
      for (const auto& m : r.messages) shown = shown || (m.kind == "pcmsgi" && m.number == 80 && m.ints.at(0) == 3);
      EXPECT_TRUE(shown) << "the decimal places item took the code";
    } else if (c.change == Change::group) {
      C_group_chggpmdl();
      C_group_intcurgp();
      for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
      C_group_addtmp(&made[0]);
      // The change command (item 11 of the dimension menu) with the
      // dimension on the temporary list: a confirm opens the group edit
      // menu, whose item 5 is the group decimal places.
      DMDTA.word(qz::dm::dta::kMenuItem) = 11;
      r = run_dialogue([] {
        int event = 0;
        C_fkdm1_dmchng(1, &event);
        return 1;
      }, {dlm::confirm(), dlm::menu(2, 5), dlm::key("3"), dlm::end()}, DimPreviews::options());
      ASSERT_TRUE(r.sound()) << (r.faults.empty() ? std::string() : r.faults.front());
      bool shown = false;
      for (const auto& m : r.messages) shown = shown || (m.kind == "pcmsgi" && m.number == 224);
      EXPECT_TRUE(shown) << "the group decimal places ran";
      const std::vector<int> messages = r.shown();
      EXPECT_EQ(std::count(messages.begin(), messages.end(), 99), 0) << "the dimension took the code";
    } else {
      C_fkdm2_dmprim(&made[0]);
      int status = -1;
      C_fkdm1_chgtxt(3, &made[0], 1, 99, &status);
      EXPECT_EQ(status, 0);
    }
    std::string text = dimension_text();
    EXPECT_EQ(text, keyed) << "the keyed text stays in the value's place";

    // A later key-in (the change command's edit of the dimension) still
    // finds the value's place.
    C_group_cltmplst();
    DMDTA.word(qz::dm::dta::kMenuItem) = 11;
    r = run_dialogue([] {
      int event = 0;
      C_fkdm1_dmchng(1, &event);
      return 1;
    }, {dlm::pick(made[0], 20, -10), dlm::key("B"), dlm::end()}, DimPreviews::options());
    EXPECT_TRUE(r.sound()) << (r.faults.empty() ? std::string() : r.faults.front());
    const std::vector<int> messages = r.shown();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), 249), 0) << "no incomplete dimension";
    text = dimension_text();
    EXPECT_EQ(text, prefix + framed + "B");
    TearDown();
  }
}

// With a dual value the key-in takes the dual value's place; a change of
// both decimal places recomposes the main value and leaves the keyed text.
TEST_F(EditKeyIn, AKeyedDualTextSurvivesAChangeOfBothDecimalPlaces) {
  UNITS.set_real(0, 25.4);
  UNITS.set_real(8, 0.001);
  DMDTA.word(qz::dm::dta::kPrimaryUnit) = 1;
  DMDTA.word(qz::dm::dta::kSecondaryUnit) = 1;
  DMDTA.word(qz::dm::dta::kLengthDecimals) = 1;
  DMDTA.word(qz::dm::dta::kSecondaryDecimals) = 1;
  dlm::Script s = up_to_the_edit(Creation::horizontal);
  s.push_back(dlm::key("A"));
  s.push_back(dlm::end());
  ASSERT_TRUE(run_dialogue(C_fkdm2_maindm, s, DimPreviews::options()).sound());
  const std::string keyed = dimension_text();
  ASSERT_EQ(std::count(keyed.begin(), keyed.end(), '\xff'), 4) << keyed;
  ASSERT_NE(keyed.find("\xff" "40.0\xff"), std::string::npos) << "the main value stays";
  ASSERT_NE(keyed.find("\xff\xff" "A"), std::string::npos) << "the dual value gave way";
  const auto made = dimensions();
  ASSERT_EQ(made.size(), 1u);
  C_fkdm2_dmprim(&made[0]);
  int status = -1;
  C_fkdm1_chgtxt(3, &made[0], 3, 2, &status);
  EXPECT_EQ(status, 0);
  std::string expected = keyed;
  expected.replace(expected.find("40.0"), 4, "40.000");
  EXPECT_EQ(dimension_text(), expected) << "the main value recomposed, the keyed text kept";
}

}  // namespace
}  // namespace qz::test
