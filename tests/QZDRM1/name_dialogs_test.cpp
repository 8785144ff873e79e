// The duplicate-save and time-stamp dialogs and the rename behind them: the
// shown name confirmed renames nothing, a name of blanks is refused with
// message 45 and the window prepared again, a valid name renames the
// drawing in the model table and its window at once; the rename's member
// flag, its refusal when another window names the drawing, and an overlay
// drawing's members losing their passwords and time stamps.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "QZDRM1/drm_fixture.h"
#include "QZDRM1/service_dialogue.h"
#include "qzincl_ovly.h"
#include "qzpop1.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// Reads the name back from the model table: the first argument 0 asks for the attributes, where
// the fixture's set-up passes 1 to store them. The result is the full 20 characters with their
// trailing blanks, so an expected value has to go through blank_padded first.
std::string drawing_name_of(int model) {
  std::array<char, 40> name{};
  std::array<char, 4> type{};
  std::array<char, 2> attributes{};
  std::array<char, 16> compat{};
  C_mltmi_drmatr(0, model, name.data(), type.data(), attributes.data(), compat.data());
  return std::string(name.data(), 20);
}

// A password was there and is gone: the table answers none, or none but
// zero bytes.
bool password_gone(int model) {
  // Starts as zeros, so a call that answers 0 without filling the buffer also counts as no
  // password.
  std::array<char, 8> pw{};
  const int r = C_mltmi_miqpwd(model, pw.data());
  return r != 0 || pw == std::array<char, 8>{};
}

bool stamp_gone(int model) {
  // Starts as ones, so a call that writes nothing cannot pass for a cleared stamp.
  std::array<std::int32_t, 6> stamp{1, 1, 1, 1, 1, 1};
  C_mltmi_miqtim(model, stamp.data());
  return stamp == std::array<std::int32_t, 6>{};
}

// Gives a model both a password and a time stamp, so that password_gone and stamp_gone have
// something to lose. A test that expects a refusal checks that the password is still there.
void protect(int model) {
  const char pw[9] = "ABC     ";
  const std::int32_t stamp[6] = {24, 3, 15, 10, 30, 0};
  C_mltmi_mispwd(model, pw);
  C_mltmi_mistim(model, stamp);
}

