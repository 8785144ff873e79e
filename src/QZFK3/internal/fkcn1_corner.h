// Internal declarations of the corner services of QZFK3 that the shared
// library keeps hidden: the pick check and the end trimming of a corner
// element, the attributes a corner element inherits from its two
// elements, and the two-element fillet solver with its offset step and
// tangent-point checks. The corner commands call them; the test program
// calls them in the static twin of the library.
//
// Lengths are compared with the one tolerance policy (qz_tolerance.h): "the
// resolution" below is qz::geom::resolution(), UNITS byte 8 or its fallback.
//
// Workload: a few calls per corner the user makes.
#pragma once

#include "qztypes.h"

extern "C" {
// ---- picks and trimming ----

// The element the user picked (the pick of the current EventCode 1; waits
// for nothing): *element, type[0] its type and type[1] its subtype,
// *count half its payload length in words (its number of reals), and the
// pick position. Lines (2), arcs (3), curves (15) of any subtype but 3 and
// multi-lines (21) with a segment at the pick position are taken; anything
// else gets type 0 (a refused multi-line also subtype 0) and message 2 is
// shown. The position is left as picked.
void C_fkcn1_crnsel(ElementPointer* element, int type[2], int* count, double position[2]);

// Trims (or extends) one element of a corner so that it ends at newEnd
// (mode 4, the one mode there is): the element's first values (at most 10
// reals; for a multi-line the first two values of its segment's line
// record) are copied into UTLTY from byte 24 + 8 * slot on, then *side 0
// keeps the part from the element's beginning to newEnd, 1 the part from
// newEnd to its end:
//   line: its start and end parameters (reals 3 and 4) become (start, s)
//     or (s, end), s the parameter of newEnd, ordered;
//   arc: the end (side 0) or start (side 1) angle becomes the angle of
//     newEnd; side 0 at the arc's own start angle (equal modulo a turn
//     within the resolution of arc length) gives the full circle (0, 2 pi);
//     the angles are then brought into one turn;
//   curve: the range (reals 0-3) runs from its start to newEnd's place or
//     from there to its end; on a closed ellipse-type curve a range that
//     would run backwards starts at (1, 0.0) or ends at (N, 1.0);
//   multi-line: one point moves to newEnd: for a one-segment line point 2
//     (side 0) or point 1 (side 1), for segment 1 of a longer line point
//     1, for segment k > 1 point k + 1.
// refA, refB and segmentPick are not used. *status 0 done; 1 newEnd has no
// place on the curve, or the arc kept would be shorter than the resolution
// (nothing written); 2 a type that cannot be trimmed, a multi-line segment
// that does not exist, another mode or a slot whose values do not fit
// UTLTY (nothing written).
void C_fkcn1_cnends(int mode, ElementPointer* element, int slot, const double newEnd[2], const double refA[2],
                    const double refB[2], int segment, int* side, const double segmentPick[2], int* status);

// ---- inherited attributes ----

// Gives `target` (a new corner element) what `first` and `second` share,
// each kind only while its inheritance switch (C_styl2_gtinhert) is on:
// 0 the line style (not style 8; user styles with first's data), 1 the
// width code (0 to 12), 2 the user width (code 100, when both table
// entries agree in code, attribute and width), 3 the colour, 4 the
// attribute elements both carry (C_fkcn1_cpsameat). Result 0 done (also
// when nothing was inherited); the style query's non-zero result as it
// came; 100 when a style, width or attribute element was not written.
int C_fkcn1_mkinhelm(const ElementPointer* first, const ElementPointer* second, const ElementPointer* target);
// Appends to target's attribute list the attribute elements (3008) that
// first and second both carry, in the order of the one that carries fewer.
// Result 0 done; 300 not applicable (target not in the model of first and
// second, first's model not the active one, any of the three an attribute
// element, first or second carrying none); 100 an attribute was not added.
int C_fkcn1_cpsameat(const ElementPointer* first, const ElementPointer* second, const ElementPointer* target);

// ---- the fillet solver ----

// The fillet arc of radius |r| between two elements (lines, arcs, curves,
// multi-line segments). refs: ref1 (reals 0-1) and ref2 (2-3), ref2 the
// side of both offsets; UTLTY A and B the positions near which the two
// elements are intersected on entry. arcChoice1 1: the large arc when the
// elements meet, the reversed construction (arcs offset by r - 2R, the
// references reflected through their centres) when they do not;
// arcChoice2 1: offsets away from ref2, and elements that do not meet are
// refused. Out: *noMeet 1 when the elements do not intersect near UTLTY A
// and B; arc (centre, radius, start and end angle, counter-clockwise);
// corner the theoretical corner point; T1 and T2 the tangent points.
// *status 0 done; 1 no fillet (no offset, no centre, no tangent point, an
// arc of more than a half turn, no corner point); 2 a working element was
// not stored. The caller's pointers are the ones it passed on every
// return; multi-line segment lines, copies of curves that may not be
// changed and offset curves made on the way are erased; the other offsets,
// centre marks and search circles stay on the work list for the caller's
// C_mgqry_update(0).
void C_fkcn1_cornr2(ElementPointer* first, ElementPointer* second, int arcChoice1, int arcChoice2, int* noMeet,
                    double r, const double refs[4], double arc[5], double corner[2], double T1[2], double T2[2],
                    int* status);
// The solver's offset step: clears work1, work2 and *offset, then offsets
// `element` with C_fkof1_offutl(mode, element, points, distance, offset,
// status), points being UTLTY B and, for a multi-line, segmentPick.
void C_fkcn1_crnrof(ElementPointer* work1, ElementPointer* work2, int mode, ElementPointer* element,
                    double* distance, ElementPointer* offset, const double segmentPick[2], int* status);
// 1 when |r - |centre - t|| is greater than 10 times the resolution, else 0.
int C_fkcn1_cnrdst(const double centre[2], const double t[2], double r);
// A better tangent point on `element` for the centre in UTLTY A: three
// probes a quarter turn apart from the angle of t, each the point of the
// element belonging to the centre mark nearest centre + r (cos a, sin a).
// 0 when one lies at distance r (C_fkcn1_cnrdst 0): t := it; 1 otherwise
// (t untouched).
int C_fkcn1_cnrsrch(const ElementPointer* centreMark, const ElementPointer* element, double r, double t[2]);
// The next crossing of the line (five reals: unit normal, distance, start
// and end parameters) with the curve after `from`, searched along the curve
// from a quarter segment past the foot of `from` to its end and then from
// its start round to that segment. Mode 0 takes the first crossing; mode 1
// the first whose position along the line, p.x n.y - p.y n.x, lies between
// the start and end parameters (ends included). Out: the crossing point, the
// second point, the curve segment and the pair of values of the
// intersection service. 0 found, 1 not (also when `from` has no foot).
int C_lnxrp_next(int mode, const double line[5], const ElementPointer* curve, const double from[2],
                 double point[2], double point2[2], int* segment, int pair[2]);
}
