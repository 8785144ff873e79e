// Random users at the five module entries: a seeded generator of cases (a
// model, host settings, menus selected at the start and a script of user
// actions for one entry), the run of one case in a child process of its
// own under a time bound, and the mending of its script as a real user
// would act, run after run until the dialogue ends as the function's own.
//
// A case is drawn from its seed alone (std::mt19937_64), so a seed replays
// it: describe() prints the case in the scenario and script words of the
// host program, the elements named e0, e1, ... in model order.
//
// Mending, after each run of the script:
//   - a step the wait did not admit (the dialogue stand-in refused it), or
//     a pick of an element whose class the wait's traversal selection does
//     not select, is dropped;
//   - a script the function outwaited (waits found it used up) is given as
//     many ends as those waits;
//   - steps left when the function returned are dropped;
//   - a selection window the script has no answer for is closed choosing
//     nothing, and a name chosen that the window did not list is not chosen.
// A run whose script needed none of these is the case's verdict.
//
// What fails a case (Verdict::failure): the child crashed or ended without
// a report (a sanitizer error ends it so, its report kept), the run took
// longer than the time bound, the dialogue stand-in recorded a fault of its
// own (a read of a value the user did not give, say) or a run check failed
// (a block left open, a preview element left, a wrong result), a value was
// left beyond its range (below), or the script still needed mending after
// the most runs allowed (the case was never judged as the function's own).
//
// The range check, field by field, of every open model and every window
// after the run:
//   - every coordinate, radius, length and size of an element (points,
//     line ends and parameters, centres and radii, curve points and reals,
//     text positions, heights and sizes, a dimension's values, grid
//     pitches) finite and within the model's range (model_range.h);
//     angles and rotations finite; counts, codes and other integers are
//     not judged;
//   - the saved windows and screens of a work-station element: centres
//     within the model's range, rotations finite, scales within the window
//     scale's limits 0.001-9999;
//   - the state of every drawing window (centre, rotation, scale) and the
//     kept zoom factor alike, but only where the run changed it: a value
//     the case's settings put there and no command touched is the host's.
//
// Workload: cases of up to 24 elements, 60 steps and a dozen settings; one
// child process per run, a few runs per case.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qzidm.h"
#include "qztypes.h"

namespace qz::test::random_users {

// The five module entries.
enum class Entry { dimensioning, corners, offsets, windows, overlays };
inline constexpr int kEntries = 5;
const char* entry_name(Entry e);

// One element of the model.
struct Shape {
  enum class Kind { point, line, circle, arc, text, ellipse, spline, point_curve, multiline, dimension };
  Kind kind = Kind::point;
  std::vector<double> v;     // coordinates, radius, angles (radians), semi-axes; dimension: its values
  std::string text;          // text: its bytes
  std::vector<int> members;  // dimension: the shapes it measures, by index
};

// One field of a host settings block (the host's block names).
struct Field {
  std::string block;
  bool real = false;      // a double at byte `offset`, else a word at word `offset`
  int offset = 0;
  std::int32_t word = 0;  // the word's value
  double value = 0.0;     // the double's value
};

// One action of the user, in the script reader's terms; elements by their
// index in the model's shapes.
struct Action {
  enum class Kind { pick, hover, indicate, move, key, cancel, confirm, menu, end, popup, answer };
  Kind kind = Kind::end;
  int element = 0;     // pick, hover
  int second = -1;     // pick, hover: the element under the pick, -1 none
  double x = 0.0, y = 0.0;
  std::string text;    // key; popup of type 10: the text keyed into the field
  int a = 0, b = 0, c = 0;  // menu: column, item; popup: window, object, type; answer: the button of a message box
  int d = 0;           // popup: the picture or row picked, 0 none
};

struct Case {
  std::uint64_t seed = 0;
  Entry entry = Entry::dimensioning;
  std::vector<Shape> shapes;
  std::vector<Field> settings;
  std::vector<std::array<int, 3>> menus;  // menu, column, item selected before the run
  std::vector<Action> script;
  int escape_at = 0;   // the interrupt checks answer "stop" from this check on (1-based); 0 never
  std::vector<qzidm::WindowAnswer> selections;  // answers of the selection windows, in order
  // The display's window rectangle (x0, y0, x1, y1); none: every element in sight.
  std::optional<std::array<double, 4>> display_window;
};

// The case of `seed`.
Case generate(std::uint64_t seed);
// The case in words, one line each: entry, settings, menus, escape,
// selections, model, script.
std::string describe(const Case& c);

// What one run in the child gave.
struct RunResult {
  enum class End { reported, timed_out, crashed };
  End end = End::reported;
  std::string child_error;       // crashed: the exit status or signal and what the child wrote on standard error
  std::vector<std::size_t> drop; // script steps to drop (refused, or picks outside the wait's classes), ascending
  std::size_t outwaited = 0;     // waits that found the script used up
  std::size_t unused = 0;        // steps the function never reached
  std::size_t unanswered = 0;    // selection windows the script had no answer for
  std::vector<std::string> unlisted;  // names chosen in a selection window that it did not list
  std::vector<std::string> faults;    // the stand-in's own faults other than refused steps
  std::vector<std::string> problems;  // failed run checks other than the script's
  std::vector<std::string> beyond;    // model and window facts beyond their range (not finite included)
  int returned = 0;
};

// Gives the child the model to build the case in: runs in the child
// first; 0 (or no set-up) opens a new model, current and active; another
// number is a model made current and active, with its model-header element
// and a view, such as a drawing called into the window.
using ChildSetUp = std::function<int(const Case&)>;

// Runs the case once, in a child process that builds the case's model,
// fills the settings and plays the script; `bound` is the longest run
// allowed.
RunResult run_once(const Case& c, std::chrono::milliseconds bound, const ChildSetUp& setup = {});

// The window state a run starts from and ends with, for the range check:
// the record of each window 1 to kWindowsChecked (exists: the window is
// open) and the kept zoom factor.
inline constexpr int kWindowsChecked = 16;
struct WindowState {
  std::array<DwmModelInfo, kWindowsChecked + 1> records{};  // by window number; [0] unused
  std::array<bool, kWindowsChecked + 1> exists{};           // window n is open
  double zoom = 0.0;                                        // WNCOM's kept zoom factor
};
// The state of the window manager and WNCOM now.
WindowState window_state();
// The values of `after` beyond their range that differ (bit for bit) from
// `before`: a window's centre beyond the model's range, its rotation not
// finite, its scale or the zoom factor beyond 0.001-9999. One line each;
// none when all is within or as it was.
std::vector<std::string> window_faults(const WindowState& before, const WindowState& after);

struct Verdict {
  bool failed = false;
  std::string why;       // what failed, one line each
  Case mended;           // the script as last run
  int runs = 0;          // runs it took
};

// A small case of one line, (0, 0) to (100, 0), at `entry` with `script`,
// for the tests of the mending, the checks and the dialogue sessions.
Case line_case(Entry entry, std::vector<Action> script);

// Runs and mends the case until its run needs no mending, at most
// `max_runs` runs; a case that still needs mending then fails (it was never
// judged). `before_run` is called in the parent before each run (to put
// files back as they were).
Verdict run_mended(Case c, std::chrono::milliseconds bound, int max_runs, const ChildSetUp& setup = {},
                   const std::function<void()>& before_run = {});

}  // namespace qz::test::random_users