// Takes at most 20 characters: the subtraction is unsigned, so a longer text would wrap to a huge
// count and the string constructor would throw. "PLATE" gets 15 blanks.
std::string blank_padded(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

// One model that carries the name PLATE in the model table and in its window, with a password and
// a stamp. The tests drive a dialog on it and compare three places afterwards: the table, the
// window and the caller's name buffer.
class NameDialogs : public DrmFixture {
 protected:
  void SetUp() override {
    DrmFixture::SetUp();
    model = C_mltmi_miopen(12, 16);
    ASSERT_GT(model, 0);
    std::array<char, 40> n{};
    std::array<char, 4> t{};
    std::array<char, 2> a{};
    std::array<char, 16> c{};
    const std::string plate = blank_padded("PLATE");
    // Copies all 20 padded characters, because the name is compared later at that full width.
    plate.copy(n.data(), 20);
    C_mltmi_drmatr(1, model, n.data(), t.data(), a.data(), c.data());
    qz::dwm::set_draw_name(model, kWinDir, "", "D:\\OSDIR", "PLATE");
    protect(model);
    // Starts at 0, the value that the confirmed-name test expects to find untouched.
    C_mltmi_miattr(model, 8, 0);
  }
  // The checks run before the base class takes its state down, so a test that leaves window 22 or
  // 14 open fails by itself.
  void TearDown() override {
    EXPECT_TRUE(dlm::blocks_balanced());
    EXPECT_FALSE(qz::pop1::is_open(22));
    EXPECT_FALSE(qz::pop1::is_open(14));
    DrmFixture::TearDown();
  }
  // The name buffer goes in as the shown name and comes back as the chosen one, so a test reads
  // the outcome from the member and not from the return value alone.
  DialogueRun dupsave(qz::dlm::Script script) {
    return run_dialogue([&] { return C_flut_dupsave(model, kWinDir, "", "D:\\OSDIR", name.data()); },
                        std::move(script), service());
  }
  DialogueRun timestmp(qz::dlm::Script script) {
    return run_dialogue([&] { return C_flut_timestmp(model, kWinDir, "", "D:\\OSDIR", name.data()); },
                        std::move(script), service());
  }
  static std::vector<int> boxes(const DialogueRun& run) {
    std::vector<int> out;
    for (const auto& m : run.messages) out.push_back(m.number);
    return out;
  }
  // Counts the calls whose numbers are exactly this window and field. Since a window's field is
  // filled whenever it is prepared, the count tells how many times that happened.
  static int presets(const DialogueRun& run, int window, int field) {
    int n = 0;
    for (const auto& c : run.named("DLM_pop_SetKeyinText")) n += c.ints == std::vector<int>{window, field} ? 1 : 0;
    return n;
  }
  int model = 0;
  // Room for 20 characters and a terminator. It holds the name without padding, and a rename
  // writes it padded to 20, so "PLATE" without blanks proves that the buffer was left alone.
  std::array<char, 21> name{'P', 'L', 'A', 'T', 'E'};
};

TEST_F(NameDialogs, TheShownNameConfirmedRenamesNothing) {
  DialogueRun run = dupsave({dlm::popup(22, 7, 4)});
  // A kept name and a new name both return 0, so the lines below have to tell the two apart.
  EXPECT_EQ(run.returned, 0);
  EXPECT_EQ(std::string(name.data()), "PLATE");  // left as it was
  EXPECT_EQ(drawing_name_of(model), blank_padded("PLATE"));
  EXPECT_FALSE(password_gone(model));
  EXPECT_EQ(C_mltmi_miqatr(model, 8), 0);
  EXPECT_TRUE(qz::ut2::adm_calls().empty());
  EXPECT_EQ(run.named("DLM_pop_SetLabel").at(0).text, "WSRV:D:\\OSDIR");
  EXPECT_EQ(run.named("DLM_pop_SetKeyinText").at(0).text, blank_padded("PLATE"));
  // The flag can't be asked for any more once the window is closed; the value 3 it was given is
  // found in the recorded call instead.
  EXPECT_EQ(qz::pop1::keyin_edit_flag(22, 6), -1);  // window closed
  EXPECT_EQ(run.named("DLM_pop_SetKeyinEditFlag").at(0).ints, (std::vector<int>{22, 6, 3}));
  for (const auto& w : run.waits) EXPECT_EQ(w.mask, 0x2c0000);
}

TEST_F(NameDialogs, ABlankNameIsRefusedAndTheWindowPreparedAgain) {
  const std::string blanks(20, ' ');
  // Two entries are refused, 20 blanks and then a name with a slash, before button 8 ends the
  // dialog with 80.
  DialogueRun run = dupsave(
      {dlm::popup_detail(22, 6, 10, 6, blanks), dlm::popup_detail(22, 6, 10, 6, "a/b"), dlm::popup(22, 8, 4)});
  EXPECT_EQ(run.returned, 80);
  EXPECT_EQ(boxes(run), (std::vector<int>{45, 45}));
  EXPECT_EQ(presets(run, 22, 6), 3);  // first pass and after each refusal
  EXPECT_EQ(std::string(name.data()), "PLATE");
  EXPECT_EQ(drawing_name_of(model), blank_padded("PLATE"));
}

TEST_F(NameDialogs, AValidNameRenamesTheDrawingAtOnce) {
  // Typed in small letters; the name is stored in capitals with 13 blanks behind it.
  DialogueRun run = dupsave({dlm::popup_detail(22, 6, 10, 6, "bracket")});
  EXPECT_EQ(run.returned, 0);
  EXPECT_EQ(std::string(name.data()), blank_padded("BRACKET"));
  EXPECT_EQ(drawing_name_of(model), blank_padded("BRACKET"));
  EXPECT_EQ(qz::dwm::draw_name(model), blank_padded("BRACKET"));
  EXPECT_TRUE(password_gone(model));
  EXPECT_TRUE(stamp_gone(model));
  EXPECT_EQ(C_mltmi_miattr(model, 8, 1), 0);
  EXPECT_EQ(C_mltmi_miqatr(model, 8), 1);
  // Has to stop the test when the list is empty, since the next lines index its first entry.
  ASSERT_EQ(qz::ut2::adm_calls().size(), 1u);
  EXPECT_EQ(qz::ut2::adm_calls()[0].kind, 3);
  EXPECT_EQ(qz::ut2::adm_calls()[0].name, blank_padded("BRACKET"));
  EXPECT_TRUE(boxes(run).empty());
}

TEST_F(NameDialogs, ANameAnotherWindowShowsIsRefusedWithMessageEight) {
  const int other = C_mltmi_miopen(12, 16);
  // The other model gets its name through its window here, and the typed "taken" still meets
  // "TAKEN" because the entry is put in capitals first.
  qz::dwm::set_draw_name(other, kWinDir, "", "D:\\OSDIR", "TAKEN");
  DialogueRun run = dupsave({dlm::popup_detail(22, 6, 10, 6, "taken"), dlm::popup(22, 7, 4)});
  EXPECT_EQ(run.returned, 0);
  EXPECT_EQ(boxes(run), (std::vector<int>{8}));
  // prepared again with the current name, which the button then keeps
  EXPECT_EQ(run.named("DLM_pop_SetKeyinText").back().text, blank_padded("PLATE"));
  EXPECT_EQ(std::string(name.data()), "PLATE");
  EXPECT_EQ(drawing_name_of(model), blank_padded("PLATE"));
  EXPECT_FALSE(password_gone(model));
}

TEST_F(NameDialogs, TheTimeStampWindowResetsTheFieldAfterOtherEvents) {
  // the user types a name without entering it, then something else happens
  dlm::Step typed = dlm::popup(14, 7, 3);
  typed.text = "other";
  // Window 14 has its field at 7 and the confirming button at 1. The menu event in between puts
  // PLATE back in the field, so the button confirms the shown name and not the typed "other".
  DialogueRun run = timestmp({typed, dlm::menu(1, 1), dlm::popup(14, 1, 4)});
  EXPECT_EQ(run.returned, 0);
  EXPECT_EQ(std::string(name.data()), "PLATE");  // the shown name confirmed
  EXPECT_EQ(drawing_name_of(model), blank_padded("PLATE"));
  EXPECT_EQ(run.named("DLM_pop_SetLabel").at(0).ints, (std::vector<int>{14, 6}));
  // the duplicate-save window keeps the typed text
  dlm::Step typed22 = dlm::popup(22, 6, 3);
  typed22.text = "other";
  // The same order of events on window 22 renames the drawing, because the text typed before the
  // menu event is still in the field when button 7 is pressed.
  DialogueRun kept = dupsave({typed22, dlm::menu(1, 1), dlm::popup(22, 7, 4)});
  EXPECT_EQ(kept.returned, 0);
  EXPECT_EQ(std::string(name.data()), blank_padded("OTHER"));
}

TEST_F(NameDialogs, AWindowThatCannotBeMadeStopsTheFiling) {
  for (int window : {22, 14}) {
    qz::pop1::fail_make(window);
    // An empty script is enough: the window fails before the first wait, so no event is asked for.
    DialogueRun run = window == 22 ? dupsave({}) : timestmp({});
    EXPECT_EQ(run.returned, 80);
    EXPECT_EQ(boxes(run), (std::vector<int>{44}));
    EXPECT_TRUE(run.waits.empty());
  }
}

TEST_F(NameDialogs, TheMemberFlagMustFitTheModel) {
  const int parent = C_mltmi_miopen(12, 16);
  // Flag 1 is accepted when the model belongs to another model, flag 0 when it has no parent or is
  // its own. The remaining combinations give 99, as does the flag 2.
  struct {
    int flag;
    int parent;  // 0 none, -1 the model itself, else another model
    int result;
  } cases[] = {{1, 0, 99}, {1, -1, 99}, {0, 1, 99}, {2, 0, 99}, {0, 0, 0}, {0, -1, 0}, {1, 1, 0}};
  int k = 0;
  for (const auto& c : cases) {
    const int p = c.parent == -1 ? model : c.parent == 0 ? 0 : parent;
    // Both attributes are set again for each case, because a rename that succeeded before has left
    // attribute 8 at 1.
    C_mltmi_miattr(model, 2, p);
    C_mltmi_miattr(model, 8, 0);
    // The names run from NEW1 to NEW7, so no case asks for a name that an earlier one has already
    // given.
    const std::string fresh = "NEW" + std::to_string(++k);
    const int r = C_flut_utrenam(c.flag, model, kWinDir, "", "D:\\OSDIR", fresh.c_str());
    EXPECT_EQ(r, c.result) << c.flag << " " << c.parent;
    // Attribute 8 shows whether the rename went through: 1 after a success, still 0 after a
    // refusal.
    EXPECT_EQ(C_mltmi_miqatr(model, 8), r == 0 ? 1 : 0);
  }
}

// Renames among the models of an open overlay.
class OverlayRename : public OpenOverlay {
 protected:
  // Only the overlay's window gets a name here; the members have none. Member 2 is made active so
  // that finding member 1 active later proves the rename changed it.
  void SetUp() override {
    OpenOverlay::SetUp();
    qz::dwm::set_draw_name(overlay, 1, "G", "U", "OVL");
    for (int n = 1; n <= members(); ++n) protect(member_model(n));
    protect(overlay);
    ASSERT_EQ(C_mltmi_miactv(member_model(2)), 0);
  }
};

TEST_F(OverlayRename, RenamingTheOverlayClearsEveryLoadedMember) {
  ASSERT_EQ(C_flut_utrenam(0, overlay, 1, "G", "U", "NEWOVL"), 0);
  EXPECT_TRUE(password_gone(overlay));
  for (int n = 1; n <= members(); ++n) {
    EXPECT_TRUE(password_gone(member_model(n))) << n;
    EXPECT_TRUE(stamp_gone(member_model(n))) << n;
  }
  EXPECT_EQ(MD.active(), member_model(1));  // the overlay's active member, made active again
  // The name is taken as 20 raw bytes of the common block, so no terminator is needed behind it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(FKOVY2.bytes(qz::ovy2::kOverlayNameByte, 20).data()), 20),
            blank_padded("NEWOVL"));
  EXPECT_EQ(qz::dwm::draw_name(overlay), blank_padded("NEWOVL"));
}

