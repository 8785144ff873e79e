// Element conversion and model copy of the header compaction.
#include "QZVMI2/internal/hdpack.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "common/storage.h"
#include "qzincl.h"
#include "qztypes.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::vmi2::hdpack {
namespace {

namespace store = qz::store;

// Words read, converted and written back at once in a list.
constexpr std::int64_t kListRun = 280;

// Types whose view, up and down words are not header indices to convert.
bool keeps_header_words(int t) {
  // For these types convert leaves the three header words alone but still converts the record's
  // owner word and the payload.
  switch (t) {
    case 2004: case 3001: case 3002: case 3003: case 3004: case 3005: case 3007: case 3099:
    case 3100: case 3120: case 3130: case 3140: case 3200: case 3400: case 3410: case 10821:
      return true;
    default:
      return false;
  }
}

// Types whose payload is a count followed by member indices. 9450 is left out of the range because
// payload converts its entries as plain indices, not as members.
bool is_set(int t) {
  switch (t) {
    case 3011: case 3012: case 3014: case 3015: case 3016: case 3018: case 3019: case 3020:
    case 3021: case 3030: case 3031: case 3032:
      return true;
    default:
      return t >= 9000 && t <= 9500 && t != 9450;
  }
}

}  // namespace

// The marks are indexed by data index and never cleared, so each pass needs a converter of its
// own. The size is at least 1 even for an empty data array.
ElementConverter::ElementConverter(Pass pass, std::int64_t data_end)
    : pass_(pass), data_end_(data_end), converted_(static_cast<std::size_t>(std::max<std::int64_t>(data_end, 1)), 0) {}

// Bounds are half open: with data_end_ 30, a record at 10 may be up to 20 words long. The minimum
// of 2 covers the length and owner words.
bool ElementConverter::record(std::int64_t d, std::int64_t& length) const {
  if (d < 1 || d >= data_end_) return false;
  length = store::data_word(d);
  return length >= 2 && length <= data_end_ - d;
}

// Fails on index 0, on an index at or past the end, and on a word already marked. Callers mark
// before converting, so a second conversion never reaches the stored word.
bool ElementConverter::mark(std::int64_t i) {
  if (i < 1 || i >= data_end_) return false;
  auto& m = converted_[static_cast<std::size_t>(i)];
  if (m != 0) return false;
  m = 1;
  return true;
}

bool ElementConverter::word(std::int64_t i, bool member) {
  if (!mark(i)) return false;
  // Conversion works on a local copy; a failure leaves the stored word as it was, and the check
  // pass discards the result.
  std::int32_t v = store::data_word(i);
  const int kind = pass_ == Pass::Check ? (member ? kCheckMember : kCheck) : (member ? kRewriteMember : kRewrite);
  if (C_tool1_ptrcv2(&v, kind) != 0) return false;
  if (pass_ == Pass::Rewrite) store::put_data_word(i, v);
  return true;
}

// Marks like word does, but hands C_mgrpl_ptrcvt the data index instead of a value, so nothing is
// written back here.
bool ElementConverter::word_through_ptrcvt(std::int64_t i, bool member) {
  if (!mark(i)) return false;
  const int kind = pass_ == Pass::Check ? (member ? kCheckMember : kCheck) : (member ? kRewriteMember : kRewrite);
  return C_mgrpl_ptrcvt(2, static_cast<int>(i), kind) == 0;
}

bool ElementConverter::run(std::int64_t first, std::int64_t count, bool member) {
  const int kind = pass_ == Pass::Check ? (member ? kCheckMember : kCheck) : (member ? kRewriteMember : kRewrite);
  std::array<std::int32_t, kListRun> buffer;
  for (std::int64_t done = 0; done < count;) {
    // Works in pieces of at most 280 words: 600 entries go as 280, 280 and 40.
    const std::int64_t n = std::min(kListRun, count - done);
    const std::int64_t at = first + done;
    for (std::int64_t k = 0; k < n; ++k) buffer[static_cast<std::size_t>(k)] = store::data_word(at + k);
    for (std::int64_t k = 0; k < n; ++k) {
      if (!mark(at + k) || C_tool1_ptrcv2(&buffer[static_cast<std::size_t>(k)], kind) != 0) {
        // Entries before k are already converted in the buffer, so they are written back and entry
        // k is not. The stored state then matches what word by word conversion would leave.
        if (pass_ == Pass::Rewrite) store::put_data_words(at, std::span<const std::int32_t>(buffer.data(), static_cast<std::size_t>(k)));
        return false;
      }
    }
    if (pass_ == Pass::Rewrite) store::put_data_words(at, std::span<const std::int32_t>(buffer.data(), static_cast<std::size_t>(n)));
    done += n;
  }
  return true;
}

