// Scenario files of the host program: the host settings to fill, the model
// to start from, and the runs of module entries and service calls with
// their scripts of user actions. One directive a line:
//
//   # a comment; blank lines are skipped
//   codepage OEM [ANSI]            the code pages the kernel services report
//                                  (ANSI 1252 when not given); set before
//                                  anything else runs
//   drives ENTRY[;ENTRY...]        drives in the form of QZ_DRIVES
//                                  ("L=/host/dir[,attribute...]")
//   units VALUE                    UNITS byte 0 := VALUE, byte 8 := VALUE / 25400
//   common BLOCK word N VALUE      word N of a settings block := a whole number
//   common BLOCK byte N VALUE      byte N := 0 to 255
//   common BLOCK real N VALUE      the double at byte N
//   common BLOCK text N TEXT       the bytes of TEXT (the rest of the line) from byte N
//   show BLOCK word|byte|real N [COUNT]
//                                  writes COUNT (default 1) words, bytes or
//                                  doubles from word N (byte N) to the
//                                  transcript, one a line
//   show BLOCK text N [LENGTH]     the bytes from byte N: LENGTH of them, or
//                                  up to the first zero byte (at most to the
//                                  block's end)
//   show windows                   the saved windows and screens of the
//                                  model's work-station element, decoded
//                                  (the dump's form, model_view.h)
//   menu MENU COLUMN ITEM          item ITEM of column COLUMN of menu MENU is
//                                  selected when the next run or call starts
//   display window X0 Y0 X1 Y1     the display's window rectangle (lower left
//                                  and upper right corners): an element none
//                                  of whose end points lies inside it is
//                                  drawn out of sight (an element without
//                                  end points, a circle or a text, is
//                                  always in sight)
//   display window all             every element in sight again (the
//                                  default)
//   place GROUP USER               the user's drawing place for the run:
//                                  a scratch volume the host makes in a
//                                  new folder of the temporary folder
//                                  (TMPDIR, else /tmp) and removes when
//                                  the run ends (filed_drawings.h): drive
//                                  S, volume 1 "S" of this machine's host
//                                  QZLOCAL, a privilege file that grants
//                                  GROUP (1 to 4 letters or digits) /
//                                  USER (1 to 6) every privilege without
//                                  a logon, and the user settings' place
//                                  set to it; made before the model is
//                                  built, wherever the line stands.
//                                  At most once; a drives line may not
//                                  name drive S then
//   file NAME                      a new drawing NAME (1 to 20 letters,
//                                  digits, '_' or '-') filed at the place
//                                  through the drawing resource library's
//                                  own start and filing, with the units of
//                                  the UNITS block; it holds what the start
//                                  makes (its model header and view). A
//                                  name is filed once
//   file model NAME                the scenario's model itself (as the runs
//                                  before left it) filed as drawing NAME at
//                                  the place, as a user files the drawing
//                                  being worked on: the model is that
//                                  drawing from then on
//   file NAME overlay MEMBER...    a new drawing as file NAME, an overlay
//                                  drawing whose member
//                                  list holds the members in order (1 to
//                                  200; priority and colour their
//                                  position), each NAME[:FLAGS] with the
//                                  letters a active (exactly one member),
//                                  h hidden, n not plotted
//   status N MEMBER...             right after such a file line (or
//                                  another status line of it): status set
//                                  N (1 to 20) of that overlay, one row a
//                                  member word (its members by name, each
//                                  at most once; priority the row's
//                                  position; a active, at most one; h, n)
//   load PATH                      a further shared library of the
//                                  scenario's own to load: the scenario
//                                  runs that library's code (its load-time
//                                  constructors too), so a scenario is as
//                                  trusted as the libraries it names. One
//                                  the process holds, or a copy of one
//                                  (the same DT_SONAME, or a name a
//                                  project library defines), is refused
//   model PATH                     the model: a model description file
//   model                          the model described inline, up to a line
//                                  "endmodel"
//   run ENTRY [expect R] [script PATH]
//                                  a module entry (called with no arguments;
//                                  it must return R, default 1); without
//                                  script PATH its script of user actions
//                                  follows inline, up to a line "endrun"
//   call NAME [ARG...] [expect R] [script PATH]
//                                  a service call (it must return R when
//                                  expect is given; many services return
//                                  nothing, so nothing is checked without
//                                  it) with at most 6 arguments, each one of
//                                    V         a whole number, by value
//                                    &V        the address of a zeroed buffer
//                                              of kArgumentBytes whose first
//                                              32-bit cell holds V
//                                    real V    a double, by value
//                                    &real V   the address of such a buffer
//                                              whose first double is V
//                                    @NAME     the address of such a buffer
//                                              holding the element pointer of
//                                              the element NAME of the model
//                                    @M:I      the same of element {M, I}
//                                  A buffer is large enough for the longest
//                                  text or record a service writes into an
//                                  out-argument, and a service that reaches
//                                  past either end of it (by up to 64 KiB)
//                                  fails the call;
//                                  its first cell (or double, or pointer)
//                                  is shown in the transcript after the
//                                  call.
//
// Settings apply in file order: the units, common, show, menu and file lines
// before the first run or call apply after the model is built and before
// it; those after a run or call apply after it and before the next one (so
// a field can be set after an initialisation call), and those after the
// last one after it. Every run or call starts with the menus as a host
// leaves them at its start (nothing selected, no menu shown) and then the
// menu lines before it. A scenario must have a run or call: without one it
// would pass with nothing checked.
//
// The settings blocks (settings_blocks()) are the common blocks of the data
// library (all but MD and GPLIST, which hold the addresses of the model
// arrays and selection pages), the overlay member table OVLY, the corner
// entry's save area of its settings CNSAVE (40 bytes: chamfer angle,
// chamfer distance, reserved bytes, fillet radius), and DWMINFO, the
// drawing-window manager's model-information record of the current window
// (86 words).
//
// Relative paths are taken from the scenario file's folder. Model
// descriptions are in the builder's text form (model_text.h), scripts in the
// script format (script_reader.h); an inline block's line numbers are those
// of the scenario file. Reading a scenario changes nothing: the settings are
// applied when it runs (host.h).
//
// Workload: scenarios of a few dozen lines, written by hand; damaged input
// is refused with the line and what was expected there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model_text.h"
#include "script_reader.h"

