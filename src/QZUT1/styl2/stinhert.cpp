// Sets an inheritance switch (MODAL words 3 to 7) to 0 or 1.
#include "qzincl.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int C_styl2_stinhert(int n, int value) {
  if (value != 0 && value != 1) return 300;
  if (n < 0 || n > 4) return 300;
  MODAL.word(static_cast<std::size_t>(3 + n)) = value;
  return 0;
}
