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
//   common BLOCK word N VALUE      word N of a common block := a whole number
//   common BLOCK byte N VALUE      byte N := 0 to 255
//   common BLOCK real N VALUE      the double at byte N
//   common BLOCK text N TEXT       the bytes of TEXT (the rest of the line) from byte N
//   load PATH                      a further shared library to load
//   model PATH                     the model: a model description file
//   model                          the model described inline, up to a line
//                                  "endmodel"
//   run ENTRY [expect R] [script PATH]
//                                  a module entry (called with no arguments;
//                                  it must return R, default 1); without
//                                  script PATH its script of user actions
//                                  follows inline, up to a line "endrun"
//   call NAME [ARG...] [script PATH]
//                                  a service call: each ARG a whole number
//                                  passed by value or &N, the address of a
//                                  32-bit cell holding N; at most 6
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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model_text.h"
#include "script_reader.h"

namespace qz::host {

// One common block of the data library, addressed by name.
struct CommonBlock {
  const char* name;      // block name, such as "UNITS"
  unsigned char* bytes;  // its first byte
  std::size_t size;      // its size in bytes
};
// The block of that name; nullopt when there is none.
std::optional<CommonBlock> find_common_block(std::string_view name);

// One field of a common block to fill.
struct CommonField {
  enum class Kind { word, byte, real, text };
  int line = 0;           // scenario line
  std::string block;      // block name
  Kind kind = Kind::word;
  std::size_t offset = 0; // word number (word) or byte offset (byte, real, text)
  std::int64_t value = 0; // word, byte
  double real = 0.0;      // real
  std::string text;       // text
};

// One argument of a service call.
struct CallArgument {
  bool by_address = false;  // &N: the address of a 32-bit cell
  std::int32_t value = 0;   // the value, or the cell's first value
};

// One run: a module entry or a service call, with its script.
struct ScenarioRun {
  int line = 0;                      // scenario line of the run or call
  bool service = false;              // a service call
  std::string name;                  // exported name to call
  int expect = 1;                    // module entry: the result it must give
  std::vector<CallArgument> args;    // service call: its arguments
  std::string script_path;           // script file, empty when inline (or none)
  qz::dlm::Script script;            // the inline script
  std::vector<qzidm::WindowAnswer> selections;  // its selection answers
};

struct Scenario {
  std::optional<std::uint32_t> oem_code_page, ansi_code_page;
  std::vector<std::pair<int, std::string>> drives;     // (line, one drive entry)
  std::optional<double> units;
  std::vector<CommonField> fields;
  std::vector<std::pair<int, std::string>> libraries;  // (line, path)
  int model_line = 0;                                  // line of the model directive, 0 none
  std::string model_path;                              // model description file, empty when inline
  ModelRead model;                                     // the inline description
  std::vector<ScenarioRun> runs;
  int error_line = 0;  // line of the first fault, 0 when none
  std::string error;   // what is wrong and what was expected, empty when sound
  bool ok() const { return error.empty(); }
};

// Most runs, call arguments and bytes of a scenario.
inline constexpr std::size_t kMaxRuns = 1000;
inline constexpr std::size_t kMaxCallArguments = 6;
inline constexpr std::size_t kMaxScenarioBytes = std::size_t{64} << 20;

Scenario read_scenario(std::string_view text);

}  // namespace qz::host
