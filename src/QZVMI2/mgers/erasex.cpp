// The erase proper: releases everything an element owns in the data array,
// keeps the counters and tables that name it, unlinks it from its view chain
// and gives its header slot back. Nothing moves: released records become
// free records in place; only a data record or header slot at the very end
// of its array is cut off at once.
//
// The part library is asked to erase a part element's part before anything
// is released, so that its refusal leaves the element whole.
//
// Workload: every erase of the system ends here; a few dozen word writes
// plus the walks of the element's attribute list and of the tables that may
// name it.
#include <algorithm>

#include "QZVMI2/internal/chains.h"
#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts1.h"
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {

constexpr int kEraseRefused = 3;

// Takes attribute element a out of the attribute list of carrier c (the
// list shortens by one word; a list left empty is freed).
void drop_attribute(std::int32_t c, std::int32_t a) {
  if (!header_slot(c)) return;
  const std::int64_t list = hword(c, store::kHwAttrList);
  const std::int64_t j = find_entry(list, a);
  if (j == 0) return;
  if (remove_entry(list, j, true) == 0) {
    free_record(list);
    set_hword(c, store::kHwAttrList, 0);
  }
}

// Writes payload word k of the element at h when its data record holds it.
void put_record_payload_word(std::int32_t h, std::int64_t k, std::int32_t value) {
  if (!header_slot(h)) return;
  const std::int64_t d = hword(h, store::kHwData);
  if (!record_at(d) || k < 0 || k >= record_length(d) - 2) return;
  store::put_data_word(d + 2 + k, value);
}
std::int32_t record_payload_word(std::int32_t h, std::int64_t k) {
  if (!header_slot(h)) return 0;
  const std::int64_t d = hword(h, store::kHwData);
  if (!record_at(d) || k < 0 || k >= record_length(d) - 2) return 0;
  return store::data_word(d + 2 + k);
}

// A view's pair leaves the pair list (type 3002): pairs of two words, pair k
// belonging to the element named by its second word.
void drop_view_pair(std::int32_t h) {
  ElementPointer list{};
  if (C_meqry_getmdlh(3002, &list) != 0) return;
  const std::int64_t d = hword(list.index, store::kHwData);
  if (!record_at(d)) return;
  const std::int64_t pairs = (record_length(d) - 2) / 2;
  for (std::int64_t k = 1; k <= pairs; ++k) {
    if (store::data_word(d + 2 + 2 * k - 1) != h) continue;
    for (std::int64_t j = k; j < pairs; ++j) {
      store::put_data_word(d + 2 + 2 * j - 2, store::data_word(d + 2 + 2 * j));
      store::put_data_word(d + 2 + 2 * j - 1, store::data_word(d + 2 + 2 * j + 1));
    }
    store::put_data_word(d + 2 + 2 * pairs - 2, 0);
    store::put_data_word(d + 2 + 2 * pairs - 1, 0);
    set_record_length(d, static_cast<std::int32_t>(2 * pairs));
    return;
  }
}

void view_tables(std::int32_t h) {
  const std::int64_t d = hword(h, store::kHwData);
  if (record_at(d) && record_length(d) == 31) {
    const std::int32_t other = record_payload_word(h, 26);
    const std::int64_t od = header_slot(other) ? hword(other, store::kHwData) : 0;
    if (other != 0 && record_at(od) && record_length(od) == 31) {
      put_record_payload_word(other, 27, record_payload_word(other, 27) - 1);
    }
  }
  drop_view_pair(h);
}

void detail_slot(std::int32_t h) {
  ElementPointer table{};
  if (C_meqry_getmdlh(3003, &table) != 0) return;
  const std::int64_t d = hword(table.index, store::kHwData);
  if (!record_at(d)) return;
  const std::int64_t slots = std::min<std::int64_t>(list_count(d), record_length(d) - 3);
  for (std::int64_t k = 1; k <= slots; ++k) {
    if (list_entry(d, k) == h) set_list_entry(d, k, 0);
  }
}

// Unlinks h from the chains of holder v: the mark first, then the ends.
void unlink_chain(std::int32_t h, std::int32_t v) {
  const std::int32_t u = hword(h, store::kHwUp);
  const std::int32_t w = hword(h, store::kHwDown);
  const auto holder = holder_at(v);
  const Holder* hp = holder ? &*holder : nullptr;
  replace_in_triples(hp, kMark, h, u);
  if (u == v) {
    replace_in_triples(hp, kFirst, h, w);
  } else if (header_slot(u)) {
    set_hword(u, store::kHwDown, w);
  }
  if (w == v) {
    replace_in_triples(hp, kLast, h, u);
  } else if (header_slot(w)) {
    set_hword(w, store::kHwUp, u);
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_mgers_erasex(const ElementPointer* e, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (e == nullptr || C_parts_modelm(e) == 0 || C_mltmi_micrnt(MD.active()) != 0) {
    st = 1;
    return;
  }
  st = 0;
  const std::int32_t h = e->index;
  if (!header_slot(h)) {
    st = kEraseRefused;
    return;
  }
  std::int32_t v = hword(h, store::kHwView);
  const int subtype = C_mgqry_getsgt(e);
  const int type = C_mgqry_getgt(e);
  const std::int64_t d = hword(h, store::kHwData);
  int offsets = 0, set_type = 0, set_count = 0, set_parents = 0, set_attributes = 0;
  if (C_mgqry_getersb(e) != 0 || d == 0 || type == 3004 || type == 3099 ||
      (type == 15 && subtype != 2 && subtype != 3 && C_meqry_ospnum(e, &offsets) == 0 && offsets > 0)) {
    st = kEraseRefused;
    return;
  }
  // The part library may refuse; ask before anything is released.
  if (type == 2003 && C_parts_gttoppar() != 0) {
    if (const int r = C_parts_erasepa(1, e); r != 0) {
      st = r;
      return;
    }
  }
  if (v == 0 && (type == 2001 || (type == 2002 && (subtype == 0 || subtype == 1)))) {
    v = MODEL.word(6) != 0 ? MODEL.word(6) : MODEL.word(5);
  }
  C_meers_delablk(e);
  // Counters and references by type.
  if (type == 2001) {
    C_merpl_addcnt(e, -1);
  } else if (type == 2002 && (subtype == 0 || subtype == 1)) {
    C_merpl_adscnt(e, -1);
  } else if (type == 1 && subtype >= 1 && subtype <= 3) {
    const std::int32_t owner = MODEL.word(6);
    if (owner != 0) {
      for (int k : {24, 25}) {
        if (record_payload_word(owner, k) == h) put_record_payload_word(owner, k, 0);
      }
    }
  } else if (type == 3131) {
    const std::int32_t holder = v != 0 ? v : 1;
    const int ht = header_slot(holder) ? store::element_type(holder) : 0;
    const int word = ht == 3001 ? 33 : ht == 3005 ? 28 : (ht == 3007 || ht == 3410) ? 27 : -1;
    if (word >= 0) put_record_payload_word(holder, word, 0);
  }
  // Attributes, from the last slot down.
  if (const std::int64_t a = hword(h, store::kHwAttrList); a != 0 && record_at(a)) {
    for (std::int64_t k = record_length(a) - 3; k >= 1; --k) {
      const std::int32_t attr = list_entry(a, k);
      if (attr == 0) continue;
      if (type == kAttribute) {
        // An attribute element erased itself: its carriers stop naming it.
        drop_attribute(attr, h);
        continue;
      }
      const ElementPointer ap{e->model, attr};
      int ignored = 0;
      C_mgers_delatt(&ap, e, &ignored);
    }
    free_record(a);
  }
  // Tables that name the element, then its chain.
  if (type == 3005) view_tables(h);
  if (type == 3007) detail_slot(h);
  // Views and details are unlinked too when they lie in a chain, so that
  // no chain keeps naming the freed slot.
  if (hword(h, store::kHwUp) != 0) unlink_chain(h, v);
  // A set erased while it still has members: the members stay, but their
  // set lists no longer name the freed slot.
  if (C_meqry_qryset(e, &set_type, &set_count, &set_parents, &set_attributes) == 0 && set_type != 0 &&
      record_at(d)) {
    const std::int32_t n = std::min<std::int32_t>(list_count(d), record_length(d) - 3);
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t m = list_entry(d, k);
      if (header_slot(m) && m != h) drop_back_link(m, h);
    }
  }
  // Data record. A data pointer that names no record (a damaged model) is
  // left alone: writing its owner word would grow the data array to it.
  if (record_at(d)) {
    const std::int32_t length = record_length(d);
    free_record(d);
    if (d + length == MODEL.word(2)) MODEL.word(2) = static_cast<std::int32_t>(d);
  }
  // Header slot.
  if (h + store::kHeaderWords == MODEL.word(4) && MODEL.word(3) == MODEL.word(4)) {
    MODEL.word(3) = h;
    MODEL.word(4) = h;
  } else {
    set_hword(h, 0, MODEL.word(3));
    MODEL.word(3) = h;
  }
  for (int w = 1; w < store::kHeaderWords; ++w) set_hword(h, w, 0);
}
