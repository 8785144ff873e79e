// The default stroke code selection of the current language.
#include "QZNLS/nls/font_state.h"
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API void NLS_strk_setdflt(void) {
  auto& s = qz::nls::fonts::state();
  const int language = NLS_code_getlang();
  s.code = -language;
  s.subtype = language == qz::nls::kJapanese ? 10 : 14;
  // Only an open user font is selected; a closed one (state -1) would fail
  // every stroke request although the system font is there.
  s.current = (language == qz::nls::kJapanese && s.context[1].state > 0) ? 1 : 0;
}
