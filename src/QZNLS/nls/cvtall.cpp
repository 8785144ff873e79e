// Conversion of a byte string between any two codes: native codes (-1 to
// -3), the common code bound to a language (1 to 3), the current language
// (0) and plain copies (4 to 7, -4 to -7); one or two table steps.
#include <cstring>

#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

namespace {

// One step with code c on length bytes: a table, or a plain copy.
void step(int c, const unsigned char* source, unsigned char* target, int length) {
  if (const std::uint16_t* t = qz::nls::step_table(c)) {
    qz::nls::convert_cells(t, source, target, length);
  } else if (source != target) {
    std::memmove(target, source, static_cast<std::size_t>(length));
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int NLS_code_cvtall(int from, const unsigned char* source, int to, unsigned char* target, int length) {
  if (from < -7 || from > 7 || to < -7 || to > 7) return -1;
  if (from == 0) from = NLS_code_getlang();
  if (to == 0) to = NLS_code_getlang();
  const bool two_steps = (from < 0) == (to < 0) || (from < 0 ? -from : from) != (to < 0 ? -to : to);
  if (from != to && two_steps && (from >= 0 || to >= 0)) return -1;
  if (length <= 0) return 0;
  if (source == nullptr || target == nullptr) return -1;
  if (from == to) {
    step(7, source, target, length);
  } else if (two_steps) {
    step(from, source, target, length);
    step(-to, target, target, length);
  } else {
    step(from, source, target, length);
  }
  return 0;
}
