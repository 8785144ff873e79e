// JIS to the kanji code VKX: code arithmetic with an exception table.
#include <cstdint>

#include "QZNLS/nls/jis_vkx_exceptions.h"
#include "qznls.h"

// Splits the code into zero-based row and cell; a nonzero exception entry wins, otherwise an
// offset is added, so 0x3021 without an exception becomes 0xB0A1.
QZ_EXTERN_C QZ_API int NLS_code_JIStoVKX(int code) {
  using qz::nls::kVkxExceptions;
  const auto c16 = static_cast<std::uint16_t>(code);
  const int row = static_cast<std::int16_t>(c16 >> 8) - 0x21;
  const int cell = static_cast<std::int16_t>(c16 & 0xFF) - 0x21;
  // Checked before the table is indexed; 0x2020 has row -1 and becomes 0xA0A0.
  if (row < 0 || row >= qz::nls::kVkxRows || cell < 0 || cell >= qz::nls::kVkxCells) {
    return static_cast<std::uint16_t>(c16 + 0x8080);
  }
  if (kVkxExceptions.row_exists[row]) {
    const std::uint16_t e = kVkxExceptions.cell[row][cell];
    if (e != 0) return e;
  }
  return static_cast<std::uint16_t>(c16 + (row >= 94 ? 0x0180 : 0x8080));
}
