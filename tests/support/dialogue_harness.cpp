// Run harness over the scripted dialogue stand-in (see dialogue_harness.h):
// the host program's checked run, with each fault and each failed check
// turned into a non-fatal test failure.
//
// Workload: one run per test case.
#include "dialogue_harness.h"

namespace qz::test {

DialogueRun run_dialogue(const std::function<int()>& entry, qz::dlm::Script script, const DialogueOptions& options) {
  DialogueRun run = qz::host::run_checked(entry, std::move(script), options,
                                          [](const std::string& what) { ADD_FAILURE() << "dialogue: " << what; });
  for (const std::string& p : run.problems) ADD_FAILURE() << p;
  return run;
}

DialogueRun run_dialogue_file(const std::function<int()>& entry, const std::string& path,
                              const DialogueOptions& options) {
  ScriptRead read = read_script_file(path);
  if (!read.ok()) {
    ADD_FAILURE() << path << ":" << read.error_line << ": " << read.error;
    return {};
  }
  qz::host::put_selections(read.selections);
  DialogueRun run = run_dialogue(entry, std::move(read.script), options);
  if (!read.selections.empty()) {
    const std::size_t before = run.problems.size();
    qz::host::check_selections_used(run);
    for (std::size_t k = before; k < run.problems.size(); ++k) ADD_FAILURE() << run.problems[k];
  }
  return run;
}

}  // namespace qz::test
