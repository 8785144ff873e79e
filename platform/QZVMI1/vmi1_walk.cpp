// Traversal selection, walks through the view chains and the header array,
// and the active view and detail of the model-interface stand-in.
//
// A chain walk step rebuilds the ordered sequence of the walk and returns
// the element after the current one: linear per step, which suits the
// models of a few hundred elements that tests and the function modules
// build. The header-order walks scan from the current slot to the next
// element they take; the active-view walk (C_mgqry_nextall) is also asked
// for whole walks on models of 100,000 elements (once per step of the
// offset function's chain follow), so its per-slot test is kept short.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "qzvmi1.h"
#include "vmi1_core.h"

namespace {

namespace core = qz::vmi1::core;

std::vector<core::Selection>& selection_saves() {
  static std::vector<core::Selection> s;
  return s;
}
struct Position {
  std::int32_t view;
  std::int32_t detail;
};
std::vector<Position>& position_saves() {
  static std::vector<Position> s;
  return s;
}

// Elements of the holder's chains in walk order: for each selected class,
// chains 1 to 8, each element whose effective class is that class.
std::vector<std::int32_t> chain_sequence(const core::Model& md, std::int32_t holder) {
  std::vector<std::int32_t> out;
  if (!core::live(md, holder) || !core::is_holder_type(core::type_of(md, holder))) return out;
  const std::int32_t hd = md.header(holder + 7);
  if (!core::record_ok(md, hd) || md.data(hd) < 26) return out;
  const bool erase_counts = core::selection().flag != 0;
  const std::int64_t max_steps = (std::int64_t{md.header_end()} - 1) / core::kHeaderWords + 1;
  for (int c : core::selection().classes) {
    if (c == 0) break;
    for (int chain = 0; chain < 8; ++chain) {
      std::int32_t e = md.data(std::int64_t{hd} + 2 + 3 * chain);
      for (std::int64_t steps = 0; e != holder && steps < max_steps; ++steps) {
        if (!core::live(md, e)) break;
        if (core::effective_class(md, e, erase_counts) == c) out.push_back(e);
        e = md.header(e + 11);
      }
    }
  }
  return out;
}

// The first header index from `from` on (stepping by `step`, +12 or -12)
// that is live and passes `keep`; 0 when the scan leaves the header array.
template <typename Keep>
std::int32_t scan(const core::Model& md, std::int64_t from, int step, Keep keep) {
  const std::int64_t end = md.header_end();
  for (std::int64_t h = from; h >= 1 && h < end; h += step) {
    if (keep(static_cast<std::int32_t>(h))) return static_cast<std::int32_t>(h);
  }
  return 0;
}

// The first header index of a forward or backward header-order walk after
// `at` (0: from the start or the end). A walk position between two slots
// or past the end is allowed: the scan starts at the next slot.
std::int64_t first_after(const core::Model& md, std::int32_t at, bool forward) {
  constexpr int k = core::kHeaderWords;
  if (at <= 0) return forward ? 1 : (std::int64_t{md.header_end()} - 1 - k) / k * k + 1;
  const std::int64_t slot = (std::int64_t{at} - 1) / k * k + 1;  // the slot holding `at`
  return forward ? slot + k : (slot == at ? slot - k : slot);
}

// The element after `current` in seq ({0, 0} gives the first); 0 at the end
// or when current is not in the sequence.
std::int32_t next_in_sequence(const std::vector<std::int32_t>& seq, const ElementPointer& current) {
  if (current.index == 0) return seq.empty() ? 0 : seq.front();
  auto it = std::find(seq.begin(), seq.end(), current.index);
  if (it == seq.end() || it + 1 == seq.end()) return 0;
  return *(it + 1);
}

// Holders of one type in header order, wrapping round to the first.
void next_of_type(const char* call, int type, const ElementPointer* current_in, ElementPointer* next) {
  if (!core::given(call, {{current_in, "current"}, {next, "next"}})) return;
  const ElementPointer current = *current_in;  // next may be current itself
  core::Model md;
  *next = {MD.current(), 0};
  if (!core::current_model(md)) return;
  std::vector<std::int32_t> seq;
  for (std::int32_t h = 1; h < md.header_end(); h += core::kHeaderWords) {
    if (core::live(md, h) && core::type_of(md, h) == type) seq.push_back(h);
  }
  if (seq.empty()) return;
  if (current.index == 0) {
    next->index = seq.front();
    return;
  }
  auto it = std::upper_bound(seq.begin(), seq.end(), current.index);
  next->index = (it == seq.end()) ? seq.front() : *it;
}

int make_active(const ElementPointer* e, bool view) {
  core::Model md;
  if (!core::current_model(md) || e->model != md.number || !core::live(md, e->index)) return 1;
  const int t = core::type_of(md, e->index);
  if (view) {
    if (t != 3005) return 1;
    md.words->word(5) = e->index;
    md.words->word(6) = 0;
  } else {
    if (!core::is_holder_type(t) || t == 3005) return 1;
    md.words->word(6) = e->index;
  }
  return 0;
}

// Selected elements of the current model in header order: the one after
// (forward) or before (backward) the current one; the first or last when
// the current one has index 0; 0 at the end. The current element is
// read before the result is written, since callers pass one pointer for both.
// Each step scans only the slots up to the next selected element, so a
// whole walk is linear in the header array.
void my_selected_step(const char* call, const ElementPointer* current_in, ElementPointer* next, bool forward) {
  if (!core::given(call, {{current_in, "current"}, {next, "next"}})) return;
  const std::int32_t at = current_in->index;
  core::Model md;
  *next = {MD.current(), 0};
  if (!core::current_model(md)) return;
  const bool erase_counts = core::selection().flag != 0;
  next->index = scan(md, first_after(md, at, forward), forward ? core::kHeaderWords : -core::kHeaderWords,
                     [&](std::int32_t h) { return core::selected(core::effective_class(md, h, erase_counts)); });
}

// Bits 1 to 8 name the effective classes a walk asks for (bit 0, the class
// of dead and of left-out erase-marked elements, is never set).
using ClassMask = std::uint32_t;
// The class of temporaries and, under the traversal flag, of erase-marked
// elements.
constexpr int kWorkingClass = 8;

constexpr ClassMask class_bit(int c) { return (c >= 1 && c <= kWorkingClass) ? ClassMask{1} << c : 0; }

// The active-view scan of C_mgqry_nextall: the first slot from `from` on
// (a slot start) whose view word is `view` and whose effective class is in
// `wanted`; 0 when the scan leaves the header array.
//
// Most slots of a large model are rejected, so the per-slot test is kept
// short. The start and the step are slot starts and the end is clipped to
// the slots that lie wholly inside the header block, so the alignment and
// capacity checks of core::live are not needed to read a slot. When the
// classes asked for leave out class 8 (the only class a temporary or an
// erase-marked element can walk as, if any), an element can match only
// through the class of its type: that is tested right after the view word,
// and the full check (liveness, temporary, erase mark) runs only for the
// slots that pass it.
std::int32_t view_scan(const core::Model& md, std::int64_t from, std::int32_t view, ClassMask wanted,
                       bool erase_counts) {
  const std::int32_t* block = md.slot->header_block;
  if (block == nullptr || wanted == 0) return 0;
  constexpr int k = core::kHeaderWords;
  const std::int64_t end =
      std::min<std::int64_t>(md.header_end(), static_cast<std::int64_t>(md.slot->header_capacity) - (k - 2));
  const bool by_type = (wanted & class_bit(kWorkingClass)) == 0;
  for (std::int64_t h = from; h < end; h += k) {
    const std::int32_t* slot = block + (h - 1);  // header words h .. h + 11
    if (slot[5] != view) continue;
    if (by_type) {
      const int type = static_cast<std::int16_t>((static_cast<std::uint32_t>(slot[0]) >> 16) & 0xFFFF);
      if ((wanted & class_bit(core::class_of_type(type))) == 0) continue;
    }
    const auto index = static_cast<std::int32_t>(h);
    if ((wanted & class_bit(core::effective_class(md, index, erase_counts))) != 0) return index;
  }
  return 0;
}

// The element that encloses live element h (see C_mgqry_nextall): the live
// element named by h's item kEnclosedItem, else 0.
std::int32_t enclosing(const core::Model& md, std::int32_t h) {
  const ElementPointer e{md.number, h};
  std::int32_t outer = 0;
  if (C_mgqry_retadta(&e, 1, 1, qz::vmi1::kEnclosedItem, -1, &outer) != 0) return 0;
  return (outer != h && core::live(md, outer)) ? outer : 0;
}

}  // namespace

