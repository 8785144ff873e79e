// The pick check of the fillet: fetches the element the user picked and
// refuses what a fillet cannot work on (points, texts, point curves, a
// multi-line picked away from its segments, ...).
//
// Workload: one call per pick of the fillet command.
#include <cstdint>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "qzdlm.h"
#include "qzincl_corner.h"
#include "qzvmi1.h"

namespace {
// "The element cannot be used for a corner."
constexpr int kRefusedMessage = 2;

bool accepted(const ElementPointer* element, int type, int subtype, const double position[2]) {
  switch (type) {
    case kLine:
    case kArc:
      return true;
    case kCurve:
      return subtype != kPointCurve;
    case kMultiLine: {
      // The search moves its point onto the segment; the caller keeps the
      // position as picked.
      double at[2] = {position[0], position[1]};
      double line[5];
      int segment = 0, status = 0;
      C_meqry_mlmkln(1, element, at, &segment, line, &status);
      return status == kSegmentFound;
    }
    default:
      return false;
  }
}
}  // namespace

extern "C" void C_fkcn1_crnsel(ElementPointer* element, int type[2], int* count, double position[2]) {
  std::int32_t picked[2] = {0, 0};
  std::int32_t fourth = 0;
  ElementPointer other{};
  DLM_attn_select(element, picked, &other, &fourth, position);
  qz::corner::HeaderValues header{};
  int length = 0;
  C_mgqry_retrvh(element, header.data(), &length);
  *count = length / 2;
  type[0] = picked[0];
  type[1] = picked[1];
  if (!accepted(element, type[0], header[qz::corner::kSubtype], position)) {
    if (type[0] == kMultiLine) type[1] = 0;
    type[0] = 0;
  }
  if (type[0] == 0) DLM_msg_pcmsg(kRefusedMessage);
}
