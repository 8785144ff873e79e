// Set repair after a group of elements was copied into the model: the
// copies stand on the work list of the model interface, each with the
// header index it had before the copy (its old index) in its work word, and
// their set lists and the member lists of the copied sets still hold old
// indices. The repair rewrites both sides with the new indices, marks the
// elements held by named sets and part sets, and numbers the copied named
// sets after the given number.
//
// Workload: once per group copy; a work list of a few hundred elements,
// each lookup a walk of the list (quadratic, fine at that size).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzcvt.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

using namespace qz::vmi2;
namespace store = qz::store;

namespace {

constexpr int kDimensionSubData = 3009;
constexpr int kItemPartSet = 4001;
constexpr int kBlankName = 20;

bool my_part_set(int type) { return type >= 3030 && type <= 3032; }
bool my_part_named(int type, int subtype) { return type == kNamedSet && subtype >= 100 && subtype <= 102; }
bool my_is_set(int type) {
  return type == 3011 || type == kNamedSet || type == 3015 || type == 3016 || (type >= 3018 && type <= 3021) ||
         my_part_set(type) || (type >= 9000 && type <= 9500);
}

// Walks the work list of the current model from its start; `visit` returns
// true to stop. MODEL word 17 is kept across the walk.
template <typename Visit>
void my_walk(Visit visit) {
  const std::int32_t kept = MODEL.word(17);
  const ElementPointer head{MD.current(), 0};
  ElementPointer e{};
  C_mgqry_lst2nx(&head, &e);
  while (e.index != 0) {
    ElementPointer next{};
    C_mgqry_lst2nx(&e, &next);
    if (visit(e)) break;
    e = next;
  }
  MODEL.word(17) = kept;
}

// The header index of the work-list element whose work word is old, 0 none.
std::int32_t my_findmem(std::int32_t old) {
  std::int32_t found = 0;
  my_walk([&](const ElementPointer& e) {
    if (C_mgqry_getwork(&e) != old) return false;
    found = e.index;
    return true;
  });
  return found;
}

// The same over the sets of the work list; every named set of subtype 1
// passed gets its erase mark, every part set (named of subtype 100 to 102,
// types 3030 to 3032) its part-delete mark and erase mark.
std::int32_t my_findpar(std::int32_t old) {
  std::int32_t found = 0;
  my_walk([&](const ElementPointer& e) {
    const int type = C_mgqry_getgt(&e);
    if (!my_is_set(type)) return false;
    const int subtype = C_mgqry_getsgt(&e);
    if (type == kNamedSet && subtype == 1) {
      C_merpl_setersb(1, &e);
    } else if (my_part_named(type, subtype) || my_part_set(type)) {
      C_mgrpl_setpdb(1, &e);
      C_merpl_setersb(1, &e);
    }
    if (C_mgqry_getwork(&e) != old) return false;
    found = e.index;
    return true;
  });
  return found;
}

// Entries 1 to count of a list record, as far as the record holds them.
std::vector<std::int32_t> my_entries(std::int64_t d) {
  std::vector<std::int32_t> out;
  if (!record_at(d)) return out;
  const std::int64_t n = std::min<std::int64_t>(list_count(d), std::int64_t{record_length(d)} - 3);
  for (std::int64_t k = 1; k <= n; ++k) out.push_back(list_entry(d, k));
  return out;
}

// First pass for one copied element: its set list names the new sets.
// Result 2 when the part-set item could not be written, else 0.
int my_fix_set_list(const ElementPointer& e) {
  const std::int64_t d = store::header_word(std::int64_t{e.index} + store::kHwSetList);
  const std::vector<std::int32_t> old = my_entries(d);
  if (old.empty()) return 0;
  int l = 0, k = 0, j = 0;
  std::vector<std::int32_t> found;
  for (std::int32_t o : old) {
    const std::int32_t s = my_findpar(o);
    if (s == 0) continue;
    found.push_back(s);
    const ElementPointer set{e.model, s};
    const int type = C_mgqry_getgt(&set);
    const int subtype = C_mgqry_getsgt(&set);
    if (my_part_set(type)) {
      ++l;
      ++k;
      ++j;
    } else if (my_part_named(type, subtype)) {
      ++l;
      ++k;
    } else if (type == kNamedSet && subtype == 1) {
      ++l;
    }
  }
  for (std::size_t p = 0; p < old.size(); ++p) {
    set_list_entry(d, static_cast<std::int64_t>(p) + 1, p < found.size() ? found[p] : 0);
  }
  set_list_count(d, static_cast<std::int32_t>(found.size()));
  if (l > 0) C_merpl_setersb(1, &e);
  if (k > 0) C_mgrpl_setpdb(1, &e);
  const int type = C_mgqry_getgt(&e);
  if (j > 0 && type != kDimensionSubData && type != 3015 && type != 3016) {
    const std::int32_t zeros[2] = {0, 0};
    if (C_mgrpl_repadta(&e, 0, kItemPartSet, 2, zeros) != 0) return 2;
  }
  return 0;
}

// Second pass for one copied set: its member list names the new members.
void my_fix_members(const ElementPointer& set) {
  const std::int64_t d = store::header_word(std::int64_t{set.index} + store::kHwData);
  const std::vector<std::int32_t> old = my_entries(d);
  std::vector<std::int32_t> words;
  for (std::int32_t o : old) {
    const std::int32_t m = o != 0 ? my_findmem(o) : 0;
    if (m != 0) words.push_back(m);
  }
  const std::int32_t count = static_cast<std::int32_t>(words.size());
  words.resize(old.size(), 0);
  words.insert(words.begin(), count);
  C_mgrpl_replce_l(&set, static_cast<int>(words.size()), 0, words.data());
}

}  // namespace

QZ_EXTERN_C QZ_API int C_mgrpl_setfix(int keepnames, int number) {
  int result = 0;
  my_walk([&](const ElementPointer& e) {
    if (C_mgqry_getwork(&e) == 0 || C_mgqry_getstptr(&e) == 0) return false;
    result = my_fix_set_list(e);
    return result != 0;
  });
  if (result != 0) return result;
  my_walk([&](const ElementPointer& set) {
    const int type = C_mgqry_getgt(&set);
    // Only the copies: a set of the list that is not part of the copied
    // group already names its real members.
    if ((type != kNamedSet && !my_part_set(type)) || C_mgqry_getwork(&set) == 0) return false;
    my_fix_members(set);
    if (type != kNamedSet || C_mgqry_getsgt(&set) >= 100) return false;
    // The new number may not pass the maximum number of named sets.
    if (number >= C_sgldbl_qrysetmx()) {
      result = 1;
      return true;
    }
    ++number;
    C_mgrpl_chghls(&set, number);
    if (keepnames == 0) {
      char blanks[kBlankName];
      std::fill(blanks, blanks + kBlankName, ' ');
      int status = 0;
      C_merpl_putnam(&set, blanks, &status);
    }
    return false;
  });
  return result;
}
