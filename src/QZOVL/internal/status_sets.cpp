// The walk over the stored item of the overlay status sets, its reading and
// the model switches around the set commands.
#include "QZOVL/internal/status_sets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::ovl::sets {

namespace {
constexpr int low16(std::int32_t w) { return static_cast<int>(static_cast<std::uint32_t>(w) & 0xFFFFu); }
}  // namespace

Words::Words(std::size_t n) : n_(n) {
  if (n == 0) return;
  block_.reset(static_cast<std::int32_t*>(C_subcore_malloc(n * sizeof(std::int32_t))));
  if (block_) std::memset(block_.get(), 0, n * sizeof(std::int32_t));
}

void Words::Free::operator()(std::int32_t* p) const { std::free(p); }

int slot_count(std::span<const std::int32_t> item) { return item.empty() ? 0 : low16(item[0]); }

Slot find_slot(std::span<const std::int32_t> item, int set) {
  Slot slot;
  if (set < 1) return slot;
  if (slot_count(item) < set) {
    slot.walk = Walk::kBeyond;
    return slot;
  }
  std::size_t p = 1;
  for (int s = 1; s <= set; ++s) {
    if (p >= item.size()) return slot;  // head word past the item
    const int c = low16(item[p]);
    if (c > kMaxRows || item.size() - p - 1 < static_cast<std::size_t>(c)) return slot;
    if (s == set) {
      slot = {Walk::kFound, p, c, p + 1 + static_cast<std::size_t>(c)};
      return slot;
    }
    p += 1 + static_cast<std::size_t>(c);
  }
  return slot;
}

int read_item(const ElementPointer& element, Words& words) {
  words = Words();
  std::int32_t none = 0;  // the interface is given an address even for no words
  if (C_mgqry_retadta(&element, 0, 1, kItem, -1, &none) != 0) return 0;  // no item
  // The item has at least lo data words and fewer than hi; each probe reads
  // into a buffer of the whole record's length.
  int lo = 0;
  int hi = C_mgqry_getdlen(&element);
  Words probe(static_cast<std::size_t>(std::max(hi, 1)));
  if (!probe.ok()) return 200;
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (C_mgqry_retadta(&element, mid, 1, kItem, -1, probe.span().data()) == 0) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  Words read(static_cast<std::size_t>(lo));
  if (!read.ok()) return 200;
  if (lo > 0 && C_mgqry_retadta(&element, lo, 1, kItem, -1, read.span().data()) != 0) return 0;
  words = std::move(read);
  return 0;
}

void use_model(std::int32_t model) {
  C_mltmi_miactv(model);
  C_mltmi_micrnt(model);
}

void use_active_member() {
  int model = 0;
  C_ovut2_ovactmno(&model);
  use_model(model);
}

}  // namespace qz::ovl::sets

QZ_EXTERN_C int C_getovnum(int* count) {
  if (count == nullptr) return 1;
  int stored = 0;
  OvMemberEntry entries[qz::ovl::kMembers] = {};
  if (C_ovut2_ovlyget(&stored, entries) != 0) return 1;
  if (stored < 0 || stored > qz::ovl::kMembers) return 1;
  int free = 0;
  for (int i = 0; i < stored; ++i) free += entries[i].status == qz::ovl::kFree ? 1 : 0;
  *count = stored - free;
  return (*count >= 1 && *count <= qz::ovl::kMembers) ? 0 : 1;
}
