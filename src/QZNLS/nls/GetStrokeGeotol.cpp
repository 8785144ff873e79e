// Strokes of a tolerance symbol from the symbol font.
#include "QZNLS/nls/font_files.h"
#include "QZNLS/nls/font_state.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_strk_GetStrokeGeotol(int symbol, NlsSymbolPoint* points) {
  using namespace qz::nls::fonts;
  return state().symbol.strokes(swap16(static_cast<unsigned>(symbol) & 0xFFFF), points, NLS_SYMBOL_POINTS_MAX);
}
