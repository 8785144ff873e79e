// The offset step of the fillet solver: one element offset through the
// single-element offset service, on the side of UTLTY B (a multi-line at
// its picked segment).
//
// Workload: two calls per fillet.
#include <cstddef>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "qzfk3.h"
#include "qzincl_corner.h"
#include "qzvmi1.h"

extern "C" void C_fkcn1_crnrof(ElementPointer* work1, ElementPointer* work2, int mode, ElementPointer* element,
                               double* distance, ElementPointer* offset, const double segmentPick[2],
                               int* status) {
  *work1 = {0, 0};
  *work2 = {0, 0};
  *offset = {0, 0};
  constexpr std::size_t b = qz::corner::ut::kReferenceBByte;
  double points[4] = {UTLTY.real(b), UTLTY.real(b + 8), 0.0, 0.0};
  if (C_mgqry_getgt(element) == kMultiLine && segmentPick != nullptr) {
    points[2] = segmentPick[0];
    points[3] = segmentPick[1];
  }
  C_fkof1_offutl(mode, element, points, distance, offset, status);
}
