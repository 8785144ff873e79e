// Default colour table of a called drawing that has none: the colour-table
// element (model-header type 3100) with its two small tables and the 131
// words of additional data item 5004.
//
// Workload: once per drawing call with the colour option; a fixed table.
#include <array>
#include <cstdint>
#include <cstring>

#include "qzdrm1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

// One colour entry: three intensities of 0 to 100 and a fourth byte.
struct Rgb {
  unsigned char a, b, c, d;
};

// Words of memory-order bytes or halfwords.
template <std::size_t N, typename T>
std::array<int32_t, N * sizeof(T) / 4> as_words(const std::array<T, N>& values) {
  std::array<int32_t, N * sizeof(T) / 4> words{};
  std::memcpy(words.data(), values.data(), sizeof values);
  return words;
}

// Entries 1 to 130 in order; a run of four with the last intensity b takes
// 0, 33, 67 and 100 in turn.
std::array<Rgb, 130> default_entries() {
  std::array<Rgb, 130> e{};
  std::size_t n = 0;
  const auto one = [&](int a, int b, int c, int d = 0) {
    e[n++] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b), static_cast<unsigned char>(c),
              static_cast<unsigned char>(d)};
  };
  const auto run = [&](int a, int b) {
    for (int c : {0, 33, 67, 100}) one(a, b, c);
  };
  one(0, 0, 100, 9);
  one(0, 100, 0);
  one(0, 100, 100);
  one(100, 0, 0);
  one(100, 100, 0);
  one(100, 0, 67);
  one(0, 100, 33);
  one(100, 29, 33);
  one(100, 29, 0);
  one(0, 29, 100);
  one(0, 0, 100);
  one(29, 0, 33);
  one(14, 71, 33);
  one(14, 71, 67);
  one(14, 71, 100);
  one(14, 86, 0);
  one(14, 86, 33);
  one(14, 86, 67);
  one(14, 86, 100);
  one(14, 100, 0);
  one(14, 100, 33);
  one(14, 100, 67);
  one(14, 100, 100);
  one(29, 0, 0);
  one(29, 0, 33);
  one(43, 0, 33);
  one(43, 0, 67);
  one(43, 0, 100);
  for (int b : {14, 29, 43, 57, 71, 86, 100}) run(43, b);  // 29 to 56
  one(57, 0, 0);
  one(71, 0, 0);
  one(71, 0, 33);
  one(71, 0, 67);
  one(71, 0, 100);
  for (int b : {14, 29, 43, 57, 71, 86, 100}) run(71, b);  // 62 to 89
  one(86, 100, 100);
  for (int b : {0, 14, 29, 43, 57, 71, 86, 100}) run(100, b);  // 91 to 122
  one(100, 0, 0);
  one(0, 0, 0);
  one(100, 100, 100);
  one(0, 0, 0);
  one(100, 33, 0);
  one(100, 66, 0);
  one(0, 100, 0);
  one(0, 100, 0);
  return e;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_coltbut(void) {
  ElementPointer element{};
  if (C_meqry_getmdlh(3100, &element) == 0 && element.index != 0) return 0;
  const std::array<int16_t, 20> first = {18, 27, 36, 54, 37, 26, 60, 52, 25, 9, 40, 63, 36, 63, 0, 0, 0, 0, 0, 0};
  const std::array<unsigned char, 12> second = {0, 0, 0, 0, 0, 0, 0, 208, 1, 2, 3, 4};
  int status = 0;
  const auto w1 = as_words(first);
  C_merpl_stcolr(10, w1.data(), &element, &status);
  const auto w2 = as_words(second);
  C_merpl_stcolr2(3, 27, w2.data(), &element, &status);
  std::array<int32_t, 131> table{};
  const std::array<int16_t, 2> counts = {120, 120};
  std::memcpy(&table[0], counts.data(), 4);
  const std::array<Rgb, 130> entries = default_entries();
  std::memcpy(&table[1], entries.data(), sizeof entries);
  C_mgrpl_repadta(&element, 1, 5004, 131, table.data());
  return 0;
}
