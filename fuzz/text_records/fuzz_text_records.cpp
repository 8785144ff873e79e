// Fuzz target of the text services on damaged records: each input becomes
// a text element (subtype, header width and payload words from the input,
// any length up to 160 words) and a leader note of an input subtype whose
// members are that text and up to three lines with input doubles. The
// break-up in every mode, the record reader, a move and a text change, and
// the flag wrapper then run on them. None may crash or touch memory outside
// the arrays and the callers' buffers, and the model must stay sound.
//
// Input: byte 0 text subtype, byte 1 note subtype, byte 2 number of lines
// (0 to 3), byte 3 payload words of the text (at most 160), then the
// payload words, then 5 doubles per line.
//
// Workload: inputs below one kilobyte; one model per input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "qzincl.h"
#include "qznls.h"
#include "qzut1.h"
#include "fuzz_model.h"
#include "support/qz_model.h"

namespace {

using qz::fuzz::read;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int model = qz::fuzz::fresh_model();
  const std::uint8_t* p = data + 4;
  const std::uint8_t* end = data + size;
  std::vector<std::int32_t> words(std::min<std::size_t>(data[3], 160));
  for (auto& w : words) w = read<std::int32_t>(p, end);
  const std::int32_t tv[QZ_HEADER_VALUES] = {1000, data[0], 1, 0, data[0] ^ data[1]};
  ElementPointer text{};
  int st = 0;
  int work = 0;  // the store's work word, not read
  C_mgcrt_stoelm_l(tv, static_cast<int>(words.size()), qz::fuzz::words_address(words), &work, &text, &st);
  if (st != 0) std::abort();
  std::vector<ElementPointer> members;
  for (int i = 0; i < std::min<int>(data[2], 3); ++i) {
    double line[5];
    for (double& d : line) d = read<double>(p, end);
    const std::int32_t lv[QZ_HEADER_VALUES] = {2, 9 + i % 2, 1};
    ElementPointer l{};
    C_mgcrt_stoelm(lv, 5, line, &work, &l, &st);
    if (st != 0) std::abort();
    members.push_back(l);
  }
  members.push_back(text);
  members.push_back({model, 0});
  ElementPointer note{};
  C_mecrt_makset(3018, data[1] % 6, 1, members.data(), &note, &st);
  if (st != 0) std::abort();

  for (const ElementPointer& e : {text, note}) {
    for (int mode = -1; mode <= 4; ++mode) {
      int kind[2];
      double g[6];
      TextParameters tp{};
      int length = 0;
      char buf[516];
      C_cptxt_brktxt(mode, &e, kind, g, &tp, &length, buf, &st);
      int flag = 0;
      NLS_code_aspbrktx(mode, &e, kind, g, &tp, &length, buf, &flag);
    }
    double pos[2];
    TextParameters tp{};
    int length = 0;
    char buf[516];
    C_cptxt_gettxt(pos, &tp, &length, buf, &e, &st);
    int count = 0;
    C_cptxt_getvtmax(&e, &count);
    const double g[6] = {0, 0, 10, 0, 5, 0};
    C_cptxt_modtxt(1, &e, nullptr, g, nullptr, 0, nullptr, &st);
    char t[] = "AB";
    C_cptxt_modtxt(3, &e, nullptr, g, nullptr, 2, t, &st);
  }
  if (!qz::test::check_model(model).empty()) std::abort();
  return 0;
}
