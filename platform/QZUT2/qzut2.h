// Stand-in for the host's intersection, curve and tool library: crossings
// of line and circle records, the crossing of two stored elements, feet of
// points, the shown range of a stored curve, and real-array moves
// (C_intsc_*, C_splin_*, C_tool1_*).
//
// Conventions as in qzut4.h: points two doubles by address, line records
// (a, b, c, s, e), circle records (x, y, r, s, e); scalars in by value,
// results through pointers (an output may alias an input); tolerances of
// qz_tolerance.h: a line touches a circle, and two circles touch, when the
// gap is at most the length resolution; lines are parallel when the cross
// product of their normals is at most 1e-9; a point lies in a record's
// range when its parameter (or angle) is inside it within the resolution
// (1e-9 rad for angles).
//
// What the callers rely on (from their call sites):
// - C_intsc_ptxln(point, line, foot): the foot of the perpendicular; the
//   output may be the input point.
// - C_intsc_ptxpt(p, q, out): the point formed from two points (dimension
//   text places, joint references, through points): their midpoint.
// - C_intsc_ptxcr(point, circle, reference, foot, &st): the point of the
//   circle that belongs to a point: of the two points where the line from the
//   centre through the point meets the circle, the one nearer to the
//   reference (with the point itself as reference: the foot); st 1 none.
// - C_intsc_lnxln(l1, l2, point, &st): the crossing of two unbounded lines;
//   st non-zero for parallel lines.
// - C_intsc_lnxln2(l1, l2, point, &st): st 0 when the crossing lies within
//   both records' parameter ranges.
// - C_intsc_lnxcr(line, circle, ref, point, &st), C_intsc_crxcr(c1, c2,
//   ref, point, &st): the crossing nearest to the reference; st 0 found, 1
//   none. C_intsc_lnxcr2(line, circle, p1, p2, &st): both crossings with
//   the full circle; st 0 found.
// - C_intsc_lnxcr3(line, arc, p1, p2, &st): crossings inside the line's
//   range and the arc's angles: st 0 two, -1 one in p1, -2 one in p2.
// - C_intsc_lnsang(l1, l2, &angle): the angle between two lines in radians;
//   the offset joints treat two lines below one degree as not meeting.
// - C_intsc_point(&a, &b, refA, refB, point, &st): the crossing of two stored
//   elements nearest to the reference positions; with a point element as one
//   of them, the point of the other that belongs to it; st 0 found, 1 none,
//   2 failure.
// - C_splin_spinfo(&curve, &n, &f, &pf, &l, &pl, &st): the curve's segment
//   count and its shown range (first segment and parameter, last segment
//   and parameter).
// - C_splin_betwen(x, p, q): non-zero when x lies between p and q.
// - The curve services (C_splin_getbay, _blnbay, _baypt, _ptxrp, _rpangl,
//   _cvrpel, _cvrpe2, _sparcl, _spalng, C_intsc_lnxrp2): segment records,
//   feet with the segment and parameter, touching points of a line
//   direction, the ellipse of an ellipse curve and lengths along a curve, by
//   the curve evaluation stated below.
// - C_tool1_dpswap(a, b, n), C_tool1_dpsto(src, dst, n): exchange and copy
//   of n doubles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qztypes.h"

