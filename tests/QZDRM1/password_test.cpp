// Drawing passwords and the standard callbacks, as a user meets them: the
// password dialog keyed through the dialogue stand-in (matches in any case,
// wrong entries asked again, the cancelling button, a window that cannot be
// made), the reports of the call and file callbacks, the filing questions
// and the counterpart question.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "QZDRM1/drm_fixture.h"
#include "QZDRM1/service_dialogue.h"
#include "qzpop1.h"
#include "support/dialogue_harness.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// Eight characters, filled up with blanks, and a terminator. A typed "abc" therefore has to match
// although it is shorter than the stored text.
constexpr char kStored[9] = "ABC     ";

// An entry in field 6 of window 26. The tests below build their scripts from this and the two
// buttons, so a change of the window's layout is made here alone.
dlm::Step keyed(const std::string& text) { return dlm::popup_detail(26, 6, 10, 6, text); }
// Has the field checked as it stands, so on an empty field it counts as a wrong entry.
dlm::Step ok_button() { return dlm::popup(26, 7, 4); }
// Ends the dialog with the answer 1.
dlm::Step cancel_button() { return dlm::popup(26, 8, 4); }

// The reports the error reporter got: (kind, volume, code).
std::vector<std::array<long long, 3>> error_reports() {
  std::vector<std::array<long long, 3>> out;
  // Reads the whole display log, so a test that wants the reports of a single run has to reset the
  // display before it.
  for (const auto& c : qz::display::calls()) {
    if (c.name == "C_errut_dwgio_errut") out.push_back({c.args[0], c.args[4], c.args[5]});
  }
  return out;
}

std::vector<int> message_boxes(const DialogueRun& run) {
  std::vector<int> out;
  for (const auto& m : run.messages) {
    // Messages of other kinds are passed over. The numbers stay in the order in which the boxes
    // came up.
    if (m.kind == "msgbox") {
      // A wrong block fails the calling test, yet the number is still collected and compared.
      EXPECT_EQ(m.block, 25);
      out.push_back(m.number);
    }
  }
  return out;
}

// Adds to the base fixture the check that each test closes window 26 and leaves the dialogue
// blocks balanced, whichever way the dialog ended.
class Passwords : public DrmFixture {
 protected:
  void TearDown() override {
    EXPECT_TRUE(dlm::blocks_balanced());
    EXPECT_FALSE(qz::pop1::is_open(26));
    DrmFixture::TearDown();
  }
  // The place, the drawing and the stored password are fixed, so the cases differ in their script
  // alone. The answer is 0 for a match and 1 when the user gives up or the window fails.
  int password_service() { return C_flut_passwd(kWin, "MECH", "ALICE", "PLATE", kStored); }
};

TEST_F(Passwords, AKeyedPasswordMatchesInAnyCase) {
  // Each wrong entry adds one message 14 and the dialog asks again. In the fourth row "abd" brings
  // the box and "abc" then ends with 0; in the fifth an empty text and one of nine characters
  // bring two boxes before the button ends with 1.
  struct {
    qz::dlm::Script script;
    int answer;
    std::vector<int> boxes;
  } cases[] = {
      {{keyed("abc")}, 0, {}},
      {{keyed("ABC")}, 0, {}},
      {{keyed("aBc     ")}, 0, {}},
      {{keyed("abd"), keyed("abc")}, 0, {14}},
      {{keyed(""), keyed("abcdefghi"), cancel_button()}, 1, {14, 14}},
      {{ok_button(), cancel_button()}, 1, {14}},  // the button on an empty field
      {{dlm::popup(26, 6, 3, 0), cancel_button()}, 1, {}},  // no entry yet: ignored
  };
  for (auto& c : cases) {
    DialogueRun run = run_dialogue([&] { return password_service(); }, c.script, service());
    EXPECT_EQ(run.returned, c.answer);
    EXPECT_EQ(message_boxes(run), c.boxes);
  }
}