namespace qz::host {

// One settings block, addressed by name. Its bytes are copied in and out,
// since some (the window manager's record) are kept by value.
struct SettingsBlock {
  std::string name;     // such as "UNITS"
  std::size_t size = 0; // its size in bytes
  // Copies out.size() bytes from byte `at` into `out`; false when the
  // block is not there (a library that keeps it is not loaded).
  std::function<bool(std::size_t at, std::span<unsigned char> out)> get;
  // Copies `in` into the block from byte `at`; false as get.
  std::function<bool(std::size_t at, std::span<const unsigned char> in)> put;
};
// Every settings block, in a fixed order; the block of a name (nullptr when
// there is none).
const std::vector<SettingsBlock>& settings_blocks();
const SettingsBlock* find_settings_block(std::string_view name);

// One field of a settings block.
struct CommonField {
  enum class Kind { word, byte, real, text };
  std::string block;      // block name
  Kind kind = Kind::word;
  std::size_t offset = 0; // word number (word) or byte offset (byte, real, text)
  std::int64_t value = 0; // common: word, byte
  double real = 0.0;      // common: real
  std::string text;       // common: text
  std::size_t count = 1;  // show: words, bytes or doubles; text: bytes, 0 up to a zero byte
};

// The user's drawing place of a place line.
struct DrawingPlace {
  int line = 0;       // scenario line
  std::string group;  // 1 to 4 letters or digits
  std::string user;   // 1 to 6 letters or digits
};

// One member word of a file line's member list or of a status line.
struct OverlayMember {
  std::string name;     // drawing name, 1 to 20 characters
  bool active = false;  // a: status 1
  bool shown = true;    // h: hidden
  bool plotted = true;  // n: not plotted
};

// A status line: set `number` of the overlay of the file line above.
struct StatusSetLine {
  int line = 0;
  int number = 0;                   // 1 to 20
  std::vector<OverlayMember> rows;  // in row order; each names a member of the overlay
};

// A file line: the drawing to file, with its member list when it is an
// overlay drawing.
struct FiledDrawing {
  std::string name;                     // 1 to 20 characters
  bool model = false;                   // file model NAME: the scenario's model itself
  bool overlay = false;                 // filed as an overlay drawing
  std::vector<OverlayMember> members;   // overlay: the member list, 1 to 200
  std::vector<StatusSetLine> sets;      // overlay: its status sets
};

// One settings line, applied in file order between the runs.
struct Setting {
  enum class Kind { field, show, windows, menu, display, file };
  Kind kind = Kind::field;
  int line = 0;                        // scenario line
  std::size_t before_run = 0;          // index of the run it precedes (runs.size(): after the last)
  CommonField field;                   // field, show
  int menu = 0, column = 0, item = 0;  // menu
  // display: the window rectangle of the display (x0, y0, x1, y1: lower
  // left and upper right corners); std::nullopt: every element visible.
  std::optional<std::array<double, 4>> window;
  FiledDrawing drawing;                // file
};

// Applies a display line: the display stand-in's window rectangle.
void apply_display(const Setting& s);

// The size of the buffer of an argument passed by address.
inline constexpr std::size_t kArgumentBytes = 4096;

// One argument of a service call.
struct CallArgument {
  enum class Kind { whole, cell, real, real_cell, element };
  Kind kind = Kind::whole;
  std::int32_t value = 0;    // whole: the value; cell: the first cell
  double real = 0.0;         // real: the value; real_cell: the first double
  ElementPointer element{};  // element given as @M:I
  std::string name;          // element given as @NAME (empty for @M:I)
  bool by_address() const { return kind == Kind::cell || kind == Kind::real_cell || kind == Kind::element; }
};

// One run: a module entry or a service call, with its script.
struct ScenarioRun {
  int line = 0;                      // scenario line of the run or call
  bool service = false;              // a service call
  std::string name;                  // exported name to call
  std::optional<int> expect;         // the result it must give; a run's is 1 when not given
  std::vector<CallArgument> args;    // service call: its arguments
  std::string script_path;           // script file, empty when inline (or none)
  qz::dlm::Script script;            // the inline script
  std::vector<qzidm::WindowAnswer> selections;  // its selection answers
};

struct Scenario {
  std::optional<std::uint32_t> oem_code_page, ansi_code_page;
  std::vector<std::pair<int, std::string>> drives;     // (line, one drive entry)
  std::vector<Setting> settings;                       // in file order
  std::vector<std::pair<int, std::string>> libraries;  // (line, path)
  std::optional<DrawingPlace> place;                   // the place line, when given
  int model_line = 0;                                  // line of the model directive, 0 none
  std::string model_path;                              // model description file, empty when inline
  ModelRead model;                                     // the inline description
  std::vector<ScenarioRun> runs;
  int error_line = 0;  // line of the first fault, 0 when none
  std::string error;   // what is wrong and what was expected, empty when sound
  bool ok() const { return error.empty(); }
};

// Most runs, call arguments, settings lines and bytes of a scenario; the
// longest text a show line writes.
inline constexpr std::size_t kMaxRuns = 1000;
inline constexpr std::size_t kMaxCallArguments = 6;
inline constexpr std::size_t kMaxSettings = 100000;
inline constexpr std::size_t kMaxScenarioBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxShownBytes = 4096;
// Most members of a filed overlay and the highest status set number.
inline constexpr std::size_t kMaxOverlayMembers = 200;
inline constexpr int kMaxStatusSets = 20;

Scenario read_scenario(std::string_view text);

}  // namespace qz::host
