// Running a dimensioning command that reports an event word under a
// scripted dialogue, for the end-to-end tests of the commands: the command
// is called once with the event word, the script plays the user's actions,
// and the test reads the event the command reported and the masks of the
// waits it made.
//
// Workload: one call per scripted run; a run has a few dozen waits at most.
#pragma once

#include <utility>
#include <vector>

#include "qzdlm.h"
#include "support/dialogue_harness.h"

namespace qz::test {

// Plays `script` while `command(&event)` runs (the event word starts at
// -99, so a command that reports nothing shows), with the harness options
// given. Returns the event the command left; when `out` is given, the
// whole run is moved there.
template <class Command>
int run_event_command(Command&& command, qz::dlm::Script script, DialogueRun* out = nullptr,
                      const DialogueOptions& options = {}) {
  int event = -99;
  DialogueRun r = run_dialogue(
      [&] {
        command(&event);
        return 1;
      },
      std::move(script), options);
  if (out != nullptr) *out = std::move(r);
  return event;
}

// The masks of the waits of a run, in the order they were made.
inline std::vector<int> wait_masks(const DialogueRun& r) {
  std::vector<int> m;
  for (const auto& w : r.waits) m.push_back(w.mask);
  return m;
}

}  // namespace qz::test
