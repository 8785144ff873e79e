// Stand-in for the host's ellipse element conversion library (C_fkan1_*):
// the ellipse record of an ellipse curve (type 15, subtype 1), from the
// curve evaluation of the intersection library (qzut2.h).
//
// Workload: one call per ellipse offset.
#pragma once

#include "qztypes.h"

extern "C" {
// record := the ellipse of the curve: centre (reals 0-1), semi-axis lengths
// a and b (2, 3; a along the axis within an eighth of a turn of the first
// quarter's start point), the angle of that axis (4, radians), and the
// eccentric angles of the ends of the shown range measured from that axis
// in the curve's running sense (5, 6; the end above the start, by a full
// turn for a closed range). *status 0, 1 when the element is no ellipse
// curve or its shown range lies outside its quarters (record untouched).
void C_fkan1_cvelel(const ElementPointer* curve, double* record, int* status);
}
