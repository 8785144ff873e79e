// The map between two axis records that the element transform applies
// (origin x, origin y, cosine, sine, scale; a negative scale marks a
// mirrored system, as the geometry utilities read it), and the in-place
// transforms of the line and circle records packed in composite data.
//
// Workload: a few calls per transformed element or composite item.
#pragma once

#include <optional>

namespace qz::vmi2 {

struct Transform {
  const double* from = nullptr;
  const double* to = nullptr;
  double old_angle = 0.0;  // angle of the first record's x axis
  double new_angle = 0.0;  // angle of the second record's x axis
  double change = 0.0;     // new - old
  double ratio = 1.0;      // second scale / first scale (negative for a mirror)
  double factor = 1.0;     // |ratio|: the factor of lengths
  bool mirror = false;     // the two records differ in handedness

  // True when directions must be carried through the map: the axes turn
  // by more than kAngleChange, or the map mirrors.
  bool turns() const;
  // The image of a direction angle (radians).
  double angle(double a) const;
};

// The map, or nothing when a record is null, not finite, or has a (cosine,
// sine) pair or a scale of zero.
std::optional<Transform> transform_of(const double* from, const double* to);

// Line record (a, b, c, s, e) in place: the foot c·(a, b) as a point, the
// normal as a direction when the map turns (snapped to an axis within 1e-5,
// else normalised), c and the parameters anew (s·ratio + t, clamped to
// ±1e20); under a mirror a record left running backwards is turned round
// (all five values negated), so that the start stays the start.
void transform_line(const Transform& t, double* r);
// Circle record (x, y, r, s, e) in place: the centre as a point, the radius
// × factor; when the map turns, both angles by the change (under a mirror
// the images of the end and start angles become start and end), then the
// angle-pair rule.
void transform_circle(const Transform& t, double* r);
// A point of two doubles in place.
void transform_point(const Transform& t, double* p);
// A vector (curve tangent) in place: turned, mirrored and scaled.
void transform_vector(const Transform& t, double* v);

}  // namespace qz::vmi2
