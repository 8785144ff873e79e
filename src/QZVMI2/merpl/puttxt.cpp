// Writes a text element (type 1000): a new one (mode 1), a new temporary one
// (mode 3) or the given one rewritten (mode 2). The payload is 16 words of
// position and packed parameters, then the text area: the text bytes
// padded to a whole word with the blank of the element's code set. A text
// longer than its text area (516 bytes of single-byte blanks, or 512 bytes
// of two-byte blanks for the other code sets) is refused with status 1, so
// the stored length always matches the words written. Used by the text
// services for every text they make or change.
#include <cstring>
#include <vector>

#include "common/model_word.h"
#include "qzincl.h"
#include "qznls.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kHeadWords = 16;

bool single_byte_set(int subtype) { return subtype == 0 || subtype == 3 || subtype == 4 || subtype == 5; }

void put_real(std::vector<std::int32_t>& w, int at, double v) { std::memcpy(&w[static_cast<std::size_t>(at)], &v, 8); }

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_puttxt(int mode, const double* position, const TextParameters* parameters,
                                       int length, const char* text, ElementPointer* element, int* status) {
  if (length < 0 || (mode != 1 && mode != 2 && mode != 3)) return;
  int local = 0;
  int& s = status != nullptr ? *status : local;
  if (position == nullptr || parameters == nullptr || element == nullptr || (length > 0 && text == nullptr)) {
    s = 1;
    return;
  }
  const int subtype = mode == 2 ? C_mgqry_getsgt(element) : KANJI.word(8);
  const int area = single_byte_set(subtype) ? 516 : 512;
  if (length > area) {
    s = 1;
    return;
  }
  const int words = (length + 3) / 4;
  const int total = words + kHeadWords;

  // The text area: blanks of the code set, then the text over them.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(area));
  if (single_byte_set(subtype)) {
    std::memset(bytes.data(), 0x20, bytes.size());
  } else {
    const unsigned char sjis_blank[2] = {0x81, 0x40};
    const unsigned char* blank = NLS_code_object(subtype, sjis_blank);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      bytes[i] = blank[0];
      bytes[i + 1] = blank[1];
    }
  }
  if (length > 0) std::memcpy(bytes.data(), text, static_cast<std::size_t>(length));

  // The record: reals as doubles, packed integers, position, text.
  std::vector<std::int32_t> record(static_cast<std::size_t>(total), 0);
  put_real(record, 0, parameters->reals[0]);
  std::int32_t ints[9];
  std::memcpy(ints, parameters->ints, sizeof ints);
  C_meqry_txtp2(0, ints, &record[2]);
  put_real(record, 3, position[0]);
  put_real(record, 5, position[1]);
  put_real(record, 7, parameters->reals[1]);
  C_meqry_txtp6(0, ints + 7, &record[9]);
  put_real(record, 10, parameters->reals[2]);
  put_real(record, 12, parameters->reals[3]);
  put_real(record, 14, parameters->reals[4]);
  std::memcpy(&record[kHeadWords], bytes.data(), 4 * static_cast<std::size_t>(words));

  if (mode == 2) {
    C_mgrpl_repdat(element, total, record.data(), &s);
  } else {
    const std::int32_t values[QZ_HEADER_VALUES] = {1000, subtype, 1};
    ElementPointer made{MD.current(), 0};
    if (mode == 1) {
      C_mgcrt_stoelm_l(values, total, record.data(), qz::vmi::Word{}, &made, &s);
    } else {
      C_mgcrt_stoelt_l(values, total, record.data(), qz::vmi::Word{}, &made, &s);
    }
    if (s != 0) return;
    *element = made;
  }
  if (s != 0) return;
  C_mgrpl_replce_l(element, total, 0, record.data());
}
