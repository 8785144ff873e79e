// Stand-in for the host's two-dimensional geometry library: vectors, line
// records, axis transforms, the transform of a stored element between two
// axis systems, and the bit and character moves (C_geom_*, C_func2_*).
//
// Conventions of every function here:
// - A point or vector is two doubles by address (x, y); records are the
//   stored ones of qz_geom2d.h: line (a, b, c, s, e), circle (x, y, r, s, e),
//   axis (origin x, origin y, cos, sin, scale; a negative scale marks a
//   mirrored, left-handed system).
// - Scalars that go in pass by value; results come back through pointers.
//   An output may be the same array as an input.
// - Tolerances follow qz_tolerance.h: coincidence against the length
//   resolution (UNITS byte 8, else 1e-9), degenerate vectors and axis records
//   against 1e-9, parallel directions against 1e-9 rad.
// - A null pointer where a record is needed refuses the call (status 1 where
//   there is a status, outputs untouched).
//
// What the callers rely on (from their call sites):
// - C_geom_ptlpt(p, q, line, &st): the five-double line record through p and
//   q, p at the start parameter and q at the end, so e - s is the distance;
//   st 0 built, non-zero when the points coincide (within the resolution).
//   Used for line elements, dimension lines, box sides, chamfer lines and the
//   collinearity test of point lists (whose a·x + b·y - c is the distance of
//   a point from the line).
// - C_geom_v2norm(v, unit, &len): the unit vector and the length; the
//   element transform normalises a turned line normal with it.
// - C_geom_v2dot, C_geom_v2cros (a.x·b.y - a.y·b.x), C_geom_v2dist: values.
// - C_geom_v2add(a, b, out), C_geom_v2mult(k, v, out), C_geom_v2sto(src,
//   dst), C_geom_v3sto(src, dst): sum, scaling, copy of 2 and 3 doubles.
// - C_geom_nearpt(a, b, ref, &k): k 1 when a is nearer to ref, 2 when b is
//   (a tie gives 1); also returned, for callers that use it as a value.
// - C_geom_ptnear(a, b, ref, out): out the nearer of a and b (tie: a); the
//   extension-line callers need the end of a segment on the side of ref.
// - C_geom_ptmln(position, line, p): the point of a picked line that belongs
//   to a position: the foot of the position on the line.
// - C_geom_ggarcxy2(arc, angle, point): the point of the arc's circle at the
//   angle.
// - C_geom_t2dpt(mode, axis, in, out), C_geom_t2dvc(mode, axis, in, out):
//   mode 1 from the axis system's local coordinates to model coordinates,
//   mode 2 from model coordinates into the axis system (the grid, picture
//   frame, view and window callers); vectors scale with the system.
// - C_geom_dtabc(from, to, point): a point in place from one axis system to
//   the other, i.e. C_geom_t2dpt(2, from) then C_geom_t2dpt(1, to); turning
//   a point about a centre is dtabc from (centre, 1, 0, 1) to (centre, cos,
//   sin, 1). C_geom_dabc(from, to, v): a unit direction in place (turned and
//   mirrored, not scaled). C_geom_dabcs(from, to, v): a vector in place
//   (turned, mirrored and scaled), for the tangent vectors of curves.
// - C_geom_reldis(e1, e2, pick1, pick2, &value, P1, P2, &st): the shortest
//   distance between two elements near the picks, P1 on the first and P2 on
//   the second; st 0 found. The normal dimension replaces the picks before
//   the call for concentric arcs, parallel lines and a line through an arc's
//   centre, so the rule below follows the picks in those cases.
// - C_geom_telem(from, to, element): transforms a stored element in place
//   (the element transform's plain elements and set members); see below.
// - C_func2_zsetb(word, bit, value, halfwords): sets or clears one bit,
//   numbered as SYS_mem_zsetb numbers it (bit n is 0x80000000 >> n of a
//   32-bit word, 0x8000 >> n of a halfword).
// - C_func2_zmovec(dst, dpos, dend, src, spos, send): copies bytes spos..send
//   of src to dpos..dend of dst, positions 1-based and inclusive.
// - C_func2_zcompc(a, b, n): 1 when the first n bytes are equal, else 0.
// - C_func2_txtcpy(field, width, text, len): copies len bytes of text into a
//   field of width bytes and fills the rest with blanks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qztypes.h"

