// Conversion of all texts of a model between the native code of the
// installation and the common code in the stored byte order: before a
// drawing is saved (direction 1) and after it is loaded or saved (0).
//
// The walk visits every header slot once and converts text elements (type
// 1000, text from payload word 16) and attribute elements (type 3008, text
// from payload byte 8). The writes address the arrays directly, as the
// conversion must (no edit gate, no change of the current model, no changed
// mark), through the grow steps of the element storage.
//
// Workload: every text of a drawing at each load and save; 100,000 texts are
// a large drawing. One work buffer serves the whole walk. Per element the
// walk makes one model query (the payload length, which also tells a live
// element with a whole record) and reads the header fields from the header
// words; a text element's words are converted from the data array into the
// buffer in one pass (byte exchanges and table step together) and written
// back with one data write.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "QZNLS/nls/nls_internal.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznls.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {

using qz::nls::is_dimension_text;

constexpr int kText = 1000;
constexpr int kAttribute = 3008;
constexpr int kTextWord = 16;         // payload word of a text element's first text byte
constexpr int kAttributeByte = 8;     // payload byte of an attribute's first text byte
constexpr int kAttributeMax = 512;    // most text bytes an attribute holds

// What the tables decide for one text.
struct Decision {
  bool skip = false;  // leave the element untouched
  int from = 0;       // conversion code of the text as found
  int to = 0;         // conversion code of the text as written
  int subtype = 0;    // new subtype
  int language = 0;   // new conversion language
};

// Direction 0: after a load or a save, back to the native code.
Decision after_load(int L, int s, int g) {
  if (s < 10) return {false, 0, 0, s, g == 0 ? 1 : g};
  const bool sjis_form = s == 10 || s == 11 || s == 20;
  if (L == qz::nls::kJapanese) {
    if (sjis_form) return {true};
    if (g == 0 || g == 1) return {false, 1, -1, s - 2, 0};
    return {false, g, g, s, g};
  }
  if (sjis_form) return {false, -1, 1, s + 2, 1};
  if (g == 0) return {false, 1, 1, s, 1};
  if (g == L) return {false, L, -L, s + 2, 0};
  return {false, g, g, s, g};
}

// Direction 1: before a save, to the common code.
Decision before_save(int L, int s, int g) {
  if (s < 10) return {false, 0, 0, s, g == 0 ? L : g};
  // A common-code text without a language belongs to the installation's
  // language; binding it here makes the save exchange its bytes as the load
  // will exchange them back.
  const int bound = g == 0 ? L : g;
  if (L == qz::nls::kJapanese) {
    if (qz::nls::is_common_subtype(s)) return {false, bound, bound, s, bound};
    return {true};
  }
  if (s == 14 || s == 15 || s == 24) return {false, -L, L, s - 2, L};
  // A Shift-JIS text is stored as it is, as a Japanese installation stores
  // it: exchanging its bytes here would garble it, since every load reads
  // these subtypes unexchanged.
  if (s == 10 || s == 11 || s == 20) return {true};
  return {false, bound, bound, s, bound};
}

// A work buffer of words from the allocation wrappers, grown on demand and
// freed when the walk ends.
class WorkBuffer {
 public:
  WorkBuffer() = default;
  WorkBuffer(const WorkBuffer&) = delete;
  WorkBuffer& operator=(const WorkBuffer&) = delete;
  ~WorkBuffer() { std::free(words_); }

  // Room for n words, or nullptr (memory-full flag raised by the wrapper).
  std::int32_t* reserve(std::int64_t n) {
    if (n <= capacity_) return words_;
    if (n > qz::store::kMaxArrayWords) return nullptr;
    void* grown = C_subcore_realloc(words_, static_cast<std::size_t>(n) * sizeof(std::int32_t));
    if (grown == nullptr) return nullptr;
    words_ = static_cast<std::int32_t*>(grown);
    capacity_ = n;
    return words_;
  }

 private:
  std::int32_t* words_ = nullptr;
  std::int64_t capacity_ = 0;
};

std::uint16_t payload_half(const std::int32_t* words, int k) {
  std::uint16_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(words) + 2 * k, 2);
  return v;
}

void set_payload_half(std::int32_t* words, int k, std::uint16_t v) {
  std::memcpy(reinterpret_cast<unsigned char*>(words) + 2 * k, &v, 2);
}

// Header word i of the model whose slot is given, 0 outside its header
// array (as the storage readers give it).
std::int32_t header_word(const qz::ModelSlot& slot, std::int64_t i) {
  if (slot.header_block == nullptr || i < 1 || i > static_cast<std::int64_t>(slot.header_capacity)) return 0;
  return slot.header_block[i - 1];
}

// Writes the high byte of header halfword j (j >= 1), keeping the rest of
// its word: one grow step for the word, then the byte in place.
void put_high_byte(std::int64_t j, int value) {
  const std::int64_t idx = (j + 1) / 2;
  if (!qz::store::grow_header(idx)) return;
  std::int32_t& word = qz::store::current_slot()->header_block[idx - 1];
  const int shift = (j % 2 != 0) ? 8 : 24;  // odd halfwords are the low half
  const auto u = static_cast<std::uint32_t>(word);
  word = static_cast<std::int32_t>((u & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value & 0xFF) << shift));
}