// No mark is set, since converted_ covers data words only; convert must therefore run once per
// element in the rewrite pass.
bool ElementConverter::header(std::int32_t h, int w) {
  std::int32_t v = store::header_word(std::int64_t{h} + w);
  if (C_tool1_ptrcv2(&v, pass_ == Pass::Check ? kCheck : kRewrite) != 0) return false;
  if (pass_ == Pass::Rewrite) store::put_header_word(std::int64_t{h} + w, v);
  return true;
}

bool ElementConverter::list(std::int64_t b) {
  std::int64_t length = 0;
  // The owner word is converted first; a list of length 2 has no count word and is finished after
  // it.
  if (!record(b, length) || !word(b + 1, false)) return false;
  if (length < 3) return true;
  std::int64_t c = store::data_word(b + 2);
  if (c < 0) return false;
  // The stored count is capped by the room in the record: length 10 leaves 7 entries, so a count
  // of 9 converts 7. A negative count fails instead.
  c = std::min(c, length - 3);
  return run(b + 3, c, true);
}

// Picks the payload words that hold header indices by type. False means a failed conversion, while
// words a short payload lacks are skipped without failing. Clearing lists tells convert to stop
// after the payload; only type 3001 does so.
bool ElementConverter::payload(std::int32_t h, int t, int s, std::int64_t d, std::int64_t length, bool& lists) {
  (void)h;
  const std::int64_t p = length - 2;      // payload length
  const std::int64_t at = d + 2;          // payload word 0
  auto words = [&](std::int64_t from, std::int64_t to) {  // payload words from..to that exist
    for (std::int64_t i = from; i <= to && i < p; ++i) {
      if (!word(at + i, false)) return false;
    }
    return true;
  };
  auto counted = [&](bool member) {  // count in payload word 0, entries 1 to count
    if (p < 1) return true;
    std::int64_t c = store::data_word(at);
    if (c < 0) return false;
    c = std::min(c, p - 1);
    return run(at + 1, c, member);
  };
  lists = true;
  switch (t) {
    case 3001: {
      lists = false;
      // The count sits in payload word 21, so at least 22 words are needed. With 30 words, at most
      // 8 entries follow it.
      if (p <= 21) return true;
      std::int64_t c = store::data_word(at + 21);
      if (c < 0) return false;
      c = std::min(c, p - 22);
      return run(at + 22, c, false);
    }
    case 3002:
      // Converts the odd payload words 1, 3, 5 and so on, leaving the even ones as stored.
      for (std::int64_t i = 1; i < p; i += 2) {
        if (!word(at + i, false)) return false;
      }
      return true;
    case 3003: case 3140: case 3400: case 9450:
      return counted(false);
    case 3004:
      // Takes the first word of each complete group of four: a 10-word payload converts words 0
      // and 4.
      for (std::int64_t k = 0; k < p / 4; ++k) {
        if (!word_through_ptrcvt(at + 4 * k, false)) return false;
      }
      return true;
    case 3005:
      // Word 27 is skipped on purpose of layout: it is not converted as an index.
      return words(0, 26) && words(28, 28);
    case 3007:
      return words(0, 25) && words(27, 27);
    case 3410:
      return words(0, 24) && words(27, 30);
    case 3099:
      return words(0, 25);
    case 3110:
      // Takes the first word of each complete pair, so a 5-word payload converts words 0 and 2 and
      // leaves word 4.
      for (std::int64_t k = 0; k < p / 2; ++k) {
        if (!word(at + 2 * k, false)) return false;
      }
      return true;
    case 15:
      // Curves: subtypes 0, 1 and 4 keep a single pointer in their last
      // word, subtype 2 the member index of the curve it derives from.
      if (p < 1) return true;
      // The last word is d + length - 1. Without the p < 1 test, an empty payload would make this
      // the owner word d + 1, which convert has already marked, and the element would fail.
      if (s == 0 || s == 1 || s == 4) return word_through_ptrcvt(d + length - 1, false);
      if (s == 2) return word_through_ptrcvt(d + length - 1, true);
      return true;
    case 2001:  // detail reference: the detail it names
    case 2003:  // part element: the part instance it names
      if (p < 1) return true;
      return word_through_ptrcvt(d + length - 1, true);
    default:
      if (is_set(t)) return counted(true);
      return true;
  }
}

