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
// a large drawing. One work buffer serves the whole walk.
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

// Converts one element's text of n bytes in place by the decision.
void convert_text(int direction, const Decision& d, unsigned char* text, int n) {
  if (direction == 0 && d.from > 0) qz::nls::swap_cells(text, n);
  if (d.from != d.to) NLS_code_cvtall(d.from, text, d.to, text, n);
  if (direction == 1 && d.to > 0) qz::nls::swap_cells(text, n);
}

// Converts the text element or attribute element at h of the current model.
void convert_element(int direction, int L, std::int64_t h, WorkBuffer& buffer) {
  const ElementPointer e{MD.current(), static_cast<std::int32_t>(h)};
  int status = 1;
  C_mgqry_ptrchk(&e, &status);
  if (status != 0) return;
  const int type = C_mgqry_getgt(&e);
  if (type != kText && type != kAttribute) return;

  const qz::ModelSlot* slot = qz::store::current_slot();
  const int payload = C_mgqry_getdleng(&e);
  // A record that claims more words than the data array holds is damaged.
  if (slot == nullptr || payload > static_cast<std::int64_t>(slot->data_capacity)) return;
  const std::int32_t data_index = qz::store::header_word(h + qz::store::kHwData);

  int s = 0;
  int n = 0;
  std::int32_t* words = nullptr;
  unsigned char* text = nullptr;
  int text_words = 0;
  if (type == kText) {
    text_words = payload - kTextWord;
    if (text_words <= 0) return;
    words = buffer.reserve(text_words);
    if (words == nullptr || C_mgqry_retrve_l(&e, text_words, kTextWord, words) != 0) return;
    s = C_mgqry_getsgt(&e);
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
  }
  const int g = C_mgqry_gethend1(&e);

  const Decision d = direction == 0 ? after_load(L, s, g) : before_save(L, s, g);
  if (d.skip) return;
  if (n > 0) convert_text(direction, d, text, n);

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
