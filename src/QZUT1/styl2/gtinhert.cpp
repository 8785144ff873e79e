// Reads an inheritance switch (MODAL words 3 to 7).
#include "qzincl.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int C_styl2_gtinhert(int n) {
  return (n >= 0 && n <= 4) ? MODAL.word(static_cast<std::size_t>(3 + n)) : 0;
}
