// Table of open models: arrays, saved MODEL blocks, attributes, traversal.
#include "qzmlt.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "mlt_model_extras.h"
#include "qzincl.h"

namespace {

constexpr int kAttributes = 16;

// While a model is current its live words are in MODEL and `saved` is out of date, so code that
// needs the words of an arbitrary model has to go through model_words().
struct OpenModel {
  bool open = false;
  qz::WordBlock<decltype(MODEL)::kWords> saved{};  // MODEL while not current
  std::array<int, kAttributes + 1> attributes{};   // attributes[1..16]
  std::unique_ptr<qz::mlt::detail::ModelExtras> extras;  // parameter block, size record, pv item
};

// Model numbers index the table directly, so element 0 stays unused and never open.
std::array<OpenModel, qz::kMaxModel + 1>& table() {
  static std::array<OpenModel, qz::kMaxModel + 1> t{};
  return t;
}

qz::mlt::Traversal g_traversal;
std::vector<qz::mlt::Traversal> g_traversal_saves;
std::vector<qz::mlt::Traversal> g_traversal_calls;
std::vector<int> g_traversal_list;                 // models of a model-wide walk (C_mltmi_mitrve)
std::vector<std::vector<int>> g_traversal_list_saves;  // saved beside g_traversal_saves  // every C_mltmi_mitrvs since the last reset
std::vector<int> g_close_calls;  // every model number C_mltmi_miclos was asked to close
std::vector<int> g_refused_activations;  // model numbers C_mltmi_miactv refused (not open)

// The range test comes before the lookup, so 0 (no current model) and wild numbers give false
// instead of indexing outside the table.
bool open_model(int m) { return m >= 1 && m <= qz::kMaxModel && table()[m].open; }

}  // namespace

// Takes the lowest free number, so a closed model's number is handed out again. Both arrays are
// allocated before any table or MD state changes, so a failure leaves everything as it was.
extern "C" int C_mltmi_miopen(int header_words, int data_words) {
  int m = 1;
  while (m <= qz::kMaxModel && table()[m].open) ++m;
  if (m > qz::kMaxModel) return 0;
  const auto hw = static_cast<std::size_t>(header_words > 0 ? header_words : 1);
  const auto dw = static_cast<std::size_t>(data_words > 0 ? data_words : 1);
  auto* h = static_cast<std::int32_t*>(std::calloc(hw, sizeof(std::int32_t)));
  auto* d = static_cast<std::int32_t*>(std::calloc(dw, sizeof(std::int32_t)));
  if (h == nullptr || d == nullptr) {
    std::free(h);
    std::free(d);
    return 0;
  }
  qz::ModelSlot& s = *MD.slot(m);
  s = {static_cast<std::uint32_t>(hw), h, static_cast<std::uint32_t>(dw), d};
  OpenModel& om = table()[m];
  om = OpenModel{};
  om.extras = std::make_unique<qz::mlt::detail::ModelExtras>();
  om.open = true;
  MD.slot_in_use[m] = 1;
  // MD gets a bare pointer into the extras, which the table owns; it is valid only until
  // C_mltmi_miclos destroys them and nulls this entry.
  MD.slot_parameters[m] = om.extras->block.data();
  ++MD.open_models();
  // The starting words go into the saved copy because the new model is not current; C_mltmi_micrnt
  // later loads them into MODEL.
  om.saved.word(2) = 1;   // data end
  om.saved.word(3) = 1;   // first free header slot (none free)
  om.saved.word(4) = 1;   // header end
  om.saved.word(29) = 1;  // data end after the last compaction
  om.saved.word(30) = static_cast<std::int32_t>(hw);
  om.saved.word(31) = static_cast<std::int32_t>(dw);
  // C_mltmi_miclos lowers this word again past closed numbers: with 1 to 3 open, closing 2 leaves
  // 3, and closing 3 then steps down to 1.
  if (MD.word(0) < m) MD.word(0) = m;  // MD word 0: the highest model number in use
  return m;
}

