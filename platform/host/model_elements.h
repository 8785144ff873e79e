// The live elements of a drawing model as the dump and the picture of the
// host program read them (model_view.h): each element's header fields, its
// payload copied whole within its record length, its additional data, its
// set members, the sets that hold it and its attributes; and what both
// decode from the copy (line ends, arc sweep, text place and parameters,
// closed point curves, multi-lines, grids, additional-data items and the
// width table).
//
// Workload: one walk of the header array per dump or picture; models of up
// to some thousands of elements. Damaged records are read within their
// length: a decoder that finds too few words answers nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qztypes.h"

namespace qz::host {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// One live element as read for showing.
struct ModelElement {
  ElementPointer e{};
  int type = 0, subtype = 0;
  std::int32_t status = 0;               // status word (header word 4)
  std::int32_t work = 0;                 // work word (header word 3)
  std::int32_t up = 0, down = 0;         // up and down pointers of the view chain (header words 10, 11)
  std::int32_t view = 0;                 // header index of its view or detail, 0 none
  int style = 0, width = 0, colour = 0;  // line style, line width and colour codes
  int mark1 = 0, mark2 = 0;              // line-end marks of the start and of the end
  std::int16_t code_halfword = 0;        // halfword 2h + 2 (a dimension set's recorded code)
  std::vector<std::int32_t> words;       // data payload
  std::vector<std::int32_t> additional;  // additional-data payload, empty when none
  bool set = false;                      // a set element
  std::vector<std::int32_t> members;     // a set's members (header indices)
  std::vector<std::int32_t> sets;        // the sets that hold it
  std::vector<std::int32_t> attributes;  // its attribute elements

  // Real i of the payload (words 2i and 2i + 1); NaN past the payload.
  double real(std::size_t i) const;
  std::size_t reals() const { return words.size() / 2; }
  bool shown() const { return (status & 0x1) != 0; }
  bool hidden() const { return (status & 0x2) != 0; }
  bool erased() const { return (status & 0x4) != 0; }
  // Shown, not hidden and not erase-marked: what a display draws.
  bool visible() const { return shown() && !hidden() && !erased(); }
};

// Every live element of open model `model`, in header order; empty when the
// model is not open.
std::vector<ModelElement> read_elements(int model);

// A set type that a display draws through its members (dimensions, leader
// notes and the stored dimension codes).
bool is_composite(int type);

// The two ends of a line element (type 2) in the order of its record: the
// start at the first position t1, the end at the second t2.
struct LineEnds {
  double x1, y1, x2, y2;
};
std::optional<LineEnds> line_ends(const ModelElement& el);

// The counter-clockwise sweep of a circle record from angle a0 to a1, in
// (0, 2 pi]: an end angle equal to the start angle, or a whole turn away
// from it, is a full turn.
double arc_sweep(double a0, double a1);
// A type-3 element whose record sweeps a whole turn: the sweep alone
// decides, whatever the subtype.
bool full_circle(const ModelElement& el);

// Where a text element (type 1000) stands and how: its position, height
// (real 0), character width and spacing (reals 1 and 2), angle (integer 0,
// in degrees) and justification (integer 5).
struct TextPlace {
  double x, y, height, width, spacing, angle_degrees;
  int justification;
};
std::optional<TextPlace> text_place(const ModelElement& el);
// Every parameter of a text record: reals 0 to 4 (height, character width,
// spacing and the two the host keeps) and integers 0 to 8 (packed words A
// and B), and byte 2 of word B, a vertical text's padding count.
struct TextSettings {
  std::array<double, 5> reals{};
  std::array<std::int32_t, 9> ints{};
  int padding = 0;
};
std::optional<TextSettings> text_settings(const ModelElement& el);
// A vertical text (subtype 4).
inline constexpr int kVerticalText = 4;
// The bytes of a text element's record, trailing zero bytes dropped.
std::string text_bytes(const ModelElement& el);

// A closed point curve's points (type 15, subtype 3: reals 4 on, whole
// points); empty for any other element.
std::vector<std::pair<double, double>> curve_points(const ModelElement& el);

// A multi-line's points (type 21: real 0 the count n, a whole number of at
// least 2 whose points fit in the payload, point k in reals 2k - 1 and
// 2k); empty for any other element or a count that does not fit.
inline constexpr int kMultiLineType = 21;
std::vector<std::pair<double, double>> multiline_points(const ModelElement& el);

// A grid record (the grid element of the model interface, 90 payload
// words): halfword 1 the number of x pitches + 10, halfword 2 the snap
// switch, the origin at words 6-9, the x pitches and then the y pitches
// from word 10 up to the first 0.0. Empty for any other element and for a
// record whose counts do not fit its pitches.
struct GridRecord {
  double origin_x = 0.0, origin_y = 0.0;
  int snap = 0;                       // snap switch
  std::vector<double> x, y;           // pitches
};
std::optional<GridRecord> grid_record(const ModelElement& el);

// One item of an element's additional data: its code and data words.
struct AdditionalItem {
  int code = 0;
  std::vector<std::int32_t> data;
};
// The items of the additional-data record in order (a head word: the
// length counting itself in the low halfword, the code in the high one).
// The walk stops at a zero head word (the freed end of a record); an item
// that runs past the record, or has no length, sets `damaged` and ends it.
std::vector<AdditionalItem> additional_items(const ModelElement& el, bool& damaged);

// An entry of the width table (model-header element 3120): three words,
// the use count and the width (a double); a width of 0.0 is a free entry.
inline constexpr int kWidthTableType = 3120;
struct WidthEntry {
  std::int32_t uses = 0;
  double width = 0.0;
};
std::vector<WidthEntry> width_entries(const ModelElement& el);

}  // namespace qz::host
