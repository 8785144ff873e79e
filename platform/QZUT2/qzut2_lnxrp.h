// Crossing of a bounded line with a stored curve inside a range of it, a
// service of the host's intersection library (C_intsc_lnxrp), on the curve
// evaluation and the segment crossing C_intsc_lnxrp2 of qzut2.h.
//
// Places on a curve are segment + parameter: segment k (1 to N) at
// parameter t (0 to 1) is the place k + t; a range is four doubles (first
// segment, first parameter, last segment, last parameter), the form a
// curve member keeps at the start of its data.
//
// Workload: one call per box side of a dimension text; each call searches
// the segments inside the range with the segment crossing C_intsc_lnxrp2.
#pragma once

#include "qztypes.h"

extern "C" {
// The first crossing, in the order of places along the curve, of the line
// record (a, b, c, s, e) with the curve between the two places of `range`
// (the curve's shown range, payload reals 0 to 3, when range is null; the
// two places are taken in increasing order). Mode 1 keeps only crossings
// whose line parameter lies in [s, e] within the resolution; mode 0 takes
// the line as unbounded. On a crossing: point := it, *x := its line
// parameter, *segment and *fraction := its place, *status := 0. *status 1
// when there is none; 2 when the element is no readable curve, the mode is
// neither 0 nor 1 or the range is not finite (outputs untouched). Null
// outputs other than status are skipped.
void C_intsc_lnxrp(int mode, const double* line, const ElementPointer* curve, const double* range, double* point,
                   double* x, int* segment, double* fraction, int* status);
}