TEST_F(Passwords, AWrongEntryEmptiesTheFieldAndTheDialogWaitsModally) {
  // The script is set directly and not through run_dialogue, so faults and waits are checked by
  // hand below. The menu event and the end event between the two entries must neither close the
  // dialog nor count as an entry.
  dlm::set_script({keyed("abcdefghi"), dlm::menu(1, 1), dlm::end(), keyed("abc")});
  EXPECT_EQ(password_service(), 0);
  EXPECT_TRUE(dlm::faults().empty());
  // the field was emptied after the wrong entry
  int emptied = 0;
  // Adds 1 for a call that sets field 6 to an empty text; a call with other numbers or with a text
  // adds 0.
  for (const auto& c : dlm::calls_named("DLM_pop_SetKeyinText"))
    emptied += c.ints == std::vector<int>{26, 6} && c.text.empty();
  EXPECT_EQ(emptied, 2);  // at the start and after the wrong entry
  for (const auto& w : dlm::waits()) EXPECT_EQ(w.mask, 0x2c0000);
  // One wait for each of the four steps, so the two foreign events were taken and waited past.
  EXPECT_EQ(dlm::waits().size(), 4u);
  EXPECT_EQ(qz::pop1::focus(26), 0);  // window closed: focus forgotten
  EXPECT_EQ(dlm::calls_named("DLM_pop_SetFocus").at(0).ints, (std::vector<int>{26, 6}));
  // The first label joins the volume's letter, the group and the user; the second shows the
  // drawing.
  EXPECT_EQ(dlm::calls_named("DLM_pop_SetLabel").at(0).text, "D:MECH,ALICE");
  EXPECT_EQ(dlm::calls_named("DLM_pop_SetLabel").at(1).text, "PLATE");
}

TEST_F(Passwords, NeitherPasswordReachesAnyRecord) {
  // The stored and the typed password are distinct words that occur nowhere else in the run, so
  // finding either in a record means it leaked from the dialog.
  const char stored[9] = "TOPSECRE";
  dlm::set_script({keyed("wrongone"), cancel_button()});
  EXPECT_EQ(C_flut_call_cb(2, kWin, "MECH", "ALICE", "PLATE", 0, const_cast<char*>(stored)), 1);
  for (const auto& c : dlm::calls()) {
    EXPECT_EQ(c.text.find("TOPSECRE"), std::string::npos) << c.name;
    EXPECT_EQ(c.text.find("wrongone"), std::string::npos) << c.name;
  }
  for (const auto& m : dlm::messages()) EXPECT_EQ(m.text.find("TOPSECRE"), std::string::npos);
  for (const auto& line : qz::display::log()) EXPECT_EQ(line.find("TOPSECRE"), std::string::npos);
}

TEST_F(Passwords, AWindowThatCannotBeMade) {
  qz::pop1::fail_make(26);
  // The script needs one step because the service, unlike the callbacks below, shows message 32
  // and then waits once.
  DialogueRun run = run_dialogue([&] { return password_service(); }, {dlm::end()}, service());
  EXPECT_EQ(run.returned, 1);
  EXPECT_EQ(message_boxes(run), (std::vector<int>{32}));
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(run.waits[0].mask, 0x200000);
  // the callbacks give up silently, without a wait or a report
  for (auto cb : {C_flut_call_cb, C_flut_passwd_only_cb}) {
    // Clears the reports of the pass before, so that the empty list at the end speaks for this
    // callback alone.
    qz::display::reset();
    qz::pop1::fail_make(26);
    DialogueRun r = run_dialogue([&] { return cb(2, kWin, "MECH", "ALICE", "PLATE", 7, const_cast<char*>(kStored)); },
                                 {}, service());
    EXPECT_EQ(r.returned, 1);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.waits.empty());
    EXPECT_TRUE(error_reports().empty());
  }
  // a window that cannot be shown: the callbacks give up, the window closed
  qz::pop1::fail_display(26);
  DialogueRun r = run_dialogue(
      [&] { return C_flut_passwd_only_cb(2, kWin, "MECH", "ALICE", "PLATE", 0, const_cast<char*>(kStored)); }, {},
      service());
  EXPECT_EQ(r.returned, 1);
  // The window was made before showing it failed, so it has to be closed once, or the check in
  // TearDown would find it open.
  EXPECT_EQ(r.named("DLM_pop_CloseWindow").size(), 1u);
}

TEST_F(Passwords, TheCallCallbackReportsItsCodeAlsoOnCancel) {
  // The answer changes with the script but the report does not: a match, a cancel, and a wrong
  // entry followed by a cancel all report kind 0 with the code passed in.
  struct {
    qz::dlm::Script script;
    int answer;
  } cases[] = {{{keyed("abc")}, 0}, {{cancel_button()}, 1}, {{keyed("no"), cancel_button()}, 1}};
  for (auto& c : cases) {
    // Without this the reports would add up from case to case and the comparison with a single one
    // would fail.
    qz::display::reset();
    DialogueRun run = run_dialogue(
        [&] { return C_flut_call_cb(2, kWin, "MECH", "ALICE", "PLATE", 0, const_cast<char*>(kStored)); }, c.script,
        service());
    EXPECT_EQ(run.returned, c.answer);
    // Comparing the whole list also catches a second report.
    EXPECT_EQ(error_reports(), (std::vector<std::array<long long, 3>>{{0, kWin, 0}}));
  }
  // the password-only callback never reports
  qz::display::reset();
  DialogueRun run = run_dialogue(
      [&] { return C_flut_passwd_only_cb(2, kWin, "MECH", "ALICE", "PLATE", 0, const_cast<char*>(kStored)); },
      {cancel_button()}, service());
  EXPECT_EQ(run.returned, 1);
  EXPECT_TRUE(error_reports().empty());
}

