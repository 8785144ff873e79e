// Adds members to a set: the set's member list gains the members at a
// position, and each member's set list gains the set (the back link).
//
// Every expansion the add will make is checked before the first write, for
// the words it really takes (a member's set list grows by two words), and
// the whole request is checked against the room left, so that a refused add
// changes nothing. The back links can still fail to grow when memory runs
// out; the add is then taken back whole (the back links made so far and the
// new entries of the member list), so no list names an element that does not
// name it back.
//
// Workload: dimension, text and name storage add one to a dozen members.
#include <algorithm>
#include <span>
#include <vector>

#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {

constexpr int kRefused = 2;

bool takes_members(int t) {
  return t == 3011 || t == 3012 || t == 3015 || t == 3016 || t == 3018 || t == 3019 || t == 3020 ||
         t == 3021 || (t >= 3030 && t <= 3032) || (t >= 9000 && t <= 9500);
}

// Words the model interface takes for an expansion of n words of a record
// of `length` words (it rebuilds the record at the data end).
std::int64_t expansion_words(std::int64_t length, std::int64_t n) { return length + n; }

// Takes a partly made add back: the back links already appended to the
// members in `linked` (each the last entry of its set list, removed last
// first so that a member listed twice loses both), then the k entries put
// into the set's list after payload entry `at`; the list again holds its
// c old entries in their old order. Grown records keep their size.
void my_take_back(std::int32_t set_index, std::int64_t d, std::int64_t at, std::int32_t c, int k,
                  std::span<const ElementPointer> linked) {
  for (auto m = linked.rbegin(); m != linked.rend(); ++m) {
    const std::int64_t s = hword(m->index, store::kHwSetList);
    if (s == 0) continue;
    const std::int32_t count = list_count(s);
    if (count < 1 || list_entry(s, count) != set_index) continue;
    set_list_entry(s, count, 0);
    set_list_count(s, count - 1);
  }
  for (std::int64_t j = at + 1; j <= c; ++j) set_list_entry(d, j, list_entry(d, j + k));
  for (std::int64_t j = c + 1; j <= c + k; ++j) set_list_entry(d, j, 0);
  set_list_count(d, c);
}

}  // namespace

// Adds up to n members (ended by a header index 0) to the set at 0-based
// `position` (after a leading sub-data element; past the count appends) and
// gives each member a back link to the set. status 0 added; 2 refused (not
// editable, active model not made current, not a set type); else the status
// of the expansion check, the room check or an expansion. A refused add
// changes nothing. When a member's set list cannot grow for its back link,
// the whole addition is taken back and that expansion's status reported:
// the back links made so far are removed and the set's member list holds
// its old members in their old order again (grown records keep their size).
QZ_EXTERN_C QZ_API void C_merpl_addmem(const ElementPointer* set, int n, int position, ElementPointer* members,
                                       int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (set == nullptr || C_parts_modelm(set) == 0 || C_mltmi_micrnt(MD.active()) != 0) {
    st = kRefused;
    return;
  }
  // Members to add: up to n, ended by the first header index 0.
  int k = 0;
  for (; members != nullptr && k < n; ++k) {
    members[k].model = set->model;
    if (members[k].index == 0) break;
  }
  if (!takes_members(C_mgqry_getgt(set))) {
    st = kRefused;
    return;
  }
  st = 0;
  if (k == 0) return;
  std::int64_t d = hword(set->index, store::kHwData);
  const std::int32_t length = record_length(d);
  const std::int32_t c = list_count(d);
  const std::int32_t spare = length - c - 3;
  const std::int32_t first = c >= 1 ? list_entry(d, 1) : 0;
  const std::int32_t grow = spare < k ? std::max(k - spare, c) : 0;
  // Checks before any write: the set's record, each back link as it will
  // really be made, and all of them together against the room left.
  std::int64_t words = 0;
  if (grow > 0) {
    if (const int r = C_mgqry_expchk(2, grow, set); r != 0) {
      st = r;
      return;
    }
    words += expansion_words(length, grow);
  }
  // Each member's set list as the back links will leave it, so that a
  // member listed twice is counted as it will really grow.
  struct Planned {
    std::int32_t h, count, length;  // length 0: no set list yet
  };
  std::vector<Planned> plan;
  for (int i = 0; i < k; ++i) {
    const std::int32_t h = members[i].index;
    auto it = std::find_if(plan.begin(), plan.end(), [h](const Planned& q) { return q.h == h; });
    if (it == plan.end()) {
      const std::int32_t s = hword(h, store::kHwSetList);
      plan.push_back({h, s != 0 ? list_count(s) : 0, s != 0 ? record_length(s) : 0});
      it = plan.end() - 1;
    }
    const bool full = it->length == 0 || it->count + 3 >= it->length;
    if (const int r = C_mgqry_expchk(3, full ? 2 : 1, &members[i]); r != 0) {
      st = r;
      return;
    }
    if (full) {
      it->length = (it->length == 0 ? 2 : it->length) + 2;
      words += it->length;
    }
    ++it->count;
  }
  if (words > 0) {
    int full = 0;
    C_mgqry_mfulck2(1, static_cast<int>(std::min<std::int64_t>(words, 0x7FFFFFFF)), &full);
    if (full != 0) {
      st = full;
      return;
    }
  }
  if (grow > 0) {
    int index = 0;
    if (const int r = C_mgcrt_expdata(2, set, grow, length - 2, &index); r != 0) {
      st = r;
      return;
    }
    d = index;
  }
  // Position after a leading sub-data or name element.
  std::int64_t p = std::max(position, 0);
  if (first != 0) {
    const ElementPointer m1{set->model, first};
    if (C_mgqry_getgt(&m1) == kSubData) ++p;
  }
  std::int64_t at = c;  // payload word after which the new members go
  if (c > p) {
    for (std::int64_t j = c; j >= p + 1; --j) set_list_entry(d, j + k, list_entry(d, j));
    at = p;
  }
  for (int i = 0; i < k; ++i) set_list_entry(d, at + 1 + i, members[i].index);
  set_list_count(d, c + k);
  // Back links.
  for (int i = 0; i < k; ++i) {
    const std::int32_t h = members[i].index;
    std::int64_t s = hword(h, store::kHwSetList);
    const std::int32_t count = s != 0 ? list_count(s) : 0;
    if (s == 0 || count + 3 >= record_length(s)) {
      int index = 0;
      if (const int r = C_mgcrt_expdata(3, &members[i], 2, count + 1, &index); r != 0) {
        my_take_back(set->index, d, at, c, k, std::span<const ElementPointer>(members, static_cast<std::size_t>(i)));
        st = r;
        return;
      }
      s = index;
    }
    set_list_count(s, count + 1);
    set_list_entry(s, count + 1, set->index);
  }
}
