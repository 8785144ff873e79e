// Fuzz target of the dimension type conversion, the text clearance, the
// crossing test, the radius data check and the range re-computation on
// damaged dimension sets, as a loaded drawing brings them: a set of input
// type, subtype and side-table halfword whose members are a special-data
// element of input doubles, two dimension-line pieces of input form (line,
// arc or curve) and words, a tail line, an additional line and a text of
// input words. The load conversion, the clearance, the tests and the save
// conversion then run on it. None may crash or touch memory outside the
// arrays, and the model must stay sound.
//
// Input: byte 0 set type (3015 + byte % 7), byte 1 set subtype, bytes 2-3
// the side-table halfword, byte 4 the form of the pieces (0 line, 1 arc,
// 2 curve), byte 5 curve payload words (at most 120), byte 6 special
// doubles (at most 8), byte 7 text payload words (at most 40), byte 8 JVSSR
// word 4 and the hide bit of the second piece (bit 1), then the special
// doubles, the words of the two pieces (10 each), of the tail and the
// additional line (10 each), the curve words and the text words.
//
// Workload: inputs below two kilobytes; one model per input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "common/storage.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzvmi2.h"
#include "fuzz_model.h"
#include "support/qz_model.h"

namespace {

using qz::fuzz::read;
using qz::fuzz::store_words;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const int model = qz::fuzz::fresh_model();
  UNITS.set_real(0, 25.4);
  const std::uint8_t* p = data + 9;
  const std::uint8_t* end = data + size;
  auto words = [&](std::size_t n) { return qz::fuzz::read_words(p, end, n); };
  std::vector<double> special(std::min<std::size_t>(data[6], 8));
  for (double& d : special) d = read<double>(p, end);
  const auto first_words = words(10), second_words = words(10), tail_words = words(10), extra_words = words(10);
  const auto curve_words = words(std::min<std::size_t>(data[5], 120));
  const auto text_words = words(std::min<std::size_t>(data[7], 40));
  JVSSR.word(4) = data[8] & 1;

  const int form = data[4] % 3;
  const int piece_type = form == 0 ? 2 : form == 1 ? 3 : 15;
  const ElementPointer first = store_words(piece_type, 1, form == 2 ? curve_words : first_words, 1, 1, 1);
  const ElementPointer second = store_words(form == 2 ? 15 : piece_type, 6, form == 2 ? curve_words : second_words, 1, 1, 1);
  if (data[8] & 2) C_mgrpl_sethidb(1, &second);
  const ElementPointer tail = store_words(2, 2, tail_words);
  const ElementPointer extra = store_words(2, 12, extra_words);
  const ElementPointer text = store_words(1000, 3, text_words);
  const std::int32_t sv[QZ_HEADER_VALUES] = {3009, 0, 1};
  ElementPointer sub{};
  int st = 0;
  int work = 0;  // the store's work word, not read
  C_mgcrt_stoelm(sv, static_cast<int>(special.size()), qz::fuzz::words_address(special), &work, &sub, &st);
  if (st != 0) std::abort();
  ElementPointer members[] = {sub, first, second, tail, extra, text, {model, 0}};
  ElementPointer set{};
  C_mecrt_makset(3015 + data[0] % 7, data[1], 1, members, &set, &st);
  if (st != 0) return 0;
  // The side-table halfword as the file brought it.
  qz::store::put_header_half(2 * static_cast<std::int64_t>(set.index) + 2,
                             static_cast<std::int16_t>(data[2] | data[3] << 8));

  C_utdim_cvdimtyp(0);
  C_fkdm2_dmprim(&set);
  C_fkdm2_isoans(&set, &st);
  C_utdim_ckanswit(&set);
  C_utdim_ckrdiadt(&set);
  C_utdim_ansmod(&set);
  C_utdim_cvdimtyp(1);
  if (!qz::test::check_model(model).empty()) std::abort();
  return 0;
}
