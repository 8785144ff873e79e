// Helpers of the overlay tests that run member commands with the member
// list window open: readers of the window (pop window 85, list object 1) --
// the row table of FKOVY3 up to its first empty row and the members the
// window's rows show by the number in column 1 -- and a run of one member
// command inside block 23 of the menus and messages. Header only.
#pragma once

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzpop1.h"
#include "support/dialogue_harness.h"

namespace qz::test {

// The member the row table names for row r (1 to 200); 0 after the last.
inline int table_row(int r) { return FKOVY3.word(qz::ovy3::list_row(r - 1)); }

// The members of the row table, up to its first empty row.
inline std::vector<int> row_table() {
  std::vector<int> out;
  for (int r = 1; r <= 200 && table_row(r) != 0; ++r) out.push_back(table_row(r));
  return out;
}

// The members the window shows, by the number in column 1 of each row.
inline std::vector<int> window_members() {
  std::vector<int> out;
  for (const auto& row : qz::pop1::list_cells(85, 1)) out.push_back(std::atoi(row[0].c_str()));
  return out;
}

// Runs the member command `command` under the script inside block 23 of
// the menus and messages; `before` runs first inside the block (menu
// choices the command reads).
inline DialogueRun run_member_command(void (*command)(int*), qz::dlm::Script script,
                                      const std::function<void()>& before = {}) {
  return run_dialogue(
      [&] {
        DLM_menu_setblock(23);
        DLM_msg_setblock(23);
        if (before) before();
        int event = 0;
        command(&event);
        DLM_msg_endblock(23);
        DLM_menu_endblock(23);
        return 1;
      },
      std::move(script));
}

}  // namespace qz::test
