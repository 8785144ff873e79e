// Shared steps of the window services: the window state of the current
// drawing window (the model-information record of the drawing-window
// manager), its redraw, the scale limits, and the temporary outline
// elements of the rubber band and the overview window.
//
// Workload: a handful of record copies and at most two outline stores per
// call of a window service.
#pragma once

#include <array>

#include "dwm_record.h"
#include "qztypes.h"

namespace qz::wn {

// Every writer keeps the window scale within these limits.
inline constexpr double kMinScale = 0.001;
inline constexpr double kMaxScale = 9999.0;

// A scale held to the limits: below 0.001 (0 and negative values, the
// infinitely negative one included) becomes 0.001, above 9999 (infinity
// included) 9999, a value that is no number the standard size 1.0; any
// other stays.
double clamp_scale(double s);

// Menu and message block of the window functions.
inline constexpr int kBlock = 22;

// A point of the model, or a window centre: x and y in model coordinates.
struct Point {
  double x = 0.0, y = 0.0;
};

// A kept window centre held to the model's range (model_range.h): a
// coordinate beyond +-kModelLimit becomes the limit, one that is no number
// 0.
Point hold_centre(Point c);
// A kept rotation that is no finite number becomes 0; any other stays.
double hold_rotation(double rotation);
// True when the model can hold a window of this centre and rotation: both
// coordinates within the model's range, the rotation finite.
bool holds_window(Point centre, double rotation);

// The record of the current window, its centre, rotation and scale held
// (hold_centre, hold_rotation, clamp_scale) whatever the window was left
// with, so that every reader and every writer of the window state starts
// from a window the model holds.
DwmModelInfo read_record();
// Writes the record back whole, its scale held to the limits. A record
// whose centre lies beyond the model's range or whose rotation is no finite
// number is refused: nothing is written, the kept window stays as it was,
// and the result is false (true when written). Every writer of the window
// state goes through here, so a keyed, indicated, computed or saved window
// the model cannot hold never reaches the window.
bool write_record(const DwmModelInfo& record);
// Writes the record back held when the window's own centre, rotation or
// scale lies outside what read_record holds it to (the window manager then
// sizes the window by the held scale). True when it did.
bool hold_kept_window();

Point centre_of(const DwmModelInfo& r);
double rotation_of(const DwmModelInfo& r);
double scale_of(const DwmModelInfo& r);
void set_centre(DwmModelInfo& r, Point c);

// The visible width and height of the current window in model units.
std::array<double, 2> window_size();

// Redraws the window of the record: converts its model and page (words 70
// and 74) to the display reference and draws everything with word 76.
// Result: the redraw's, 0 failed.
int redraw(const DwmModelInfo& r);

// A closed outline of four corners: five points, the fifth the first.
using Outline = std::array<Point, 5>;
// The frame of a window of width w and height h around m whose horizontal
// axis runs along (c, s): corners m + A + B, m - A + B, m - A - B, m + A - B
// with A = (w/2)(c, s) and B = (h/2)(s, -c).
Outline frame(Point m, double w, double h, double c, double s);

// Line styles of the outlines: 0 the previewed window frame, 3 the dragged
// box and the overview's window outline.
inline constexpr int kFrameStyle = 0;
inline constexpr int kBoxStyle = 3;
// Stores a temporary outline element (type 21, shown, the given line
// style; data: the point count 5.0 and the five points) in the current
// model, after the memory-full pass-through. True with the element in
// `out`; false when the store failed (`out` cleared).
bool store_outline(const Outline& points, int style, ElementPointer& out);
// Erases an outline element from the model.
void erase_outline(const ElementPointer& e);

}  // namespace qz::wn
