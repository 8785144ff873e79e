// End-to-end tests of the fits mode of the tolerance item through the
// scripted dialogue: size ranges and class texts, the table read on first
// use, the pop-up fit table (choosing a row, switching sub-tables, leaving
// it, a window that cannot be made), the list's plus-minus sign by
// language, the exact bytes written for each height mode and text form, and
// a full model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QZDM/fits_fixture.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

using Fits = FitsFixture;

// A popup step on the list (object 6): the user picks row `row`.
dlm::Step pick_row(int row) { return dlm::popup(116, 6, 1, row); }
// An action on list row `row` (event type 17, detail 7).
dlm::Step list_action(int row) {
  dlm::Step s = dlm::popup(116, 6, 17, row);
  s.detail = 7;
  return s;
}
const dlm::Step kSelect = dlm::popup(116, 7, 4);
const dlm::Step kCancel = dlm::popup(116, 8, 4);

TEST_F(Fits, SizeRangesAndClassTexts) {
  fresh([&] {
    struct Case {
      const char* what;
      double value;
      const char* keyed;
      std::string after;  // the text afterwards
      int message;        // the refusal shown, 0 none
    };
    const std::string v = one_byte();
    const Case cases[] = {
        {"a bound's own value takes its range", 30.0, "H7", v + "H7(\x15\x10+21$0\x16)", 0},
        // An aligned length drawn as 30 and computed in doubles: above 30
        // by one unit in the last place, far below the length resolution.
        {"a bound's value plus rounding noise", std::nextafter(30.0, 31.0), "H7", v + "H7(\x15\x10+21$0\x16)", 0},
        {"the largest bound plus rounding noise", std::nextafter(50.0, 51.0), "G7", v + "G7(\x15\x10+34$+9\x16)", 0},
        {"the first bound", 3.0, "H7", v + "H7(\x15\x10+10$0\x16)", 0},
        {"just above it", 3.5, "H7", v + "H7(\x15\x10+12$0\x16)", 0},
        {"the largest bound", 50.0, "G7", v + "G7(\x15\x10+34$+9\x16)", 0},
        {"an at sign: no parentheses", 30.0, "H7@", v + "H7\x15\x10+21$0\x16", 0},
        {"a shaft class", 30.0, "h6", v + "h6(\x15\x10" "0$-13\x16)", 0},
        {"cut at the first blank", 30.0, "G7 fit", v + "G7(\x15\x10+28$+7\x16)", 0},
        {"six characters", 30.0, "H7ABCD", v, 296},
        {"empty by the cut", 30.0, " H7", v, 296},
        {"no such class", 30.0, "Z9", v, 296},
        {"no letter first", 30.0, "7H", v, 296},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const Straight d = dim_of(c.value);
      DialogueRun run;
      EXPECT_EQ(run_fits(d.set, {dlm::key(c.keyed), dlm::end()}, &run), 0);
      EXPECT_EQ(stored(d.text), c.after);
      const std::vector<int> shown = run.shown();
      for (int m : {295, 296, 297, 79, 98}) EXPECT_EQ(count(shown, m), m == c.message ? 1 : 0) << m;
    }
    // A value above the largest bound of the sub-table in use: 3 at once.
    const Straight beyond = dim_of(50.5);
    DialogueRun run;
    EXPECT_EQ(run_fits(beyond.set, {}, &run), 3);
    EXPECT_TRUE(run.waits.empty());
    EXPECT_EQ(stored(beyond.text), one_byte());
  });
}

TEST_F(Fits, EmptyCellsAndSubTablesThatDoNotReachTheValue) {
  write_table("DIM  /10,100\nK7  U/,+5\n    L/,0\nDIM  /10\nk6  U/0\n    L/-9\n");
  fresh([&] {
    const Straight small = dim_of(5.0), large = dim_of(50.0);
    DialogueRun run;
    run_fits(small.set, {dlm::key("K7"), dlm::end()}, &run);
    EXPECT_EQ(count(run.shown(), 295), 1) << "both deviations of range 0 are empty";
    EXPECT_EQ(stored(small.text), one_byte());
    run_fits(large.set, {dlm::key("k6"), dlm::key("K7"), dlm::end()}, &run);
    EXPECT_EQ(count(run.shown(), 297), 1) << "the shaft classes end at 10";
    EXPECT_EQ(stored(large.text), one_byte() + "K7(\x15\x10+5$0\x16)");
  });
}

