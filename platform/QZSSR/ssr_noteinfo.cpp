// Note extents of the display stand-in: the width and height of a stored
// text as the display lays it out, by the same rule as SSR_ssr_TextXY, so
// that the two never disagree.
//
// Workload: one call per text measured; linear in the text length.
#include <cstdint>
#include <cstring>
#include <vector>

#include "qz_element_data.h"
#include "qzssr.h"

namespace {

constexpr std::size_t kTextHeadWords = 16;  // parameters and position before the bytes

}  // namespace

extern "C" int SSR_ssr_GetNoteInfo(const ElementPointer* text, int32_t* info, double* extent) {
  qz::display::record("SSR_ssr_GetNoteInfo", {}, text);
  const auto d = qz::geom::ElementData::open(text);
  if (!d || d->type() != 1000 || d->words() < kTextHeadWords || extent == nullptr) return 1;
  const std::size_t bytes = 4 * (d->words() - kTextHeadWords);
  auto byte_at = [&](std::size_t i) {
    const std::int32_t w = d->word(kTextHeadWords + i / 4);
    char four[4];
    std::memcpy(four, &w, 4);  // the words hold the bytes in memory order
    return four[i % 4];
  };
  std::size_t len = bytes;
  while (len > 0 && (byte_at(len - 1) == ' ' || byte_at(len - 1) == 0)) --len;
  std::vector<char> s(len);
  for (std::size_t i = 0; i < len; ++i) s[i] = byte_at(i);
  const int sub = d->subtype();
  const int mode = (sub == 0 || sub == 3 || sub == 4 || sub == 5) ? 1 : 2;
  const double size[3] = {d->real_at_word(0), d->real_at_word(7), d->real_at_word(10)};
  double cells = 0.0;
  if (SSR_ssr_TextXY(mode, s.data(), static_cast<int>(len), size, extent, &cells) != 0) return 1;
  if (info != nullptr) info[0] = static_cast<int32_t>(cells);
  return 0;
}
