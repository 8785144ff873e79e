// Internal declarations of the corner steps of QZFK3 that the shared library
// keeps hidden: the inside point of a corner, the side of each element to
// keep, the slot corner and its arc, and the neighbour checks of corner
// modify; with the working-line helper that the first two share.
//
// Lengths are compared with the one tolerance policy (qz_tolerance.h): "the
// resolution" below is qz::geom::resolution(), UNITS byte 8 or its fallback.
//
// Workload: a few calls per corner the user makes.
#pragma once

#include <cstdint>

#include "qztypes.h"

namespace qz::fk3 {

// ---- thresholds of the corner steps ----
// The inside point offsets each element by the resolution times the display
// unit value times this (the larger for lines and arcs, the smaller when a
// curve takes part).
inline constexpr double kInsideOffsetFactor = 2000.0;
inline constexpr double kInsideCurveOffsetFactor = 1000.0;
// Step of a pick position along a curve segment (whose parameter runs from
// 0 to 1) away from the corner.
inline constexpr double kCurveSideStep = 0.1;
// Quadrant tolerance: this times the display unit value, not below the
// resolution.
inline constexpr double kQuadrantTolerance = 0.1;
// Two directions from an end point of a line that differ by less than this
// (radians) point the same way.
inline constexpr double kQuadrantAngle = 1.0;
// Places on a closed ellipse curve more than this apart in segment plus
// parameter are compared the other way round the curve.
inline constexpr double kEllipseWrap = 2.0;
// Slot arc: its tolerance is this times the resolution; three lines whose
// Cramer determinant is below kSlotDeterminant have no common tangent
// circle; two side normals that agree within kSlotNormal in both components
// are the same.
inline constexpr double kSlotTolerance = 0.1;
inline constexpr double kSlotDeterminant = 0.001;
inline constexpr double kSlotNormal = 0.001;

// ---- the working line of a multi-line segment ----
// Puts, for one call, a hidden working line in place of a multi-line
// element (type 21): the record of its segment at the pick position. Any
// other element is left as it is. The destructor erases the working line
// and gives the caller's pointer back.
class SegmentLine {
 public:
  // kind: how the working line is stored (temporary or plain hidden).
  enum class Store { temporary, hidden };
  SegmentLine() = default;
  SegmentLine(const SegmentLine&) = delete;
  SegmentLine& operator=(const SegmentLine&) = delete;
  ~SegmentLine();
  // Replaces *element by the working line when it is a multi-line; `pick`
  // is the segment pick position (not moved). Returns 0 (also when nothing
  // was replaced), 1 when no segment lies at the pick, 100 when the working
  // line was not stored.
  int replace(ElementPointer* element, const double pick[2], Store kind);

 private:
  ElementPointer* caller_ = nullptr;  // the caller's pointer, while replaced
  ElementPointer original_{};         // what it named before
  ElementPointer line_{};             // the working line
};

// The angle of (dx, dy) brought into [0, 2 pi).
double angle_0_2pi(double dy, double dx);

}  // namespace qz::fk3

extern "C" {
// ---- inside point of a corner ----
// A position just inside the corner of `first` and `second`, picked at
// ref1 and ref2. mode 1: both elements are offset by a small distance
// towards the other's pick and *out := the crossing of the offsets; mode 0:
// only the second is offset, *out lies on the first; mode 2: only the
// first is offset, *out lies on the second. A multi-line stands for its
// segment at the CNCOM segment pick. A curve's pick is moved onto the curve
// next to the corner, and *flag1 / *flag2 := 1 when the pick lies after the
// corner in the curve's direction, 0 before (written for curves only); a
// curve that may not be changed is replaced, for the caller, by a
// highlighted working copy that the caller erases or keeps.
// *status: 0 done; 3 an offset was not stored; 1 or 2 the offset service
// made no offset, or no crossing / no segment / no curve place was found;
// 100 a working copy or working line was not stored.
void C_fkcn1_cnrint(int mode, ElementPointer* first, ElementPointer* second, double ref1[2], double ref2[2],
                    double out[2], int* flag1, int* flag2, int* status);

// ---- corner quadrant resolution ----
// The side of each element to keep around the point P: 1 when the
// reference lies towards the element's beginning as seen from P, 0 towards
// its end. mode 1: `first` alone, against the reference UTLTY A (P its new
// end point). mode 0: both elements, P their corner; the references are the
// tangent points of a fillet of the quadrant tolerance at the corner
// (UTLTY A and B picked the quadrant), and UTLTY A and B both come back as
// the A given. *status 0 done; 1 no answer (no segment, no fillet, no end
// points or place found, an element of another type); 2 a working element
// was not stored.
void C_fkcn1_qudrnt(int mode, ElementPointer* first, ElementPointer* second, const double P[2], int* side1,
                    int* side2, int* status);

// ---- slot corner ----
// The slot-corner step, after the corner command's third pick (CNCOM words
// 25 to 27 and the pointers at bytes 112 to 135 filled, the saved data of
// both sides at bytes 144 and 200): asks for the position that tells the
// side, builds the slot arc, trims the sides, hides and later erases the
// line across, offers one undo (confirm). *eventCode: the last wait's.
// *result: 1 a point outside the ring of two arc sides (message 8); 3 the
// step is over; 7 no slot arc (message shown unless the model was full).
void C_fkcn1_sltcrn(int* eventCode, int* result);
// The slot arc of the CNCOM elements and the UTLTY A position: on *status
// 0 the arc is stored (CNCOM bytes 136-143) and side1 / side2 hold the new
// five values of the two sides (the elements are not changed). *status 2:
// no arc (lines without a common tangent circle, sides with the same
// normal, no crossing, radius below the slot tolerance, sides that are not
// two lines or two arcs: message 19; arcs not concentric: message 22; the
// store failed: no message); the elements are drawn normally and the work
// list is taken back.
void C_fkcn1_cslot(double side1[5], double side2[5], int* status);

// ---- corner neighbour checks ----
// 0 when p and q lie within the resolution of each other in x and in y,
// else 1.
int C_fkcn1_cnchkxy(const double p[2], const double q[2]);
// 0 when the directions u and v are parallel in either sense (their cross
// product within the resolution), else 1.
int C_fkcn1_cnchkvct(const double u[2], const double v[2]);
// The fillet type of the arc between its neighbours `first` and `second`:
// 1 a plain fillet, 2 one round the outside, 3 one at a corner beyond the
// arc; *ref := the position that tells the fillet solver the side (the
// arc's centre for types 1 and 2). -1 when the arc's end points or the
// construction line cannot be had.
int C_fkcn1_chkcnr(const ElementPointer* arc, const ElementPointer* first, const ElementPointer* second,
                   double ref[2]);

}