extern "C" int C_mltmi_miclos(int m) {
  g_close_calls.push_back(m);
  if (!open_model(m)) return 1;
  qz::ModelSlot& s = *MD.slot(m);
  std::free(s.header_block);
  std::free(s.data_block);
  s = qz::ModelSlot{};
  table()[m] = OpenModel{};
  MD.slot_in_use[m] = 0;
  MD.slot_parameters[m] = nullptr;
  if (MD.open_models() > 0) --MD.open_models();
  // With current at 0, the next C_mltmi_micrnt saves nothing, so the closed model's words cannot
  // reach another model.
  if (MD.current() == m) {
    MD.current() = 0;
    MODEL.clear();
  }
  if (MD.active() == m) MD.active() = 0;
  while (MD.word(0) > 0 && !table()[MD.word(0)].open) --MD.word(0);
  return 0;
}

extern "C" int C_mltmi_micrnt(int m) {
  if (!open_model(m)) return 1;
  const int from = MD.current();
  if (from == m) return 0;
  // The outgoing words must be stored before MODEL is overwritten. With no current model, whatever
  // MODEL holds is dropped.
  if (open_model(from)) table()[from].saved = MODEL;
  MODEL = table()[m].saved;
  MD.current() = m;
  return 0;
}

extern "C" int C_mltmi_miactv(int m) {
  if (!open_model(m)) {
    g_refused_activations.push_back(m);
    return 1;
  }
  MD.active() = m;
  return 0;
}

extern "C" int C_mltmi_miattr(int m, int attr, int value) {
  if (!open_model(m) || attr < 1 || attr > kAttributes) return 1;
  table()[m].attributes[attr] = value;
  return 0;
}

extern "C" int C_mltmi_miqatr(int m, int attr) {
  if (!open_model(m) || attr < 1 || attr > kAttributes) return 0;
  return table()[m].attributes[attr];
}

extern "C" int C_mltmi_mitrvs(int a, int b, int c) {
  g_traversal = {a, b, c};
  g_traversal_calls.push_back(g_traversal);
  return 0;
}

// State and list are pushed and popped as a pair, keeping both stacks equally deep. A restore
// discards the present values.
extern "C" int C_mltmi_mistrv(int op) {
  if (op == 1) {
    g_traversal_saves.push_back(g_traversal);
    g_traversal_list_saves.push_back(g_traversal_list);
    return 0;
  }
  if (op == 2 && !g_traversal_saves.empty()) {
    g_traversal = g_traversal_saves.back();
    g_traversal_saves.pop_back();
    if (!g_traversal_list_saves.empty()) {
      g_traversal_list = g_traversal_list_saves.back();
      g_traversal_list_saves.pop_back();
    }
    return 0;
  }
  return 1;
}

extern "C" int C_mltmi_mitrve(int count, const int32_t* models) {
  constexpr int kMaxList = 400;
  g_traversal_list.clear();
  // Clearing first means a refused count leaves an empty list, not the old one: 400 is taken, 401
  // is not. The model numbers are not checked for being open.
  if (models != nullptr && count > 0 && count <= kMaxList) g_traversal_list.assign(models, models + count);
  return 0;
}

namespace qz::mlt::detail {
ModelExtras* extras(int m) { return open_model(m) ? table()[m].extras.get() : nullptr; }
}  // namespace qz::mlt::detail

namespace qz::mlt {
Traversal traversal() { return g_traversal; }
const std::vector<Traversal>& traversal_calls() { return g_traversal_calls; }
const std::vector<int>& traversal_list() { return g_traversal_list; }
int traversal_saves() { return static_cast<int>(g_traversal_saves.size()); }
bool is_open(int m) { return open_model(m); }
// Fetch the pointer again after a change of current model, since the live words then move between
// MODEL and the saved copy.
WordBlock<64>* model_words(int m) {
  if (!open_model(m)) return nullptr;
  return (MD.current() == m) ? &MODEL : &table()[m].saved;
}
void reset() {
  // Closing goes through C_mltmi_miclos to free the arrays. That also logs each number, so the
  // close log is emptied afterwards.
  for (int m = 1; m <= kMaxModel; ++m) {
    if (table()[m].open) C_mltmi_miclos(m);
  }
  MD.current() = 0;
  MD.active() = 0;
  MODEL.clear();
  g_traversal = {};
  g_traversal_saves.clear();
  g_traversal_calls.clear();
  g_traversal_list.clear();
  g_traversal_list_saves.clear();
  g_close_calls.clear();
  g_refused_activations.clear();
  reset_micsav();
}
std::vector<int> close_calls() { return g_close_calls; }
std::vector<int> refused_activations() { return g_refused_activations; }
}  // namespace qz::mlt
