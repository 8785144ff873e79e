// One checked run of an interactive module entry (or a service call)
// against the scripted dialogue stand-in: the script is played, the entry is
// called, and what every interactive function owes its caller is checked:
//   - the entry returns 1 (or the result the options name);
//   - every menu, message and text block it opened is closed again, and so
//     is the text entry;
//   - the stand-in saw no fault (a step the wait's mask does not admit, a
//     read of a value the user did not give, a greyed menu item selected);
//   - the script was used up, and the entry did not wait beyond it;
//   - no preview element is left in the model.
// A service call has no entry result and no command loop: only the
// stand-in's faults are checked for it (RunOptions::service), and what the
// caller adds: the script checks of a run (the host's calls take them) and
// a result when the service has one.
//
// The host program and the test harness both run entries here, so that the
// two never check a run differently; the harness turns each problem into a
// test failure, the host reports it and exits non-zero.
//
// Workload: one entry per run, scripts of a few dozen steps; the stand-in's
// records of the run are copied once.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qzdlm.h"

namespace qz::host {

struct RunOptions {
  int expect_return = 1;          // what the entry must return
  bool allow_exhausted = false;   // the entry may wait after the last step
  bool allow_unused = false;      // steps may be left over when the entry returns
  bool service = false;           // a service call: check the stand-in's faults only, and what the two below add
  bool service_script = false;    // with service: the script is used up and not waited beyond, as a run's
  std::optional<int> service_return;  // with service: what the call must return; none: not checked
  // Removes a preview element from its model; empty: keep the stand-in's.
  std::function<void(const ElementPointer&)> remover;
  // True while an element is still stored; asked of each preview element
  // right after the remover took it out. Empty: not checked.
  std::function<bool(const ElementPointer&)> alive;
};

// What one run left behind (only the records of this run).
struct RunRecord {
  int returned = 0;
  bool exhausted = false;                  // a wait found the script used up
  std::size_t steps_left = 0;              // steps the entry never reached
  std::vector<std::string> faults;         // faults the stand-in recorded
  std::vector<qz::dlm::Call> calls;
  std::vector<qz::dlm::Message> messages;
  std::vector<qz::dlm::Wait> waits;        // their preview numbers count from this run's first wait
  std::vector<qz::dlm::PreviewCall> previews;
  // The run's dialogue in time order; each index counts in this record's
  // own list (messages, calls for a menu shown, waits, previews, faults).
  std::vector<qz::dlm::JournalEntry> journal;
  std::vector<ElementPointer> preview_left;  // not removed, or still alive
  // Failed checks other than the faults, one sentence each; empty when the
  // run is sound apart from its faults.
  std::vector<std::string> problems;

  // True when no check failed and no fault was recorded.
  bool sound() const { return problems.empty() && faults.empty(); }
  // The numbers of the messages shown, in order.
  std::vector<int> shown() const;
  // The events the waits answered, in order.
  std::vector<int> events() const;
  // The calls of one function.
  std::vector<qz::dlm::Call> named(std::string_view name) const;
};

// Plays `script`, calls `entry` and checks the run. `on_fault`, when given,
// is called with each stand-in fault as it is recorded (the harness makes
// it a test failure at once); the faults are also in the record.
RunRecord run_checked(const std::function<int()>& entry, qz::dlm::Script script, const RunOptions& options,
                      const std::function<void(const std::string&)>& on_fault = {});

// Adds a problem to `run` when selection answers queued for it with the
// directory stand-in were left unused.
void check_selections_used(RunRecord& run);

// Takes a preview element out of its model (the model interface's take
// out) and, when it is a set, every member it has first: a dimension
// preview is a set with its members. Returns what it took out, the element
// last; a dead element gives nothing.
std::vector<ElementPointer> take_out_preview(const ElementPointer& e);

// "M:I" of an element, for messages.
std::string element_name(const ElementPointer& e);

}  // namespace qz::host
