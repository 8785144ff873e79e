// The commands of the window menu that other parts of this library carry:
// the interactive commands of menu column 1 (move, size, box, zoom, turn,
// view), define, and applying a saved window or screen (columns 2 and 3).
//
// The menu loop reaches them through this table. A command that is not
// built into the library yet has no address here (its name is a weak
// reference, which the library's own definition or a test's fills); the
// loop then treats its item as no selection.
//
// Workload: one lookup per pass of the menu loop.
#pragma once

namespace qz::wn {

using Command = int (*)(void);
using SlotCommand = int (*)(int slot);

// The command of column-1 item 1 to 6; nullptr for another item or a
// command that is not built.
Command mode_command(int item);
// Define (column 1, item 7); nullptr when not built.
Command define_command();
// Apply saved window n (column 2) and saved screen n (column 3); nullptr
// when not built.
SlotCommand apply_window_command();
SlotCommand apply_screen_command();

}  // namespace qz::wn