bool ElementConverter::convert(std::int32_t h) {
  std::array<std::int32_t, 12> hd{};
  // The header is copied before anything is converted, so type, record and list positions below
  // come from the words as they stood on entry.
  C_chk_gvmih4(hd.data(), h, 12);
  const int t = store::high_half(hd[0]);
  // The subtype is the byte below the type: a first word of 0x000F0201 gives type 15 and subtype
  // 2.
  const int s = (static_cast<std::uint32_t>(hd[0]) >> 8) & 0xFF;
  const std::int64_t d = hd[store::kHwData];
  std::int64_t length = 0;
  if (!record(d, length)) return false;
  if (!keeps_header_words(t)) {
    if (!header(h, store::kHwView) || !header(h, store::kHwUp) || !header(h, store::kHwDown)) return false;
  }
  if (!word(d + 1, false)) return false;
  bool lists = true;
  if (!payload(h, t, s, d, length, lists)) return false;
  if (!lists) return true;
  const std::int64_t a = hd[store::kHwAddData];
  if (a != 0 && t != 10821) {
    std::int64_t alength = 0;
    // Ownership counts only in the check pass, where h is compared with the stored owner; the
    // rewrite pass asks just for a valid record and converts its owner word.
    const bool owned = record(a, alength) && store::data_word(a + 1) == h;
    if (pass_ == Pass::Check && !owned) {
      // A record that is not this element's own is dropped from its header.
      store::put_header_word(std::int64_t{h} + store::kHwAddData, 0);
    } else if (!record(a, alength) || !word(a + 1, false)) {
      return false;
    }
  }
  const std::int64_t b = hd[store::kHwSetList];
  // Both lists go through the same marks as the record, so one list named twice in a pass fails.
  if (b != 0 && !list(b)) return false;
  const std::int64_t q = hd[store::kHwAttrList];
  if (q != 0 && !list(q)) return false;
  return true;
}

// The block comes from C_subcore_malloc, so it is released with free rather than the default
// delete[].
void ModelCopy::Free::operator()(std::int32_t* p) const { std::free(p); }

// Lays out headers, data, MODEL, details and values in one block, in the order restore reads them.
// Sizes are clamped to the slot's capacities, and a missing slot or array gives 0. Call restore
// only after this returned 0, since a failed cell read leaves the block partly filled.
int ModelCopy::take(std::int64_t header_words, std::int64_t data_words) {
  const qz::ModelSlot* s = store::current_slot();
  header_words_ = static_cast<std::size_t>(
      std::clamp<std::int64_t>(header_words, 0, s && s->header_block ? s->header_capacity : 0));
  data_words_ = static_cast<std::size_t>(
      std::clamp<std::int64_t>(data_words, 0, s && s->data_block ? s->data_capacity : 0));
  details_ = static_cast<std::size_t>(std::max(C_cel_gtdtcnt(), 0));
  values_ = static_cast<std::size_t>(std::max(C_cel_gtavcnt(), 0));
  const std::size_t words =
      header_words_ + data_words_ + MODEL.kWords + kDetailWords * details_ + kValueWords * values_;
  block_.reset(static_cast<std::int32_t*>(C_subcore_malloc(words * sizeof(std::int32_t))));
  if (!block_) return QZ_STORE_FULL;  // C_subcore_malloc raised the memory-full flag
  std::int32_t* at = block_.get();
  // A non-zero size implies a slot with this array, so the guard also keeps s from being
  // dereferenced when null.
  if (header_words_ != 0) std::memcpy(at, s->header_block, header_words_ * sizeof(std::int32_t));
  at += header_words_;
  if (data_words_ != 0) std::memcpy(at, s->data_block, data_words_ * sizeof(std::int32_t));
  at += data_words_;
  std::copy(MODEL.w, MODEL.w + MODEL.kWords, at);
  at += MODEL.kWords;
  for (std::size_t k = 0; k < details_; ++k, at += kDetailWords) {
    int slot = 0;
    // Cleared first, so words the call does not fill are 0 and not leftover heap contents.
    std::fill(at, at + kDetailWords, 0);
    if (C_cel_gtdtinf(0, static_cast<int>(k) + 1, reinterpret_cast<char*>(at), &slot) != 0) return 1;
  }
  for (std::size_t k = 0; k < values_; ++k, at += kValueWords) {
    std::fill(at, at + kValueWords, 0);
    if (C_cel_gtavinf(0, static_cast<int>(k) + 1, at, at + 4) != 0) return 1;
  }
  current_part_ = C_mgqry_getmcurp(MD.active());
  return 0;
}

// Walks the block with the sizes kept by take; each advance must match the one there or the later
// sections shift. Does nothing when no block is held.
void ModelCopy::restore() const {
  if (!block_) return;
  qz::ModelSlot* s = store::current_slot();
  const std::int32_t* at = block_.get();
  if (s != nullptr && header_words_ != 0) std::memcpy(s->header_block, at, header_words_ * sizeof(std::int32_t));
  at += header_words_;
  if (s != nullptr && data_words_ != 0) std::memcpy(s->data_block, at, data_words_ * sizeof(std::int32_t));
  at += data_words_;
  std::copy(at, at + MODEL.kWords, MODEL.w);
  at += MODEL.kWords;
  for (std::size_t k = 0; k < details_; ++k, at += kDetailWords) {
    int slot = 0;
    C_cel_addtinf(0, static_cast<int>(k) + 1, reinterpret_cast<const char*>(at), &slot);
  }
  C_cel_fravdt(MD.current());
  for (std::size_t k = 0; k < values_; ++k, at += kValueWords) {
    C_cel_adavinf(0, static_cast<int>(k) + 1, at, at + 4);
  }
  C_mgoper_setmcurp(current_part_, MD.active());
}

}  // namespace qz::vmi2::hdpack
