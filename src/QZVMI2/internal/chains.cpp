// View-chain triples of a holder in the current model.
#include "QZVMI2/internal/chains.h"

#include <algorithm>

#include "common/storage.h"
#include "qzincl.h"

namespace qz::vmi2 {

namespace store = qz::store;

// Passes 1, 13, 25 and so on for 12-word headers; the header end in MODEL word 4 is exclusive.
bool header_slot(std::int32_t h) {
  return h >= 1 && (h - 1) % store::kHeaderWords == 0 && h < MODEL.word(4);
}

std::optional<Holder> holder_at(std::int32_t v) {
  if (!header_slot(v) || store::element_type(v) == 0) return std::nullopt;
  const std::int64_t d = store::header_word(std::int64_t{v} + store::kHwData);
  if (d < 1) return std::nullopt;
  const std::int64_t length = store::data_word(d);
  // The length counts the record's two leading words, so 2 means an empty payload and no triples.
  // A record may end exactly at the data end.
  if (length < 2 || d + length > MODEL.word(2)) {
    return std::nullopt;
  }
  Holder h;
  h.v = v;
  h.d = d;
  // A length of 20 gives (20 - 2) / 3 = 6 triples; from 26 on the cap of eight holds.
  h.triples = static_cast<int>(std::min<std::int64_t>(kChains, (length - 2) / 3));
  return h;
}

// Does not check c, unlike the writer; find_triple stays below holder.triples.
std::int32_t triple_word(const Holder& holder, int c, TripleWord k) {
  return store::data_word(holder.d + 2 + 3 * c + k);
}

void set_triple_word(const Holder& holder, int c, TripleWord k, std::int32_t value) {
  if (c < 0 || c >= holder.triples) return;
  store::put_data_word(holder.d + 2 + 3 * c + k, value);
}

int find_triple(const Holder& holder, TripleWord k, std::int32_t h) {
  for (int c = 0; c < holder.triples; ++c) {
    if (triple_word(holder, c, k) == h) return c;
  }
  return -1;
}

void replace_in_triples(const Holder* holder, TripleWord k, std::int32_t h, std::int32_t value) {
  if (holder == nullptr) return;
  // Only the first match is replaced.
  const int c = find_triple(*holder, k, h);
  if (c >= 0) set_triple_word(*holder, c, k, value);
}

}  // namespace qz::vmi2
