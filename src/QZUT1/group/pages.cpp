// The page chain: how many pages a slot count needs, appending pages, and
// rebuilding chain and group bitmaps for the current model.
#include <cstdlib>
#include <cstring>

#include "QZUT1/group/bitmap.h"
#include "QZUT1/group/outside.h"
#include "qzut1.h"

using namespace qz::group;

namespace {
constexpr int kOutOfMemory = 50;
qz::GroupBitPage* last_page() {
  qz::GroupBitPage* p = &GPLIST;
  while (p->next != nullptr) p = p->next;
  return p;
}
}  // namespace

QZ_EXTERN_C QZ_API int C_group_chkgpcnt(int slots) {
  const std::int64_t pages = GPCOM2.word(kPages);
  if ((pages - 1) * kSlotsPerPage >= slots) return 0;
  // Integer division truncates toward zero, as the page rule asks.
  return static_cast<int>((slots - kSlotsPerPage * pages) / kSlotsPerPage + 1);
}

QZ_EXTERN_C QZ_API int C_group_gtareagp(void* after) {
  auto* page = static_cast<qz::GroupBitPage*>(after);
  if (page == nullptr) return kOutOfMemory;
  auto* fresh = static_cast<qz::GroupBitPage*>(C_subcore_malloc(sizeof(qz::GroupBitPage)));
  if (fresh == nullptr) return kOutOfMemory;
  std::memset(fresh->bits, 0, sizeof fresh->bits);
  // Linked in after `page`; pages that followed it stay in the chain.
  fresh->prev = page;
  fresh->next = page->next;
  if (page->next != nullptr) page->next->prev = fresh;
  page->next = fresh;
  GPCOM2.word(kPages) += 1;
  return 0;
}

QZ_EXTERN_C QZ_API int C_group_makgpbit(int slots) {
  for (int n = C_group_chkgpcnt(slots); n > 0; --n) {
    if (C_group_gtareagp(last_page()) != 0) return kOutOfMemory;
  }
  return 0;
}

QZ_EXTERN_C QZ_API void C_group_cpymdbit(void) {
  const int m = MD.current();
  bool seen[5] = {false, false, false, false, false};
  qz::GroupBitPage* page = &GPLIST;
  std::int32_t s = 0;
  for (std::int32_t h = 1; h < MODEL.word(4); h += 12) {
    ++s;
    if (s > 1 && (s - 1) % kSlotsPerPage == 0) {
      page = page->next;
      if (page == nullptr) return;  // the chain ends before the header end
    }
    const ElementPointer e{m, h};
    for (int g = 1; g <= 4; ++g) {
      if (C_mgqry_getgrpb(g, &e) == 0) continue;
      put(g - 1, s, true);
      const ListWords list = group_list(g);
      if (!seen[g]) {
        GPCOM2.word(list.first) = s;
        seen[g] = true;
      }
      GPCOM2.word(list.last) = s;
      GPCOM2.word(list.count) += 1;
    }
  }
  if (m >= 1 && m <= qz::kMaxModel) GPCOM2.word(kCurrentGroup) = GPCOM2.word(kGroupSaved + m);
  C_mnbar_setgpbar();
}

QZ_EXTERN_C QZ_API int C_group_chggpmdl(void) {
  C_group_clrgplst();
  for (qz::GroupBitPage* p = GPLIST.next; p != nullptr;) {
    qz::GroupBitPage* next = p->next;
    std::free(p);
    p = next;
  }
  GPLIST.next = nullptr;
  GPCOM2.word(kPages) = 1;
  if (C_group_makgpbit((MODEL.word(4) - 1) / 12) != 0) return kOutOfMemory;
  C_group_cpymdbit();
  GPCOM2.word(kTempModel) = MD.active();
  return 0;
}
