// Stand-in for the host's display service, and the display log that the
// display-side stand-ins (QZSSR, the QZUT3 display helpers, the QZDWM
// window manager) share, so that a test can assert the order of what
// happened on the screen ("drawn, then erased").
//
// Nothing is drawn: every call is recorded with its arguments and answers
// success.
//
// Workload: a handful of calls per test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "qztypes.h"

extern "C" {
// Draws (flag 0) or erases (flag 1) one element in `mode` (5 one element,
// 1 the whole model with a null element). Recorded; result 0. In mode 5 a
// non-null `work` receives one word: 1 when the element is visible in the
// window rectangle (qz::display::set_window_rectangle; with none set every
// element is visible, and so is one whose end points the model interface
// does not give), 0 when neither end point lies inside it. Other modes
// write nothing there.
int SSR_ssr_ssr(int mode, int flag, const ElementPointer* element, int32_t* work);
// Draws (flag 0) or erases (flag 1) every model of the traversal list
// (C_mltmi_mitrve) in `mode`, `model` naming the drawing they belong to.
// Recorded as "SSR_ssr_TraverseSSR mode flag model m1 m2 ..." with the
// models of the list in order; result 0.
int SSR_ssr_TraverseSSR(int mode, int flag, int model);
}

namespace qz::display {
// One recorded call.
struct Call {
  std::string name;              // function name
  std::vector<long long> args;   // integer arguments in order (elements left out)
  ElementPointer element;        // the element argument, {0, 0} when none
};
// Records a call (used by the display-side stand-ins).
void record(const char* name, std::initializer_list<long long> args, const ElementPointer* element);
// The same with the arguments in a vector.
void record(const char* name, std::vector<long long> args, const ElementPointer* element);
// Every call since the last reset, in order.
const std::vector<Call>& calls();
// The calls as text, "NAME a b ... @model:index" (the element part only when
// an element was passed), for readable assertions.
std::vector<std::string> log();
// The window rectangle that decides what mode 5 reports as visible.
struct Rectangle {
  double x0 = 0.0, y0 = 0.0;  // lower left corner
  double x1 = 0.0, y1 = 0.0;  // upper right corner
};
// Sets the rectangle; std::nullopt: every element is visible (the default).
void set_window_rectangle(std::optional<Rectangle> window);
// Forgets the log and the window rectangle and puts the display values back
// to their defaults.
void reset();
}  // namespace qz::display

// ---- text extents ----
extern "C" {
// Extent of a text as the display lays it out, in character cells and in
// model units. Rule of this stand-in (no font is read):
//   mode 1, single-byte text: every byte is one cell;
//   mode 2, double-byte text: the bytes are taken as two-byte cells; a cell
//     whose first byte is 0 holds a single-byte character and counts one
//     cell, any other cell a full-width character of two cells; a lone last
//     byte of an odd length counts one cell.
// size = {height, width, spacing} of one cell: extent[0] := cells x (width +
// spacing), extent[1] := height; *cells := the number of cells. size and
// extent may be null when only the cells are wanted. Result 0; 1 for another
// mode, a negative length, a null text with a positive length or a null
// cells (outputs untouched). Each call is recorded in the display log as
// "SSR_ssr_TextXY mode length".
int SSR_ssr_TextXY(int mode, const char* text, int length, const double* size, double* extent, double* cells);
}

// ---- note extents ----
extern "C" {
// Displayed width and height of a stored text element (type 1000), by the
// rule of SSR_ssr_TextXY and from the text's own record: its bytes without
// the trailing blanks (0x20) and zero bytes, counted in mode 1 for the
// single-byte code sets (subtypes 0, 3, 4 and 5) and in mode 2 for the
// others; size = {real 0 (character height), real 1 (character width),
// real 2 (spacing)} of its parameters. extent[0] := the width, extent[1] :=
// the height; info[0] := the number of cells. Result 0; 1 for no readable
// text element or a null extent (nothing written). Recorded in the display
// log as "SSR_ssr_GetNoteInfo".
int SSR_ssr_GetNoteInfo(const ElementPointer* text, int32_t* info, double* extent);
}
// ---- whole-window redraw and coordinate conversion ----
extern "C" {
// Redraws every element shown through `reference` (a view or detail, as
// DWM_mwh_ConvertVudet gives it). Recorded as "SSR_ssr_DrawAllElement mode
// argument @model:index". Result 1 drawn, 0 failed (only when a test asked
// for it with qz::display::fail_draw_all).
int SSR_ssr_DrawAllElement(int mode, const ElementPointer* reference, int argument);
// Converts a point in place between paper (model) coordinates and device
// coordinates of the current window (its record in the window-manager
// stand-in): the device is kDeviceWidth by kDeviceHeight pixels, its
// centre shows the window centre, x grows to the right along the window's
// horizontal axis (the model direction -rotation) and y grows downwards;
// one model unit is kDeviceWidth / (the window's visible width) pixels.
// 0; 1 for a null point or a window of no size.
int SSR_misc_ConvertPapDev(double point[2]);
int SSR_misc_ConvertDevPap(double point[2]);
}
namespace qz::display {
inline constexpr double kDeviceWidth = 1000.0, kDeviceHeight = 500.0;
// The next `count` calls of SSR_ssr_DrawAllElement fail (0 disarms).
void fail_draw_all(int count = 1);
// Disarms fail_draw_all (reset() does it too).
void reset_window_display();
}  // namespace qz::display

// ---- display values ----
extern "C" {
// The display unit value: the factor by which the corner functions scale
// their small offsets (resolution × value × 1000) and tolerances (0.1 ×
// value). A setting of this stand-in, kDefaultMmUnits until a test changes
// it; never recorded in the display log.
double SSR_qval_MMUnits();
}

namespace qz::display {
inline constexpr double kDefaultMmUnits = 1.0;
// Sets the value SSR_qval_MMUnits answers.
void set_mm_units(double v);
// Puts the display values back to their defaults (reset() does it too).
void reset_values();
}  // namespace qz::display

// ---- displayed part of a line ----
extern "C" {
// The part of a straight line that the display shows, as two corners
// rectangle = {x1, y1, x2, y2}: the line's own ends (data: unit normal (a,
// b), distance c, end positions t0 and t1 along (b, -a)) unless a test set
// another part. *type must be 2. Recorded as "SSR_ssr_GetDisplayInfo type".
// 0; 1 for another type or a null argument (rectangle untouched).
int SSR_ssr_GetDisplayInfo(const int* type, const double* data, double* rectangle);
}
namespace qz::display {
// Every later SSR_ssr_GetDisplayInfo answers these corners, until reset.
void set_displayed_part(double x1, double y1, double x2, double y2);
void reset_displayed_part();
}  // namespace qz::display
