// Nesting lists of the parts-library stand-in.
#include "parts1_nesting.h"

#include <deque>
#include <map>

#include "qzmlt.h"
#include "qzvmi1.h"

namespace {

// Builds nesting lists of part instances as linked records kept in numbered deques. A collect
// checks the element, empties the numbered list, gathers the live instances of the model, walks
// them depth first and links the records once all of them are in place. Callers then read from the
// head record and clear the area, which drops every list, before the next collect; otherwise the
// stale counter rises. The whole-model collection borrows the same lists.
std::map<int, std::deque<PartsListRecord>> g_lists;  // deque: records keep their addresses
int g_fail_in = 0;
int g_stale = 0;
std::vector<ElementPointer> g_removed;

bool my_live(const ElementPointer& e) {
  int status = 1;
  C_mgqry_ptrchk(&e, &status);
  return status == 0;
}
bool my_holder(int type) { return type == 3005 || type == 3007 || type == 3099 || type == 3410; }

// Header indices of the live instances of a model in header order.
std::vector<int> my_instances(int model) {
  std::vector<int> out;
  const qz::WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) return out;
  // Headers are 12 words apart from index 1 and word 4 bounds the scan: with 25 in word 4, indices
  // 1 and 13 are visited.
  for (int h = 1; h < words->word(4); h += 12) {
    const ElementPointer e{model, h};
    if (my_live(e) && C_mgqry_getgt(&e) == 3410) out.push_back(h);
  }
  return out;
}

void my_collect(std::deque<PartsListRecord>& list, const std::vector<int>& instances, int model, int holder,
                int depth) {
  for (int h : instances) {
    const ElementPointer inst{model, h};
    const ElementPointer part{model, C_meqry_getpaptr(&inst)};
    if (part.index == 0 || C_mgqry_getvwptr(&part) != holder) continue;
    if (depth > 64) return;  // a damaged model that nests in a loop
    PartsListRecord r{};
    r.depth = depth;
    r.index = h;
    list.push_back(r);
    my_collect(list, instances, model, h, depth + 1);
  }
}

}  // namespace

extern "C" {

int C_parts_gtnestpa(int, int list, const ElementPointer* element, int) {
  // With 2 armed, the first call counts down to 1 and goes on, the second reaches 0 and fails, and
  // later calls work again.
  if (g_fail_in > 0 && --g_fail_in == 0) return 1;
  if (element == nullptr || !my_live(*element) || !my_holder(C_mgqry_getgt(element))) return 1;
  // Must come before the clear, since the list about to be emptied counts as held too.
  if (qz::parts1::holding()) ++g_stale;
  auto& l = g_lists[list];
  l.clear();
  PartsListRecord head{};
  head.index = element->index;
  l.push_back(head);
  my_collect(l, my_instances(element->model), element->model, element->index, 1);
  l.push_back(PartsListRecord{});  // closing record
  // Links are set in a second pass because a record's successor is not known while the recursion
  // is still pushing.
  for (std::size_t i = 0; i < l.size(); ++i) {
    l[i].prev = i > 0 ? &l[i - 1] : nullptr;
    l[i].next = i + 1 < l.size() ? &l[i + 1] : nullptr;
  }
  return 0;
}

PartsListRecord* C_parts_gethead(int list) {
  auto it = g_lists.find(list);
  return (it == g_lists.end() || it->second.empty()) ? nullptr : &it->second.front();
}

void C_parts_clrarea(int) { g_lists.clear(); }

int C_parts_gtnxpart(int, int, const ElementPointer* previous, ElementPointer* part, ElementPointer* current) {
  if (previous == nullptr || !my_live(*previous) || C_mgqry_getgt(previous) != 3410) return 1;
  const ElementPointer own{previous->model, C_meqry_getpaptr(previous)};
  if (own.index == 0 || !my_live(own)) return 1;
  const ElementPointer outer{previous->model, C_mgqry_getvwptr(&own)};
  // A zero, dead or non-instance holder gives 10 and leaves both outputs untouched.
  if (outer.index == 0 || !my_live(outer) || C_mgqry_getgt(&outer) != 3410) return 10;
  if (current != nullptr) *current = outer;
  if (part != nullptr) *part = {previous->model, C_meqry_getpaptr(&outer)};
  return 0;
}

int C_parts_rmshared(const ElementPointer* part) {
  if (part == nullptr || !my_live(*part)) return 1;
  g_removed.push_back(*part);
  return 0;
}

}  // extern "C"

namespace qz::parts1 {
void fail_collect(int n) { g_fail_in = n; }
int stale_collects() { return g_stale; }
bool holding() {
  for (const auto& [k, l] : g_lists) {
    if (!l.empty()) return true;
  }
  return false;
}
std::vector<ElementPointer> removed_shared() { return g_removed; }
void reset() {
  g_lists.clear();
  g_fail_in = 0;
  g_stale = 0;
  g_removed.clear();
}
}  // namespace qz::parts1

// The list area shared with the whole-model collection (parts1_texts.cpp):
// C_parts_gethead and C_parts_clrarea serve both.
namespace qz::parts1 {
// Hands the list out uncleared, so the borrower empties it; a list held under any number counts as
// stale.
std::deque<PartsListRecord>& collection_area(int list) {
  if (holding()) ++g_stale;
  return g_lists[list];
}
}  // namespace qz::parts1
