// Fuzzes the tolerance symbol font reader with an arbitrary font file.
#include <cstdint>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz::nls::fonts;
  SymbolFont font;
  if (font.load(qz::fuzz::write_file("QZNLS/SYM.FNT", data, size)) != 0) return 0;
  std::vector<NlsSymbolPoint> points(NLS_SYMBOL_POINTS_MAX);
  for (unsigned code = 0; code < 0x300; ++code) font.strokes(code, points.data(), NLS_SYMBOL_POINTS_MAX);
  font.strokes(0xFFFF, points.data(), NLS_SYMBOL_POINTS_MAX);
  return 0;
}