TEST_F(Passwords, ModesWithoutADialog) {
  // A writable array, because the callbacks take the password as a plain char pointer.
  char pw[9] = "ABC     ";
  EXPECT_EQ(C_flut_call_cb(1, kWin, "MECH", "ALICE", "PLATE", 65, pw), 0);
  EXPECT_EQ(C_flut_call_cb(0, kWin, "MECH", "ALICE", "PLATE", 65, pw), 0);
  EXPECT_EQ(C_flut_passwd_only_cb(1, kWin, "MECH", "ALICE", "PLATE", 65, pw), 0);
  EXPECT_EQ(C_flut_passwd_only_cb(3, kWin, "MECH", "ALICE", "PLATE", 65, pw), 0);
  char name[21] = "PLATE";
  EXPECT_EQ(C_flut_file_cb(1, 1, kWin, "MECH", "ALICE", name, 120, pw), 0);
  EXPECT_EQ(C_flut_file_cb2(1, 1, kWin, "MECH", "ALICE", name, 130, pw), 0);
  EXPECT_EQ(C_flut_file_cb(2, 1, kWin, "MECH", "ALICE", name, 0, pw), 0);
  EXPECT_EQ(C_flut_file_cb2(3, 1, kWin, "MECH", "ALICE", name, 0, pw), 0);
  // a question without a name buffer stops the filing instead of asking again
  EXPECT_EQ(C_flut_file_cb(0, 1, kWin, "MECH", "ALICE", nullptr, 0, pw), 1);
  EXPECT_EQ(C_flut_file_cb2(0, 1, kWin, "MECH", "ALICE", nullptr, 0x1, pw), 1);
  // The call callback reports kind 0 and the file callbacks kind 3. Four calls above pass the code
  // 65 but one report carries it: the password-only callback adds none, and of the two modes of
  // the call callback just one reports.
  EXPECT_EQ(error_reports(), (std::vector<std::array<long long, 3>>{{0, kWin, 65}, {3, kWin, 120}, {3, kWin, 130}}));
  EXPECT_TRUE(dlm::calls().empty());  // nothing shown
}

TEST_F(Passwords, TheCounterpartQuestionReadsBitFourOfTheButton) {
  // The button counts as yes when the bit of value 4 is set, whatever other bits come with it: 5
  // is 4+1 and 0xC is 8+4, so both give 0, while 0, 1 and 8 lack the bit and give 80.
  struct {
    int button, answer;
  } cases[] = {{4, 0}, {5, 0}, {0xC, 0}, {0, 80}, {1, 80}, {8, 80}};
  for (const auto& c : cases) {
    // Starts each case with an empty message list, as the checks below expect exactly one.
    qz::dlm::reset();
    dlm::script_msgbox({c.button});
    char pw[9] = {};
    EXPECT_EQ(C_flut_call_cb(3, kJv, "DSGN", "KATO", "PLATE", 0, pw), c.answer) << c.button;
    ASSERT_EQ(dlm::messages().size(), 1u);
    EXPECT_EQ(dlm::messages()[0].number, 46);
    EXPECT_EQ(dlm::messages()[0].block, 25);
    EXPECT_EQ(dlm::messages()[0].ints, (std::vector<int>{20, 4}));
    EXPECT_TRUE(dlm::blocks_balanced());
  }
}

// The filing questions, on a directory volume whose drawing PLATE the
// model's window already names.
class FilingQuestions : public Passwords {
 protected:
  // The window must name the drawing before a question is asked, since the dialogs take PLATE as
  // the name already shown.
  void SetUp() override {
    Passwords::SetUp();
    model = C_mltmi_miopen(12, 16);
    ASSERT_GT(model, 0);
    qz::dwm::set_draw_name(model, kWinDir, "", "D:\\OSDIR", "PLATE");
  }
  // Calls either file callback in mode 0, the one that asks. The name buffer is handed over for
  // writing, so a new name comes back in the member.
  int file(int (*cb)(int, int, int, const char*, const char*, char*, int, char*), int flags) {
    return cb(0, model, kWinDir, "", "D:\\OSDIR", name.data(), flags, const_cast<char*>(kStored));
  }
  // Reads up to the terminator: "PLATE" when nothing was written, 20 characters with blanks after
  // a rename.
  std::string name_now() const { return std::string(name.data()); }
  int model = 0;
  std::array<char, 21> name{'P', 'L', 'A', 'T', 'E'};
};