TEST_F(Fits, AnEmptyKeyInRemovesTheFitAndConfirmTakesTheHeldClass) {
  fresh([&] {
    const Straight a = dim_of(30.0), b = dim_of(10.0);
    DialogueRun run;
    run_fits(a.set, {dlm::key("G7"), dlm::key(""), dlm::end()}, &run);
    EXPECT_EQ(stored(a.text), one_byte()) << "removed again";
    ASSERT_EQ(run.waits.size(), 3u);
    EXPECT_EQ(run.waits[0].mask, 5) << "no class held yet";
    EXPECT_EQ(run.waits[1].mask, 13) << "a class held: confirm admitted";
    // The next use holds G7: its prompt shows it, confirm writes it.
    int event = 0;
    run_fits(b.set, {dlm::confirm(), dlm::menu(2, 1)}, &run, &event);
    EXPECT_EQ(event, 5);
    EXPECT_EQ(stored(b.text), one_byte() + "G7(\x15\x10+20$+5\x16)");
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages[0].number, 284);
    EXPECT_EQ(run.messages[0].text, "G7");
  });
}

TEST_F(Fits, TheTableIsReadOnTheFirstSuccessfulUse) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    qz::qzfile::set_fits_table_path("T:\\NONE.TBL");
    EXPECT_EQ(run_fits(d.set, {}), 2);
    write_table("DIM  /10\nH7  U/+15\n");
    qz::qzfile::set_fits_table_path("T:\\FITS.TBL");
    EXPECT_EQ(run_fits(d.set, {}), 1) << "one block";
    std::ifstream in(QZ_FITS_SAMPLE, std::ios::binary);
    write_table(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    EXPECT_EQ(run_fits(d.set, {dlm::key("H7"), dlm::end()}), 0) << "read again after a failure";
    write_table("");
    EXPECT_EQ(run_fits(d.set, {dlm::key("G7"), dlm::end()}), 0) << "and kept from then on";
    EXPECT_EQ(stored(d.text), one_byte() + "G7(\x15\x10+28$+7\x16)");
  });
}

TEST_F(Fits, AClassChosenInThePopUpTable) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    DialogueRun run;
    EXPECT_EQ(run_fits(d.set, {dlm::menu(3, 1), pick_row(2), kSelect, kCancel, dlm::end()}, &run), 0);
    EXPECT_EQ(stored(d.text), one_byte() + "G7(\x15\x10+28$+7\x16)");
    const std::string blank7(7, ' ');
    const std::vector<std::string> rows = rows_added(run);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], blank7 + "H7" + std::string(9, ' ') + "+21" + std::string(14, ' ') + "0" + std::string(10, ' '));
    EXPECT_EQ(rows[2].substr(7, 3), "JS7");
    EXPECT_EQ(qz::pop1::label(116, 4), "18-30");
    EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 11) << "the hole classes";
    EXPECT_FALSE(qz::pop1::is_open(116)) << "cancelled";
    EXPECT_EQ(dlm::item_enabled(59, 3, 1), 1) << "the table item enabled again";
    const std::vector<int> shown = run.shown();
    EXPECT_EQ(count(shown, 287), 1) << "the table's prompt";
    EXPECT_EQ(count(shown, 288), 1) << "the table's prompt with the class held";
    // A list action on a row chooses it as well; the window stays open
    // until the menu is left.
    const Straight e = dim_of(10.0);
    int event = 0;
    run_fits(e.set, {dlm::menu(3, 1), list_action(1), dlm::menu(2, 1)}, &run, &event);
    EXPECT_EQ(event, 5);
    EXPECT_EQ(stored(e.text), one_byte() + "H7(\x15\x10+15$0\x16)");
    EXPECT_FALSE(qz::pop1::is_open(116));
  });
}

