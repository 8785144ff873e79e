// Member query of the overlay tables: the overlay drawing's model number.
#include "qzincl.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API void C_ovut2_ovparmno(int* model) {
  if (model != nullptr) *model = FKOVY2.word(7);
}
