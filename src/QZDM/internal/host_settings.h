// The host settings that the dimension makers build geometry from, each read
// through one reader that holds it to what the model can hold, so that a
// kept value far beyond the model (or no number at all) never multiplies
// into the elements: the overshoot of witness lines and extension arcs, the
// reach of symmetric dimension lines, the text height and its default, the
// text sizes of QZPF2, the units value and the length resolution.
//
// Workload: one comparison per value read; all inline.
#pragma once

#include <cmath>
#include <cstddef>

#include "common/model_range.h"
#include "qzincl.h"
#include "qzincl_dim.h"

namespace qz::dm::setting {

// Offsets of the QZPF2 doubles the makers read.
inline constexpr std::size_t kCharWidthByte = 32;      // character width of dimension texts
inline constexpr std::size_t kCharPitchByte = 40;      // character pitch (the spacing is pitch - width)
inline constexpr std::size_t kLinePitchByte = 48;      // line pitch of two-line texts
inline constexpr std::size_t kExtensionGapByte = 192;  // the extension's gap past a text, times the height
// Offsets of the UNITS doubles.
inline constexpr std::size_t kUnitsByte = 0;       // model units per inch
inline constexpr std::size_t kResolutionByte = 8;  // the length resolution

// A setting as the model can hold it: a value that is no number gives 0,
// one beyond the model's limit the limit with its sign.
inline double held(double value) {
  if (std::isnan(value)) return 0.0;
  if (value > qz::model::kModelLimit) return qz::model::kModelLimit;
  if (value < -qz::model::kModelLimit) return -qz::model::kModelLimit;
  return value;
}

// DMDTA double at byte 152: how far witness lines and extension arcs run
// past the dimension line.
inline double overshoot() { return held(DMDTA.real(dta::kOvershootByte)); }
// DMDTA double at byte 112: how far a symmetric dimension line reaches past
// its middle.
inline double symmetric_reach() { return held(DMDTA.real(dta::kSymmetricReachByte)); }
// DMDTA and DMDEF doubles at byte 160: the text height of new dimensions
// and its default.
inline double text_height() { return held(DMDTA.real(dta::kTextHeightByte)); }
inline double default_text_height() { return held(DMDEF.real(dta::kTextHeightByte)); }
// A QZPF2 text size (one of the offsets above).
inline double text_size(std::size_t byte) { return held(QZPF2.real(byte)); }
// UNITS double at byte 0, and one millimetre in model units.
inline double units_per_inch() { return held(UNITS.real(kUnitsByte)); }
inline double millimetre() { return units_per_inch() / 25.4; }
// UNITS double at byte 8: the length resolution.
inline double resolution() { return held(UNITS.real(kResolutionByte)); }

}  // namespace qz::dm::setting
