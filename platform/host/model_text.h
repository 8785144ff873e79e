// The text form of the model builder: a drawing model described one element
// or set a line, in the builder's terms, read with the care of the script
// reader (every line checked, the first fault reported with its line).
//
//   # a comment; blank lines are skipped
//   [NAME =] header                    the model-header element (element 1)
//   [NAME =] view                      a view, made the active view
//   [NAME =] detail [active]           a detail, made active when asked
//   [NAME =] point X Y
//   [NAME =] line X1 Y1 X2 Y2          two distinct points
//   [NAME =] circle CX CY R            R above 0
//   [NAME =] arc CX CY R A0 A1         counter-clockwise from A0 to A1, degrees
//   [NAME =] text X Y [height H] [angle A] [justification J] [subtype S]
//                     [width W] [spacing P] TEXT
//                                      TEXT is the rest of the line (at most
//                                      516 bytes); A in degrees; J the
//                                      justification code (0 to 15: 0 starts,
//                                      1 centred, 4 ends at the position); S
//                                      the element's subtype, its code set
//                                      (0 to 255, 4 a vertical text); W and P
//                                      the character width and spacing (reals
//                                      1 and 2; W not negative, P negative
//                                      when the characters are set closer
//                                      than their width: a text of n cells
//                                      measures (W + P) n)
//   [NAME =] multiline X1 Y1 X2 Y2 [X Y]...
//                                      a multi-line (type 21) through 2 to 400
//                                      points, no two following ones equal
//   [NAME =] set TYPE SUBTYPE MEMBER...
//   [NAME =] dimension [VALUE...] members MEMBER...
//                                      a dimension set: its sub-data values,
//                                      then its members
//   [NAME =] attribute OWNER [WORD...] an attribute element of OWNER
//   values ELEMENT [style S] [width W] [colour C] [ends START END]
//                                      header values of an element named
//                                      before: line style and colour -32768
//                                      to 32767, line width and the two
//                                      line-end marks 0 to 255
//   [NAME =] workstation               the work-station element (type 3017,
//                                      seven undefined windows)
//   window N CX CY ROTATION SCALE      saved window N (1 to 7) of the
//                                      work-station element; ROTATION in
//                                      degrees
//   screen N LAYOUT A B [PAGE CX CY ROTATION SCALE]...
//                                      saved screen N (1 to 4): layout code,
//                                      the split fractions times 100, up to
//                                      four viewports (the rest page 0 at
//                                      (0, 0), rotation 0, scale 1); the
//                                      element grows to 240 words
//
// A NAME (a letter or '_', then letters, digits or '_') names the element
// for later lines; MEMBER, OWNER and ELEMENT are such names. Elements are
// stored in the order of the lines, so the n-th stored element has header
// index 12(n - 1) + 1 (a dimension stores its sub-data element first; a
// window or screen line makes the work-station element when no line made
// it before). Every number lies within +-kMaxModelValue: a coordinate of
// 1e308 is no drawing and overflows the functions' arithmetic.
//
// Workload: descriptions of up to a few hundred lines, written by hand;
// damaged input is refused line by line, never read past.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model_build.h"
#include "text_lines.h"

namespace qz::host {

// One line of a model description.
struct ModelStep {
  enum class Kind {
    header, view, detail, point, line, circle, arc, text, set, dimension, attribute,
    values, workstation, window, screen, multiline
  };
  Kind kind = Kind::header;
  int line = 0;                       // line in the description
  std::string name;                   // the NAME given, empty when none
  std::vector<double> reals;          // coordinates, radius, angles, dimension values; text: X, Y,
                                      // height, angle, width, spacing; multiline: the points;
                                      // window: centre, rotation, scale; screen: fractions, viewports
  std::vector<int> ints;              // set type and subtype; text: justification and subtype;
                                      // attribute words; window and screen number (and layout
                                      // code); values: (HeaderField, value) pairs
  std::vector<std::size_t> refs;      // members, owner or element: indices of earlier steps
  std::string text;                   // text: its bytes
  bool active = false;                // detail: made active
};

struct ModelRead {
  std::vector<ModelStep> steps;  // in order
  int error_line = 0;            // line of the first fault, 0 when none
  std::string error;             // what is wrong there, empty when sound
  bool ok() const { return error.empty(); }
};

// Most lines, set members, dimension values and attribute words taken.
inline constexpr std::size_t kMaxModelSteps = 100000;
inline constexpr std::size_t kMaxMembers = 10000;
inline constexpr std::size_t kMaxValues = 1000;
// Largest model description file read.
inline constexpr std::size_t kMaxModelBytes = std::size_t{64} << 20;
// Bound of every number of a description (coordinates, radii, heights,
// angles in degrees, dimension values, window states).
inline constexpr double kMaxModelValue = 1.0e9;

// Reads a description; line numbers count from `first_line`; fault
// messages quote its words as `quoting` says (text_lines.h).
ModelRead read_model_text(std::string_view text, int first_line = 1, Quoting quoting = Quoting::words);

// What building a description gave.
struct ModelBuilt {
  std::vector<ElementPointer> elements;     // per step, the element it made or changed
  std::map<std::string, ElementPointer> names;  // the named elements
  int error_line = 0;                       // line of the first refused step, 0 when none
  std::string error;                        // what the model interface refused
  bool ok() const { return error.empty(); }
};

// Builds the steps into `model`, which must be current, with the
// element-building steps; stops at the first step the model interface
// refuses (the elements stored before it stay).
ModelBuilt build_model(const ModelRead& read, int model);

}  // namespace qz::host
