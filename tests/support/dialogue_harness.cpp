// Run harness over the scripted dialogue stand-in (see dialogue_harness.h).
//
// Workload: one run per test case; the transcripts are copied once.
#include "dialogue_harness.h"

#include <algorithm>

namespace qz::test {
namespace {

template <typename T>
std::vector<T> since(const std::vector<T>& all, std::size_t from) {
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

std::string name(const ElementPointer& e) { return std::to_string(e.model) + ":" + std::to_string(e.index); }

}  // namespace

std::vector<int> DialogueRun::shown() const {
  std::vector<int> out;
  for (const auto& m : messages) {
    if (m.kind.rfind("pcmsg", 0) == 0) out.push_back(m.number);
  }
  return out;
}

std::vector<int> DialogueRun::events() const {
  std::vector<int> out;
  for (const auto& w : waits) out.push_back(w.event);
  return out;
}

std::vector<qz::dlm::Call> DialogueRun::named(std::string_view fn) const {
  std::vector<qz::dlm::Call> out;
  for (const auto& c : calls) {
    if (c.name == fn) out.push_back(c);
  }
  return out;
}

DialogueRun run_dialogue(const std::function<int()>& entry, qz::dlm::Script script, const DialogueOptions& options) {
  namespace dlm = qz::dlm;
  const std::size_t calls0 = dlm::calls().size(), messages0 = dlm::messages().size(),
                    waits0 = dlm::waits().size(), previews0 = dlm::previews().size(),
                    faults0 = dlm::faults().size(), left0 = dlm::preview_left().size();
  const std::vector<int> menu0 = dlm::menu_blocks(), msg0 = dlm::msg_blocks(), text0 = dlm::text_blocks();
  if (options.remover) dlm::set_preview_remover(options.remover);
  dlm::set_fault_handler([](const std::string& what) { ADD_FAILURE() << "dialogue: " << what; });
  dlm::set_script(std::move(script));

  DialogueRun run;
  run.returned = entry();
  dlm::set_fault_handler({});

  run.exhausted = dlm::exhausted();
  run.steps_left = dlm::steps_left();
  run.faults = since(dlm::faults(), faults0);
  run.calls = since(dlm::calls(), calls0);
  run.messages = since(dlm::messages(), messages0);
  run.waits = since(dlm::waits(), waits0);
  run.previews = since(dlm::previews(), previews0);
  run.preview_left = since(dlm::preview_left(), left0);
  // The preview log's wait numbers count from this run's first wait.
  for (auto& p : run.previews) p.wait -= static_cast<int>(waits0);

  EXPECT_EQ(run.returned, options.expect_return) << "the module entry's result";
  EXPECT_EQ(dlm::menu_blocks(), menu0) << "menu blocks left open or closed too often";
  EXPECT_EQ(dlm::msg_blocks(), msg0) << "message blocks left open or closed too often";
  EXPECT_EQ(dlm::text_blocks(), text0) << "text blocks left open or closed too often";
  // A fault that stopped the script has failed the test already; the steps
  // it left unplayed are no further fault.
  if (!options.allow_exhausted) {
    EXPECT_FALSE(run.exhausted) << "the entry waited after the last step of the script";
  }
  if (!options.allow_unused && !dlm::stopped()) {
    EXPECT_EQ(run.steps_left, 0u) << "the entry returned before the script was used up";
  }
  for (const ElementPointer& e : run.preview_left) {
    ADD_FAILURE() << "preview element " << name(e) << " was never removed (no preview remover)";
  }
  if (options.alive) {
    for (const auto& p : run.previews) {
      for (const ElementPointer& e : p.elements) {
        if (e.index != 0 && options.alive(e)) {
          ADD_FAILURE() << "preview element " << name(e) << " is still in the model";
          run.preview_left.push_back(e);
        }
      }
    }
  }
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
