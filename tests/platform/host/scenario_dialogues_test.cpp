// qzhost on the dialogues a user reaches through a scenario: the offset
// function's update question, which comes only when the display's window
// hides what the offset made, answered both ways; the dimensioning
// settings dialog with a picture of each picture menu of the end-mark
// window picked and values typed into its fields; and the reader's refusal
// of display and answer lines it cannot take.
//
// Workload: a few qzhost runs of small scenarios.
#include <gtest/gtest.h>

#include <string>

#include "host/scenario.h"
#include "host/script_reader.h"
#include "qzhost_run.h"

namespace {

using qz::test::HostRun;
using Qzhost = qz::test::QzhostScratch;

bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

// offset_question.scn: the copy answered with button 2 is taken back, the
// one answered with 1 kept; each box is named with its answer's line.
TEST_F(Qzhost, OffsetOutOfSightAsksItsQuestionAndTakesBothAnswers) {
  const HostRun r = run("offset_question.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_TRUE(has(r.transcript, "  message box 29 block 22 styles 3 1 answered 2 (script line 17)\n")) << r.transcript;
  EXPECT_TRUE(has(r.transcript, "  message box 29 block 22 styles 3 1 answered 1 (script line 21)\n")) << r.transcript;
  EXPECT_FALSE(has(r.dump, "  line from 0 -10 to 100 -10\n")) << "taken back: " << r.dump;
  EXPECT_TRUE(has(r.dump, "  line from 0 -20 to 100 -20\n")) << "kept: " << r.dump;
  EXPECT_TRUE(has(r.dump, "  line from 0 0 to 100 0\n")) << r.dump;

  // Without the window line every copy is in sight: no question is asked,
  // and the answer steps meet a wait, which refuses them.
  std::string all = qz::test::slurp(dir / "offset_question.scn");
  const std::string window = "display window -1000 500 1000 1000";
  all.replace(all.find(window), window.size(), "display window all");
  put_file("in_sight.scn", all);
  const HostRun seen = run("in_sight.scn");
  EXPECT_EQ(seen.status, 1) << seen.transcript;
  EXPECT_FALSE(has(seen.transcript, "  message box ")) << seen.transcript;
  EXPECT_TRUE(has(seen.transcript, "step 'answer' (script line 17) answers a message box, but a wait came first"))
      << seen.transcript;
}

// end_marks.scn: the pictures the installation gives window 51's menus are
// picked by entry and written by its OK (entry 3 is end mark 14, entry 6
// is 1); the typed overshoot is written, the typed "inf" is no number and
// leaves the height.
TEST_F(Qzhost, SettingsDialogTakesPicturesPickedAndValuesTyped) {
  const HostRun r = run("end_marks.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  for (const char* says : {"show DMDTA word 112 = 14\n", "show DMCM2 word 1 = 1\n", "show DMDTA real 152 = 2.5\n",
                           "show DMDTA real 160 = 3.5\n"}) {
    EXPECT_TRUE(has(r.transcript, says)) << says << r.transcript;
  }
  EXPECT_FALSE(has(r.transcript, "fault")) << r.transcript;
}

TEST(ScenarioReader, DisplayAndAnswerLinesAreReadOrRefused) {
  const std::string model = "model\nheader\nview\nendmodel\n";
  const struct {
    const char* text;  // after the model, before a run
    const char* error;  // empty: read
  } cases[] = {
      {"display window -1 -2 3 4\n", ""},
      {"display window all\n", ""},
      {"display window 3 -2 -1 4\n", "the window's lower left corner"},
      {"display window 0 0 1\n", "display needs window X0 Y0 X1 Y1"},
      {"display window 0 0 1 nan\n", "display needs window X0 Y0 X1 Y1, or window all (numbers)"},
      {"display box 0 0 1 1\n", "display needs window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const qz::host::Scenario s = qz::host::read_scenario(model + c.text + "run E\nendrun\n");
    if (*c.error == '\0') {
      ASSERT_TRUE(s.ok()) << s.error;
      ASSERT_EQ(s.settings.size(), 1u);
      EXPECT_EQ(s.settings[0].kind, qz::host::Setting::Kind::display);
    } else {
      EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << s.error;
      EXPECT_EQ(s.error_line, 5);
    }
  }
  const qz::host::Scenario w = qz::host::read_scenario(model + "display window -1 -2 3 4\nrun E\nendrun\n");
  ASSERT_TRUE(w.ok());
  ASSERT_TRUE(w.settings[0].window.has_value());
  EXPECT_EQ(*w.settings[0].window, (std::array<double, 4>{-1, -2, 3, 4}));

  const qz::host::ScriptRead a = qz::host::read_script("key 10\nanswer 2\n");
  ASSERT_TRUE(a.ok()) << a.error;
  ASSERT_EQ(a.script.size(), 2u);
  EXPECT_EQ(a.script[1].kind, qz::dlm::StepKind::answer);
  EXPECT_EQ(a.script[1].a, 2);
  EXPECT_EQ(a.script[1].line, 2);
  for (const char* bad : {"answer\n", "answer x\n", "answer 1 2\n"}) {
    const qz::host::ScriptRead b = qz::host::read_script(bad);
    EXPECT_EQ(b.error, "answer needs BUTTON, a whole number") << bad;
  }
}

}  // namespace