// A class keyed while the table is shown is taken as any key-in; the table
// then highlights the held class.
TEST_F(Fits, AKeyInWhileTheTableIsShown) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    DialogueRun run;
    run_fits(d.set, {dlm::menu(3, 1), dlm::key("G7"), dlm::key("Q1"), kCancel, dlm::end()}, &run);
    EXPECT_EQ(stored(d.text), one_byte() + "G7(\x15\x10+28$+7\x16)");
    EXPECT_EQ(count(run.shown(), 296), 1) << "Q1 is no class";
    const auto highlights = run.named("DLM_pop_SetListHighlight");
    ASSERT_EQ(highlights.size(), 1u) << "G7 highlighted once, nothing after the refused Q1";
    EXPECT_EQ(highlights[0].ints, (std::vector<int>{116, 6, 1, 2}));
    EXPECT_EQ(run.waits[1].mask, 69) << "no class held when the table opened";
    EXPECT_EQ(run.waits[2].mask, 77);
  });
}

TEST_F(Fits, SwitchingTheTableToTheShaftClasses) {
  fresh([&] {
    const Straight d = dim_of(3.0);
    DialogueRun run;
    run_fits(d.set, {dlm::menu(3, 1), dlm::popup(116, 12, 4), pick_row(3), kSelect, dlm::end()}, &run);
    const std::vector<std::string> rows = rows_added(run);
    ASSERT_EQ(rows.size(), 6u) << "built for the hole classes, then for the shaft classes";
    EXPECT_EQ(rows[5].substr(7, 3), "js6");
    EXPECT_EQ(rows[5].substr(18, 10), "+3        ") << "a quoted deviation without its quotes";
    EXPECT_EQ(stored(d.text), one_byte() + "js6(\x15\x10+3$\x16)");
    EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 12);
    EXPECT_EQ(qz::pop1::label(116, 4), "0-3");
  });
}

// A refused size bound keeps its place, read as 0: the range label walks
// back past it to the bound before.
TEST_F(Fits, TheRangeLabelPassesOverAnEmptyBound) {
  write_table("DIM  /3,6,x,18\nH7  U/+10,+12,+13,+18\n    L/0,0,0,0\nDIM  /10\nh6  U/0\n    L/-9\n");
  fresh([&] {
    const Straight d = dim_of(15.0);
    DialogueRun run;
    run_fits(d.set, {dlm::menu(3, 1), pick_row(1), kSelect, kCancel, dlm::end()}, &run);
    EXPECT_EQ(qz::pop1::label(116, 4), "6-18");
    EXPECT_EQ(stored(d.text), one_byte() + "H7(\x15\x10+18$0\x16)") << "the fourth range";
  });
}

TEST_F(Fits, AShaftTableThatDoesNotReachTheValueKeepsTheHoleTable) {
  write_table("DIM  /10,100\nH7  U/+15,+35\n    L/0,0\nDIM  /10\nh6  U/0\n    L/-9\n");
  fresh([&] {
    const Straight d = dim_of(50.0);
    DialogueRun run;
    run_fits(d.set, {dlm::menu(3, 1), dlm::popup(116, 12, 4), pick_row(1), kSelect, dlm::end()}, &run);
    EXPECT_EQ(count(run.shown(), 97), 1);
    EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 11) << "the radio button went back";
    EXPECT_EQ(rows_added(run).size(), 1u) << "the list was not rebuilt";
    EXPECT_EQ(stored(d.text), one_byte() + "H7(\x15\x10+35$0\x16)");
  });
}

TEST_F(Fits, ASelectWithoutAHighlightedRowIsIgnored) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    DialogueRun run;
    run_dialogue([&] {
      int ev = 0;
      qz::pop1::fail_list(116, qz::pop1::ListCall::get_highlight);
      C_fkdm1_dmfits(&d.set, &ev);
      return 1;
    }, {dlm::menu(3, 1), pick_row(1), kSelect, kCancel, dlm::end()});
    EXPECT_EQ(stored(d.text), one_byte()) << "the highlight could not be read";
    run_fits(d.set, {dlm::menu(3, 1), kSelect, kCancel, dlm::end()}, &run);
    EXPECT_EQ(stored(d.text), one_byte()) << "a fresh list highlights nothing";
    EXPECT_EQ(run.named("DLM_pop_GetListHighlightPos").size(), 1u);
    EXPECT_TRUE(run.faults.empty());
  });
}