TEST_F(OverlayRename, RenamingAMemberTouchesNoWindowNorTable) {
  // A copy and not a reference, since the entry is compared with its own state from before the
  // rename.
  const OvMemberEntry before = OVLY.member(2);
  ASSERT_EQ(C_flut_utrenam(1, member_model(2), 1, "G", "U", "M2NEW"), 0);
  EXPECT_EQ(drawing_name_of(member_model(2)), blank_padded("M2NEW"));
  EXPECT_TRUE(password_gone(member_model(2)));
  EXPECT_FALSE(password_gone(member_model(1)));
  EXPECT_EQ(std::memcmp(&before, &OVLY.member(2), sizeof before), 0);
  // Still empty, as the set-up named no member's window and this rename must not do so either.
  EXPECT_EQ(qz::dwm::draw_name(member_model(2)), "");
  EXPECT_TRUE(qz::ut2::adm_calls().empty());
  for (const auto& c : qz::display::calls()) EXPECT_NE(c.name, "DWM_mwh_SetDrawName");
}

TEST_F(OverlayRename, ANameShownElsewhereRefusesTheRenameWith400) {
  // The name is held by the window of one of the overlay's own members, and that is enough to
  // refuse it.
  qz::dwm::set_draw_name(member_model(1), 1, "G", "U", "BUSY");
  EXPECT_EQ(C_flut_utrenam(0, overlay, 1, "G", "U", "BUSY"), 400);
  // The passwords still stand on the overlay and on a member, so the refusal comes before anything
  // is cleared.
  EXPECT_FALSE(password_gone(overlay));
  EXPECT_FALSE(password_gone(member_model(3)));
  EXPECT_EQ(qz::dwm::draw_name(overlay), blank_padded("OVL"));
}

}  // namespace
}  // namespace qz::test
