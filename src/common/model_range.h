// The range of the model's values: every coordinate, length and size the
// libraries store is finite and within +-kModelLimit, so a value from a
// key-in or a host setting beyond it is refused, or held to it, before it
// reaches the model.
//
// Workload: one comparison per value checked; all inline.
#pragma once

namespace qz::model {

// The largest magnitude of a value the model holds (a float holds it
// exactly).
inline constexpr double kModelLimit = 1.0e9;

// True when the model can hold `value`: a number, finite and within the
// limit.
inline bool within_model(double value) { return value >= -kModelLimit && value <= kModelLimit; }

}  // namespace qz::model
