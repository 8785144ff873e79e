// Runs an interactive module entry end to end against the scripted dialogue
// stand-in: the test gives the user's actions (in code or as a script file),
// the harness plays them, calls the entry and checks what every interactive
// function owes its caller:
//   - the entry returns 1 (or the result the options name);
//   - every menu, message and text block it opened is closed again;
//   - the stand-in saw no fault (a step the wait's mask does not admit, a
//     read of a value the user did not give, a greyed menu item selected);
//   - the script was used up, and the entry did not wait beyond it;
//   - no preview element is left in the model.
// Each failed check is a non-fatal test failure; the run's transcripts come
// back for the test's own assertions.
//
// The preview elements are removed through the stand-in's preview remover;
// give one in the options (or with qz::dlm::set_preview_remover) — the model
// interface's element removal — and, to check that they really left the
// model, an `alive` probe.
//
// Workload: one module entry per run, scripts of a few dozen steps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogue_script.h"
#include "qzdlm.h"

namespace qz::test {

struct DialogueOptions {
  int expect_return = 1;          // what the entry must return
  bool allow_exhausted = false;   // the entry may wait after the last step
  bool allow_unused = false;      // steps may be left over when the entry returns
  // Removes a preview element from its model; empty: keep the stand-in's.
  std::function<void(const ElementPointer&)> remover;
  // True while an element is still stored; empty: not checked.
  std::function<bool(const ElementPointer&)> alive;
};

// What one run left behind (only the calls of this run).
struct DialogueRun {
  int returned = 0;
  bool exhausted = false;                  // a wait found the script used up
  std::size_t steps_left = 0;              // steps the entry never reached
  std::vector<std::string> faults;         // faults the stand-in recorded
  std::vector<qz::dlm::Call> calls;
  std::vector<qz::dlm::Message> messages;
  std::vector<qz::dlm::Wait> waits;
  std::vector<qz::dlm::PreviewCall> previews;
  std::vector<ElementPointer> preview_left;  // not removed, or still alive

  // The numbers of the messages shown, in order.
  std::vector<int> shown() const;
  // The events the waits answered, in order.
  std::vector<int> events() const;
  // The calls of one function.
  std::vector<qz::dlm::Call> named(std::string_view name) const;
};

DialogueRun run_dialogue(const std::function<int()>& entry, qz::dlm::Script script,
                         const DialogueOptions& options = {});
// The same with the script read from a file; an unreadable or damaged script
// fails the test and runs nothing.
DialogueRun run_dialogue_file(const std::function<int()>& entry, const std::string& path,
                              const DialogueOptions& options = {});

}  // namespace qz::test
