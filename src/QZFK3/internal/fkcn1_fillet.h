// Internal declarations of the fillet command of QZFK3 that the shared
// library keeps hidden: the command itself (item 1 of menu 1 of block 9),
// the write-back of the data an element had before its corner, the
// rewrite of an element with its new or old data, the move of a
// multi-line pick to its other end segment and the highlight step of an
// element that may stand for a working copy. The corner entry runs the
// command; the test program calls the helpers in the static twin of the
// library.
//
// The data an element had before its corner ("saved data") live in CNCOM
// bytes 144-199 (first element) and 200-255 (second element), seven reals
// each, laid out by the element's kind:
//   line, arc      the first `count` reals of the payload, count = half the
//                  payload length, at most seven (a longer payload, which
//                  only a damaged drawing holds, keeps its first seven);
//   curve          the first 4 reals (its shown range);
//   multi-line     segment 1: reals 1-4 (points 1 and 2); segment k > 1:
//                  reals 2k+1 and 2k+2 (point k+1), the points a corner on
//                  that segment can move.
//
// Workload: one command per use of menu item 1; a few element reads and
// writes per corner.
#pragma once

#include <cstddef>

#include "qztypes.h"

namespace qz::fk3 {

// Room of one saved-data area of CNCOM, in reals.
inline constexpr int kSavedReals = 7;

// Where the saved data of an element lie in its payload: `count` reals
// from real `first`.
struct SavedPlace {
  int first = 0;  // first real of the payload
  int count = 0;  // number of reals, at most kSavedReals
};
// The place of the saved data of an element of `type` (2 line, 3 arc, 15
// curve, 21 multi-line) whose pick check counted `count` reals, picked on
// multi-line segment `segment`. `restoring` asks for the part written back:
// for segment 1 of a multi-line with more than one segment that is only
// point 1 (2 reals from real 1), the point the corner moves.
SavedPlace saved_place(const ElementPointer& element, int type, int count, int segment, bool restoring);

// The working-copy flags of the fillet command's two element slots: 1
// while the slot holds a copy that the inside-point step made of a curve
// that may not be changed, 0 otherwise.
struct FilletCopies {
  int change1 = 0;  // first element slot
  int change2 = 0;  // second element slot
};
FilletCopies& fillet_copies();

}  // namespace qz::fk3

extern "C" {
// The fillet command (item 1 of menu 1 of block 9): two elements (lines,
// arcs, curves other than point curves, multi-line segments) picked, a
// radius keyed or confirmed (CNCOM bytes 32-39, view units, kept
// absolute; one the model cannot hold once scaled, not finite or beyond
// +-1e9, is not taken at the key-in or confirm, and gives no corner
// (message 18) where the continuous mode uses it unconfirmed) and the
// inside of the corner indicated: both elements are
// trimmed as CNCOM word 22 asks, the corner point and, for a radius, the
// fillet arc are stored; a confirm withdraws the corner. A third pick of a
// line or point makes a slot corner. A confirm before the first pick
// switches the continuous mode on: each further element is filleted with
// the one before it, the inside taken from the picks; confirms withdraw
// and restore the last corner. *eventCode: the last EventCode; the entry
// ends on 6 and reads menu 1 again on any other (5 a selection outside
// the command's menus, 2 after a failed corner in normal mode, which the
// entry thus starts again).
void C_fkcn1_corner(int* eventCode);
// Writes the saved data of CNCOM back into each trimmed element that is
// not {0, 0} (trimmed1 with the first area, word 86 and the first copy
// flag; trimmed2 with the second), hiding it first and showing it again
// unless it is a working copy. count1 / count2: the saved reals of a line
// or arc (bounded by the area).
void C_fkcn1_corner_restor_elm(const ElementPointer* trimmed1, int count1, const ElementPointer* trimmed2, int count2);
// Rewrites one element of a corner with newData (which not 0) or oldData
// (which 0), laid out as the saved data of an element with `n` counted
// reals on multi-line segment `segment`; the element is hidden, rewritten,
// drawn with its image and shown.
void C_fkcn1_corner_replce(int which, ElementPointer* element, int n, const double* newData, const double* oldData,
                           int segment);
// Moves the pick position of a multi-line onto its other end segment: a
// one-segment line keeps segment 1 and the position goes to the end
// farther from it; otherwise segment 1 goes to the last segment and any
// other to segment 1, the position one fifth of the new segment's length
// inside it from its inner end (the end of segment 1, the start of the
// last). *segment receives the new segment. Nothing changes when the
// segments cannot be read.
void C_multi_sel2(ElementPointer* element, double point[2], int* segment);
// C_disp_bright(mode, element), then, when *changed is not 0 (the element
// is a working copy), C_mgrpl_sho(showMode, element).
void C_cnbright(int mode, ElementPointer* element, int showMode, const int* changed);
}