extern "C" {

// ---- vectors ----
// a·b.
double C_geom_v2dot(const double* a, const double* b);
// a.x·b.y - a.y·b.x.
double C_geom_v2cros(const double* a, const double* b);
// |p - q|.
double C_geom_v2dist(const double* p, const double* q);
// out := a + b.
void C_geom_v2add(const double* a, const double* b, double* out);
// out := k·v.
void C_geom_v2mult(double k, const double* v, double* out);
// dst := src, two doubles; three doubles for v3sto.
void C_geom_v2sto(const double* src, double* dst);
void C_geom_v3sto(const double* src, double* dst);
// unit := v / |v| and *length := |v|. A vector of length at most 1e-9 (or
// not finite) has no direction: unit := (0, 0), *length := its length (0 for
// a non-finite one); result 1 then, else 0. `length` may be null.
int C_geom_v2norm(const double* v, double* unit, double* length);

// ---- points and lines ----
// Line record through p and q into line[5]; *status 0 built, 1 when p and q
// coincide within the resolution (or a pointer is null): line untouched.
void C_geom_ptlpt(const double* p, const double* q, double* line, int* status);
// Which of a and b is nearer to ref: 1 for a (also on a tie), 2 for b;
// written to *k when k is not null and returned. 0 for a null point.
int C_geom_nearpt(const double* a, const double* b, const double* ref, int* k);
// out := the nearer of a and b to ref (a on a tie).
void C_geom_ptnear(const double* a, const double* b, const double* ref, double* out);
// p := the foot of position on the line record.
void C_geom_ptmln(const double* position, const double* line, double* p);
// point := centre + r·(cos angle, sin angle) of the circle record.
void C_geom_ggarcxy2(const double* arc, double angle, double* point);

// Shortest segment between two stored elements (points, lines, circles or
// arcs taken as full circles) near the pick points; *value its length.
//   point and anything: the point, and the point of the other that belongs
//     to it (the foot on a line, the circle point nearer to the point);
//   two lines: P1 the foot of pick1 on the first, P2 the foot of P1 on the
//     second (0 for crossing lines, the gap for parallel ones);
//   line and circle: the circle point on the perpendicular from the centre
//     to the line, on the line's side (a line through the centre, within the
//     resolution: on the side of the circle's pick), and its foot on the line;
//   two circles: the closest pair of points on the line of centres
//     (concentric circles: on the ray from the centre through pick1);
//   a curve (type 15) and any of these or another curve: the pair of
//     mutual feet found by alternating feet (C_splin_ptxrp) from the foot
//     of pick1 on the first element, the second's foot taken near pick2;
//     a local minimum of the distance near the picks, its first end
//     settled to a thousandth of the resolution (at most 500 rounds).
// *status 0 found; 1 no such segment (concentric circles with pick1 at the
// centre, a circle pick at its centre, a curve without a foot); 2 an
// element unreadable or of another type, or a null pointer. Outputs are
// written only on 0.
void C_geom_reldis(const ElementPointer* e1, const ElementPointer* e2, const double* pick1, const double* pick2,
                   double* value, double* p1, double* p2, int* status);

// ---- axis systems ----
// Mode 1: out := the model point of local point in; mode 2: out := the local
// point of model point in. Result 0, or 1 when the mode or the axis record is
// invalid (out untouched). t2dvc does the same for a vector (no origin).
int C_geom_t2dpt(int mode, const double* axis, const double* in, double* out);
int C_geom_t2dvc(int mode, const double* axis, const double* in, double* out);
// In place from axis system `from` to axis system `to`: a point (dtabc), a
// unit direction (dabc: turned and mirrored only, length kept), a vector
// (dabcs: turned, mirrored and scaled by |to scale| / |from scale|). Result 0,
// or 1 when an axis record is degenerate (the value untouched).
int C_geom_dtabc(const double* from, const double* to, double* point);
int C_geom_dabc(const double* from, const double* to, double* direction);
int C_geom_dabcs(const double* from, const double* to, double* vector);

// Transforms the stored element in place from axis system `from` to `to`,
// writing its data record in its own model (which need not be current).
// k = |to scale| / |from scale|; a mirror is a pair of systems of different
// handedness (one negative scale).
//   point (1): reals 0-1 as a point.
//   line (2): the foot c·(a, b) as a point, (a, b) as a direction, c anew,
//     s and e by the parameter rule (s·k·h + t, h = -1 for a mirror, t the
//     parameter of the new foot), each clamped to ±1e20; when a mirror left
//     e < s the record is turned round (a, b, c, s, e negated) so that the
//     start stays where the start point went and s < e.
//   circle or arc (3): centre as a point, radius × k, each end angle to the
//     angle of its image direction; a mirror reverses the arc's sense, so the
//     image of the end angle becomes the start and that of the start the end;
//     then the stored angle-pair rule. A full circle stays a full circle.
//   curve (15): subtypes 0, 1 and 4 (N = (P - 14) / 20 segments of 20 words
//     after the 8 words of the shown range, P the payload words): each
//     segment's start point, start and end tangent vectors (dabcs rule),
//     then the closing point; the shown range and the four further reals of
//     a segment are kept. Subtype 3: all (P - 8) / 4 points after the
//     range (a point curve carries no offset-group words). Subtype 2 (offset curve): real 4, the signed offset distance,
//     × k·h (a mirror moves it to the other side).
//   multi-line (21): its N points (real 0 the count).
//   text (1000): the position (words 3-6) as a point; real parameters 0, 1
//     and 2 (height, and the two widths every text length is made of) × k.
//     The angle (tenths of a degree, the low signed half of data word 2) goes
//     to the angle of the image of the text's baseline direction: glyphs are
//     never mirrored, a mirrored text runs along the mirrored baseline. The
//     result is made readable (0..900 or 2701..3599: an angle from 901 to
//     1799 is raised by 1800, one from 1800 to 2700 lowered by 1800); when
//     that turned the text by half a turn, the justification (bits 24-27 of
//     word 2, see kTextJustifyShift) swaps 0 (text starts at its position)
//     and 4 (text ends there), so that the text stays on the side of its
//     position where the image of the text lies; other codes are kept.
//   types 2000 to 2003: reals 0-1 as a point, reals 2-3 as a direction.
// Result 0 transformed; 1 refused (axis record degenerate, element not in
// its model, record shorter than its type needs; nothing written); 2 a type
// that carries no transformable geometry here (nothing written).
int C_geom_telem(const double* from, const double* to, const ElementPointer* element);

// ---- bits and characters ----
void C_func2_zsetb(void* word, int bit, int value, int halfwords);
// Copies src[spos..send] to dst[dpos..dend] (1-based, inclusive), the
// shorter of the two ranges; empty or non-positive ranges copy nothing.
// Overlapping ranges are copied as if through a buffer.
void C_func2_zmovec(char* dst, int dpos, int dend, const char* src, int spos, int send);
// 1 when the first n bytes of a and b are equal (n <= 0: equal), else 0.
int C_func2_zcompc(const char* a, const char* b, int n);
// Copies min(len, width) bytes of text into field and blank-fills the field
// up to width bytes.
void C_func2_txtcpy(char* field, int width, const char* text, int len);
}

