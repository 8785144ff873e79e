// Geometry rules of the model layer: the angle pair of stored arcs, the
// tolerances that normalisation and the element transform apply, and small
// readers of an element's reals.
//
// Tolerance policy. Lengths are compared with the one policy of the geometry
// utilities (qz_tolerance.h): the length resolution of UNITS byte 8, with its
// fallback when no model has set it. The model layer adds only the values
// below, each a fixed rule of the stored data rather than a second epsilon:
//   - the minimum extent of a line or curve piece, UNITS byte 16;
//   - kAngleChange: a transform that turns by less than this (radians)
//     leaves directions and angles as they are stored;
//   - kScaleRatio: scale ratios closer to 1 than this count as 1;
//   - kParameterLimit: line parameters are clamped to +-1e20;
//   - the full-turn snap window (kTwoPiLow, kTwoPiHigh).
// The angle-pair rule of stored arcs is the one the geometry utilities
// apply (qz_geom2d.h), with its one-turn allowance of 2 pi + 0.0001.
//
// Workload: a handful of calls per normalised or transformed element.
#pragma once

#include <cstdint>
#include <span>

#include "qztypes.h"

namespace qz::vmi2 {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
// Values strictly between these two are a full turn stored imprecisely.
inline constexpr double kTwoPiLow = 6.283184;
inline constexpr double kTwoPiHigh = 6.283186;
inline constexpr double kAngleChange = 1e-5;
inline constexpr double kScaleRatio = 1e-8;
inline constexpr double kParameterLimit = 1e20;

// The length resolution in force (UNITS byte 8, see qz_tolerance.h).
double length_resolution();
// The minimum extent of a line or curve piece (UNITS byte 16).
double minimum_extent();

// The angle-pair rule of stored arcs, in place: the start within about one
// turn of the origin, the end above the start and at most one turn beyond it;
// equal angles become a full circle.
void normalise_angle_pair(double& s, double& e);

// Reads out.size() reals of the element's payload from real i; false when
// the element is dead or the run leaves its record (out untouched).
bool read_reals(const ElementPointer* e, int i, std::span<double> out);

}  // namespace qz::vmi2
