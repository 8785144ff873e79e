// Writes the offset group of a base curve (type 15, subtype other than 2
// and 3) into its last two payload words: the number of derived curves and
// the offset-group set.
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_merpl_chgoffsp(const ElementPointer* curve, int count, int set) {
  if (curve == nullptr) return 1;
  const int subtype = C_mgqry_getsgt(curve);
  if (C_mgqry_getgt(curve) != 15 || subtype == 2 || subtype == 3) return 1;
  const int length = C_mgqry_getdleng(curve);
  if (length < 2) return 1;
  const std::int32_t words[2] = {count, set};
  C_mgrpl_replce_l(curve, 2, length - 2, words);
  return 0;
}
