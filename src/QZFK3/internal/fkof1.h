// Internal declarations of the offset functions of QZFK3: the functions
// that the shared library keeps hidden (the sequence builder, the through
// point, the list helpers, the attribute step the offset service and the
// sequence share) and the thresholds of the offset code, named once.
//
// Lengths are compared with the one tolerance policy (qz_tolerance.h): "the
// resolution" below is qz::geom::resolution(), UNITS byte 8 or its fallback.
//
// Workload: one call per offset element or per element of a chain.
#pragma once

#include <cstdint>

#include "qzincl.h"
#include "qzincl_corner.h"
#include "qztypes.h"

namespace qz::fk3 {

// ---- thresholds of the offset code ----
// An arc copy whose radius is not above this is refused.
inline constexpr double kMinimumRadius = 1e-6;
// Two lines whose unit normals have a cross product below this are
// parallel for the through point.
inline constexpr double kThroughParallel = 0.0001;
// Two offset lines at an angle below this (one degree, radians) do not meet
// in a sequence.
inline constexpr double kJoinAngle = 0.0174532925199433;
// Tenths of a degree to radians (text angles).
inline constexpr double kTenthDegree = 0.00174532925199433;
// The tangent constant of stored ellipse quarters.
inline constexpr double kQuarterTangent = 1.4142135623731;
// The sequence tolerance: the resolution times 1, 10, 100 or 1000 as a
// magnitude passes the first, second and third limit.
inline constexpr double kSequenceFirstLimit = 1000.0;
inline constexpr int kSequenceSteps = 3;
inline constexpr double kSequenceStepFactor = 10.0;
// Limits of the offset service: points of a multi-line and payload words
// of a text it offsets.
inline constexpr int kMaxMultiLinePoints = 400;
inline constexpr int kMaxTextWords = 150;
// The store-mode bracket around stores whose attributes the offset code
// sets itself.
inline constexpr int kStoreModeBracket = 6;

// ---- the kept measure switch of the continuous offset ----
// OFCM1 word 1 as the offset commands read it: 1 each further offset is
// measured from the first element, 0 from the previous offset. The word
// survives from one use of the function to the next, so a host may keep any
// value there: one outside 0 and 1 reads by its parity, as the toggle
// (word + 1) mod 2 takes it, and is never itself added to.
inline int measure_switch() {
  const std::int32_t word = OFCM1.word(qz::corner::of1::kMeasureSwitch);
  return (word % 2 != 0) ? 1 : 0;
}
// True when further offsets step on from the previous one (the switch 0).
inline bool measured_from_previous() { return measure_switch() == 0; }
// The confirm at the first prompt of a continuous offset: the switch turns
// to the other of 0 and 1.
inline void toggle_measure_switch() { OFCM1.word(qz::corner::of1::kMeasureSwitch) = 1 - measure_switch(); }

// ---- the attribute step of the offset service ----
// True when the store-mode bracket is to be opened before the store: OFCM1
// word 7 is 0, or word 7 is set, word 8 is 0 and word 6 is set.
bool bracket_wanted();
// The attribute step after a store of `made` from `source` (status the
// store's status so far, 0 stored); closes the bracket when `opened`.
//   word 7 0: nothing else (the template's attributes stay);
//   words 7 and 8 set: C_fkof1_cpinhert (status 0 only); *raw := its
//     status, the result 3 when it failed;
//   word 7 set, 8 0, 6 set: the source's header attributes, user style and
//     user width (status 0 only): result 1 width not read or style not
//     written, 3 width not written;
//   else nothing.
// Returns the status after the step (the given one when nothing failed);
// *raw (may be null) the failing call's own status (0 when none).
int attribute_step(const ElementPointer* source, const ElementPointer* made, int status, bool opened,
                   int* raw);

// ---- the sequence code's coincidence tolerance ----
// These are the sequence builder's own; the chain builder has twins with
// another base and limit.
// *tolerance := the resolution, times 10 for each of the (at most three)
// limits 1000, 10000, 100000 that |x| exceeds.
void C_toler(double x, double* tolerance);

// The multi-line segment picked first in the current normal offset (0 when
// none yet): set to 0 at every first pick, found by C_fkof1_newoff.
extern int global_MLTLN_segment;

}  // namespace qz::fk3

extern "C" {
// Offset sequence of a chain of lines and arcs (the builder of joined
// offsets). mode 0, 1, 2 or 3 as for C_fkof1_offutl (the first group; later
// groups use 4); list: count elements; points as for C_fkof1_offutl;
// *distance in and out (modes 0 and 1 write back the signed distance of the
// first group); results: count elements out, in chain order. *status 0
// done, 3 model memory full, 10 the sequence was not completed (the copies
// made so far stay, except after a copy that degenerated when it was cut
// back: then every copy made is erased).
void C_fkof1_offut2(int mode, const ElementPointer* list, double* points, int count, double* distance,
                    ElementPointer* results, int* status);
// Through point of an offset of `element` given by a second element picked
// at `pick`: points[0..1] := the point; points[2..3] hold the pick point of
// a multi-line first element. *status 0 found, 1 none, 2 the distance is
// real 2 of the second element (its radius) and nothing is written.
void C_fkof1_newoff(const ElementPointer* element, const ElementPointer* second, const double* pick,
                    double* points, int* status);
// C_disp_bright(mode, e) for each of the first n elements of list.
void C_fkof1_brt(int mode, const ElementPointer* list, int n);
// The normal offset command (the picked element, or the chain list of OFCM2
// when word 1 is 2): 5 a menu selection is pending, 1 the function ends; for
// a chain 0 finished or failed, 1 the user picked an element to start a new
// chain. OFCM2 word 205 keeps the last EventCode (6 at the end). A kept
// copy count (OFCM1 word 0) is held to 1..99, as a keyed one is; a keyed or
// kept distance that is not finite, or whose farthest copy would lie beyond
// the model's values (+-1e9), is refused with message 11. The measure
// switch (OFCM1 word 1) is read through measure_switch() above.
int C_fkof1_nrmoff(void);
// The chain offset command: 5 a menu selection is pending, 1 the function
// ends, 0 the menus are to be read again.
int C_fkof1_chanof(void);
// Adds the lines and arcs that continue the chain at `end` (moved to the far
// end of the last one added): 0 the chain grew and ended, 1 nothing
// continues, -1 a branch, 2 the list is full.
int C_fkof1_newchn(double* end);
// Copies n element pointers from source to destination.
void C_fkof1_stoptr(ElementPointer* destination, const ElementPointer* source, int n);
}