// The class argument of C_mgqry_nextall that walks the selected classes.
constexpr int kSelectedClassesWalk = 4;

extern "C" {

void C_mgoper_sttrvs(int c1, int c2, int c3, int c4, int c5, int c6, int c7, int c8, int flag) {
  const int32_t list[9] = {c1, c2, c3, c4, c5, c6, c7, c8, 0};
  C_mgoper_settrv(list, flag, core::selection().flag2);
}

void C_mgoper_settrv(const int32_t* list, int flag, int flag2) {
  if (!core::given("C_mgoper_settrv", {{list, "list"}})) return;
  core::Selection s{};
  for (int k = 0; k < 8 && list[k] != 0; ++k) s.classes[k] = list[k];
  s.flag = flag != 0 ? 1 : 0;
  s.flag2 = flag2;
  core::selection() = s;
}

int C_mgoper_rsttrv(int op) {
  if (op == 1) {
    selection_saves().push_back(core::selection());
    return 0;
  }
  if (op == 2 && !selection_saves().empty()) {
    core::selection() = selection_saves().back();
    selection_saves().pop_back();
    return 0;
  }
  return 1;
}

int C_mgoper_rstnexte(int op) {
  core::Model md;
  if (!core::current_model(md)) return 1;
  if (op == 1) {
    position_saves().push_back({md.words->word(5), md.words->word(6)});
    return 0;
  }
  if (op == 2 && !position_saves().empty()) {
    md.words->word(5) = position_saves().back().view;
    md.words->word(6) = position_saves().back().detail;
    position_saves().pop_back();
    return 0;
  }
  return 1;
}

int C_meqry_stnexte(const ElementPointer* holder) {
  core::Model md;
  if (!core::given("C_meqry_stnexte", {{holder, "holder"}})) return 1;
  if (!core::current_model(md) || holder->model != md.number ||
      !core::live(md, holder->index)) {
    return 1;
  }
  return make_active(holder, core::type_of(md, holder->index) == 3005);
}

void C_mgqry_nexte(const ElementPointer* current_in, ElementPointer* next) {
  if (!core::given("C_mgqry_nexte", {{current_in, "current"}, {next, "next"}})) return;
  const ElementPointer current = *current_in;  // next may be current itself
  core::Model md;
  *next = {MD.current(), 0};
  if (!core::current_model(md)) return;
  const std::int32_t holder = md.words->word(6) != 0 ? md.words->word(6) : md.words->word(5);
  next->index = next_in_sequence(chain_sequence(md, holder), current);
}

void C_mgqry_nexte3(const ElementPointer* current_in, ElementPointer* next) {
  my_selected_step("C_mgqry_nexte3", current_in, next, true);
}

void C_mgqry_bnexte3(const ElementPointer* current_in, ElementPointer* next) {
  my_selected_step("C_mgqry_bnexte3", current_in, next, false);
}

void C_mgqry_nextall(int traversal_class, const ElementPointer* current_in, ElementPointer* next,
                     ElementPointer* owner, int* status) {
  if (!core::given("C_mgqry_nextall",
                   {{current_in, "current"}, {next, "next"}, {owner, "owner"}, {status, "status"}})) {
    return;
  }
  const std::int32_t at = current_in->index;
  *status = 0;
  *owner = {0, 0};
  core::Model md;
  *next = {MD.current(), 0};
  if (!core::current_model(md)) return;
  const std::int32_t view = md.words->word(5);
  if (view == 0 || traversal_class == 0) return;
  const core::Selection& sel = core::selection();
  // Class 4 walks the classes the current selection names (the chain
  // follow of the offset function selects lines and arcs, classes 2 and 3).
  ClassMask wanted = 0;
  if (traversal_class != kSelectedClassesWalk) {
    wanted = class_bit(traversal_class);
  } else {
    for (int k = 0; k < 8 && sel.classes[k] != 0; ++k) wanted |= class_bit(sel.classes[k]);
  }
  next->index = view_scan(md, first_after(md, at, true), view, wanted, sel.flag != 0);
  if (next->index != 0) {
    const std::int32_t outer = enclosing(md, next->index);
    if (outer != 0) *owner = {md.number, outer};
  }
}

void C_meqry_getvdt(int* flag, ElementPointer* holder) {
  core::Model md;
  int f = 0;
  ElementPointer h{MD.current(), 0};
  if (!core::given("C_meqry_getvdt", {{flag, "flag"}, {holder, "holder"}})) return;
  if (core::current_model(md)) {
    if (md.words->word(6) != 0) {
      f = 1;
      h.index = md.words->word(6);
    } else {
      h.index = md.words->word(5);
    }
  }
  *flag = f;
  *holder = h;
}

void C_meqry_getvdp(int* model, ElementPointer* view, int* flag, ElementPointer* detail) {
  core::Model md;
  if (!core::given("C_meqry_getvdp", {{model, "model"}, {view, "view"}, {flag, "flag"}, {detail, "detail"}})) return;
  const int m = MD.current();
  const bool ok = core::current_model(md);
  *model = m;
  *view = {m, ok ? md.words->word(5) : 0};
  *flag = (ok && md.words->word(6) != 0) ? 1 : 0;
  *detail = {m, ok ? md.words->word(6) : 0};
}

void C_meoper_setvdp(const ElementPointer* view, int flag, const ElementPointer* detail) {
  core::Model md;
  if (!core::given("C_meoper_setvdp", {{view, "view"}, {detail, "detail"}}) || !core::current_model(md)) return;
  md.words->word(5) = view->index;
  md.words->word(6) = flag != 0 ? detail->index : 0;
}

int C_mgoper_activv(const ElementPointer* view) {
  return core::given("C_mgoper_activv", {{view, "view"}}) ? make_active(view, true) : 1;
}
int C_mgoper_activvp(const ElementPointer* view) {
  return core::given("C_mgoper_activvp", {{view, "view"}}) ? make_active(view, true) : 1;
}

}  // extern "C"

