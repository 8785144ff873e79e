// The settings dialog (item 14 of the dimension menu), scripted
// through the dialogue stand-in: what the user types, presses and picks in
// windows 49 to 52, and what the settings hold afterwards.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "dm_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzpop1.h"
#include "settings_windows.h"
#include "support/nls_installation.h"
#include "qzssr.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;
namespace cm2 = qz::dm::cm2;

// Steps of the user.
dlm::Step press(int window, int object) { return dlm::popup(window, object, 4); }
// The text travels inside the step, so a script can fill several key-ins of one window before the
// press that ends it.
dlm::Step type_into(int window, int object, const std::string& text) {
  return dlm::popup_detail(window, object, 10, 6, text);
}
// Picture picks happen in window 51 only. The area is 2 or 4, the two menus filled in SetUp, and
// entries count from 1.
dlm::Step pick_picture(int area, int entry) { return dlm::popup(51, area, 11, entry); }
// Objects that end a window are numbered per window: 30 and 31 are OK and cancel here, while
// window 50 uses 29 and 30, window 51 uses 5 and 6, and window 52 uses 31 and 32.
const dlm::Step kOk49 = press(49, 30);
const dlm::Step kCancel49 = press(49, 31);

// Fills a text with blanks to the 16 bytes of a stored field, so "UT" gets 14 of them. The text
// must not be longer than 16 characters: the count is unsigned and would wrap to a huge value.
std::string padded(const std::string& s) { return s + std::string(16 - s.size(), ' '); }
// Returns the raw bytes with trailing blanks and zeros included, which is why expectations are
// wrapped in padded() before they are compared.
std::string dmdta_text(std::size_t byte, std::size_t len) {
  const auto b = DMDTA.bytes(byte, len);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}
// Writes all 16 bytes, so nothing of a longer earlier text stays behind the new one. No
// terminating zero is stored.
void store_text(std::size_t byte, const std::string& s) {
  const std::string p = padded(s);
  std::memcpy(DMDTA.bytes(byte, 16).data(), p.data(), 16);
}
// Prefix texts count from 1 and take 11 bytes each, so text 15 starts 154 bytes into the area. The
// result ends before the first zero byte; without one, all 11 bytes come back.
std::string prefix_text(int k) {
  const std::string raw = dmdta_text(dta::kPrefixTextsByte + 11 * static_cast<std::size_t>(k - 1), 11);
  return raw.substr(0, raw.find('\0'));
}
// The slot is cleared first, so the bytes after a short text are zero and prefix_text() finds its
// end. A text of up to 10 characters keeps that zero; more than 11 would run into the next slot.
void set_prefix(int k, const std::string& s) {
  auto b = DMDTA.bytes(dta::kPrefixTextsByte + 11 * static_cast<std::size_t>(k - 1), 11);
  std::memset(b.data(), 0, b.size());
  std::memcpy(b.data(), s.data(), s.size());
}

// Each test presets words in the shared blocks DMDTA, DMCM2 or DMDEF, plays one or more scripts
// through run(), then reads the blocks back. Settings written by one run() are still there for the
// next one in the same test, and several tests build on that.
class SettingsDialog : public DimModel {
 protected:
  void SetUp() override {
    DimModel::SetUp();
    declare_settings_windows();
    // The pictures of both picture menus of window 51: ten entries each.
    for (const int area : {2, 4}) {
      // The entries get index 1000 * area + i, for example 2003 for entry 3 of area 2 and 4009 for
      // entry 9 of area 4, so no two pictures of the two menus are the same element.
      std::vector<ElementPointer> entries;
      for (int i = 1; i <= 10; ++i) entries.push_back({1, 1000 * area + i});
      pop1::set_visual_entries(51, area, entries);
    }
  }

  // Runs the dialog with the user's steps; the event it ended with.
  int run(dlm::Script script) {
    // Starts at a value no test expects, so a dialog that returns without setting its event cannot
    // pass for one that ended with 5, 6, 10 or 212.
    int event = -1;
    // The record is replaced on every run, so what a test wants to know about a run must be read
    // before it starts the next one.
    record = run_dialogue(
        [&] {
          C_fkdm2_dmspec(&event);
          return 1;
        },
        std::move(script));
    return event;
  }

