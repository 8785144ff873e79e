// Scripted overlay completion for the tests of the drawing-window layer:
// C_ovut1_ovgetpar and C_ovut1_tempmem of this program record their calls
// and answer what the running test scripts (by default: 0, and the
// temporary member added). A script may act as the overlay library would
// (open member models, close the overlay drawing) before it answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qzdrm1.h"

namespace qz::test {

struct CompletionCall {
  int mode = 0;
  int volume = 0;
  std::string group, user;
  QzCallCallback callback = nullptr;
  int active = 0;   // the active model when it was called
  int current = 0;  // the current model
};

struct CompletionScript {
  std::function<int(const CompletionCall&)> ovgetpar;  // null: answer 0
  std::function<int(int mode, int* active)> tempmem;   // null: answer 0
  std::vector<CompletionCall> ovgetpar_calls;
  std::vector<int> tempmem_modes;
};

// The script of the running test; reset_completion() empties it.
CompletionScript& completion();
void reset_completion();

// What the overlay library does when it gives up (an interrupt, or no
// temporary member): the overlay drawing (the active model) is closed
// through the window close and the overlay tables are initialised.
void close_overlay_as_the_library_does();

}  // namespace qz::test
