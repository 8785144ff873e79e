// Fuzz target of the dimension value text and the text composition on
// damaged settings and stored texts: each input fills the settings that
// steer the value texts (units, display forms, decimals codes, deviations,
// tolerance and user texts, prefix texts, height mode, boxed flag,
// dimension type, command, dual layout, zero suppression, the indent of
// DMTXT), stores a dimension text of input subtype and bytes as the text
// member in DMSPC slot 4, and composes the text of an input value into the
// whole text of DMTXT, as the dimension text function does; then every value
// piece, the number and angle formatters, the zero suppression and the
// marker removal run on it. No piece may run past its field (80 bytes for
// the value texts, 512 for the composed text), nothing may crash or touch
// memory outside the blocks and the callers' buffers, and the stored-text
// form must leave DMTXT as it was.
//
// Input: 16 words of settings, 4 doubles (value, two deviations, units
// value), 96 bytes of user and tolerance texts, 176 bytes of prefix texts,
// a text subtype byte, a text length byte and the text bytes.
//
// Workload: inputs below one kilobyte; one model per input.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/text_out.h"
#include "fuzz_model.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzvmi2.h"

namespace {

using qz::fuzz::read;
namespace dta = qz::dm::dta;
namespace txt = qz::dm::txt;

// Calls f with a buffer of `room` bytes and a guard after it, and aborts
// when the reported length or the guard shows a write past the room.
template <class F>
void within(int room, F f) {
  std::array<char, 600> buf;
  buf.fill('\x5a');
  int n = 0;
  f(buf.data(), &n);
  if (n < 0 || n > room) std::abort();
  for (std::size_t i = static_cast<std::size_t>(room); i < buf.size(); ++i) {
    if (buf[i] != '\x5a') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qz::fuzz::fresh_model();
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  std::int32_t w[16];
  for (auto& x : w) x = read<std::int32_t>(p, end);
  const double value = read<double>(p, end);
  const double upper = read<double>(p, end);
  const double lower = read<double>(p, end);
  const double units = read<double>(p, end);

  DMDTA.word(dta::kPrimaryUnit) = w[0];
  DMDTA.word(dta::kPrimaryForm) = w[1];
  DMDTA.word(dta::kLengthDecimals) = w[2];
  DMDTA.word(dta::kAngleDecimals) = w[3];
  DMDTA.word(dta::kSecondaryDecimals) = w[4];
  DMDTA.word(dta::kSecondaryLayout) = w[5];
  DMDTA.word(dta::kValueTextSwitch) = w[6];
  DMDTA.word(dta::kMenuItem) = w[7];
  DMDTA.word(dta::kSecondaryUnit) = w[8];
  DMDTA.word(dta::kSecondaryForm) = w[9];
  DMDTA.word(dta::kDevTolHeight) = w[10];
  DMDTA.word(dta::kDimensionType) = w[11];
  DMDTA.word(dta::kBoxedText) = w[12];
  DMCM2.word(qz::dm::cm2::kZeroSuppression) = w[13];
  DMTXT.word(txt::kIndentWord) = w[14];
  DMDTA.set_real(dta::kPrimaryUpperDevByte, upper);
  DMDTA.set_real(dta::kPrimaryLowerDevByte, lower);
  DMDTA.set_real(dta::kSecondaryUpperDevByte, lower);
  DMDTA.set_real(dta::kSecondaryLowerDevByte, upper);
  UNITS.set_real(0, units);
  for (std::size_t i = 0; i < dta::kUserAreaBytes; ++i) DMDTA.bytes(dta::kUserTextsByte + i, 1)[0] = read<std::uint8_t>(p, end);
  for (std::size_t i = 0; i < dta::kPrefixAreaBytes; ++i) DMDTA.bytes(dta::kPrefixTextsByte + i, 1)[0] = read<std::uint8_t>(p, end);

  // The stored dimension text, as the text member of the dimension in hand.
  const int subtype = read<std::uint8_t>(p, end);
  const std::size_t len = std::min<std::size_t>(read<std::uint8_t>(p, end) * 2u, static_cast<std::size_t>(end - p));
  KANJI.word(8) = subtype;
  TextParameters tp{};
  tp.reals[0] = 3.5f;
  const double at[2] = {0.0, 0.0};
  ElementPointer text{};
  int st = 1;
  C_merpl_puttxt(1, at, &tp, static_cast<int>(len), reinterpret_cast<const char*>(p), &text, &st);
  qz::dm::set_slot(qz::dm::kSlotText, text);

  // Composition into the whole text, then the caller's suppression.
  char* whole = reinterpret_cast<char*>(DMTXT.bytes(txt::kWholeByte, txt::kWholeBytes).data());
  int n = 0;
  C_fkdm1_digits(0, w[15], value, whole, &n);
  if (n < 0 || n > qz::dm::kComposedRoom) std::abort();
  const std::size_t words[4] = {txt::kPrimaryLenWord, txt::kPrimaryTolLenWord, txt::kSecondaryLenWord,
                                txt::kSecondaryTolLenWord};
  const int rooms[4] = {80, 512, 80, 80};
  for (int k = 0; k < 4; ++k) {
    const int m = DMTXT.word(words[k]);
    if (m < 0 || m > rooms[k]) std::abort();
  }
  C_utdim_dsply0(w[13], &n, whole);
  if (n < 0 || n > qz::dm::kComposedRoom) std::abort();

  // Every piece and formatter on its own, in guarded buffers.
  std::array<unsigned char, 1492> saved{};
  for (int mode : {1, 2, 3, -1, -2, 0, 4}) {
    within(80, [&](char* b, int* m) { C_utdim_dimtxt(mode, value, w[2], b, m); });
  }
  DMDTA.word(dta::kPrimaryUnit) = 0;
  std::memcpy(saved.data(), DMTXT.bytes(0, saved.size()).data(), saved.size());
  within(80, [&](char* b, int* m) { C_utdim_digmod(1, value, upper, w[2], b, m); });
  if (std::memcmp(saved.data(), DMTXT.bytes(0, saved.size()).data(), saved.size()) != 0) std::abort();
  DMDTA.word(dta::kPrimaryUnit) = w[0];
  within(80, [&](char* b, int* m) { C_utdim_digmod(1, value, upper, w[2], b, m); });
  within(80, [&](char* b, int* m) { C_utdim_angtxt(value, w[3], b, m); });
  std::array<char, 520> copy{};
  int cn = static_cast<int>(len);
  std::memcpy(copy.data(), p, len);
  C_tool1_delff(4, subtype, &cn, copy.data());
  if (cn < 0 || cn > static_cast<int>(len)) std::abort();
  C_utdim_dsply0(3, &cn, copy.data());
  if (cn < 0 || cn > static_cast<int>(len)) std::abort();
  return 0;
}