TEST_F(FilingQuestions, TheFileCallbackAsksItsQuestionsInTurn) {
  // The answer is 2 when the name is kept and the questions are passed, 0 when a new name was
  // given and 1 when the user cancels. Flag 0x1 adds window 14 and flag 0x2 the password. A new
  // name ends the round at once: with 0x3, "other" in window 22 returns 0 and neither later
  // question comes up.
  struct {
    const char* what;
    int flags;
    qz::dlm::Script script;
    int answer;
    const char* name;
  } cases[] = {
      {"name kept", 0, {dlm::popup(22, 7, 4)}, 2, "PLATE"},
      {"name changed", 0x3, {dlm::popup_detail(22, 6, 10, 6, "other")}, 0, "OTHER               "},
      {"cancelled", 0, {dlm::popup(22, 8, 4)}, 1, "PLATE"},
      {"stamp kept", 0x1, {dlm::popup(22, 7, 4), dlm::popup(14, 1, 4)}, 2, "PLATE"},
      {"stamp renamed", 0x3, {dlm::popup(22, 7, 4), dlm::popup_detail(14, 7, 10, 6, "new")}, 0, "NEW                 "},
      {"stamp cancelled", 0x1, {dlm::popup(22, 7, 4), dlm::popup(14, 2, 4)}, 1, "PLATE"},
      {"password wrong, cancelled", 0x2, {dlm::popup(22, 7, 4), keyed("wrong"), cancel_button()}, 1, "PLATE"},
      {"password given", 0x2, {dlm::popup(22, 7, 4), keyed("abc")}, 2, "PLATE"},
  };
  for (auto& c : cases) {
    // A case that renames leaves its new name behind, so the buffer and the window are both put
    // back to PLATE before the next one.
    name = {'P', 'L', 'A', 'T', 'E'};
    qz::dwm::set_draw_name(model, kWinDir, "", "D:\\OSDIR", "PLATE");
    DialogueRun run = run_dialogue([&] { return file(C_flut_file_cb, c.flags); }, c.script, service());
    EXPECT_EQ(run.returned, c.answer) << c.what;
    EXPECT_EQ(name_now(), c.name) << c.what;
    EXPECT_TRUE(dlm::blocks_balanced()) << c.what;
  }
}

TEST_F(FilingQuestions, MemberFilingAsksForAPasswordTheModelLacks) {
  // flags 0: nothing is shown
  EXPECT_EQ(file(C_flut_file_cb2, 0), 2);
  EXPECT_TRUE(dlm::calls().empty());
  // The stamp question comes before the password: with 0x3 a kept stamp leads on to the password
  // and 2, while a new name returns 0 with no password asked.
  struct {
    const char* what;
    int flags;
    qz::dlm::Script script;
    int answer;
  } cases[] = {
      {"password given", 0x2, {keyed("abc")}, 2},
      {"password refused", 0x2, {keyed("abd"), cancel_button()}, 1},
      {"stamp kept, password given", 0x3, {dlm::popup(14, 1, 4), keyed("ABC")}, 2},
      {"stamp renamed: checked again first", 0x3, {dlm::popup_detail(14, 7, 10, 6, "new")}, 0},
      {"stamp cancelled", 0x1, {dlm::popup(14, 2, 4)}, 1},
  };
  for (auto& c : cases) {
    name = {'P', 'L', 'A', 'T', 'E'};
    qz::dwm::set_draw_name(model, kWinDir, "", "D:\\OSDIR", "PLATE");
    DialogueRun run = run_dialogue([&] { return file(C_flut_file_cb2, c.flags); }, c.script, service());
    EXPECT_EQ(run.returned, c.answer) << c.what;
    // Looking at the first window made is enough, because window 22 comes first where it is asked
    // at all. The test for an empty list has to stand before the index.
    EXPECT_TRUE(run.named("DLM_pop_MakeWindow").empty() ||
                run.named("DLM_pop_MakeWindow")[0].ints[0] != 22)
        << c.what << ": no duplicate-save window";
  }
}

}  // namespace
}  // namespace qz::test