TEST_F(Fits, AWindowThatCannotBeMadeLeavesTheTable) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    qz::pop1::fail_make(116);
    DialogueRun run;
    EXPECT_EQ(run_fits(d.set, {dlm::menu(3, 1), dlm::key("H7"), dlm::end()}, &run), 0);
    EXPECT_EQ(stored(d.text), one_byte() + "H7(\x15\x10+21$0\x16)") << "back at the prompt, keyed";
    EXPECT_EQ(run.waits.size(), 3u);
  });
}

TEST_F(Fits, PicksWhileTheTableIsShown) {
  fresh([&] {
    const Straight d = dim_of(30.0), angle = dim_of(30.0, false, 7), other = dim_of(20.0);
    int event = 0;
    DialogueRun run;
    run_fits(d.set, {dlm::menu(3, 1), dlm::pick(angle.set, 15, 20), dlm::pick(other.set, 15, 20)}, &run, &event);
    EXPECT_EQ(event, 1);
    EXPECT_EQ(count(run.shown(), 275), 1);
    EXPECT_FALSE(qz::pop1::is_open(116)) << "an accepted pick closes the table";
    // In the change mode of the edit menu the table stays for the next one.
    DMDTA.word(qz::dm::dta::kMenuItem) = 11;
    run_fits(d.set, {dlm::pick(other.set, 15, 20)}, &run, &event);
    EXPECT_EQ(event, 1);
    EXPECT_TRUE(qz::pop1::is_open(116)) << "still in use, opened again at once";
    DLM_pop_CloseWindow(116);
  });
}

// The list shows a plus-minus deviation with the two-byte sign in Japanese
// and with a plus and a minus sign in a western installation; the text
// written always carries the sign converted for the text.
TEST_F(Fits, TheListsPlusMinusSignByLanguage) {
  for (const auto& [cp, sign] : {std::pair{kJapaneseCp, kSign}, std::pair{kWesternCp, std::string("+-")}}) {
    SCOPED_TRACE(cp);
    fresh([&, sign = sign] {
      const Straight d = dim_of(30.0);
      DialogueRun run;
      run_fits(d.set, {dlm::menu(3, 1), pick_row(3), kSelect, kCancel, dlm::end()}, &run);
      const std::vector<std::string> rows = rows_added(run);
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_EQ(rows[2].substr(18, sign.size() + 2), sign + "10");
      EXPECT_NE(stored(d.text).find(kSign), std::string::npos) << "the text's own sign";
    }, cp);
  }
}

TEST_F(Fits, BytesOfAFitByHeightModeAndTextForm) {
  fresh([&] {
    struct Case {
      int mode;       // the height mode of the form written
      bool two_byte;  // the dimension text before
      const char* cls;
      std::string after;
    };
    const std::string v = one_byte();
    const Case cases[] = {
        {1, false, "H7", v + "H7(\x15\x10+21$0\x16)"},
        {2, false, "H7", v + "H7([+21$0\x16)"},
        {3, false, "H7", v + "H7(\x15\x01+21$0\x16)"},
        {1, true, "H7", cells(v + "H7(\x15\x10+21$0\x16)")},
        {2, true, "H7", cells(v + "H7([+21$0\x16)")},
        {3, true, "H7", cells(v + "H7(\x15\x01+21$0\x16)")},
        {1, false, "JS7", cells(v + "JS7(") + kSign + cells("10)")},
        {2, false, "JS7", cells(v + "JS7([") + kSign + cells("10\x16)")},
        {3, false, "JS7", cells(v + "JS7(\x15\x01") + kSign + cells("10\x16)")},
        {3, true, "JS7", cells(v + "JS7(\x15\x01") + kSign + cells("10\x16)")},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.cls << " mode " << c.mode << (c.two_byte ? " two-byte" : " one-byte"));
      const bool plus_minus = std::string(c.cls) == "JS7";
      C_utdim_sttoleht(plus_minus ? 0 : 1, c.mode);
      C_utdim_sttoleht(plus_minus ? 1 : 0, c.mode == 1 ? 2 : 1);  // the other form's mode plays no part
      const Straight d = dim_of(30.0, c.two_byte);
      EXPECT_EQ(run_fits(d.set, {dlm::key(c.cls), dlm::end()}), 0);
      EXPECT_EQ(stored(d.text), c.after);
      EXPECT_EQ(C_mgqry_getsgt(&d.text), c.two_byte || plus_minus ? two_byte_subtype() : 3);
      // A second fit replaces the first.
      EXPECT_EQ(run_fits(d.set, {dlm::key(c.cls), dlm::end()}), 0);
      EXPECT_EQ(stored(d.text), c.after);
    }
  });
}

