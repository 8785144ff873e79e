// The items of the dimension menu (menu 1 of block 15) and the command each
// one runs: the one table through which the menu loop dispatches. A row
// whose command is not built yet runs nothing; the loop then treats the
// item as no selection.
//
// Workload: one lookup per command of the loop.
#pragma once

#include <span>

namespace qz::dm {

// A command of the menu: the item that selected it, and the address of the
// int into which it writes the EventCode that ended it.
using MenuCommand = void (*)(int item, int* event);

struct MenuItem {
  int item;         // 1 to 15
  MenuCommand run;  // nullptr: the item runs nothing (yet)
};

// Every item of menu 1, column 1, in item order.
std::span<const MenuItem> menu_items();
// The command of an item; nullptr for an item outside the table or one that
// runs nothing.
MenuCommand menu_command(int item);

}  // namespace qz::dm
