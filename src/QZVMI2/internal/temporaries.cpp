// The temporary-element erase (see temporaries.h).
#include "QZVMI2/internal/temporaries.h"

#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::vmi2 {

void erase_temporaries(void (*step)(const ElementPointer*, ElementPointer*)) {
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(8, 0, 0, 0, 0, 0, 0, 0, 1);
  // The null pointer asks step for the first element of the walk.
  ElementPointer current{0, 0};
  for (;;) {
    ElementPointer next{};
    step(&current, &next);
    // Preset to 1, so an element is erased only when the check reports 0.
    int st = 1;
    C_mgqry_ptrchk(&current, &st);
    if (st == 0) {
      int ignored = 0;
      C_mgers_erasee(&current, &ignored);
    }
    // Tested after the erase, so that the last element, which has no successor, is erased too.
    if (next.index == 0) break;
    current = next;
  }
  C_mgoper_rsttrv(2);
}

}  // namespace qz::vmi2
