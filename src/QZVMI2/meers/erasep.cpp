// Pattern clean-up of the active model before filing: every pattern element
// whose pattern table entry is no longer in use (high-order halfword of the
// entry's second word 0) is erased and its entry cleared; the cleared
// entries are then squeezed out of the table, each leaving a free record of
// two words behind it. A table left without entries is erased and the
// pattern-table slot of the model-header record (payload word 25) cleared,
// through the model-header element's own data pointer. A pattern element
// whose erase is refused stays named by its entry.
// Workload: once per filing, at most 125 entries.
#include <cstdint>
#include <vector>

#include "QZVMI2/internal/lists.h"
#include "QZVMI2/internal/mdlh.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
namespace vmi2 = qz::vmi2;

namespace {

constexpr int kPatternTable = 3110;
constexpr int kMaxPayload = 250;

// Removes the entries whose first word is 0 from the table's record at data
// index d (payload of `length` words, already written back): the words
// after each move down by two, the record shortens by two, and each two
// words freed become a free record of length 2.
void squeeze(std::int64_t d, int length, const std::vector<std::int32_t>& words) {
  std::vector<std::int32_t> kept;
  kept.reserve(words.size());
  int removed = 0;
  for (int k = 0; k + 1 < length; k += 2) {
    if (words[static_cast<std::size_t>(k)] == 0) {
      ++removed;
      continue;
    }
    kept.push_back(words[static_cast<std::size_t>(k)]);
    kept.push_back(words[static_cast<std::size_t>(k) + 1]);
  }
  if (length % 2 != 0) kept.push_back(words[static_cast<std::size_t>(length) - 1]);
  if (removed == 0 || !vmi2::record_at(d) || vmi2::record_length(d) != length + 2) return;
  store::put_data_words(d + 2, kept);
  vmi2::set_record_length(d, static_cast<std::int32_t>(kept.size() + 2));
  for (int r = 0; r < removed; ++r) {
    const std::int64_t tail = d + 2 + static_cast<std::int64_t>(kept.size()) + 2 * r;
    store::put_data_word(tail, 2);
    store::put_data_word(tail + 1, 0);
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_meers_erasep(int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 0;
  if (C_mltmi_micrnt(MD.active()) != 0) {
    s = 1;
    return;
  }
  ElementPointer table{};
  C_meqry_getmdlh(kPatternTable, &table);
  C_mgqry_ptrchk(&table, &s);
  if (s != 0) return;
  const int length = C_mgqry_getdleng(&table);
  if (length > kMaxPayload) {
    s = 1;
    return;
  }
  std::vector<std::int32_t> words = vmi2::read_payload(table);
  if (words.size() != static_cast<std::size_t>(length)) return;

  for (int k = 0; k + 1 < length; k += 2) {
    std::int32_t& element = words[static_cast<std::size_t>(k)];
    const std::int32_t use = words[static_cast<std::size_t>(k) + 1];
    if (store::high_half(use) != 0 || element == 0) continue;
    const ElementPointer pattern{table.model, element};
    int check = 1;
    C_mgqry_ptrchk(&pattern, &check);
    if (check != 0) break;
    int erased = 0;
    C_mgers_erasex(&pattern, &erased);
    // A refused erase leaves the element, and its entry keeps naming it.
    int alive = 1;
    C_mgqry_ptrchk(&pattern, &alive);
    if (alive != 0) element = 0;
  }

  // A damaged table that names itself has been erased with its patterns:
  // nothing is left to write back, and the slot must not name it.
  int table_alive = 1;
  C_mgqry_ptrchk(&table, &table_alive);
  if (table_alive != 0) {
    const ElementPointer none{table.model, 0};
    C_merpl_setmdlh(kPatternTable, &none);
    return;
  }

  bool named = false;
  for (int k = 0; k + 1 < length; k += 2) named = named || words[static_cast<std::size_t>(k)] != 0;
  if (named) {
    C_mgrpl_replce_l(&table, length, 0, words.data());
    squeeze(C_mgqry_getdtptr(&table), length, words);
    return;
  }
  int erased = 0;
  C_mgers_erasex(&table, &erased);
  const ElementPointer none{table.model, 0};
  C_merpl_setmdlh(kPatternTable, &none);
}