extern "C" {
// ---- tools ----
// Exchanges a[0..n-1] and b[0..n-1]; n <= 0 or a null pointer does nothing.
void C_tool1_dpswap(double* a, double* b, int n);
// Copies src[0..n-1] to dst (overlap allowed); n <= 0 does nothing.
void C_tool1_dpsto(const double* src, double* dst, int n);

// ---- points, lines and circles ----
void C_intsc_ptxln(const double* point, const double* line, double* foot);
void C_intsc_ptxpt(const double* p, const double* q, double* out);
// *status 0 found, 1 when the point lies within the resolution of the centre
// (no direction) or the radius is not above the resolution.
void C_intsc_ptxcr(const double* point, const double* circle, const double* reference, double* foot,
                   int* status);
// *status 0 crossing in point, 1 parallel (point untouched).
void C_intsc_lnxln(const double* line1, const double* line2, double* point, int* status);
// *status 0 crossing inside both parameter ranges, 1 crossing outside a range
// (point still written), 2 parallel (point untouched).
void C_intsc_lnxln2(const double* line1, const double* line2, double* point, int* status);
// *status 0 found (a touching line gives its one point), 1 none.
void C_intsc_lnxcr(const double* line, const double* circle, const double* reference, double* point,
                   int* status);
// Both crossings of the line with the full circle, p1 at the smaller line
// parameter; a touching line gives the same point twice. *status 0 found,
// 1 none (p1, p2 untouched).
void C_intsc_lnxcr2(const double* line, const double* circle, double* p1, double* p2, int* status);
// As lnxcr2, keeping only crossings inside the line's range [s, e] and the
// arc's angles s..e: *status 0 both kept, -1 only p1, -2 only p2, 1 the line
// misses the circle, 2 it crosses the circle outside the ranges.
void C_intsc_lnxcr3(const double* line, const double* arc, double* p1, double* p2, int* status);
// *status 0 found (touching circles give their one point), 1 none
// (concentric, apart, or one inside the other).
void C_intsc_crxcr(const double* circle1, const double* circle2, const double* reference, double* point,
                   int* status);
// *angle := the angle from line 1's running direction to line 2's, folded
// into (-pi/2, pi/2] (a line has no sense: parallel and anti-parallel lines
// both give 0).
void C_intsc_lnsang(const double* line1, const double* line2, double* angle);
// Crossing of two stored elements: points (type 1), lines (2), circles and
// arcs (3, as full circles), curves (15, every segment, offset curves
// included; the curve evaluation below) and multi-lines (21, the segment
// nearest the element's reference taken as an unbounded line); lines are
// unbounded. A crossing of a curve is a sign change of the gap (or a
// touching within the resolution) along its segments; two curves cross
// where their points meet within the resolution.
// Of several crossings the one with the least sum of squared distances to
// refA and refB (a null reference is left out). A point element gives the
// point of the other element that belongs to it (the foot on a line, the
// ptxcr point of a circle, the foot on a curve, the other point itself).
// *status 0 found, 1 none,
// 2 failure (an element unreadable or of another type).
void C_intsc_point(const ElementPointer* a, const ElementPointer* b, const double* refA, const double* refB,
                   double* point, int* status);

// ---- curves ----
// The segment count n and the shown range of a curve element (type 15):
// f and l the first and last shown segment numbers (reals 0 and 2,
// truncated), pf and pl their parameters (reals 1 and 3). n from the
// payload length P: (P - 14) / 20 for subtypes 0, 1 and 4 (the segments,
// the closing point and the two offset-group words), (P - 8) / 4 - 1 for
// subtype 3 (its points less one); an offset curve (subtype 2) has its base curve's count (the
// curve whose header index is its word 10). *status 0, or 1 when the element
// is no readable curve (outputs untouched). Null outputs are skipped.
void C_splin_spinfo(const ElementPointer* curve, int* count, int* first, double* first_param, int* last,
                    double* last_param, int* status);
// 1 when x lies between p and q (either order, ends included within the
// resolution), else 0.
int C_splin_betwen(double x, double p, double q);

// ---- curve evaluation ----
// Segment k of a curve (1 to n, n as C_splin_spinfo counts) runs from
// parameter 0 to 1:
//   subtypes 0 and 4: the cubic through the segment's start point with its
//     start tangent vector and the next start point (the closing point after
//     the last segment) with the segment's end tangent vector;
//   subtype 1 (ellipse): each quarter the rational quadratic arc from its
//     start point P to the next start point, with middle control point
//     P + T/sqrt(2) (T the stored start tangent) and weight 1/sqrt(2), so that
//     both stored tangents are its derivatives (the stored
//     T = 1.4142135623731 (Q - P), Q = P + next - centre, fits it);
//   subtype 3 (point curve): the straight run from point k to point k + 1;
//     a closed outline stores its first point again, so no closing segment
//     is added;
//   subtype 2 (offset curve): the point of its base (the curve whose header
//     index is its word 10) plus the total offset (real 4) along the base's
//     left normal, the unit tangent turned by +90 degrees.
// The shown range (reals 0 to 3) does not bound the searches below: they
// run over every segment (a corner may extend a curve beyond its shown
// end). Segment numbers and counts read from the data are checked against
// its length; a segment outside 1 to n is refused.
//
// A bay is the record of one segment, QZ_BAY_REALS (16) doubles (kBayReals
// of qz_curve.h): real 0 the form (1 cubic, 2 ellipse quarter, 3 straight;
// plus 10 in power form), real 1 the offset along the left normal; the stored form holds in
// reals 2-13 the start point, start tangent, the four further reals, end
// tangent and end point; the power form the coefficients of X, Y and W
// (t^0 first; the point is (X/W, Y/W)).
#define QZ_BAY_REALS 16
//
// Bay of segment k into bay[16] in the stored form (an offset curve: its
// base's segment with the total offset in real 1). Result 0, or 1 when the
// element is no readable curve or k is outside 1 to n (bay untouched).
int C_splin_getbay(const ElementPointer* curve, int segment, double* bay);
// The power form of a bay into out (out may be bay). Result 0, or 1 for an
// unknown form or values that are not finite (out untouched). A bay already
// in power form is copied.
int C_splin_blnbay(const double* bay, double* out);
// The point of a bay (either form) at parameter t in [0, 1], and, when
// tangent is not null, the derivative there. *status 0, 1 for a bad bay, a
// t outside [0, 1] or no point there (outputs untouched).
void C_splin_baypt(double t, const double* bay, double* tangent, double* point, int* status);
// Crossings of the unbounded line through `base` with the direction of the
// line record (its unit normal n in reals 0-1; real 2 is not read, the line
// is n·X = n·base) and the segment of a bay between parameters t0 and t1
// (either order, clipped to [0, 1]); a touching point (gap within the
// resolution) counts. *status 0 found: point at the smallest parameter,
// point2 the next crossing (point again when there is one only), params[0]
// and params[1] their parameters, pair[0] the number of crossings in the
// interval, pair[1] the sense at point (1 when the segment passes to the
// side of n as t grows, -1 to the other side, 0 touching); 1 none; 2 a null
// pointer, a bad bay or a bad interval. Outputs only on 0; params and pair
// may be null.
void C_intsc_lnxrp2(const double* base, const double* line, const double* bay, double t0, double t1,
                    double* params, double* point, double* point2, int* pair, int* status);
// Foot of a point on a curve: foot := the point of the curve nearest to
// `point` over every segment (of places equally near within the resolution,
// the one nearest `reference`; a null reference is the point itself),
// tangent := the unit tangent there (the running direction), segment and
// parameter its place. *status 0, 1 when the curve is unreadable or has no
// point (outputs untouched). foot may be point; tangent, segment and
// parameter may be null.
void C_splin_ptxrp(const double* point, const ElementPointer* curve, const double* reference, double* foot,
                   double* tangent, int* segment, double* parameter, int* status);
// The point of a curve whose tangent is parallel to a line (the touching
// point of a line of that direction), nearest to `point`: result := it,
// angle := the angle of the curve's running direction there (radians,
// atan2), place[0] its segment (as a real) and place[1] its parameter
// (place may be null). The sine of the angle between the two directions is
// compared with kAngleEpsilon. *status 0, 1 when no tangent is parallel, 2
// an unreadable curve, a line without direction or a null pointer.
void C_splin_rpangl(const double* line, const ElementPointer* curve, const double* point, double* result,
                    double* angle, double* place, int* status);
// Circle data of an ellipse curve (subtype 1, four quarters): centre (reals
// 0-1), the semi-axis lengths a and b (2, 3; a along the axis within an
// eighth of a turn of the first quarter's start point) and the angle of that
// axis (4, radians). *status 0, 1 when it is no ellipse curve (opposite
// quarter points not symmetric about one centre within the resolution).
void C_splin_cvrpel(const ElementPointer* curve, double* data, int* status);
// The ellipse of an ellipse curve: centre (reals 0-1) and the first and
// second semi-axis vectors (2-3 and 4-5; the second turned from the first
// in the curve's running sense). Statuses as C_splin_cvrpel.
void C_splin_cvrpe2(const ElementPointer* curve, double* ellipse, int* status);

// ---- curve measurement ----
// Lengths along a curve by the evaluation above (an offset curve along its
// own offset points). A place is (segment, parameter), the parameter clamped
// to 0 to 1. A curve is closed when the end of its last segment is the start
// of its first within the resolution.
//
// The length along the curve between two places. The length runs forward
// from the first place to the second; when the second lies before the first
// it runs round the closing point of a closed curve and back from the second
// to the first on an open one. -1.0 for no readable curve, a segment outside
// 1 to n or a parameter that is not finite.
double C_splin_sparcl(const ElementPointer* curve, int segment1, double parameter1, int segment2,
                      double parameter2);
// Mode 1: the place `length` on from (segment, parameter) along the curve,
// round the closing point of a closed curve (at most one turn). *status 0;
// 1 for another mode, no readable curve, a place outside it, a negative or
// non-finite length, one beyond the end of an open curve or a null output
// (outputs untouched).
void C_splin_spalng(int mode, const ElementPointer* curve, int segment, double parameter, double length,
                    int* out_segment, double* out_parameter, int* status);

// ---- closed point curves (type 15, subtype 3) ----
// A subtype-3 curve is its shown range (reals 0 to 3) and the points after
// it, joined in order and closed back to the first point.
// 1 when the point lies inside the closed curve (even-odd rule), else 0 (also
// for anything that is no readable subtype-3 curve of at least 3 points).
int C_intsc_insect(const ElementPointer* curve, const double* point);
// *status 0 when a side of curve a crosses or touches a side of curve b
// (within the resolution; point receives the first crossing found, when not
// null), 1 when none does, 2 when either is no readable subtype-3 curve.
void C_splin_rpxrp(const ElementPointer* a, const ElementPointer* b, double* point, int* status);
}