namespace {
// C_mgoper_activd under the name of the call made (`call`).
int activate_detail(const char* call, int flag, const ElementPointer* detail) {
  if (!core::given(call, {{detail, "detail"}})) return 1;
  if (flag == 0) {
    core::Model md;
    if (!core::current_model(md)) return 1;
    md.words->word(6) = 0;
    return 0;
  }
  return make_active(detail, false);
}
}  // namespace

extern "C" {

int C_mgoper_activd(int flag, const ElementPointer* detail) { return activate_detail("C_mgoper_activd", flag, detail); }
int C_mgoper_activdp(int flag, const ElementPointer* detail) {
  return activate_detail("C_mgoper_activdp", flag, detail);
}

void C_meqry_nextv(const ElementPointer* current, ElementPointer* next) {
  next_of_type("C_meqry_nextv", 3005, current, next);
}
void C_meqry_nextd(const ElementPointer* current, ElementPointer* next) {
  next_of_type("C_meqry_nextd", 3007, current, next);
}
void C_meqry_nextp(const ElementPointer* current, ElementPointer* next) {
  next_of_type("C_meqry_nextp", 3410, current, next);
}

}  // extern "C"

namespace qz::vmi1::core {
void reset_walk() {
  selection_saves().clear();
  position_saves().clear();
}
}  // namespace qz::vmi1::core
