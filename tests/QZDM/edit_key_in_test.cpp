// Key-ins at the edit prompt of a dimension just made, played from the
// module entry: after the horizontal, diameter, chamfer and automatic
// commands a second key-in (or a cancelled one) after a first is answered
// as a key-in again, and the edit never hands the command a pick the user
// did not make.
//
// Workload: eight short runs of the dimensioning function.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "QZDM/internal/dm_members.h"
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

}  // namespace
}  // namespace qz::test
