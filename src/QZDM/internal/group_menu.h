// The items of the group edit menu (menu 50, column 2) and the group command
// each one runs: the one table through which the group edit menu
// dispatches. A row whose command is not built yet does nothing; the menu
// then clears the item and waits for the next one.
//
// Workload: one lookup per command of the group edit menu.
#pragma once

#include <functional>
#include <span>

#include "qztypes.h"

namespace qz::dm {

// The group edit menu and its column of items.
inline constexpr int kGroupMenu = 50;
inline constexpr int kGroupColumn = 2;

// A group command: applies its edit to every dimension of the temporary
// list; writes the EventCode that ended it.
using GroupCommand = void (*)(int* event);

struct GroupItem {
  int item;          // 1 to 11
  GroupCommand run;  // nullptr: the item does nothing (yet)
};

// Every item of the group edit menu, in item order.
std::span<const GroupItem> group_items();
// The command of an item; nullptr for an item outside the table or one that
// does nothing.
GroupCommand group_command(int item);

// A listed element with its header summary: type, subtype, the third value
// (0 for an element not shown) and the fourth.
struct ListedElement {
  ElementPointer e;
  int type, subtype, shown, n;
};
// Calls `visit` for every element of the temporary list whose header reads,
// in list order, starting from the current model.
void for_each_listed(const std::function<void(const ListedElement&)>& visit);

}  // namespace qz::dm
