// What the text clearance of a dimension and the crossing test of its
// dimension line share: the box around the dimension text, the line and arc
// parameters of points, the crossings of a member with the box sides, and
// the sort and classification of two crossing parameters against a range.
// Also the point type and the angle constants that the dimension commands
// share.
//
// Workload: a handful of calls per dimension cleared; all small and local.
#pragma once

#include <array>
#include <cstddef>

#include "qztypes.h"

namespace qz::dm {

// Five doubles of a line (nx, ny, c, t1, t2) or arc (cx, cy, r, s, e).
using MemberRecord = std::array<double, 5>;
// The first piece followed by the second piece, both of one layout.
using PieceRecord = std::array<double, 10>;
using Point = std::array<double, 2>;

inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDegreesPerRadian = 57.29577951308232;
// Widening of a straight member before its crossings with the box are sought.
inline constexpr double kLineReach = 99999.0;
// Length of the stubs that keep the arrows of a dimension too short for its
// text.
inline constexpr double kStub = 0.001;

// The box around a dimension text: centre (the text position) and half
// sizes; corners 0-3 lower left, lower right, upper right, upper left.
struct TextBox {
  Point centre{};
  double hx = 0.0;
  double hy = 0.0;
  Point corner(int k) const;
};

// Measures the text (SSR_ssr_GetNoteInfo into UTLTY bytes 32 and 40) and
// builds its box by the JVSSR word-4 rule. False when the text's record
// cannot be read (too short or dead).
bool text_box(const ElementPointer& text, TextBox& box);

// Point of a line record at parameter t, and the parameter of a point.
Point line_point(const double* line, double t);
double line_param(const double* line, const Point& p);

// The line record of box side k (corner k to corner k + 1); false when it
// cannot be built.
bool box_side(const TextBox& box, int k, double* side);

// Up to two crossings of a member record with the box sides, in side
// order: a straight record through C_intsc_lnxln2 (one per side), an arc
// through C_intsc_lnxcr3 (two, or one in either point). Returns the number
// held (0 to 2). A side whose line cannot be built is skipped.
int box_crossings(const TextBox& box, const double* record, bool arc, std::array<Point, 2>& out);

// The four values t1, t2, a, b sorted ascending by exchange.
std::array<double, 4> sorted4(double t1, double t2, double a, double b);
// Overlap class of (a, b) against (t1, t2): 0 both inside, 1 the range
// inside them, 2 both ends of the range on one side, 3 one end between.
int overlap_class(double t1, double t2, double a, double b);

// Rule for the tail line of a dimension: one record, shortened or rebuilt
// to end at the box.
void anstail(double* record, double a, double b);

// Line-end codes that point inward and their outward counterparts.
int outward_end(int code);
bool is_outward_end(int code);

}  // namespace qz::dm
