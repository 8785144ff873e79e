// Stand-in for the host's multi-line segment library (C_bnd_*): the line
// record of one segment of a multi-line, read through the model interface
// stand-in (segment rules in qzvmi1.h).
//
// Workload: one call per offset through a multi-line segment.
#pragma once

#include "qztypes.h"

extern "C" {
// Mode 0: line := the five-real line record of segment `segment` of the
// multi-line (from point k to point k + 1). Result 0, or 1 when the mode is
// not 0, the element is no readable multi-line, or the segment is outside
// 1 to n - 1 or has no record (line untouched).
int C_bnd_getlsgmt(int mode, const ElementPointer* element, int segment, double* line);
}
