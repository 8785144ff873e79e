// The interactive commands of menu column 1 of the window menu (move,
// size, box, zoom, turn, view), as the menu loop reaches them by item.
//
// Workload: one lookup per pass of the menu loop.
#pragma once

namespace qz::wn {

using Command = int (*)(void);

// The command of column-1 item 1 to 6; nullptr for another item.
Command mode_command(int item);

}  // namespace qz::wn
