// Checked runs of module entries over the scripted dialogue stand-in (see
// run_checks.h).
//
// Workload: one run at a time; the stand-in's records are copied once.
#include "run_checks.h"

#include <algorithm>

#include "qzidm.h"
#include "qztin.h"
#include "qzvmi1.h"

namespace qz::host {
namespace {

// The entries of a log from index `from` on, as a copy. The clamp to the log's size makes a mark
// beyond the end give an empty result: with `from` 5 and 3 entries, both iterators are the end.
template <typename T>
std::vector<T> since(const std::vector<T>& all, std::size_t from) {
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

// The script checks of a run: the entry did not wait beyond the script and
// used it up.
template <typename Problem>
void check_script(const RunRecord& run, const RunOptions& options, Problem& problem) {
  if (!options.allow_exhausted && run.exhausted) problem("the entry waited after the last step of the script");
  // A fault that stopped the script is reported already; the steps it left
  // unplayed are no further fault.
  if (!options.allow_unused && !qz::dlm::stopped() && run.steps_left != 0) {
    problem("the entry returned before the script was used up (" + std::to_string(run.steps_left) + " steps left)");
  }
}

// Formats block numbers for a problem's text: {1, 2} gives "[1 2]", and an empty list gives "[]".
std::string bracketed_list(const std::vector<int>& v) {
  std::string s = "[";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s + "]";
}

}  // namespace

std::vector<ElementPointer> take_out_preview(const ElementPointer& e) {
  // Starting from 1 makes a check that leaves the status unset count as failed; then nothing is
  // removed and the result is empty.
  int status = 1;
  C_mgqry_ptrchk(&e, &status);
  if (status != 0) return {};
  std::vector<ElementPointer> parts;
  int type = 0, count = 0, parents = 0, attributes = 0;
  // An element with no type or no members, or one whose query fails, is taken out alone.
  if (C_meqry_qryset(&e, &type, &count, &parents, &attributes) == 0 && type != 0 && count > 0) {
    parts.resize(static_cast<std::size_t>(count));
    C_meqry_getmem(&e, count, 0, parts.data());
  }
  // The element goes last, after its members. The member list is read in full before the first
  // removal, while the element can still be queried.
  parts.push_back(e);
  for (const ElementPointer& p : parts) qz::vmi1::take_out(p);
  return parts;
}

std::string element_name(const ElementPointer& e) { return std::to_string(e.model) + ":" + std::to_string(e.index); }

std::vector<int> RunRecord::shown() const {
  std::vector<int> out;
  for (const auto& m : messages) {
    // With position 0, rfind matches at the start alone, so this is a prefix test.
    if (m.kind.rfind("pcmsg", 0) == 0) out.push_back(m.number);
  }
  return out;
}

std::vector<int> RunRecord::events() const {
  std::vector<int> out;
  for (const auto& w : waits) out.push_back(w.event);
  return out;
}

std::vector<qz::dlm::Call> RunRecord::named(std::string_view fn) const {
  std::vector<qz::dlm::Call> out;
  for (const auto& c : calls) {
    if (c.name == fn) out.push_back(c);
  }
  return out;
}

// Runs `entry` once over `script` and returns what it did, with every broken rule as a line in
// `problems`. The dialogue logs go on across runs, so their sizes and the open blocks are noted
// first, and afterwards the part added since is copied out and compared.
RunRecord run_checked(const std::function<int()>& entry, qz::dlm::Script script, const RunOptions& options,
                      const std::function<void(const std::string&)>& on_fault) {
  namespace dlm = qz::dlm;
  const std::size_t calls0 = dlm::calls().size(), messages0 = dlm::messages().size(),
                    waits0 = dlm::waits().size(), previews0 = dlm::previews().size(),
                    faults0 = dlm::faults().size(), left0 = dlm::preview_left().size(),
                    journal0 = dlm::journal().size();
  const std::vector<int> menu0 = dlm::menu_blocks(), msg0 = dlm::msg_blocks(), text0 = dlm::text_blocks();
  const bool entry0 = qz::tin::is_open();
  // Each preview element is checked right after its removal: later stores
  // may take its header slot again.
  std::vector<ElementPointer> kept;
  if (options.remover) {
    dlm::set_preview_remover([&](const ElementPointer& e) {
      options.remover(e);
      // Elements with index 0 are not asked about, and without an `alive` test none is ever kept.
      if (options.alive && e.index != 0 && options.alive(e)) kept.push_back(e);
    });
  }
  dlm::set_fault_handler(on_fault);
  dlm::set_script(std::move(script));

  RunRecord run;
  run.returned = entry();
  dlm::set_fault_handler({});
  // The wrapper refers to `kept`, a local of this function, so the caller's own remover has to be
  // back before the return.
  if (options.remover) dlm::set_preview_remover(options.remover);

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
  for (dlm::JournalEntry e : since(dlm::journal(), journal0)) {
    using Kind = dlm::JournalEntry::Kind;
    // A journal index points into the whole log of its kind, while the run's copies start at 0.
    // With 10 calls before the run, a menu entry with index 12 becomes 2, its place in
    // `run.calls`.
    const std::size_t base = e.kind == Kind::message ? messages0
                             : e.kind == Kind::menu  ? calls0
                             : e.kind == Kind::wait  ? waits0
                             : e.kind == Kind::preview ? previews0
                                                       : faults0;
    e.index -= base;
    run.journal.push_back(e);
  }

  auto problem = [&](std::string s) { run.problems.push_back(std::move(s)); };
  // A service call is held to its result and its script, each where the options ask for it. The
  // block, text entry and preview checks below are skipped, and `kept` is not reported.
  if (options.service) {
    if (options.service_return && run.returned != *options.service_return) {
      problem("the call's result is " + std::to_string(run.returned) + ", not " +
              std::to_string(*options.service_return));
    }
    if (options.service_script) check_script(run, options, problem);
    return run;
  }
  if (run.returned != options.expect_return) {
    problem("the module entry's result is " + std::to_string(run.returned) + ", not " +
            std::to_string(options.expect_return));
  }
  const struct {
    const char* kind;
    const std::vector<int>& before;
    const std::vector<int>& after;
  } blocks[] = {{"menu", menu0, dlm::menu_blocks()}, {"message", msg0, dlm::msg_blocks()},
                {"text", text0, dlm::text_blocks()}};
  // The lists are compared with those before the run, so blocks the caller already had open are no
  // problem: [1] before and [1 2] after is one.
  for (const auto& b : blocks) {
    if (b.before != b.after) {
      problem(std::string(b.kind) + " blocks left open or closed too often: " + bracketed_list(b.before) +
              " before the run, " + bracketed_list(b.after) + " after it");
    }
  }
  if (qz::tin::is_open() != entry0) {
    problem(entry0 ? "the text entry open before the run was closed by it" : "the text entry was left open");
  }
  check_script(run, options, problem);
  for (const ElementPointer& e : run.preview_left) {
    problem("preview element " + element_name(e) + " was never removed (no preview remover)");
  }
  // This follows the loop over `preview_left` because it appends to that list; the other way
  // round, each kept element would be reported a second time as never removed.
  for (const ElementPointer& e : kept) {
    problem("preview element " + element_name(e) + " is still in the model after its removal");
    run.preview_left.push_back(e);
  }
  return run;
}

// Counts the answers left at the moment of the call, so it belongs after the run that should have
// used them; the problem is added to that run's record.
void check_selections_used(RunRecord& run) {
  if (const std::size_t left = qzidm::windows_left(); left != 0) {
    run.problems.push_back(std::to_string(left) + " selection answer(s) of the script left unused");
  }
}

}  // namespace qz::host