namespace qz::geom {
// Packed text word A (data word 2 of a text): the text angle in tenths of a
// degree in its low signed 16 bits, the justification code (integer
// parameter 5) in the four bits from bit 24. The model-interface stand-in
// packs integer parameter 5 at the same place.
inline constexpr int kTextJustifyShift = 24;
inline constexpr std::uint32_t kTextJustifyMask = 0xFu << kTextJustifyShift;
// The readable form of a text angle in tenths of a degree (any integer):
// reduced to 0..3599, then 901..1799 raised by 1800 and 1800..2700 lowered by
// 1800. *turned (when not null) tells whether the half turn was applied.
int readable_text_angle(int tenths, bool* turned);
}  // namespace qz::geom

// ---- detail cells and model-header element store (C_cel_*, C_arfl_*) ----
// The detail cells keep one 24-byte detail-information record per detail of
// a model, numbered 1, 2, ... in the order added (the order of the detail
// table); word 0 holds the detail's header index (the key of mode 1, set by
// every write in mode 1), word 2 the header index of the view it was made
// in, bytes 12 to 19 the detail's name. The stand-in keeps them per model number, apart from the
// model's arrays.
extern "C" {
// Reads a record of the current model's cells: mode 0 by entry number key
// (1-based), mode 1 by the detail's header index key. Result 0 with the 24
// bytes in buffer and the entry number in slot; 1 when there is none.
int C_cel_gtdtinf(int mode, int key, char* buffer, int* slot);
// Writes a record: mode 1 for the detail with header index key (replaced
// when present, else appended), mode 0 over entry number key. Result 0 with
// the entry number in slot; 1 refused (no such entry, bad mode).
int C_cel_addtinf(int mode, int key, const char* buffer, int* slot);
// Number of detail records of the current model.
int C_cel_gtdtcnt(void);
// Frees a detail record (mode 0 by entry number, 1 by header index); the
// later entries move down by one. *value := the entry number freed (the
// page number of the detail that goes). Result 0, 1 when there is none.
int C_cel_frdtinf(int mode, int key, int* value);
// Stores a model-header element of `type` with n payload words in the
// current model. Result: StoreStatus (0 stored, 100 no room, 1 bad n).
int C_arfl_ptstelm(int type, const int32_t* words, int n, ElementPointer* out);
// *count := the number of detail records of the current model (detail pages
// 1 to *count).
void C_cel_gtdtcnt2(int* count);
}
// Erases the information of a detail that goes (mode 0 by entry number,
// 1 by header index): the entry keeps its place, emptied (header index and
// bytes 0), so later entries keep their numbers; the compaction frees it
// with the table slot. *value := the entry number. Result 0, 1 when there
// is none.
extern "C" int C_cel_erdtinf(int mode, int key, int* value);
namespace qz::cel {
// Number of detail records of model m.
int count(int model);
// Makes the next call of `name` (e.g. "C_cel_addtinf") answer 1 without
// doing anything; take_fault is how each cell function asks.
void fail_next(const std::string& name);
bool take_fault(const char* name);
// Forgets the attribute values and the parts index (reset calls it).
void reset_values();
// Forgets every record.
void reset();
}  // namespace qz::cel

