// Text-input stand-in (see qztin.h).
//
// Workload: one entry at a time, a few texts per test.
#include "qztin.h"

#include "qzdlm.h"
#include "qzdlm_state.h"

namespace {

using qz::dlm::detail::fault;
using qz::dlm::detail::record;

// Models a single text entry as one static record: start opens it, putelm gives it an element,
// getelm takes the text back, and reselm or end drops the element. The text comes from the
// dialogue's current step, not from the entry. Calls are recorded before their checks, so refused
// ones show up in the log too.
struct Tin {
  bool open = false;
  ElementPointer element{};
  std::vector<std::string> taken;
  std::function<void(const ElementPointer&, std::string_view)> writer;
};

Tin& tin() {
  static Tin t;
  return t;
}

}  // namespace

extern "C" int DLM_tin_start(void) {
  record("DLM_tin_start", {});
  if (tin().open) return 1;
  tin().open = true;
  return 0;
}
extern "C" int DLM_tin_putelm(const ElementPointer* element, int mode) {
  record("DLM_tin_putelm", {element ? element->model : 0, element ? element->index : 0, mode});
  if (!tin().open || element == nullptr) {
    fault("DLM_tin_putelm called, but no text entry is open");
    return 1;
  }
  tin().element = *element;
  return 0;
}
extern "C" int DLM_tin_getelm(void) {
  record("DLM_tin_getelm", {});
  const qz::dlm::Step* s = qz::dlm::current_step();
  // Index 0 means no element is held, so putelm can accept such an element and this check still
  // refuses it.
  if (!tin().open || tin().element.index == 0) {
    fault("DLM_tin_getelm called, but the text entry holds no element");
    return 1;
  }
  if (s == nullptr || s->kind != qz::dlm::StepKind::key || s->cancelled) {
    fault("DLM_tin_getelm called, but the last action was no key-in");
    return 1;
  }
  // Kept before the writer runs, so taken() has the text even when no writer is set. The element
  // stays held for further key-ins.
  tin().taken.push_back(s->text);
  if (tin().writer) tin().writer(tin().element, s->text);
  return 0;
}
extern "C" int DLM_tin_reselm(void) {
  record("DLM_tin_reselm", {});
  tin().element = {};
  return 0;
}
extern "C" int DLM_tin_end(void) {
  record("DLM_tin_end", {});
  // The taken texts and the writer survive closing; reset() drops them.
  tin().open = false;
  tin().element = {};
  return 0;
}

namespace qz::tin {
bool is_open() { return ::tin().open; }
ElementPointer element() { return ::tin().element; }
void set_text_writer(std::function<void(const ElementPointer&, std::string_view)> writer) {
  ::tin().writer = std::move(writer);
}
const std::vector<std::string>& taken() { return ::tin().taken; }
void reset() { ::tin() = Tin{}; }
}  // namespace qz::tin
