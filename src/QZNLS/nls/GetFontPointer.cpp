// The current font context.
#include "QZNLS/nls/font_state.h"
#include "qznls.h"

// Returns the address of the live context in the shared state, not a copy.
QZ_EXTERN_C QZ_API NlsFontContext* NLS_strk_GetFontPointer(void) {
  auto& s = qz::nls::fonts::state();
  return &s.context[static_cast<std::size_t>(s.current)];
}