TEST_F(Fits, AFullModelKeepsTheOldTextWithMessage98) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    DialogueRun run;
    int r = -1;
    run = run_dialogue([&] {
      int ev = 0;
      qz::vmi1::fail_store(1);
      r = C_fkdm1_dmfits(&d.set, &ev);
      qz::vmi1::fail_store(0);
      return 1;
    }, {dlm::key("H7"), dlm::end()});
    EXPECT_EQ(r, 100);
    EXPECT_EQ(count(run.shown(), 98), 1);
    EXPECT_EQ(stored(d.text), one_byte());
    EXPECT_EQ(C_mgqry_getsgt(&d.text), 3);
  });
}

TEST_F(Fits, ADimensionWhoseBlankTextFindsNoRoomIsAFullModel) {
  // A dimension without a text gets a blank one when its members are
  // loaded; on a model without room that add is refused. Writing a class
  // then is a full model (98, result 100), never a table without sizes or
  // classes (292), and nothing else changes.
  fresh([&] {
    const ElementPointer l = line(1, 0.0, 20.0, 30.0, 20.0, 1, 1);
    const ElementPointer w1 = line(2, 0.0, 0.0, 0.0, 21.0), w2 = line(3, 30.0, 0.0, 30.0, 21.0);
    const ElementPointer set = dim_set(3015, 1, {30.0, 0.0, 0.0, 30.0}, {l, w1, w2});
    const std::size_t before = members(set).size();
    qz::vmi1::set_limits(model, -1, RawModel{model}.data_end() - 1);
    DialogueRun run;
    EXPECT_EQ(run_fits(set, {dlm::key("H7"), dlm::end()}, &run), 100);
    EXPECT_EQ(count(run.shown(), 98), 1);
    EXPECT_EQ(count(run.shown(), 79), 0);
    run_tole(set, {dlm::menu(2, 2), dlm::key("H7"), dlm::end()}, &run);
    qz::vmi1::set_limits(model, -1, -1);
    EXPECT_EQ(count(run.shown(), 98), 1);
    EXPECT_EQ(count(run.shown(), 292), 0) << "the table was read";
    EXPECT_EQ(count(run.shown(), 281), 1) << "the item stays in the fits mode until the end";
    EXPECT_EQ(members(set).size(), before) << "no text added";
  });
}

// The fixture's table drive in a test body run in a fresh process: that
// process ends with std::exit inside the body, so its fixture is never
// destroyed; its drive folder must still go. The fresh process inherits a
// temporary folder of this test's own, which must be empty afterwards.
TEST_F(Fits, AFreshProcessLeavesNoDriveFolderBehind) {
  const ScratchFolder own("qzfits_own_");
  const char* const before = std::getenv("TMPDIR");
  const std::string saved = before != nullptr ? before : "";
  ASSERT_EQ(setenv("TMPDIR", own.path().c_str(), 1), 0);
  // The fresh process makes its fixture (and its drive) in `own`, and there
  // its own `own` as well; both must be gone once it has ended.
  fresh([&] { EXPECT_TRUE(std::filesystem::is_directory(own.path())); });
  if (before != nullptr) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(own.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{});
}

}  // namespace
}  // namespace qz::test