  // Copies the first 512 bytes by value. A test can then compare the state before a run with the
  // state after it and catch a write to any word, not just to the ones it names.
  std::array<unsigned char, 4 * 128> dmdta_bytes() const {
    std::array<unsigned char, 4 * 128> out{};
    std::memcpy(out.data(), DMDTA.bytes(0, out.size()).data(), out.size());
    return out;
  }

  DialogueRun record;
};

// ------------------------------------------------------------- window 49

TEST_F(SettingsDialog, PrimaryDecimalsCodesTakenOrIgnored) {
  struct Case {
    std::string typed;
    int decimals;  // DMDTA word 6 afterwards
    int layout;    // DMDTA word 11 afterwards
  };
  const std::vector<Case> cases{
      {"9", 2, 0},        {"101", 2, 0},    {"-10000", 2, 0}, {"-9999", -9999, 0}, {"8", 8, 0},
      {"102", 102, 0},    {"10100", 10100, 0}, {"5550", 2, 5550}, {"5560", 2, 0},  {"4.9", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed " + c.typed);
    DMDTA.word(dta::kLengthDecimals) = 2;
    // Only the 5560 case starts with a layout of 5550. Its expected 0 then proves a reset, which a
    // start at 0 could not show.
    DMDTA.word(dta::kSecondaryLayout) = c.typed == "5560" ? 5550 : 0;
    EXPECT_EQ(run({type_into(49, 23, c.typed), kOk49}), 10);
    EXPECT_EQ(DMDTA.word(dta::kLengthDecimals), c.decimals);
    EXPECT_EQ(DMDTA.word(dta::kSecondaryLayout), c.layout);
  }
}

// The pairs sit on both sides of the limits. Angle decimals of -3 and 3 are taken, -4 and 4 leave
// the 1 in place. A text height must be above zero: 0.001 is taken, 0.0 and -2 leave 3.5.
TEST_F(SettingsDialog, AngleDecimalsAndTextHeightOutOfRangeIgnored) {
  struct Case {
    std::string angle, height;
    int angle_after;
    double height_after;
  };
  const std::vector<Case> cases{
      {"4", "0.0", 1, 3.5}, {"-4", "-2", 1, 3.5}, {"-3", "5", -3, 5.0}, {"3", "0.001", 3, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("angle " + c.angle + ", height " + c.height);
    DMDTA.word(dta::kAngleDecimals) = 1;
    DMDTA.set_real(dta::kTextHeightByte, 3.5);
    run({type_into(49, 25, c.angle), type_into(49, 17, c.height), kOk49});
    EXPECT_EQ(DMDTA.word(dta::kAngleDecimals), c.angle_after);
    EXPECT_DOUBLE_EQ(DMDTA.real(dta::kTextHeightByte), c.height_after);
  }
}

// The text height and the overshoot size every later dimension: a value
// typed that the model cannot hold leaves the kept one as it was.
TEST_F(SettingsDialog, TextHeightAndOvershootBeyondTheModelAreNotKept) {
  struct Case {
    std::string height, overshoot;
    double height_after, overshoot_after;
  };
  const std::vector<Case> cases{
      {"5", "-3", 5.0, -3.0},          {"1e9", "1e9", 1e9, 1e9},         {"1e300", "1e300", 3.5, 7.0},
      {"2e9", "-2e9", 3.5, 7.0},       {"1.7e308", "2000000000", 3.5, 7.0}, {"inf", "nan", 3.5, 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("height " + c.height + ", overshoot " + c.overshoot);
    DMDTA.set_real(dta::kTextHeightByte, 3.5);
    DMDTA.set_real(dta::kOvershootByte, 7.0);
    run({type_into(49, 17, c.height), type_into(49, 20, c.overshoot), kOk49});
    EXPECT_DOUBLE_EQ(DMDTA.real(dta::kTextHeightByte), c.height_after);
    EXPECT_DOUBLE_EQ(DMDTA.real(dta::kOvershootByte), c.overshoot_after);
  }
}

// Forms 1 and 2 store both texts and the numbers read from them. Form 0 and the boxed form 3 leave
// texts and deviations as they were, whatever was typed. A text that does not start with a number,
// such as "h7 +0.1", is still stored but gives a deviation of 0.0.
TEST_F(SettingsDialog, ToleranceTextsGiveTheirDeviationsForFormsOneAndTwo) {
  struct Case {
    int form_button;
    std::string upper, lower;
    double upper_dev, lower_dev;
    bool stored;  // the texts are stored (forms 1 and 2 only)
  };
  const std::vector<Case> cases{
      {41, "+0.05", "-0.02", 0.05, -0.02, true},
      {42, "h7 +0.1", "ab", 0.0, 0.0, true},
      {41, "0.123456789012345678", "1", 0.123456789012345678, 1.0, true},
      {40, "+0.3", "-0.3", 9.0, 9.0, false},
      {64, "+0.3", "-0.3", 9.0, 9.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upper);
    // 9.0 and "old" are typed in no case, so an untouched field can be told from one that was
    // written with 0.0 or with a new text.
    DMDTA.set_real(dta::kPrimaryUpperDevByte, 9.0);
    DMDTA.set_real(dta::kPrimaryLowerDevByte, 9.0);
    store_text(dta::kPrimaryUpperTolByte, "old");
    store_text(dta::kPrimaryLowerTolByte, "old");
    run({press(49, c.form_button), type_into(49, 44, c.upper), type_into(49, 46, c.lower), kOk49});
    EXPECT_DOUBLE_EQ(DMDTA.real(dta::kPrimaryUpperDevByte), c.upper_dev);
    EXPECT_DOUBLE_EQ(DMDTA.real(dta::kPrimaryLowerDevByte), c.lower_dev);
    // The stored text is cut to its 16 byte field, so the 20 character number is kept as
    // "0.12345678901234". The deviation is expected with all its digits, so it has to come from
    // the text as typed and not from the cut copy.
    const std::string upper = c.stored ? c.upper.substr(0, 16) : "old";
    EXPECT_EQ(dmdta_text(dta::kPrimaryUpperTolByte, 16), padded(upper));
    EXPECT_EQ(dmdta_text(dta::kPrimaryLowerTolByte, 16), padded(c.stored ? c.lower : "old"));
    // Buttons 40, 41 and 42 give forms 0, 1 and 2 by subtraction. The boxed form's button 64 lies
    // outside that row and has to be mapped to 3 separately.
    EXPECT_EQ(DMDTA.word(dta::kPrimaryForm), c.form_button == 64 ? 3 : c.form_button - 40);
    EXPECT_EQ(C_utdim_gtboxtxt(), c.form_button == 64 ? 1 : 0);
  }
}

TEST_F(SettingsDialog, FillShowsTheSettingsAndOkWritesTheButtonsBack) {
  DMDTA.word(dta::kPrimaryUnit) = 4;
  DMDTA.word(dta::kPrimaryForm) = 2;
  DMCM2.word(cm2::kZeroSuppression) = 1;
  DMDTA.word(dta::kWitnessEndMark) = 5;
  store_text(dta::kPrimaryUserTextByte, "UT");
  // Each press changes a value preset above or picks a height mode. The unit is button 38 - 31 =
  // 7, zero suppression 52 - 49 = 3, and the two tolerance heights 56 - 54 and 59 - 57, both 2.
  // Button 61 turns end mark 5 into 4.
  run({press(49, 38), press(49, 52), press(49, 56), press(49, 59), press(49, 61), kOk49});
  // What the window showed when it opened.
  EXPECT_EQ(record.named("DLM_menu_enabled").front().ints, (std::vector<int>{0, 1, 2, 14}));
  EXPECT_EQ(pop1::keyin_text(49, 48), "UT");
  EXPECT_TRUE(pop1::enabled(49, 6));
  // What OK took.
  EXPECT_EQ(DMDTA.word(dta::kPrimaryUnit), 7);
  EXPECT_EQ(DMCM2.word(cm2::kZeroSuppression), 3);
  EXPECT_EQ(DMDTA.word(dta::kFitTolHeight), 2);
  EXPECT_EQ(DMDTA.word(dta::kDevTolHeight), 2);
  EXPECT_EQ(DMDTA.word(dta::kWitnessEndMark), 4);
  // Nobody typed into this field, so the text made the round trip from the settings into the
  // window and back through OK unchanged.
  EXPECT_EQ(dmdta_text(dta::kPrimaryUserTextByte, 16), padded("UT"));
  EXPECT_FALSE(pop1::is_open(49));
}

// The defaults come from two blocks: text height and overshoot from DMDEF, the two decimals codes
// from half words of QZPRF. A default button only fills its field; it is the OK at the end that
// moves the value into DMDTA.
TEST_F(SettingsDialog, DefaultButtonsPutTheDefaultsIntoTheFields) {
  DMDEF.set_real(dta::kTextHeightByte, 2.5);
  DMDEF.set_real(dta::kOvershootByte, 1.25);
  QZPRF.set_half(qz::dm::qzprf::kLengthDecimalsByte, 3);
  QZPRF.set_half(qz::dm::qzprf::kAngleDecimalsByte, -2);
  DMDTA.set_real(dta::kTextHeightByte, 7.0);
  DMDTA.set_real(dta::kOvershootByte, 7.0);
  run({press(49, 18), press(49, 21), press(49, 26), press(49, 65), kOk49});
  EXPECT_DOUBLE_EQ(DMDTA.real(dta::kTextHeightByte), 2.5);
  EXPECT_DOUBLE_EQ(DMDTA.real(dta::kOvershootByte), 1.25);
  EXPECT_EQ(DMDTA.word(dta::kLengthDecimals), 3);
  EXPECT_EQ(DMDTA.word(dta::kAngleDecimals), -2);
  // The angle default is shown two wide; the lengths with three decimals.
  bool angle_format = false;
  // The same service fills other fields too, so the test accepts a match anywhere in the run
  // instead of relying on a position in the list of calls.
  for (const dlm::Call& c : record.named("DLM_pop_SetKeyinValue")) {
    if (c.ints == std::vector<int>{49, 25, 2, 0}) angle_format = true;
  }
  EXPECT_TRUE(angle_format);
}

// Button 66 is a toggle, so the same script has opposite effects in the two runs. The first finds
// the secondary unit 0 and stores the primary unit 3, the second finds that 3 and stores 0. Button
// 29, which opens window 50, is enabled only while the secondary value is on.
TEST_F(SettingsDialog, SecondaryValueTurnedOnTakesThePrimaryUnitWithoutWindow50) {
  DMDTA.word(dta::kPrimaryUnit) = 3;
  DMDTA.word(dta::kSecondaryUnit) = 0;
  run({press(49, 66), kOk49});
  EXPECT_EQ(DMDTA.word(dta::kSecondaryUnit), 3);
  EXPECT_TRUE(pop1::enabled(49, 29));
  // Turned off again: the secondary value goes.
  run({press(49, 66), kOk49});
  EXPECT_EQ(DMDTA.word(dta::kSecondaryUnit), 0);
  EXPECT_FALSE(pop1::enabled(49, 29));
}

// Cancel ends with event 10 just as OK does, so the event cannot tell the two apart and the
// settings must be compared. Zero suppression is kept in DMCM2, outside the copied DMDTA bytes,
// and needs its own check.
TEST_F(SettingsDialog, CancelLeavesEverySettingAsItWas) {
  DMDTA.word(dta::kSecondaryUnit) = 2;
  const auto before = dmdta_bytes();
  const int zero = DMCM2.word(cm2::kZeroSuppression);
  EXPECT_EQ(run({press(49, 34), press(49, 42), type_into(49, 44, "+1"), type_into(49, 23, "5"),
                 type_into(49, 17, "9"), press(49, 66), press(49, 50), kCancel49}),
            10);
  EXPECT_EQ(dmdta_bytes(), before);
  EXPECT_EQ(DMCM2.word(cm2::kZeroSuppression), zero);
  EXPECT_EQ(dlm::item_enabled(1, 2, 14), 1);
}

// ------------------------------------------------------ windows 50 to 52

TEST_F(SettingsDialog, BoxedFormOfWindow50SwitchesWindow49) {
  struct Case {
    int primary_form;    // before
    int secondary_form;  // button pressed in window 50
    int primary_after;
    int boxed_after;
  };
  const std::vector<Case> cases{{0, 33, 3, 1}, {3, 14, 0, 0}, {1, 15, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("secondary form button " + std::to_string(c.secondary_form));
    DMDTA.word(dta::kPrimaryForm) = c.primary_form;
    // The secondary value has to be on, because button 29 is disabled while this word is 0 and
    // window 50 could not be opened.
    DMDTA.word(dta::kSecondaryUnit) = 1;
    run({press(49, 29), press(50, c.secondary_form), press(50, 29), kOk49});
    EXPECT_EQ(DMDTA.word(dta::kPrimaryForm), c.primary_after);
    EXPECT_EQ(C_utdim_gtboxtxt(), c.boxed_after);
    EXPECT_EQ(pop1::button_flag(49, 64), c.boxed_after);
  }
}

TEST_F(SettingsDialog, Window50ProposesTheLastChosenSecondaryUnitWhileTheSecondaryValueIsOff) {
  // A secondary unit chosen in window 50; later, with the secondary value
  // off, the user turns it on and opens window 50: the unit chosen last is
  // the one on, not the primary unit, and OK takes it.
  struct Case {
    int chosen_button;  // pressed in window 50 the first time
    int mode;           // the secondary unit mode it gives
  };
  for (const Case c : {Case{7, 5}, Case{10, 8}, Case{4, 2}}) {
    SCOPED_TRACE(c.chosen_button);
    // Neither preset is among the modes 5, 8 and 2 the cases choose, so a proposal taken from the
    // primary unit, or from the secondary unit of before, would be noticed.
    DMDTA.word(dta::kPrimaryUnit) = 1;
    DMDTA.word(dta::kSecondaryUnit) = 3;
    run({press(49, 29), press(50, c.chosen_button), press(50, 29), kOk49});
    ASSERT_EQ(DMDTA.word(dta::kSecondaryUnit), c.mode);
    run({press(49, 66), kOk49});
    ASSERT_EQ(DMDTA.word(dta::kSecondaryUnit), 0) << "the secondary value is off";

    // No unit button is pressed in window 50 this time, so the unit its OK stores is the one the
    // window proposed.
    run({press(49, 66), press(49, 29), press(50, 29), kOk49});
    EXPECT_EQ(DMDTA.word(dta::kSecondaryUnit), c.mode);
  }
}

TEST_F(SettingsDialog, Window50FirstProposesTheUnitNowOnInWindow49) {
  // In a fresh process no secondary unit has been chosen in window 50 yet:
  // with the secondary value off, the proposal is the unit button the user
  // has on in window 49 at that moment, button for button (32 to 39 give
  // 3 to 10).
  struct Case {
    int primary_button;  // pressed in window 49
    int mode;            // the unit both lines get
  };
  for (const Case c : {Case{35, 4}, Case{38, 7}, Case{39, 8}}) {
    SCOPED_TRACE(c.primary_button);
    // The last unit chosen in window 50 outlives a run, as the test above shows. Each case
    // therefore presets, runs and checks inside its own in_installation call, so that it does not
    // start with the unit of the case before.
    in_installation(kWesternCp, [&] {
      DMDTA.word(dta::kPrimaryUnit) = 1;
      DMDTA.word(dta::kSecondaryUnit) = 0;
      // The unit button is pressed before window 50 opens, while the final OK comes after it. A
      // proposal read from the preset word would give 1 and not the mode of the button, for
      // example 35 - 31 = 4.
      run({press(49, c.primary_button), press(49, 66), press(49, 29), press(50, 29), kOk49});
      EXPECT_EQ(DMDTA.word(dta::kPrimaryUnit), c.mode);
      EXPECT_EQ(DMDTA.word(dta::kSecondaryUnit), c.mode);
    });
  }
}

TEST_F(SettingsDialog, Window50WritesTheSecondarySettingsOnItsOk) {
  DMDTA.word(dta::kSecondaryUnit) = 1;
  DMDTA.word(dta::kSecondaryDecimals) = 1;
  DMDEF.word(dta::kSecondaryDecimals) = 4;
  // Secondary decimals: 5550 lies among the decimals codes, so window 50
  // takes it as one and leaves the layout code alone.
  run({press(49, 29), press(50, 6), press(50, 14), type_into(50, 19, "+0.2"), type_into(50, 21, "x"),
       type_into(50, 25, "SEC"), type_into(50, 28, "5550"), press(50, 29), press(49, 31)});
  // The script ended window 49 with cancel, object 31, and the values below hold all the same:
  // window 50 writes its settings at its own OK and window 49 does not take them back.
  EXPECT_EQ(DMDTA.word(dta::kSecondaryUnit), 4);
  EXPECT_EQ(DMDTA.word(dta::kSecondaryForm), 1);
  EXPECT_DOUBLE_EQ(DMDTA.real(dta::kSecondaryUpperDevByte), 0.2);
  EXPECT_DOUBLE_EQ(DMDTA.real(dta::kSecondaryLowerDevByte), 0.0);
  EXPECT_EQ(dmdta_text(dta::kSecondaryUserTextByte, 16), padded("SEC"));
  EXPECT_EQ(DMDTA.word(dta::kSecondaryDecimals), 5550);
  EXPECT_EQ(DMDTA.word(dta::kSecondaryLayout), 0);
  EXPECT_TRUE(pop1::enabled(49, 66));

  // The default button, then cancel: nothing is written.
  DMDTA.word(dta::kSecondaryDecimals) = 1;
  run({press(49, 29), press(50, 32), press(50, 30), kOk49});
  EXPECT_EQ(DMDTA.word(dta::kSecondaryDecimals), 1);
  // The same default button followed by OK brings in the 4 from DMDEF, so it was the cancel that
  // kept the 1 in the run before.
  run({press(49, 29), press(50, 32), press(50, 29), kOk49});
  EXPECT_EQ(DMDTA.word(dta::kSecondaryDecimals), 4);
}

// Picks in both picture areas are held until window 51 ends. Its OK writes the two end marks; its
// cancel and a menu pick drop them. The start values 1 and 9 differ from the codes 14 and 31, so a
// pick that slipped through would show.
TEST_F(SettingsDialog, PicturePickIsTakenOnlyByOk) {
  struct Case {
    dlm::Step ending;
    int line_mark, leader_mark;  // afterwards
    int event;
  };
  // Entry 3 of area 2 is code 14, entry 9 of area 4 code 31.
  const std::vector<Case> cases{
      {press(51, 5), 14, 31, 10},
      {press(51, 6), 1, 9, 10},
      {dlm::menu(1, 3), 1, 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ended by object " + std::to_string(c.ending.b));
    DMDTA.word(dta::kDimLineEndMark) = 1;
    DMCM2.word(cm2::kLeaderEndMark) = 9;
    C_mgoper_sttrvs(1, 2, 3, 0, 0, 0, 0, 0, 0);
    dlm::Script script{press(49, 27), pick_picture(2, 3), pick_picture(4, 9), c.ending};
    // OK and cancel of window 51 lead back to window 49, which still needs its own OK. The menu
    // pick ends the whole dialog, so a further step would find no window to act on.
    if (c.event == 10) script.push_back(kOk49);
    EXPECT_EQ(run(script), c.event);
    EXPECT_EQ(DMDTA.word(dta::kDimLineEndMark), c.line_mark);
    EXPECT_EQ(DMCM2.word(cm2::kLeaderEndMark), c.leader_mark);
    EXPECT_FALSE(pop1::is_open(51));
    EXPECT_FALSE(pop1::is_open(49));
    // The traversal the picture menus need is set only while the window is
    // open: the one before it is back.
    const auto after = qz::vmi1::selection();
    EXPECT_EQ(std::vector<int>(after.classes, after.classes + 8), (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0}));
  }
}

// Window 52 has 14 key-ins, 15 to 28, for 16 prefix texts. Key-in 20 alone feeds texts 14, 15 and
// 16, and key-in 15 feeds text 1, so the link between the two goes through a table and not through
// a fixed offset.
TEST_F(SettingsDialog, PrefixTextsOfWindow52) {
  // Typed into key-in 20: prefix texts 14, 15 and 16.
  set_prefix(15, "old15");
  run({press(49, 28), type_into(52, 20, "R-longer-than-10"), type_into(52, 15, "A"), press(52, 31), kOk49});
  EXPECT_EQ(pop1::keyin_text(52, 20), "R-longer-than-10");
  // The window keeps the 16 typed characters while storage takes the first 10, which leaves room
  // for the closing zero in an 11 byte slot.
  for (const int k : {14, 15, 16}) EXPECT_EQ(prefix_text(k), "R-longer-t") << "prefix text " << k;
  EXPECT_EQ(prefix_text(1), "A");

  // Fill all: key-in 29 cut to 10 into every field 15 to 28, 29 emptied.
  run({press(49, 28), type_into(52, 29, "0123456789ABC"), press(52, 30), press(52, 31), kOk49});
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(prefix_text(k), "0123456789") << "prefix text " << k;
  EXPECT_EQ(pop1::keyin_text(52, 29), "");

  // Defaults: QZPF3 texts 1 to 14 by the same table; 29 emptied.
  for (int k = 1; k <= 16; ++k) {
    // All 16 defaults get different texts, D1 to D16. Texts 15 and 16 must nevertheless come out
    // as D14, because they share one key-in with text 14.
    auto b = QZPF3.bytes(92 + 11 * static_cast<std::size_t>(k - 1), 11);
    std::memset(b.data(), 0, b.size());
    const std::string s = "D" + std::to_string(k);
    std::memcpy(b.data(), s.data(), s.size());
  }
  run({press(49, 28), type_into(52, 29, "zz"), press(52, 33), press(52, 31), kOk49});
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(prefix_text(k), "D" + std::to_string(k)) << "prefix text " << k;
  for (const int k : {14, 15, 16}) EXPECT_EQ(prefix_text(k), "D14") << "prefix text " << k;
  EXPECT_EQ(pop1::keyin_text(52, 29), "");

  // Cancel writes nothing.
  run({press(49, 28), type_into(52, 15, "gone"), press(52, 32), kOk49});
  EXPECT_EQ(prefix_text(1), "D1");
}

// Runs each sub-window with both ways of leaving: a menu pick gives event 5, the end step gives 6.
// The decimals typed into window 49 before the sub-window opened must be dropped too, which the
// comparison of the whole block checks.
TEST_F(SettingsDialog, MenuPickInASubWindowClosesEveryWindow) {
  struct Case {
    int opener;  // button of window 49 that opens the sub-window
    int window;
  };
  for (const Case c : {Case{29, 50}, Case{27, 51}, Case{28, 52}}) {
    for (const dlm::Step& leaving : {dlm::menu(1, 3), dlm::end()}) {
      SCOPED_TRACE("window " + std::to_string(c.window));
      DMDTA.word(dta::kSecondaryUnit) = 1;
      // Taken after the secondary unit is set, since that word is part of the copied bytes.
      const auto before = dmdta_bytes();
      EXPECT_EQ(run({type_into(49, 23, "7"), press(49, c.opener), leaving}), leaving.kind == dlm::StepKind::end ? 6 : 5);
      for (const int w : {49, 50, 51, 52}) EXPECT_FALSE(pop1::is_open(w)) << "window " << w;
      EXPECT_EQ(dmdta_bytes(), before);
      EXPECT_EQ(dlm::item_enabled(1, 2, 14), 1);
    }
  }
}

// The dialog may switch the menu item exactly twice, off and then on again. The count is asserted
// first because the lines after it index both calls.
TEST_F(SettingsDialog, ItemIsGreyedWhileTheDialogRuns) {
  run({kOk49});
  const auto enabled = record.named("DLM_menu_enabled");
  ASSERT_EQ(enabled.size(), 2u);
  EXPECT_EQ(enabled[0].ints, (std::vector<int>{0, 1, 2, 14}));
  EXPECT_EQ(enabled[1].ints, (std::vector<int>{1, 1, 2, 14}));
  EXPECT_EQ(dlm::item_enabled(1, 2, 14), 1);
}

// ---------------------------------------------------------------- failures

TEST_F(SettingsDialog, WindowOrPictureMenuThatCannotBeMadeGives212) {
  struct Case {
    std::string what;
    void (*fail)();
    dlm::Script script;
  };
  const std::vector<Case> cases{
      {"window 49", [] { pop1::fail_make(49); }, {}},
      {"window 50", [] { pop1::fail_make(50); }, {press(49, 29)}},
      {"window 51", [] { pop1::fail_make(51); }, {press(49, 27)}},
      {"window 52", [] { pop1::fail_make(52); }, {press(49, 28)}},
      {"picture menu", [] { pop1::fail_visual_menu(51); }, {press(49, 27)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DMDTA.word(dta::kSecondaryUnit) = 1;
    c.fail();
    EXPECT_EQ(run(c.script), 212);
    for (const int w : {49, 50, 51, 52}) EXPECT_FALSE(pop1::is_open(w)) << "window " << w;
    EXPECT_NE(dlm::item_enabled(1, 2, 14), 0);
  }
}

// The failure must reach the user once and must not end the menu loop. That the loop carried on is
// seen from the script: the end step after the failed item was consumed too, which leaves no steps
// over.
TEST_F(SettingsDialog, MenuLoopShowsThePopupFailureAndEnds) {
  pop1::fail_make(49);
  const DialogueRun r = run_dialogue([] { return C_fkdm2_maindm(); }, {dlm::menu(2, 14), dlm::end()});
  int shown = 0;
  for (const auto& c : qz::display::calls()) shown += c.name == "C_errut_pop_errut" ? 1 : 0;
  EXPECT_EQ(shown, 1);
  ASSERT_FALSE(r.waits.empty());
  EXPECT_EQ(r.waits.back().mask, 0x200000);
  EXPECT_EQ(r.steps_left, 0u);
}

}  // namespace
}  // namespace qz::test
