// Internal declarations of the chamfer and corner-modify commands of QZFK3
// that the shared library keeps hidden (the corner entry runs them): the
// chamfer command and its builder, the corner modify command, its
// neighbour search and its two rebuilders. The test program calls them in
// the static twin of the library, inside an open block 9.
//
// Lengths are compared with the one tolerance policy (qz_tolerance.h): "the
// resolution" below is qz::geom::resolution(), UNITS byte 8 or its fallback.
//
// Workload: a few calls per corner the user makes; the neighbour search
// walks the header array of the current model once per picked corner.
#pragma once

#include "qztypes.h"

namespace qz::fk3 {
// Room, in data words, of the new-data arrays that the fillet rebuilder
// fills for a neighbour: the payload of a multi-line of 400 points (801
// reals). A neighbour with a longer payload is refused.
inline constexpr int kModifyWords = 1602;
// The same room in reals, for the chamfer rebuilder's neighbour data.
inline constexpr int kModifyReals = kModifyWords / 2;

// The end of a multi-line at a chamfer's end: the one point that a rebuild
// of the chamfer moves, and the segment through it, which stands for the
// multi-line as a line there.
struct MultiLineEnd {
  int point = 0;        // the point at the chamfer: 1 (the first) or the point count (the last)
  int segment = 0;      // the segment through it: 1, or the point count - 1
  double line[5] = {};  // that segment's line record (unit normal, constant, range)
};
// The end of the multi-line `e` at `at` into *out. True only when exactly
// one of its first and last points lies at `at` (within the resolution)
// and the segment from that point has a direction; false otherwise (the
// segment cannot be told), for another type or unreadable data, *out then
// untouched.
bool multi_line_end(const ElementPointer& e, const double at[2], MultiLineEnd* out);
}  // namespace qz::fk3

