// Whether an overlay function can run: not in a detail, not in a parts model.
#include "qzovl.h"
#include "qzut1.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int C_ovut2_chkovin(void) {
  int detail = 0;
  ElementPointer holder{};
  C_meqry_getvdt(&detail, &holder);
  if (detail != 0) return 1;
  if (C_parts_ckpartmd(2, holder.model) != 0) return 2;
  return 0;
}
