// The four corners and the origin of a picture frame.
#include "frame.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API void C_pctut_gtdfpt(const ElementPointer* frame, double* corners, double* origin) {
  const qz::pctut::FrameOutline f = qz::pctut::frame_outline(frame);
  if (corners != nullptr) {
    for (int k = 0; k < 8; ++k) corners[k] = f.corners[static_cast<std::size_t>(k)];
  }
  if (origin != nullptr) {
    origin[0] = f.origin[0];
    origin[1] = f.origin[1];
  }
}
