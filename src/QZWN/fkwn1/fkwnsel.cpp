// The point a pick of an element stands for: a point's own position, the
// middle of a line's displayed part, else the picked position.
//
// Workload: once per pick of a window command.
#include "QZWN/internal/command.h"
#include "qzdlm.h"
#include "qzvmi1.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API void C_fkwn1_fkwnsel(const ElementPointer* element, double point[2]) {
  if (element == nullptr || point == nullptr) return;
  constexpr int kPoint = 1, kLine = 2, kPointLike = 2005;
  constexpr int kXMessage = 3, kYMessage = 4;
  const int type = C_mgqry_getgt(element);
  if (type == kPoint || type == kPointLike) {
    double p[2] = {};
    if (C_mgqry_retrve(element, 2, 0, p) != 0) return;
    point[0] = p[0];
    point[1] = p[1];
    DLM_msg_pcmsgd(kXMessage, 1, &point[0]);
    DLM_msg_pcmsgd(kYMessage, 1, &point[1]);
  } else if (type == kLine) {
    qz::wn::displayed_middle(*element, point);
  }
}
