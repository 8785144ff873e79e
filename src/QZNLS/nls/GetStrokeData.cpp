// Strokes of a character in the current font.
#include "QZNLS/nls/font_state.h"
#include "qznls.h"

// Converts the character, then lets the font kind of the current context choose which font draws
// it. The chosen font writes to the caller's array through a sink built with a point limit and a
// cell size.
QZ_EXTERN_C QZ_API int NLS_strk_GetStrokeData(int character, NlsStrokePoint* points) {
  using namespace qz::nls::fonts;
  FontState& s = state();
  const NlsFontContext& c = s.context[static_cast<std::size_t>(s.current)];
  if (c.state == -1) return -12;
  if (points == nullptr) return -1004;
  const int k = NLS_code_cvtcode(0, character);
  // A character without a code gives the same -1004 as a null array or an unloaded user font.
  if (k == 0) return -1004;
  const unsigned code = swap16(static_cast<unsigned>(k) & 0xFFFF);
  const double w = c.settings.cell_width, h = c.settings.cell_height;
  switch (c.settings.kind) {
    case 0: {
      // The system font is given a fixed 127 by 127 cell, not the context's.
      PointSink sink(points, NLS_STROKE_POINTS_MAX, 127.0, 127.0);
      return s.system.strokes(code, sink);
    }
    case 1: return -1003;
    case 2: {
      if (s.user.indexed == nullptr) return -1004;
      PointSink sink(points, NLS_STROKE_POINTS_MAX, w, h);
      return indexed_strokes(s.user.indexed, code, sink);
    }
    case 3: {
      if (!s.user.offset) return -1004;
      PointSink sink(points, NLS_OFFSET_POINTS_MAX, w, h);
      return s.user.offset->strokes(code, sink);
    }
    case 4:
    case 5: {
      if (!s.user.segmented) return -1004;
      PointSink sink(points, NLS_STROKE_POINTS_MAX, w, h);
      return s.user.segmented->strokes(code, sink);
    }
    default: return 0;
  }
}
