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
  return run_dialogue(entry, std::move(read.script), options);
}

}  // namespace qz::test
