// Member query of the overlay tables: the active member's model number.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API void C_ovut2_ovactmno(int* model) {
  if (model == nullptr) return;
  int active = 0;
  C_ovut2_getact(&active);
  *model = qz::ovl::model_of(active);  // member 0 is the overlay drawing (word 7)
}
