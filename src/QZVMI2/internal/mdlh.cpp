// Model-header record access of the model writers.
#include "QZVMI2/internal/mdlh.h"

#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace qz::vmi2 {

bool make_active_current() { return C_mltmi_micrnt(MD.active()) == 0; }

ElementPointer model_header() { return {MD.current(), kModelHeader}; }

// The result is a payload word number to pass on to the payload access below; -1 for an unlisted
// type is refused there as outside the record.
int mdlh_word(int type) {
  switch (type) {
    case 3110: return 25;  // pattern table
    case 3100: return 26;  // colour table
    case 3120: return 27;  // width table
    case 3200: return 28;  // overlay list
    case 2004: return 29;
    case 3017: return 30;
    case 3300: return 31;
    case 3400: return 34;
    case 3140: return 35;  // raster list
    default: return -1;
  }
}

// Data indices start at 1, so 0 is free to mean failure. A record of length 10 has payload words 0
// to 7, since its length and owner words come first. The caller must pass an h that starts a slot.
std::int64_t payload_index(std::int32_t h, std::int64_t w) {
  if (h < 1 || w < 0) return 0;
  const std::int64_t d = store::header_word(std::int64_t{h} + store::kHwData);
  if (d < 1) return 0;
  const std::int64_t length = store::data_word(d);
  if (w >= length - 2) return 0;
  return d + 2 + w;
}

// A stored 0 and a word outside the record look alike here; use payload_index where the difference
// matters.
std::int32_t payload_word(std::int32_t h, std::int64_t w) {
  const std::int64_t i = payload_index(h, w);
  return i == 0 ? 0 : store::data_word(i);
}

bool put_payload_word(std::int32_t h, std::int64_t w, std::int32_t value) {
  const std::int64_t i = payload_index(h, w);
  return i != 0 && store::put_data_word(i, value);
}

bool put_payload_words(std::int32_t h, std::int64_t w, std::span<const std::int32_t> words) {
  if (words.empty()) return true;
  const std::int64_t first = payload_index(h, w);
  // The run is contiguous, so testing its two ends covers it, and this happens before the first
  // write: 18 words from word 3 need word 20 to exist.
  if (first == 0 || payload_index(h, w + static_cast<std::int64_t>(words.size()) - 1) == 0) return false;
  return store::put_data_words(first, words);
}

bool put_packed_byte(int shift, int value) {
  // With shift 8 and value 5, the mask is 0xFF00 and 0x00120304 becomes 0x00120504. Bits of the
  // value above its low byte are masked off, so they cannot spill into the neighbouring byte.
  const std::uint32_t mask = 0xFFu << shift;
  const auto old = static_cast<std::uint32_t>(payload_word(kModelHeader, kMhPacked));
  const std::uint32_t merged = (old & ~mask) | ((static_cast<std::uint32_t>(value) << shift) & mask);
  return put_payload_word(kModelHeader, kMhPacked, static_cast<std::int32_t>(merged));
}

int payload_length(const ElementPointer& e) { return C_mgqry_getdleng(&e); }

std::vector<std::int32_t> read_payload(const ElementPointer& e) {
  const int n = payload_length(e);
  std::vector<std::int32_t> words(static_cast<std::size_t>(n > 0 ? n : 0));
  // A failed read empties the vector, so callers get either the whole payload or nothing.
  if (n > 0 && C_mgqry_retrve_l(&e, n, 0, words.data()) != 0) words.clear();
  return words;
}

// Going from 10 to 7 payload words sets the length word to 9 and leaves a free record of 3 words
// at d + 9. An equal or larger new size changes nothing.
void shorten_record(std::int64_t d, std::int64_t old_payload, std::int64_t new_payload) {
  if (new_payload >= old_payload) return;
  store::put_data_word(d, static_cast<std::int32_t>(new_payload + 2));
  const std::int64_t left = old_payload - new_payload;
  const std::int64_t tail = d + 2 + new_payload;
  // A free record needs a length and an owner word, so a single leftover word can hold neither
  // form and is zeroed.
  if (left == 1) {
    store::put_data_word(tail, 0);
  } else {
    store::put_data_word(tail, static_cast<std::int32_t>(left));
    store::put_data_word(tail + 1, 0);
  }
}

}  // namespace qz::vmi2
