// Does a picture frame overlap a closed curve? A frame corner inside the
// curve, a crossing of the curve with the frame's outline, or the curve's
// first point inside the outline all count as overlap. The outline is a
// temporary work element that never outlives the call.
#include <array>

#include "common/model_word.h"
#include "frame.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kCurve = 15;
constexpr int kPointCurve = 3;

void my_erase(const ElementPointer& e) {
  int status = 0;
  C_mgers_erasee(&e, &status);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_pctut_trpchk(const ElementPointer* curve, const ElementPointer* frame) {
  int type = 0, subtype = 0, shown = 0, n = 0;
  if (curve == nullptr || frame == nullptr || C_mgqry_gethdr(curve, &type, &subtype, &shown, &n) != 0 ||
      type != kCurve || subtype != kPointCurve) {
    return -1;
  }
  if (C_mgqry_gethdr(frame, &type, &subtype, &shown, &n) != 0 || type != qz::pctut::kPictureFrameType) return -1;

  const qz::pctut::FrameOutline f = qz::pctut::frame_outline(frame);
  // A frame whose size cannot be computed covers no area to compare.
  if (!f.sound) return -1;
  for (int k = 0; k < 4; ++k) {
    if (C_intsc_insect(curve, &f.corners[static_cast<std::size_t>(2 * k)]) == 1) return 1;
  }

  const std::int32_t values[QZ_HEADER_VALUES] = {15, 3, 1, 0, 0, 0, 0, 0};
  std::array<double, 14> outline{1.0, 0.0, 4.0, 1.0};
  for (int k = 0; k < 8; ++k) outline[static_cast<std::size_t>(4 + k)] = f.corners[static_cast<std::size_t>(k)];
  outline[12] = f.corners[0];
  outline[13] = f.corners[1];
  ElementPointer work{};
  int status = 0;
  C_mgcrt_stoelt(values, 14, outline.data(), qz::vmi::Word{}, &work, &status);
  if (status != 0) return -1;

  double crossing[2] = {};
  int cross = 1;
  C_splin_rpxrp(curve, &work, crossing, &cross);
  if (cross == 0) {
    my_erase(work);
    return 1;
  }
  double first[2] = {};
  const int inside = C_mgqry_retrve(curve, 2, 4, first) == 0 && C_intsc_insect(&work, first) == 1 ? 1 : 0;
  my_erase(work);
  return inside;
}