// ---- pointer conversion of the header compaction ----
extern "C" {
// Tests or converts the header index in *word against the current model's
// numbering: the index v names a surviving element when v is below MODEL
// word 4 (compared unsigned), v mod 12 is 1 and the work word at v (header
// word v + 3) is not 0; that work word is the element's forwarding word.
// Kinds: 1 test, 0 passes; 11 test, 0 fails; 2 as 1 and a non-zero word is
// replaced by its forwarding word; 12 as 11 and the word is replaced.
// Answers 0 done, 1 when the word fails (untouched) or the kind is unknown.
int C_tool1_ptrcv2(int32_t* word, int kind);
}

namespace qz::ut2 {
// Makes the n-th call of C_tool1_ptrcv2 from now (1 = the next one) answer
// 1 without looking at the word; 0 disarms. For tests of failure paths.
void fail_ptrcv2(long n);
// Calls of C_tool1_ptrcv2 since the last reset.
long ptrcv2_calls();
// Disarms the fault and zeroes the call count.
void reset_ptrcv2();
}  // namespace qz::ut2

// ---- value markers of dimension texts ----
extern "C" {
// Takes the value markers (byte 255, which frames every formatted number of
// a dimension text) out of a text in place; the bytes after each marker move
// left and *length shrinks by what was taken out. The first argument says
// how the text is held and how the second is read:
//   2: the text is a piece as the dimension text split leaves it (the value
//      pieces of DMTXT); the second argument is the subtype of the text
//      element the piece came from. Pieces are single bytes for every
//      subtype (the split narrows the numbers of two-byte texts), so every
//      byte 255 is a marker.
//   4: the text is the string of a text element as stored; the second
//      argument is its code set, the text subtype (the kind that
//      C_cptxt_brktxt reports, or KANJI word 8). The dimension-text subtypes
//      11, 13 and 15 hold two-byte cells: a marker is a cell whose second
//      byte is 255 (as the text split finds frames), and the whole cell goes;
//      a lone last byte stays. Every other code set (3, the single-byte
//      dimension text, among them) is single bytes: every byte 255 goes.
// Another first argument, a null pointer or a length below 1 changes
// nothing.
void C_tool1_delff(int form, int kind, int* length, char* text);
}

