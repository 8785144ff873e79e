// Repair of a model after load: names, main-element references of the name
// table, the owner of the model-header record, the view number, the detail
// counts and the width table element's place in its view chain.
//
// The header indices come from the file: each is checked (a live element,
// a payload long enough for the word) before it is read or written
// through; what fails the check is left as it is.
//
// Workload: once per drawing load; the detail counts take two walks of the
// header array.
#include <cstdint>
#include <cstring>
#include <vector>

#include "QZVMI2/internal/loaded.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
namespace ld = qz::vmi2::loaded;

namespace {

constexpr int kNameTableWord = 22;   // payload words of the model-header record
constexpr int kWidthTableWord = 27;
constexpr int kMainWord = 26;        // payload words of a listed element
constexpr int kCountWord = 27;
constexpr int kDetailType = 3007;
constexpr int kDetailCountWord = 26;
constexpr int kDetailMemberType = 2001;
constexpr int kDetailMemberWord = 11;

// Data index of payload word i of the model-header record (data index 1),
// 0 when the record does not hold it.
std::int64_t header_record_word(std::int64_t i) {
  if (!ld::record_ok(1) || i < 0 || i >= store::data_word(1) - 2) return 0;
  return 3 + i;
}

std::int32_t payload(std::int64_t h, std::int64_t i) { return store::data_word(ld::payload_index(h, i)); }

void blank_names(std::int64_t table) {
  const std::int64_t p = ld::payload_length(table);
  for (std::int64_t i = 0; i < p - 1; i += 2) {
    const std::int64_t at = ld::payload_index(table, i);
    std::int32_t w = store::data_word(at);
    unsigned char b[4];
    std::memcpy(b, &w, 4);
    bool changed = false;
    for (unsigned char& c : b) {
      if (c == 0) {
        c = 0x20;
        changed = true;
      }
    }
    if (!changed) continue;
    std::memcpy(&w, b, 4);
    store::put_data_word(at, w);
  }
}

void main_references(std::int64_t table) {
  const std::int64_t p = ld::payload_length(table);
  if (p < 2) return;
  const std::int64_t main = payload(table, 1);
  if (ld::payload_index(main, kCountWord) == 0) return;  // no main element to count in
  std::vector<std::int64_t> listed;
  bool needs = false;
  for (std::int64_t i = 1; i < p; i += 2) {
    const std::int64_t e = payload(table, i);
    if (e == main || ld::payload_index(e, kCountWord) == 0) continue;
    listed.push_back(e);
    needs = needs || payload(e, kMainWord) == 0;
  }
  if (!needs) return;
  for (std::int64_t e : listed) {
    store::put_data_word(ld::payload_index(e, kMainWord), static_cast<std::int32_t>(main));
    store::put_data_word(ld::payload_index(e, kCountWord), 0);
  }
  store::put_data_word(ld::payload_index(main, kCountWord), static_cast<std::int32_t>(listed.size()));
}

void detail_counts() {
  const std::int64_t end = ld::header_end();
  // count[k]: the type-2001 elements that name the slot at 12k + 1.
  std::vector<std::int32_t> count(static_cast<std::size_t>((end - 1) / store::kHeaderWords + 1), 0);
  for (std::int64_t h = 1; h < end; h += store::kHeaderWords) {
    if (!ld::live(h) || ld::type_of(h) != kDetailMemberType || ld::payload_index(h, kDetailMemberWord) == 0) continue;
    const std::int64_t named = payload(h, kDetailMemberWord);
    if (named >= 1 && named < end && named % store::kHeaderWords == 1) ++count[static_cast<std::size_t>(named / store::kHeaderWords)];
  }
  for (std::int64_t h = 1; h < end; h += store::kHeaderWords) {
    if (!ld::live(h) || ld::type_of(h) != kDetailType) continue;
    const std::int64_t at = ld::payload_index(h, kDetailCountWord);
    if (at == 0) continue;
    const std::int32_t n = count[static_cast<std::size_t>(h / store::kHeaderWords)];
    if (store::data_word(at) != n) store::put_data_word(at, n);
  }
}

int traversal_class(std::int64_t h) {
  int c = -1;
  C_mgqry_gttrvsno(ld::type_of(h), &c);
  return c;
}

int width_table_chain() {
  const std::int64_t at = header_record_word(kWidthTableWord);
  if (at == 0) return 0;
  const std::int64_t w = store::data_word(at);
  if (w == 0) return 0;
  if (!ld::live(w)) return 1;
  const std::int64_t up = store::header_word(w + store::kHwUp), down = store::header_word(w + store::kHwDown);
  if (up == 0 || down == 0) return (up == 0 && down == 0) ? 0 : 1;
  if (!ld::live(up) || !ld::live(down)) return 1;
  if (store::header_word(up + store::kHwDown) != w || store::header_word(down + store::kHwUp) != w) return 1;
  if (traversal_class(up) != traversal_class(down)) return 1;
  store::put_header_word(down + store::kHwUp, static_cast<std::int32_t>(up));
  store::put_header_word(up + store::kHwDown, static_cast<std::int32_t>(down));
  store::put_header_word(w + store::kHwUp, 0);
  store::put_header_word(w + store::kHwDown, 0);
  store::put_header_word(w + store::kHwView, 0);
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_merpl_mdlrecvr(void) {
  // 1 and 2: the name table.
  if (const std::int64_t at = header_record_word(kNameTableWord); at != 0) {
    const std::int64_t table = store::data_word(at);
    if (ld::live(table)) {
      blank_names(table);
      main_references(table);
    }
  }
  // 3. The model-header record belongs to element 1.
  if (ld::record_ok(1) && store::data_word(2) != 1) store::put_data_word(2, 1);
  // 4. View number 3 becomes 2 (high byte of data halfword 5).
  if (header_record_word(0) != 0) {
    const std::int16_t half = store::data_half(5);
    if (((static_cast<std::uint16_t>(half) >> 8) & 0xFF) == 3) {
      store::put_data_half(5, static_cast<std::int16_t>(static_cast<std::uint16_t>(half) - 256));
    }
  }
  // 5. Detail counts.
  detail_counts();
  // 6. The width table element leaves its view chain.
  return width_table_chain();
}
