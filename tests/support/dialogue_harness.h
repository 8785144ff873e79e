// Runs an interactive module entry end to end against the scripted dialogue
// stand-in: the test gives the user's actions (in code or as a script file),
// the harness plays them, calls the entry and checks, with the host
// program's run checks (host/run_checks.h), what every interactive function
// owes its caller:
//   - the entry returns 1 (or the result the options name);
//   - every menu, message and text block it opened is closed again, and so
//     is the text entry;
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
#include "host/run_checks.h"
#include "qzdlm.h"

namespace qz::test {

// What the run must show (expected result, leniencies, preview remover and
// liveness probe): the host program's run options.
using DialogueOptions = qz::host::RunOptions;

// What one run left behind (only the calls of this run): the host program's
// run record; shown(), events() and named() select from it.
using DialogueRun = qz::host::RunRecord;

DialogueRun run_dialogue(const std::function<int()>& entry, qz::dlm::Script script,
                         const DialogueOptions& options = {});
// The same with the script read from a file; an unreadable or damaged script
// fails the test and runs nothing. Its selection answers are queued with the
// directory stand-in first, and one left unused fails the test.
DialogueRun run_dialogue_file(const std::function<int()>& entry, const std::string& path,
                              const DialogueOptions& options = {});

}  // namespace qz::test
