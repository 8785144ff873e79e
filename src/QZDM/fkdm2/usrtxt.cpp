// One of the two user texts of the settings.
#include <cstring>

#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API void C_fkdm2_usrtxt(int which, char* out, int* length) {
  namespace dta = qz::dm::dta;
  const std::size_t at = which == 2 ? dta::kSecondaryUserTextByte : dta::kPrimaryUserTextByte;
  char field[dta::kUserTextBytes];
  std::memcpy(field, DMDTA.bytes(at, sizeof field).data(), sizeof field);
  const int n = C_utdim_lstdmc(field);
  if (length != nullptr) *length = n;
  // A count of zero leaves out untouched, so callers must go by length; otherwise out needs room
  // for the whole kUserTextBytes field, not just the counted characters.
  if (n > 0 && out != nullptr) std::memcpy(out, field, sizeof field);
}
