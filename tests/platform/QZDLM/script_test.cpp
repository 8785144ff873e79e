// The plain-text script reader: a sound script, damaged lines with their
// line numbers, and arbitrary bytes that must never make it fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/dialogue_script.h"

namespace {

using qz::dlm::StepKind;

// Hands script texts to read_script and checks what comes back: either steps in one list and
// selection answers in another, or an error text with the number of the damaged line and both
// lists empty. The tests share no state, so each can run alone. The first walks a script of ten
// different actions, and the later ones cover damage, menus, selection answers, a file that cannot
// be read and altered bytes. Steps are looked up by their index in the list, which is not their
// line number, so a line added to a script can shift the expectations after it.
TEST(ScriptReader, ReadsEveryAction) {
  const auto r = qz::test::read_script(
      "# comment\n"
      "\n"
      "pick 1:13 at 1.5 -2 type 3015 subtype 7 second 1:25 secondtype 1 fourth 0 part 1:37\n"
      "hover 2:1\n"
      "indicate 10 20.25\r\n"
      "move -1 +2\n"
      "key  12, 3.5 , abc  \n"
      "key\n"
      "cancel\n"
      "confirm\n"
      "menu 1 14\n"
      "popup 25 11 1 entry 3 text *.DWG files\n"
      "end\n"
      "popup 26 6 10 detail 6 text abc\n");
  ASSERT_TRUE(r.ok()) << r.error_line << ": " << r.error;
  // Fourteen lines give twelve steps, because the comment and the blank line yield none. Reading
  // also goes on after end, so the popup on the last line is step 11.
  ASSERT_EQ(r.script.size(), 12u);
  const auto& p = r.script[0];
  EXPECT_EQ(p.kind, StepKind::pick);
  EXPECT_EQ(p.line, 3);
  EXPECT_EQ(p.element.model, 1);
  EXPECT_EQ(p.element.index, 13);
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, -2.0);
  EXPECT_EQ(p.type, 3015);
  EXPECT_EQ(p.subtype, 7);
  EXPECT_EQ(p.second.index, 25);
  EXPECT_EQ(p.second_type, 1);
  EXPECT_EQ(p.fourth, 0);
  EXPECT_EQ(p.part.index, 37);
  EXPECT_EQ(r.script[1].kind, StepKind::hover);
  EXPECT_EQ(r.script[1].type, -1) << "types default to the model's";
  // This line ends in a carriage return and a newline, and the return must not spoil the last
  // number.
  EXPECT_EQ(r.script[2].y, 20.25);
  EXPECT_EQ(r.script[3].x, -1.0);
  EXPECT_EQ(r.script[4].text, "12, 3.5 , abc") << "the rest of the line, trailing blanks removed";
  EXPECT_EQ(r.script[5].text, "");
  EXPECT_TRUE(r.script[6].cancelled);
  EXPECT_EQ(r.script[7].kind, StepKind::confirm);
  EXPECT_EQ(r.script[8].a, 1);
  EXPECT_EQ(r.script[8].b, 14);
  EXPECT_EQ(r.script[9].a, 25);
  EXPECT_EQ(r.script[9].b, 11);
  EXPECT_EQ(r.script[9].c, 1);
  EXPECT_EQ(r.script[9].d, 3);
  EXPECT_EQ(r.script[9].text, "*.DWG files");
  EXPECT_EQ(r.script[10].kind, StepKind::end);
  EXPECT_FALSE(r.script[9].detail.has_value()) << "no detail: the type answers for it";
  EXPECT_EQ(r.script[11].c, 10);
  EXPECT_EQ(r.script[11].detail, 6);
  EXPECT_EQ(r.script[11].text, "abc");
}

TEST(ScriptReader, DamagedLinesAreReportedWithTheirNumber) {
  struct {
    // A std::string rather than a plain pointer, since one case holds a zero byte and must keep
    // its full length of 7.
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"confirm\npick 1:", 2, "M:I"},
      {"pick 1:13 at 1", 1, "at needs X Y"},
      {"indicate 1", 1, "needs X Y"},
      {"indicate 1e999 0", 1, "bad position"},
      {"indicate nan 0", 1, "bad position"},
      {"menu a b", 1, "COLUMN ITEM"},
      {"menu 1 99999999999", 1, "COLUMN ITEM"},
      {"menu 1 3 grey", 1, "COLUMN ITEM"},
      {"menu 1 3 greyed now", 1, "COLUMN ITEM"},
      {"menu 1 2 3 4", 1, "[MENU] COLUMN ITEM"},
      {"menu 0 1 2", 1, "numbered from 1"},
      {"pick -1:13", 1, "M:I"},
      {"pick 1:13 type -4", 1, "must not be negative"},
      {"pick 1:13 colour 3", 1, "unknown word"},
      {"confirm now", 1, "no values"},
      {"\n\njump 3", 3, "unknown action"},
      {"popup 25 1", 1, "WINDOW OBJECT TYPE"},
      {"popup 25 1 2 entry", 1, "entry needs"},
      {"popup 25 1 2 detail x", 1, "detail needs"},
      {"selection", 1, "selection needs ANSWER"},
      {"selection yes", 1, "selection needs ANSWER"},
      {"selection 1 entry", 1, "entry needs a name"},
      {"selection 1 group MECH user", 1, "user needs a name"},
      {"selection 1 volume D", 1, "unknown word"},
      {std::string("key a\0b", 7), 1, "zero byte"},
      {"end\n" + std::string(qz::test::kMaxScriptLine + 1, 'x'), 2, "longer than"},
  };
  for (const auto& c : cases) {
    const auto r = qz::test::read_script(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error_line, c.line) << c.text;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " -> " << r.error;
    // This holds even when sound lines come first: the confirm before the broken pick is dropped
    // too.
    EXPECT_TRUE(r.script.empty()) << "a damaged script yields no steps";
    EXPECT_TRUE(r.selections.empty()) << "nor selection answers";
  }
}

