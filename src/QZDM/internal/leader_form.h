// The leader form of a radius or diameter dimension: where a leader from a
// picked arc starts and which way it runs, for a plain radius or diameter
// whose text does not fit the arc. Internal to the dimensioning library
// (the radius and diameter command and its preview use it).
//
// Workload: one call per leader built or previewed; a few trigonometric
// evaluations.
#pragma once

extern "C" {
// definition: eight doubles of a radius or diameter definition (0-1 the
// position, 2 the value, 3-7 as the command filled them); arc: the arc's
// record (centre x, y, radius, start and end angle). out (eight doubles):
// the definition with 3-4 the point of the arc where the leader starts, 5-6
// the leader's direction (cos a, sin a) and 0-1 the text position. The
// angle a is that of the position seen from the centre, snapped to the
// nearer arc end when it lies outside the arc. A position within the radius
// plus the length resolution of the centre moves to two resolutions
// outside the arc along a. The text position's x then moves by the radius:
// +r when a points right (0 <= a < pi/2, 3pi/2 < a < 2pi, -pi/2 < a < 0),
// -r when it points left (pi/2 < a < pi, pi < a < 3pi/2, -pi < a < -pi/2),
// not at all at exactly the stored quarter, half and three-quarter turns
// or minus a quarter. Null pointers change nothing.
void C_fksy2_arwgen(const double* definition, const double* arc, double* out);
}
