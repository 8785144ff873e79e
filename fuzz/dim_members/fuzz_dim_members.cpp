// Fuzz target of the shared dimensioning services on damaged dimension
// sets: each input becomes a dimension set of an input type and subtype
// whose members are a special-data element of input doubles, a text of
// input subtype and payload words, a dimension line of input type (line,
// arc, curve or offset curve naming the curve) and kind with input words,
// and a witness line. Slot loading, the text split and join, the centre of
// the dimension line, the completeness check, the text half width, the text
// move and the justification ends then run on it. None may crash or touch
// memory outside the arrays and the callers' buffers, and the model must
// stay sound.
//
// Input: byte 0 set type (3015 + byte % 7), byte 1 set subtype, byte 2 text
// subtype, byte 3 dimension-line form (0 line, 1 arc, 2 curve, 3 offset
// curve of that curve), byte 4 its kind, byte 5 text payload words (at most
// 160), byte 6 curve payload words (at most 200), byte 7 special doubles (at
// most 8), byte 8 DMDTA word 13, then the text words, the curve words, the
// special doubles and 5 doubles of the witness line.
//
// Workload: inputs below two kilobytes; one model per input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "fuzz_model.h"
#include "support/qz_model.h"

namespace {

using qz::fuzz::read;
using qz::fuzz::store_words;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const int model = qz::fuzz::fresh_model();
  const std::uint8_t* p = data + 9;
  const std::uint8_t* end = data + size;
  auto words = [&](std::size_t n) { return qz::fuzz::read_words(p, end, n); };
  const auto text_words = words(std::min<std::size_t>(data[5], 160));
  const auto curve_words = words(std::min<std::size_t>(data[6], 200));
  std::vector<double> special(std::min<std::size_t>(data[7], 8));
  for (double& d : special) d = read<double>(p, end);
  std::vector<std::int32_t> wit(10);
  for (auto& x : wit) x = read<std::int32_t>(p, end);
  DMDTA.word(qz::dm::dta::kTypeStyle) = data[8] & 1;

  const ElementPointer text = store_words(1000, data[2], text_words);
  ElementPointer line{};
  switch (data[3] % 4) {
    case 0: line = store_words(2, data[4], std::vector<std::int32_t>(curve_words.begin(), curve_words.begin() + std::min<std::size_t>(curve_words.size(), 10))); break;
    case 1: line = store_words(3, data[4], std::vector<std::int32_t>(curve_words.begin(), curve_words.begin() + std::min<std::size_t>(curve_words.size(), 10))); break;
    case 2: line = store_words(15, data[4] % 5, curve_words); break;
    default: {
      const ElementPointer base = store_words(15, data[4] % 5, curve_words);
      std::vector<std::int32_t> off(11);
      std::copy_n(curve_words.begin(), std::min<std::size_t>(curve_words.size(), 10), off.begin());
      off[10] = base.index + (data[4] & 0x80 ? 12 : 0);
      line = store_words(15, 2, off);
      break;
    }
  }
  const ElementPointer witness = store_words(2, 2, wit);
  const std::int32_t sv[QZ_HEADER_VALUES] = {3009, 0, 1};
  ElementPointer sub{};
  int st = 0;
  int work = 0;  // the store's work word, not read
  C_mgcrt_stoelm(sv, static_cast<int>(special.size()), qz::fuzz::words_address(special), &work, &sub, &st);
  if (st != 0) std::abort();
  ElementPointer members[] = {sub, line, witness, text, {model, 0}};
  ElementPointer set{};
  C_mecrt_makset(3015 + data[0] % 7, data[1], 1, members, &set, &st);
  if (st != 0) return 0;

  C_fkdm2_dmprim(&set);
  C_fkdm1_dmbrkt(1, &text);
  C_fkdm1_dmbrkt(2, &text);
  double centre[2] = {0, 0};
  C_fkdm1_dmactr(&set, centre);
  C_fkdm2_dmchck(&set);
  double half = 0.0;
  C_fkdm2_dmtlen(&text, &half);
  const double to[2] = {centre[0] + 1.0, centre[1] + 1.0};
  C_fkdm2_dmtxtm(&set, to);
  const double a[2] = {0, 0}, b[2] = {10, 0}, v[2] = {0, 1};
  double out[2] = {0, 0};
  C_fkdm2_jstang(1, &set, a, b, v, v, out);
  C_fkdm2_jstang2(7, &set, &witness, &line, a, b, out);
  C_fkdm2_rddpos(1, &line, &witness, &text);
  C_fkdm2_dt2pos(3015, &line, &text);
  if (!qz::test::check_model(model).empty()) std::abort();
  return 0;
}