TEST(ScriptReader, AMenuStepMayBeMarkedGreyed) {
  const auto r = qz::test::read_script("menu 1 2\nmenu 35 1 greyed\n");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.script.size(), 2u);
  EXPECT_FALSE(r.script[0].greyed);
  EXPECT_TRUE(r.script[1].greyed);
  EXPECT_EQ(r.script[1].a, 35);
  EXPECT_EQ(r.script[1].b, 1);
}

// Three numbers name the menu clicked in first; two are a click in the
// menu shown.
TEST(ScriptReader, AMenuStepMayNameItsMenu) {
  const auto r = qz::test::read_script("menu 1 2\nmenu 4 1 3\nmenu 4 2 1 greyed\n");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.script.size(), 3u);
  // Menu 0 marks a step that names no menu. The value is free for this because a written menu
  // number starts at 1, as the damaged line "menu 0 1 2" shows.
  const struct {
    int menu, column, item;
    bool greyed;
  } want[] = {{0, 1, 2, false}, {4, 1, 3, false}, {4, 2, 1, true}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.script[i].menu, want[i].menu) << i;
    EXPECT_EQ(r.script[i].a, want[i].column) << i;
    EXPECT_EQ(r.script[i].b, want[i].item) << i;
    EXPECT_EQ(r.script[i].greyed, want[i].greyed) << i;
  }
}

// Selection answers are kept apart from the dialogue steps, in their own
// order, and leave the line numbers of the steps as they are.
TEST(ScriptReader, SelectionAnswersAreKeptApartInOrder) {
  const auto r = qz::test::read_script(
      "selection 1 entry PART1 entry PART3\n"
      "popup 22 7 4\n"
      "selection 5\n"
      "selection 1 group MECH user ALICE directory D:\\OSDIR file SHEET.DRW\n"
      "popup 14 1 4\n");
  ASSERT_TRUE(r.ok()) << r.error_line << ": " << r.error;
  ASSERT_EQ(r.script.size(), 2u);
  EXPECT_EQ(r.script[0].line, 2);
  EXPECT_EQ(r.script[1].line, 5);
  EXPECT_EQ(r.script[1].a, 14);
  ASSERT_EQ(r.selections.size(), 3u);
  EXPECT_EQ(r.selections[0].answer, 1);
  EXPECT_EQ(r.selections[0].entries, (std::vector<std::string>{"PART1", "PART3"}));
  EXPECT_EQ(r.selections[1].answer, 5);
  EXPECT_TRUE(r.selections[1].entries.empty());
  EXPECT_EQ(r.selections[2].group, "MECH");
  EXPECT_EQ(r.selections[2].user, "ALICE");
  EXPECT_EQ(r.selections[2].directory, "D:\\OSDIR");
  EXPECT_EQ(r.selections[2].file, "SHEET.DRW");
}

TEST(ScriptReader, AMissingFileIsReported) {
  const auto r = qz::test::read_script_file("/nonexistent/dir/script.txt");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("cannot read"), std::string::npos);
}

TEST(ScriptReader, SurvivesArbitraryBytesAndTruncations) {
  const std::string sound =
      "pick 1:13 at 1.5 -2 second 1:25\nmove 1 2\nkey 12,3\nmenu 1 3\npopup 5 1 4 text x\nselection 1 entry A\nend\n";
  // Runs up to and including the full length, so both the empty text and the whole script are
  // read. A cut may leave a shorter but sound script, so only a refusal is checked, for a usable
  // line number.
  for (std::size_t n = 0; n <= sound.size(); ++n) {
    const auto r = qz::test::read_script(sound.substr(0, n));  // every truncation
    if (!r.ok()) {
      EXPECT_GT(r.error_line, 0);
    }
  }
  // A fixed seed gives the same texts on each run, so a failure can be repeated. The arithmetic
  // wraps at 32 bits, which is defined for unsigned values, and the top eight bits are handed out
  // as 0 to 255.
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string text = sound;
    const int edits = 1 + static_cast<int>(next() % 8);
    // Draws go up to 255 and the text has 102 bytes, so each position can be hit. A script longer
    // than 256 bytes would leave its tail unedited.
    for (int e = 0; e < edits; ++e) text[next() % text.size()] = static_cast<char>(next());
    const auto r = qz::test::read_script(text);
    if (!r.ok()) {
      EXPECT_GT(r.error_line, 0);
    }
  }
}

}  // namespace