// Converts the n text bytes at `source` into `target` (the same buffer or
// another) by the decision: in direction 0 the cells are exchanged first
// when the text's code is above 0, then converted from code to code, and in
// direction 1 exchanged afterwards when the new code is above 0. The usual
// steps (none, or between a native code and its own common code) take one
// pass over the bytes.
void convert_text(int direction, const Decision& d, const unsigned char* source, unsigned char* target, int n) {
  const bool swap_before = direction == 0 && d.from > 0;
  const bool swap_after = direction == 1 && d.to > 0;
  const std::uint16_t* one_step = d.from == -d.to ? qz::nls::step_table(d.from) : nullptr;
  if (d.from == d.to || one_step != nullptr) {
    qz::nls::convert_cells_ordered(one_step, swap_before, swap_after, source, target, n);
    return;
  }
  if (source != target) std::memmove(target, source, static_cast<std::size_t>(n));
  if (swap_before) qz::nls::swap_cells(target, n);
  NLS_code_cvtall(d.from, target, d.to, target, n);
  if (swap_after) qz::nls::swap_cells(target, n);
}

// Converts the text element or attribute element at h of the current model.
// The header fields come straight from the header words: type and subtype
// from word h, the conversion language from the high byte of word h + 1.
void convert_element(int direction, int L, std::int64_t h, WorkBuffer& buffer) {
  const qz::ModelSlot* slot = qz::store::current_slot();
  if (slot == nullptr) return;
  const std::int32_t type_word = header_word(*slot, h);
  const int type = qz::store::high_half(type_word);
  if (type != kText && type != kAttribute) return;
  // The payload length is 0 for an element that is not live (the pointer
  // check refuses it) and for a damaged record; both forms skip such an
  // element below, so this one query stands for the pointer check too.
  const ElementPointer e{MD.current(), static_cast<std::int32_t>(h)};
  const int payload = C_mgqry_getdleng(&e);
  // A record that claims more words than the data array holds is damaged.
  if (payload > static_cast<std::int64_t>(slot->data_capacity)) return;
  const std::int32_t data_index = header_word(*slot, h + qz::store::kHwData);
  // The whole record (length and owner words, then the payload) must lie in
  // the data block before its words are read in place.
  if (data_index < 1 || std::int64_t{data_index} + 1 + payload > static_cast<std::int64_t>(slot->data_capacity)) return;

  int s = 0;
  int n = 0;
  std::int32_t* words = nullptr;
  const unsigned char* source = nullptr;
  unsigned char* text = nullptr;
  int text_words = 0;
  if (type == kText) {
    text_words = payload - kTextWord;
    if (text_words <= 0) return;
    words = buffer.reserve(text_words);
    if (words == nullptr) return;
    // The payload length above is that of a whole record inside the data
    // array, so its text words are read in place; the conversion writes
    // them into the work buffer, which is then written back.
    source = reinterpret_cast<const unsigned char*>(slot->data_block + (std::int64_t{data_index} + 1 + kTextWord));
    s = (type_word >> 8) & 0xFF;
    n = 4 * text_words;
    text = reinterpret_cast<unsigned char*>(words);
  } else {
    if (payload < 2) return;
    words = buffer.reserve(payload);
    if (words == nullptr || C_mgqry_retrve_l(&e, payload, 0, words) != 0) return;
    s = static_cast<std::int16_t>(payload_half(words, 1));
    const int count = payload_half(words, 2);
    n = count == 0 ? 256 : count;
    if (is_dimension_text(s)) n *= 2;
    // The count comes from the model: never take more than the payload or
    // an attribute's limit holds.
    n = std::min({n, kAttributeMax, 4 * payload - kAttributeByte});
    text = reinterpret_cast<unsigned char*>(words) + kAttributeByte;
    source = text;
  }
  const int g = (static_cast<std::uint32_t>(header_word(*slot, h + 1)) >> 24) & 0xFF;

  const Decision d = direction == 0 ? after_load(L, s, g) : before_save(L, s, g);
  if (d.skip) return;
  if (n > 0) convert_text(direction, d, source, text, n);

  if (type == kText) {
    qz::store::put_data_words(std::int64_t{data_index} + 2 + kTextWord,
                              {words, static_cast<std::size_t>(text_words)});
    put_high_byte(2 * h - 1, d.subtype);
  } else {
    if (direction == 0) n = NLS_code_txtlen(d.subtype, reinterpret_cast<const char*>(text), n);
    if (n > 0) {
      const int count = is_dimension_text(d.subtype) ? n / 2 : n;
      set_payload_half(words, 1, static_cast<std::uint16_t>(d.subtype));
      set_payload_half(words, 2, static_cast<std::uint16_t>(count >= 256 ? 0 : count));
    } else {
      set_payload_half(words, 1, 0);
      set_payload_half(words, 2, 0);
    }
    qz::store::put_data_words(std::int64_t{data_index} + 2, {words, static_cast<std::size_t>(payload)});
  }
  put_high_byte(2 * h + 2, d.language);
}

}  // namespace

QZ_EXTERN_C QZ_API int NLS_code_cnvmain(int direction, int model) {
  const std::int32_t kept_current = MD.current();
  const std::int32_t kept_active = MD.active();
  if (C_mltmi_miactv(model) != 0 || C_mltmi_micrnt(MD.active()) != 0) return -1;

  const int L = NLS_code_getlang();
  {
    WorkBuffer buffer;
    for (std::int64_t h = 1; h <= MODEL.word(4); h += qz::store::kHeaderWords) {
      convert_element(direction, L, h, buffer);
    }
  }

  if (C_mltmi_miactv(kept_active) != 0 || C_mltmi_micrnt(kept_current) != 0) return -1;
  return 0;
}
