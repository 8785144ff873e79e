// Fuzz target of the offset functions: each input becomes one element of
// the type and subtype it names with its payload words as given (a damaged
// line, arc, text, curve, offset curve or multi-line), stored in a fresh
// model with a line and an arc beside it; the offset service then runs on
// it in every mode (with and without the similar-ellipse switch and each
// attribute step), the through point with it as first and second element,
// and the offset sequence of it between the line and the arc. None may
// crash, read outside the data or hang; the bracket must be closed after
// each call.
//
// Input: byte 0 the type (0 line, 1 arc, 2 text, 3 curve, 4 multi-line),
// byte 1 the subtype, byte 2 switches (bit 0 similar ellipses, bits 1-3
// OFCM1 words 6 to 8), then payload words (at most 1,024).
//
// Workload: inputs of a few kilobytes; a few dozen calls per input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QZFK3/internal/fkof1.h"
#include "fuzz_input.h"
#include "qzfk3.h"
#include "qzincl_corner.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "support/qz_fixture.h"

namespace {

ElementPointer store(int type, int subtype, const std::vector<std::int32_t>& words) {
  const auto values = qz::corner::header_values(type, subtype, 1);
  ElementPointer e{0, 0};
  int options = 0, status = -1;
  C_mgcrt_stoelm_l(values.data(), static_cast<int>(words.size()), qz::fuzz::words_address(words), &options, &e, &status);
  return status == 0 ? e : ElementPointer{0, 0};
}

std::vector<std::int32_t> words_of(std::initializer_list<double> reals) {
  std::vector<std::int32_t> w(reals.size() * 2);
  std::memcpy(w.data(), reals.begin(), reals.size() * sizeof(double));
  return w;
}

void check_closed() {
  if (!qz::vmi1::store_modes().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  qz::test::reset_process_state();
  UNITS.set_real(8, 0.001);
  UNITS.set_real(16, 0.001);
  const int model = C_mltmi_miopen(12, 16);
  if (model <= 0 || C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
  static const int types[] = {2, 3, 1000, 15, 21};
  const int type = types[data[0] % 5];
  const int subtype = data[1] % 6;
  ELPUTL.word(qz::corner::elp::kSimilarEllipse) = data[2] & 1;
  OFCM1.word(qz::corner::of1::kCopyAttributes) = (data[2] >> 1) & 1;
  OFCM1.word(qz::corner::of1::kOffsetFunction) = (data[2] >> 2) & 1;
  OFCM1.word(qz::corner::of1::kInherit) = (data[2] >> 3) & 1;
  OFCM2.word(qz::corner::of2::kBothSides) = 1;
  std::vector<std::int32_t> w;
  for (std::size_t k = 3; k + 4 <= size && w.size() < 1024; k += 4) {
    std::int32_t v = 0;
    std::memcpy(&v, data + k, 4);
    w.push_back(v);
  }
  const ElementPointer element = store(type, subtype, w);
  const ElementPointer line = store(2, 0, words_of({0, 1, 0, 0, 10}));
  const ElementPointer arc = store(3, 0, words_of({10, 5, 5, -1.5707963267948966, 0}));
  if (element.index == 0 || line.index == 0 || arc.index == 0) {
    qz::test::reset_process_state();
    return 0;
  }
  const double sides[][4] = {{3, 4, 0, 0}, {-2, -7, 5, 0}, {1e7, -1e7, 1, 1}};
  for (int mode : {0, 1, 2, 3, 6}) {
    for (const auto& side : sides) {
      double points[4] = {side[0], side[1], side[2], side[3]};
      double d = 1.5;
      ElementPointer made{};
      int st = -1;
      C_fkof1_offutl(mode, &element, points, &d, &made, &st);
      check_closed();
    }
  }
  const double pick[2] = {2, 2};
  for (const ElementPointer* pair : {&line, &arc}) {
    double points[4] = {0, 0, 1, 1};
    int st = -1;
    qz::fk3::global_MLTLN_segment = 0;
    C_fkof1_newoff(&element, pair, pick, points, &st);
    C_fkof1_newoff(pair, &element, pick, points, &st);
  }
  const ElementPointer chain[3] = {line, element, arc};
  ElementPointer results[3];
  for (int mode : {0, 1}) {
    double points[4] = {3, 4, 0, 0};
    double d = 0.5;
    int st = -1;
    C_fkof1_offut2(mode, chain, points, 3, &d, results, &st);
    check_closed();
  }
  qz::test::reset_process_state();
  return 0;
}
