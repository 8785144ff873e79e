// Fuzzes the segmented font readers: the record decoders of both kinds on
// the input, and a font whose first index and data file A are the input.
#include <cstdint>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz::nls::fonts;
  std::vector<NlsStrokePoint> points(NLS_STROKE_POINTS_MAX);
  {
    PointSink sink(points.data(), NLS_STROKE_POINTS_MAX, 31.0, 31.0);
    decode_point_record({data, size}, sink);
    PointSink curve(points.data(), NLS_STROKE_POINTS_MAX, 255.0, 255.0);
    decode_curve_record({data, size}, curve);
  }
  // Index 1 is the input, padded with zeros to its 7,802 entries.
  std::vector<std::uint8_t> index(data, data + size);
  if (index.size() < 6 * 7802) index.resize(6 * 7802, 0);
  const std::vector<std::uint8_t> index2(6 * 1692, 0);
  qz::fuzz::write_file("SEG/SEGC1.IDX", index.data(), index.size());
  qz::fuzz::write_file("SEG/SEGC2.IDX", index2.data(), index2.size());
  qz::fuzz::write_file("SEG/SEGCA.DAT", data, size);
  qz::fuzz::write_file("SEG/SEGCB.DAT", data, size / 2);
  qz::fuzz::write_file("SEG/SEGCC.DAT", data, 0);
  SegmentedFont font;
  if (font.open("F:\\SEG", 5) != 0) return 0;
  for (unsigned code : {0x8140u, 0x889Fu, 0x88A0u, 0x8260u, 0x9FFCu, 0xEAA4u, 0x8141u})
    for (unsigned k = 0; k < 4; ++k) {
      PointSink sink(points.data(), NLS_STROKE_POINTS_MAX, 255.0, 255.0);
      font.strokes(code + k, sink);
    }
  return 0;
}