extern "C" {
// ---- chamfer ----
// The chamfer command (item 2 of menu 1 of block 9): two lines picked, the
// distance (view units, CNCOM bytes 8-15; a keyed one that is no number, or
// a kept one that is not finite or lies beyond the model's values (+-1e9)
// once scaled, is ignored) and the angle (radians, CNCOM bytes 0-7; a keyed
// or kept angle that is not finite is ignored, any other brought into one
// turn at once) keyed or confirmed, the trimming chosen in column 1 of menu 3
// (CNCOM word 22, set to 1 at the start), a position inside the corner
// indicated; a confirm undoes the chamfer just made. A confirm before the
// first pick switches the continuous mode on: each further line is
// chamfered with the one before it, the inside taken from the picks, and
// a confirm undoes and redoes. Returns when the user ends the function
// (*eventCode 6) or selects a menu item outside the command (5); the
// traversal selection is reset to none (C_mgoper_rstrvs) on both.
void C_fkcn1_cham(int* eventCode);
// One chamfer between the lines *first and *second, the inside of the
// corner at ref: the chamfer line is stored into *chamferLine with the
// attributes both lines share, the theoretical corner as a point into
// *cornerPoint, and the lines are trimmed to it as CNCOM word 22 asks
// (protected lines are left as they are). Result 0 done; 1 the geometry has
// no chamfer (no corner, no end on the second line inside the corner, the
// trimming refused); 100 an element was not stored or attributed. On 1 and
// 100 the lines keep their ends and nothing new stays in the model.
int C_fkcn1_cham_mak(const double ref[2], ElementPointer* first, ElementPointer* second,
                     ElementPointer* chamferLine, ElementPointer* cornerPoint);

// ---- corner modify ----
// The corner modify command (item 3 of menu 1 of block 9): a fillet arc or
// a chamfer line picked, its neighbours found, the corner rebuilt with a
// keyed or confirmed radius (0 removes the arc) or chamfer distance and
// angle (a keyed radius, or a kept radius or distance confirmed, that the
// model cannot hold once scaled, not finite or beyond +-1e9, is refused
// with message 18); one undo by confirm. For a chamfer an indicated position picks
// the end at which the distance and angle are measured. Returns on the end
// of the function (*eventCode 6), on a menu selection while menu 1 is
// shown, and after a refused pick or a modification when column 1 of menu
// 1 no longer shows item 3.
void C_fkcn1_cnrmod(int* eventCode);
// The two elements that meet the corner element: *first at its start
// point, *second at its end point. kind 1 (fillet arc): lines, multi-lines,
// arcs and curves that meet it tangentially; kind 2 (chamfer line): lines
// and multi-lines that meet it at an angle. Candidates are live,
// unprotected, not members of a composite element and shown as the corner
// is. A multi-line found for a chamfer end is that end's neighbour only
// when the segment there can be told (qz::fk3::multi_line_end); otherwise
// the end counts as having none. Result 0 found; 1 none at the start, 2
// none at the end, 3 none at either (or the corner's ends unreadable); 4
// more than one at the start, 5 at the end; 6 both are lines with parallel
// normals. The traversal state
// is saved and restored around the walk.
int C_fkcn1_cnchan(int kind, const ElementPointer* corner, ElementPointer* first, ElementPointer* second);
// Where corner modify marks a picked chamfer's end: the crossing of the
// chamfer line `a` with its first neighbour `b` nearest the chamfer's two
// end points into point; a multi-line `b` stands for its segment at the
// chamfer's start (qz::fk3::multi_line_end), whatever its other segments
// do. Result 0 found; 1 the end points of `a`, 2 those of `b` cannot be
// read; 3 no crossing (point untouched; also a multi-line whose segment at
// the chamfer's start cannot be told). `a` is a line (type 2).
int C_crospt(const ElementPointer* a, const ElementPointer* b, double point[2]);
// The fillet `arc` rebuilt between `first` and `second` with the fillet
// type (1 plain, 2 round the outside, 3 at a corner beyond the arc), the
// model radius and the solver's side reference: newArc receives the arc's
// five values, newFirst and newSecond the neighbours' data words (their
// payload length, 8 for a curve; at most qz::fk3::kModifyWords). Nothing
// is changed in the model: the working copies are erased again; the
// solver's other working elements stay on the work list for the caller's
// C_mgqry_update(0). Result 0 rebuilt; -1 rebuilt as a sharp corner
// (newArc the arc unchanged; the arc is to be erased); 1 no fillet; 2 the
// solver gave up or a working copy was not stored; 3 the radius is below
// the resolution and the arc may not be erased.
int C_fkcn1_modcnr(const ElementPointer* arc, const ElementPointer* first, const ElementPointer* second, int type,
                   double radius, const double ref[2], double newArc[5], int newFirst[], int newSecond[]);
// The chamfer line rebuilt between the neighbours `first` (at its start)
// and `second` (at its end), lines or multi-lines, with the model distance
// from the corner along `first` and the angle (radians) to `first`. A
// multi-line stands for the segment at its end at the chamfer
// (qz::fk3::multi_line_end). newChamfer receives the five values of the
// new chamfer; newFirst and newSecond the payload reals of each new
// neighbour: a line's five values with only its range changed (so that it
// keeps its direction: the end it had at the old chamfer moves to the new
// one), a multi-line's whole payload (at most qz::fk3::kModifyReals) with
// only its point at the chamfer moved along that segment. Nothing is
// changed in the model. Result 0 rebuilt; 1 no chamfer (no corner, the
// chamfer's end on `first` at the corner itself, no end on `second` on the
// chamfer's side, a neighbour of another type, a multi-line whose segment
// at the chamfer cannot be told or whose payload exceeds the room); 100 a
// construction or working line was not stored. The outputs are untouched
// unless the result is 0.
int C_fkcn1_modchm(const ElementPointer* chamfer, const ElementPointer* first, const ElementPointer* second,
                   double distance, double angle, double newChamfer[5], double newFirst[], double newSecond[]);
}
