// Named words of WNCOM (qzincl.h), the common block of the window
// functions (word n at byte 4n):
//   word 12     int32   group-extent flag: 1 while the window-to-group
//                       action asks the extent service for the extent of the
//                       temporary group, else 0
//   words 16-17 double  zoom factor of the zoom command, kept between 0.001
//                       and 9999 when keyed
//   word 18     int32   fit flag of the zoom command: non-zero, a pick fits
//                       the window to the picked element
//   word 25     int32   overlay target: in overlay mode, non-zero makes the
//                       window functions act on the active member drawing,
//                       zero on the overlay drawing
// The host sets the zoom factor and the fit flag before the function is
// first used; the block starts zeroed.
//
// Workload: a few field reads per window action.
#pragma once

#include <cstddef>

#include "qzincl.h"

namespace qz::wn {

inline constexpr std::size_t kGroupExtent = 12;
inline constexpr std::size_t kZoomFactorByte = 64;  // words 16-17
inline constexpr std::size_t kFitFlag = 18;
inline constexpr std::size_t kOverlayTarget = 25;

using WncomBlock = decltype(WNCOM);
static_assert(kGroupExtent < WncomBlock::kWords, "word 12 lies inside WNCOM");
static_assert(kZoomFactorByte == 4 * 16 && kZoomFactorByte + sizeof(double) <= WncomBlock::kBytes,
              "the zoom factor is the double of words 16-17");
static_assert(kFitFlag < WncomBlock::kWords && 4 * kFitFlag == kZoomFactorByte + sizeof(double),
              "word 18 follows the zoom factor");
static_assert(kOverlayTarget < WncomBlock::kWords, "word 25 lies inside WNCOM");

}  // namespace qz::wn
