// Tests of the module entry and the menu loop, run end to end through the
// dialogue harness: show and no-show from the menu, the wait without a
// selection, item 10 by dimension type, the first entry (in a fresh
// process) and what the entry must leave as it found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dm_fixture.h"
#include "qzmlt.h"
#include "qzpd1.h"
#include "qzssr.h"
#include "support/nls_installation.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

using DimEntry = DimModel;

std::vector<int> masks(const DialogueRun& run) {
  std::vector<int> out;
  for (const auto& w : run.waits) out.push_back(w.mask);
  return out;
}

// The display-log lines of SSR_ssr_ssr for one element ("SSR_ssr_ssr 5 F @m:i").
std::vector<std::string> screen_of(const ElementPointer& e) {
  const std::string at = " @" + std::to_string(e.model) + ":" + std::to_string(e.index);
  std::vector<std::string> out;
  for (const std::string& line : qz::display::log()) {
    if (line.rfind("SSR_ssr_ssr", 0) == 0 && line.size() >= at.size() && line.compare(line.size() - at.size(), at.size(), at) == 0) {
      out.push_back(line.substr(0, line.size() - at.size()));
    }
  }
  return out;
}

TEST_F(DimEntry, NoShowThenConfirmShowsAgainAndTheEntryPutsEverythingBack) {
  const ElementPointer d1 = dimension(10.0);
  const ElementPointer d2 = dimension(20.0);
  const ElementPointer plain = build->line(0.0, 50.0, 10.0, 50.0);
  C_mgoper_sttrvs(2, 3, 0, 0, 0, 0, 0, 0, 0);  // the host's selection and traversal state
  C_mltmi_mitrvs(5, 6, 7);
  DMDTA.word(dta::kRubberBandWait) = 1;
  qz::display::reset();

  const DialogueRun run = run_dialogue(C_fkdm2_maindm, {dlm::menu(1, 13), dlm::confirm(), dlm::end()});
  EXPECT_EQ(run.shown(), (std::vector<int>{12, 45, 46}));
  EXPECT_EQ(masks(run), (std::vector<int>{0, 8, 8})) << "item 12 runs after the confirm without a wait of its own";
  for (const ElementPointer& set : {d1, d2}) {
    for (const ElementPointer& m : members(set)) {
      EXPECT_EQ(screen_of(m), (std::vector<std::string>{"SSR_ssr_ssr 5 1", "SSR_ssr_ssr 5 0"}))
          << "member " << m.index << ": erased by the no-show, drawn by the show";
    }
    EXPECT_TRUE(all_shown(set, true));
  }
  EXPECT_TRUE(screen_of(plain).empty());
  EXPECT_TRUE(shown(plain));

  EXPECT_EQ(DMDTA.word(dta::kMenuItem), 12);
  EXPECT_EQ(DMDTA.word(dta::kRubberBandWait), 0);
  EXPECT_EQ(qz::mlt::traversal_saves(), 0);
  EXPECT_EQ(qz::mlt::traversal().a, 5);
  EXPECT_EQ(qz::mlt::traversal().c, 7);
  EXPECT_EQ(qz::vmi1::selection().classes[0], 2);
  EXPECT_EQ(qz::vmi1::selection().classes[1], 3);
  EXPECT_EQ(C_mgoper_rsttrv(2), 1) << "a traversal selection was left saved";
  EXPECT_EQ(qz::pdu::selection_log(),
            (std::vector<std::string>{"selcnt 1", "selcnt 0", "selmask 0 0 0", "selcnt 2"}));
  const auto blocks = run.named("DLM_menu_setblock");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].ints, std::vector<int>{15});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DimEntry, LoopDispatchByTheCommandsEvent) {
  dimension(10.0);
  const struct {
    const char* what;
    dlm::Script script;
    std::vector<int> messages;
    std::vector<int> masks;
  } cases[] = {
      // Item 14 of column 2 runs the settings dialog; the end there ends the function.
      {"item 14 runs the settings dialog", {dlm::menu(2, 14), dlm::end()}, {12}, {0, 0x44}},
      {"a selection during the command runs next", {dlm::menu(1, 13), dlm::menu(1, 12), dlm::end()}, {12, 45, 46}, {0, 8, 8}},
      // The selection in another menu is dropped; the item still selected in column 1 runs again.
      {"a selection in another menu leaves nothing pending", {dlm::menu(1, 13), dlm::menu(3, 12), dlm::end()}, {12, 45, 45}, {0, 8, 8}},
      {"a confirm after item 12 runs item 13", {dlm::menu(1, 12), dlm::confirm(), dlm::end()}, {12, 46, 45}, {0, 8, 8}},
      {"an end of the first wait ends the function", {dlm::end()}, {12}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DLM_menu_change(1, 1, 0);
    const DialogueRun run = run_dialogue(C_fkdm2_maindm, c.script);
    EXPECT_EQ(run.shown(), c.messages);
    EXPECT_EQ(masks(run), c.masks);
  }
}

TEST_F(DimEntry, SymmetricItemOnlyForDimensionTypesTwoToFive) {
  const struct {
    int type;
    int enabled;
    int selected_after;
    int prompt;  // 12 the loop's own prompt, 225 the symmetric command's first
    int mask;
  } cases[] = {{1, 0, 0, 12, 0}, {6, 0, 0, 12, 0}, {2, 1, 10, 225, 1}, {5, 1, 10, 225, 1}};
  for (const auto& c : cases) {
    C_merpl_setdim(c.type);
    DLM_menu_setid(1);
    DLM_menu_change(1, 1, 10);
    // With item 10 enabled the loop runs the symmetric command.
    const DialogueRun run = run_dialogue(C_fkdm2_maindm, {dlm::end()});
    EXPECT_EQ(dlm::item_enabled(1, 1, 10), c.enabled) << "type " << c.type;
    EXPECT_EQ(dlm::selected_item(1, 1), c.selected_after) << "type " << c.type;
    EXPECT_EQ(run.shown(), std::vector<int>{c.prompt}) << "type " << c.type;
    EXPECT_EQ(masks(run), std::vector<int>{c.mask}) << "type " << c.type;
  }
}

// The first-entry flag lives in the library's data from its load, so the
// first entry is tested in a fresh process.
TEST_F(DimEntry, FirstEntryWaitsForTheHostFlagThenSetsTheDeviationMode) {
  in_installation(kWesternCp, [] {
    C_merpl_setdim(4);
    DMDTA.word(dta::kDevTolHeight) = 1;
    DMCM2.word(qz::dm::cm2::kHostEntryFlag) = 1;
    run_dialogue(C_fkdm2_maindm, {dlm::end()});
    EXPECT_EQ(DMDTA.word(dta::kDevTolHeight), 1) << "the host holds the first entry back";

    DMCM2.word(qz::dm::cm2::kHostEntryFlag) = 0;
    run_dialogue(C_fkdm2_maindm, {dlm::end()});
    EXPECT_EQ(DMDTA.word(dta::kDevTolHeight), 3) << "first entry on dimension type 4";

    DMDTA.word(dta::kDevTolHeight) = 1;
    run_dialogue(C_fkdm2_maindm, {dlm::end()});
    EXPECT_EQ(DMDTA.word(dta::kDevTolHeight), 1) << "only the first entry sets it";
  });
}

}  // namespace
}  // namespace qz::test