// ---- day of the year ----
extern "C" {
// Month and day of a date text of two year digits and three digits of the
// day of the year ("24075": 15 March 2024). Years whose two digits are a
// multiple of 4 are leap years (the years 1901 to 2099). Result 0; 1 (month
// and day 0) for a text that is not five digits or a day outside the year.
int C_tool2_drmday(const char* text, int* month, int* day);
}

// ---- drawing texts ----
// Rules of this stand-in:
//  - C_tool2_drmupp(text, length, out, &status) copies the first `length`
//    bytes of text into out upper-cased (ASCII a-z become A-Z; the byte after
//    a double-byte lead byte, 0x81-0x9F or 0xE0-0xFC, is copied unchanged)
//    and writes no terminator; text and out may be the same buffer. status 0;
//    2 when a zero byte comes before `length` bytes (the bytes before it
//    copied, the rest of out untouched); 1 for a null argument or a negative
//    length (nothing written). Every caller passes the length by value.
//  - C_tool2_clndir(directory, out) cleans a directory text: blanks at both
//    ends removed, a run of one separator ('\' or '/') kept as one, and a
//    separator at the end dropped unless it ends the root ("X:\" or "/").
//    out needs 256 bytes. 0; 1 for a null argument, an empty result, a
//    control character (below 0x20 or 0x7F) or a result longer than 255
//    characters (out then empty).
extern "C" {
void C_tool2_drmupp(const char* text, int length, char* out, int* status);
int C_tool2_clndir(const char* directory, char* out);
}

// ---- drawing administration ----
extern "C" {
// Tells the drawing administration about a drawing of an overlay start or
// call (kinds 1, 2, 4) or a rename (kind 3). Recorded (qz::ut2::adm_calls()
// and the display log as "C_adm_acdrm kind volume"). 0.
int C_adm_acdrm(int kind, int volume, const char* group, const char* user, const char* name);
}
namespace qz::ut2 {
struct AdmCall {
  int kind = 0, volume = 0;
  std::string group, user, name;  // the texts as passed (up to 4, 255, 20 characters)
};
const std::vector<AdmCall>& adm_calls();
void reset_adm();
}  // namespace qz::ut2

// ---- symbol interpretation mode ----
extern "C" {
// op 1: the mode := *mode; op 2: *mode := the mode (0 until set). 0 done;
// 1 for another op or no mode.
int C_intsc_stsymint(int op, int* mode);
}
namespace qz::ut2 {
// Sets the mode that C_intsc_stsymint(2, ...) reports (tests).
void set_symbol_mode(int mode);
}  // namespace qz::ut2
