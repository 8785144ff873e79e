// The six code tables between the native codes and the common code, and the
// cell-by-cell conversion through them.
//
// The correspondence is generated data (code_tables_data.inc, made by
// tools/nls-tables): runs of common codes that map to consecutive native
// codes. The common-to-native tables apply the runs over the identity; the
// native-to-common tables are their exact inverse on the mapped codes and the
// identity elsewhere. All six are built at compile time and live in
// read-only data (128 KB each), so a conversion is one lookup per cell.
//
// Workload: every text of every drawing at load and save; tens of millions
// of cells per second.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "QZNLS/nls/nls_internal.h"

namespace qz::nls {
namespace {

struct CodeRun {
  std::uint16_t common;  // first common code of the run
  std::uint16_t native;  // native code of the first common code
  std::uint16_t count;   // number of consecutive codes
};

#include "QZNLS/nls/code_tables_data.inc"

using CodeTable = std::array<std::uint16_t, 65536>;

constexpr CodeTable identity() {
  CodeTable t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint16_t>(i);
  return t;
}

template <std::size_t N>
constexpr CodeTable from_common(const CodeRun (&runs)[N]) {
  CodeTable t = identity();
  for (const CodeRun& r : runs)
    for (unsigned k = 0; k < r.count; ++k) t[r.common + k] = static_cast<std::uint16_t>(r.native + k);
  return t;
}

template <std::size_t N>
constexpr CodeTable to_common(const CodeRun (&runs)[N]) {
  CodeTable t = identity();
  for (const CodeRun& r : runs)
    for (unsigned k = 0; k < r.count; ++k) t[r.native + k] = static_cast<std::uint16_t>(r.common + k);
  return t;
}

constexpr CodeTable kCcsSjis = from_common(kSjisRuns);
constexpr CodeTable kCcsBig5 = from_common(kBig5Runs);
constexpr CodeTable kCcsKs = from_common(kKsRuns);
constexpr CodeTable kSjisCcs = to_common(kSjisRuns);
constexpr CodeTable kBig5Ccs = to_common(kBig5Runs);
constexpr CodeTable kKsCcs = to_common(kKsRuns);

// The telling entries of the correspondence.
static_assert(kCcsSjis[0x4140] == 0x8140 && kCcsSjis[0x42C1] == 0x8260 && kCcsSjis[0x4541] == 0x88EA);
static_assert(kCcsBig5[0x4140] == 0xA140 && kCcsBig5[0x42C1] == 0xA2CF && kCcsBig5[0x4541] == 0xA440);
static_assert(kBig5Ccs[0xA140] == 0x4140 && kBig5Ccs[0xA2CF] == 0x42C1 && kBig5Ccs[0xA440] == 0x4541);
static_assert(kCcsKs[0x42C1] == 0xA3C1 && kCcsKs[0x4541] == 0xECE9);
static_assert(kCcsKs[0x4140] == 0x4140 && kCcsKs[0xA1A1] == 0xA1A1);

}  // namespace

const std::uint16_t* table(Table t) {
  switch (t) {
    case Table::kCcsSjis: return kCcsSjis.data();
    case Table::kCcsBig5: return kCcsBig5.data();
    case Table::kCcsKs: return kCcsKs.data();
    case Table::kSjisCcs: return kSjisCcs.data();
    case Table::kBig5Ccs: return kBig5Ccs.data();
    case Table::kKsCcs: return kKsCcs.data();
  }
  return kCcsSjis.data();
}

void convert_cells(const std::uint16_t* t, const unsigned char* source, unsigned char* target, int length) {
  if (length <= 0) return;
  const int whole = length & ~1;
  for (int i = 0; i < whole; i += 2) {
    const std::uint16_t entry = t[source[i] * 256 + source[i + 1]];
    target[i] = static_cast<unsigned char>(entry >> 8);
    target[i + 1] = static_cast<unsigned char>(entry & 0xFF);
  }
  if (whole != length) target[whole] = source[whole];
}

const std::uint16_t* step_table(int c) {
  switch (c) {
    case -1: return kSjisCcs.data();
    case -2: return kBig5Ccs.data();
    case -3: return kKsCcs.data();
    case 1: return kCcsSjis.data();
    case 2: return kCcsBig5.data();
    case 3: return kCcsKs.data();
    default: return nullptr;
  }
}

namespace {

constexpr unsigned exchanged(unsigned cell) { return ((cell & 0xFFu) << 8) | (cell >> 8); }

// The cell at p: its first byte x 256 + its second byte. Read and written
// as one halfword each.
unsigned cell_at(const unsigned char* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return std::endian::native == std::endian::little ? exchanged(v) : v;
}
void put_cell(unsigned char* p, unsigned cell) {
  const auto v = static_cast<std::uint16_t>(std::endian::native == std::endian::little ? exchanged(cell) : cell);
  std::memcpy(p, &v, 2);
}

// The cell loop of convert_cells_ordered for one combination of its steps,
// so that the loop carries no tests.
template <bool kSwapBefore, bool kLookUp, bool kSwapAfter>
void ordered_cells(const std::uint16_t* t, const unsigned char* source, unsigned char* target, std::int64_t whole) {
  for (std::int64_t i = 0; i < whole; i += 2) {
    unsigned cell = cell_at(source + i);
    if constexpr (kSwapBefore) cell = exchanged(cell);
    if constexpr (kLookUp) cell = t[cell];
    if constexpr (kSwapAfter) cell = exchanged(cell);
    put_cell(target + i, cell);
  }
}

}  // namespace

void convert_cells_ordered(const std::uint16_t* t, bool swap_before, bool swap_after, const unsigned char* source,
                           unsigned char* target, std::int64_t length) {
  if (length <= 0) return;
  const std::int64_t whole = length & ~std::int64_t{1};
  // Two exchanges without a lookup between them cancel.
  const bool swap = t == nullptr && swap_before != swap_after;
  if (t == nullptr && !swap) {
    if (source != target) std::memmove(target, source, static_cast<std::size_t>(whole));
  } else if (t == nullptr) {
    ordered_cells<true, false, false>(t, source, target, whole);
  } else if (swap_before && swap_after) {
    ordered_cells<true, true, true>(t, source, target, whole);
  } else if (swap_before) {
    ordered_cells<true, true, false>(t, source, target, whole);
  } else if (swap_after) {
    ordered_cells<false, true, true>(t, source, target, whole);
  } else {
    ordered_cells<false, true, false>(t, source, target, whole);
  }
  if (whole != length) target[whole] = source[whole];
}

void swap_cells(unsigned char* bytes, std::int64_t length) {
  for (std::int64_t i = 0; i + 1 < length; i += 2) {
    const unsigned char c = bytes[i];
    bytes[i] = bytes[i + 1];
    bytes[i + 1] = c;
  }
}

}  // namespace qz::nls
