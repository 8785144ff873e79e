// Fuzzes the system font reader and its cache with an arbitrary font file.
#include <cstdint>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz::nls::fonts;
  const std::string path = qz::fuzz::write_file("QZNLS/SYS.FNT", data, size);
  SystemFont font;
  if (!font.open(path)) return 0;
  std::vector<NlsStrokePoint> points(NLS_STROKE_POINTS_MAX);
  // Codes named by the input itself, twice so that the cache is hit.
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i + 1 < size && i < 600; i += 2) {
      PointSink sink(points.data(), NLS_STROKE_POINTS_MAX, 127.0, 127.0);
      font.strokes(static_cast<unsigned>(data[i]) << 8 | data[i + 1], sink);
      PointSink low(points.data(), NLS_STROKE_POINTS_MAX, 127.0, 127.0);
      font.strokes(static_cast<unsigned>(i / 2), low);
    }
  return 0;
}
