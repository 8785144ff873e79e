// Parts-library stand-in: the nesting of all part instances of a model and
// the texts (part id, reference, description, library) of part elements.
//
// Workload: one collection and a few text reads per drawing information
// file; a handful of parts per model.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <utility>

#include "parts1_nesting.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace qz::parts1 {
std::deque<PartsListRecord>& collection_area(int list);  // parts1_nesting.cpp
}

namespace {

std::map<std::pair<int, int>, qz::parts1::PartFacts> g_facts;  // by (model, index)

bool my_live_part(const ElementPointer* e) {
  if (e == nullptr) return false;
  int status = 1;
  C_mgqry_ptrchk(e, &status);
  return status == 0 && C_mgqry_getgt(e) == 2003;
}

const qz::parts1::PartFacts* my_facts(const ElementPointer* part) {
  if (!my_live_part(part)) return nullptr;
  const auto it = g_facts.find({part->model, part->index});
  return it == g_facts.end() ? nullptr : &it->second;
}

// Copies up to n characters of text into out, blank-filling the rest.
void my_blank_fill(char* out, const std::string& text, std::size_t n) {
  std::memset(out, ' ', n);
  std::memcpy(out, text.data(), std::min(n, text.size()));
}

// The holder instance of an instance: the element that holds its owning
// part when that element is itself an instance, else 0.
int my_outer(int model, int h) {
  const ElementPointer inst{model, h};
  const ElementPointer part{model, C_meqry_getpaptr(&inst)};
  if (part.index == 0) return 0;
  const ElementPointer outer{model, C_mgqry_getvwptr(&part)};
  int status = 1;
  if (outer.index == 0) return 0;
  C_mgqry_ptrchk(&outer, &status);
  return status == 0 && C_mgqry_getgt(&outer) == 3410 ? outer.index : 0;
}

void my_walk(std::deque<PartsListRecord>& list, const std::vector<std::pair<int, int>>& by_outer, int outer,
             int level) {
  if (level > 64) return;  // a damaged model that nests in a loop
  for (const auto& entry : by_outer) {
    const int h = entry.first;
    if (entry.second != outer) continue;
    PartsListRecord r{};
    r.depth = level;
    r.index = h;
    r.spare[0] = static_cast<int32_t>(std::count_if(by_outer.begin(), by_outer.end(),
                                                     [&](const auto& p) { return p.second == h; }));
    r.spare[1] = level;
    list.push_back(r);
    my_walk(list, by_outer, h, level + 1);
  }
}

}  // namespace

extern "C" {

int C_parts_gtnestp2(int, int model, int list) {
  const qz::WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) return 1;
  std::vector<std::pair<int, int>> by_outer;  // (instance, its outer instance)
  for (int h = 1; h < words->word(4); h += 12) {
    const ElementPointer e{model, h};
    int status = 1;
    C_mgqry_ptrchk(&e, &status);
    if (status == 0 && C_mgqry_getgt(&e) == 3410) by_outer.emplace_back(h, my_outer(model, h));
  }
  auto& l = qz::parts1::collection_area(list);
  l.clear();
  my_walk(l, by_outer, 0, 1);
  l.push_back(PartsListRecord{});  // closing record
  for (std::size_t i = 0; i < l.size(); ++i) {
    l[i].prev = i > 0 ? &l[i - 1] : nullptr;
    l[i].next = i + 1 < l.size() ? &l[i + 1] : nullptr;
  }
  return 0;
}

int C_parts_gtpartid(int, const ElementPointer* part, char* buffer) {
  if (buffer == nullptr) return 1;
  std::memset(buffer, 0, 20);
  const auto* f = my_facts(part);
  if (f == nullptr) return 1;
  std::memcpy(buffer, f->id.data(), std::min<std::size_t>(16, f->id.size()));
  std::memcpy(buffer + 16, f->suffix.data(), std::min<std::size_t>(4, f->suffix.size()));
  return 0;
}

int C_parts_gtrefidx(const ElementPointer* part, char* buffer) {
  if (buffer == nullptr) return 1;
  std::memset(buffer, 0, 60);
  const auto* f = my_facts(part);
  if (f == nullptr) return 1;
  const std::string group = f->ref_group.substr(0, 4), user = f->ref_user.substr(0, 8);
  std::memcpy(buffer, group.data(), group.size());
  std::memcpy(buffer + 4, user.data(), user.size());
  my_blank_fill(buffer + 12, f->ref_name, 20);
  const int32_t glen = static_cast<int32_t>(group.size()), ulen = static_cast<int32_t>(user.size());
  std::memcpy(buffer + 52, &glen, 4);
  std::memcpy(buffer + 56, &ulen, 4);
  return 0;
}

int C_parts_gtdesc(int, const ElementPointer* part, char* buffer) {
  if (buffer == nullptr) return 1;
  std::memset(buffer, 0, 260);
  const auto* f = my_facts(part);
  if (f == nullptr) return 1;
  std::memcpy(buffer + 4, f->description.data(), std::min<std::size_t>(256, f->description.size()));
  return 0;
}

int C_parts_gtlibnam(const ElementPointer* part, char* buffer) {
  if (buffer == nullptr) return 1;
  std::memset(buffer, 0, 8);
  const auto* f = my_facts(part);
  if (f == nullptr) return 1;
  my_blank_fill(buffer, f->library, 8);
  return 0;
}

}  // extern "C"

namespace qz::parts1 {
void set_part_facts(const ElementPointer& part, const PartFacts& facts) { g_facts[{part.model, part.index}] = facts; }
// Facts of part elements, forgotten for a new test.
void reset_part_facts() { g_facts.clear(); }
}  // namespace qz::parts1