// ---- attribute-value cells and parts index (C_cel_*) ----
// Per model the cells also keep the attribute-value entries (record and
// info, 4 words each; record words 0 and 2 are header indices: the
// attribute element and the element it is attached to) with a lookup index
// from the attribute element to its entry, and the parts index (the part
// instances, type 3410, in header order). Results: 0 done, 1 refused.
extern "C" {
// Number of attribute-value entries of the current model.
int C_cel_gtavcnt(void);
// Reads entry k (mode 0) of the current model.
int C_cel_gtavinf(int mode, int k, int32_t* record, int32_t* info);
// Writes entry k (mode 0; 1 to count + 1) and enters it in the lookup index.
int C_cel_adavinf(int mode, int k, const int32_t* record, const int32_t* info);
// Drops the lookup index of the attribute values of model m (the entries
// stay; writing them back enters them again).
int C_cel_fravdt(int model);
// Rebuilds the parts index of model m from its header array.
int C_cel_mkpaidx(int model);
}

namespace qz::cel {
// The lookup index of model m: attribute element header index -> entry.
std::vector<std::pair<int32_t, int>> av_index(int model);
// The parts index of model m as last built.
std::vector<int32_t> parts_index(int model);
}  // namespace qz::cel

// ---- detail-cell table of a model ----
extern "C" {
// Frees (frcel) and rebuilds (mkcel) the detail-cell table of `model`.
// Recorded as "C_cel_frcel model" / "C_cel_mkcel model"; result 0 unless a
// test set another (qz::outside::set_answer).
int C_cel_frcel(int model);
int C_cel_mkcel(int model);
}

// ---- directory path on a drive ----
extern "C" {
// out := "X:\" followed by `directory` (X the letter `drive`, upper case),
// zero-terminated in `size` bytes. 0; 1 (out untouched) when drive is no
// letter, an argument is null or the path does not fit.
int C_func2_rvpath(char* out, int drive, const char* directory, int size);
}
