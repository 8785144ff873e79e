// Member query of the overlay tables: the active member's model number.
#include "qzincl.h"
#include "qzovl.h"

namespace {
constexpr int kOverlayModelWord = 7;  // FKOVY2 word 7; word 7 + n: model of member n
}

QZ_EXTERN_C QZ_API void C_ovut2_ovactmno(int* model) {
  if (model == nullptr) return;
  int member = 0;
  C_ovut2_getact(&member);
  *model = FKOVY2.word(static_cast<std::size_t>(kOverlayModelWord + member));
}
