// The three command menus of dimensioning (the dimension menu, the edit menu
// of one dimension and the group edit menu) dispatch through one table
// each. Every item of each menu runs its command; the only items that run
// nothing are named below, each for its reason, so that a row left without
// its command, or a command that lands without its item leaving the list,
// is caught.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "QZDM/internal/edit_menu.h"
#include "QZDM/internal/group_menu.h"
#include "QZDM/internal/menu_items.h"

namespace qz::test {
namespace {

struct MenuRows {
  std::string menu;
  std::vector<std::pair<int, bool>> rows;  // item, runs a command
  int items;                               // items 1 to this, in order
  std::set<int> without_command;           // items that run nothing
};

template <typename Rows>
std::vector<std::pair<int, bool>> rows_of(const Rows& table) {
  std::vector<std::pair<int, bool>> out;
  for (const auto& row : table) out.emplace_back(row.item, row.run != nullptr);
  return out;
}

TEST(MenuTables, EveryItemRunsItsCommand) {
  // Group items 9 and 10 have no command: the group menu keeps them
  // disabled.
  const std::vector<MenuRows> menus{
      {"dimension menu", rows_of(qz::dm::menu_items()), 15, {}},
      {"edit menu", rows_of(qz::dm::edit_items()), 11, {}},
      {"group edit menu", rows_of(qz::dm::group_items()), 11, {9, 10}},
  };
  for (const MenuRows& m : menus) {
    SCOPED_TRACE(m.menu);
    ASSERT_EQ(static_cast<int>(m.rows.size()), m.items);
    for (int i = 0; i < m.items; ++i) {
      const auto [item, runs] = m.rows[static_cast<std::size_t>(i)];
      EXPECT_EQ(item, i + 1) << "rows in item order";
      EXPECT_EQ(runs, m.without_command.count(item) == 0) << "item " << item;
    }
  }
}

}  // namespace
}  // namespace qz::test
