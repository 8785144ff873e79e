// The host program's run of a scenario (format in scenario.h): reads every
// input the scenario names, fills the host settings, loads the further
// libraries, builds the model, runs each module entry or service call under
// the run checks (run_checks.h) with the settings between them in file
// order, and writes the transcript, the model dump and the picture
// (model_view.h).
//
// Two steps, so that a caller can open its outputs only once every input
// is read (and refuse an output that names an input): load_scenario_file
// reads the scenario, its model description and its scripts; run_loaded
// runs what was read.
//
// Order of a run: the code pages first (national language support keeps the
// language it first finds for the whole process), then the drives, the
// further libraries and the lookup of every name to call (a name that no
// allowed library exports as a function is a scenario fault, found before
// anything runs), then the model (opened as model 1, current and active,
// and built from its description) and the element arguments named in it;
// only then are the outputs opened (HostOutputs::open), and the runs go in
// order, each with the settings before it. The first run that fails a
// check ends the runs; the dump and the picture are written in every case
// once the outputs are open.
//
// Libraries: a scenario's load names a library that the process does not
// hold yet (one it holds, such as the C library, is refused); a relative
// path is taken from the scenario's folder and made absolute, never looked
// up in the system's library path.
//
// Names called: only functions that the project's libraries (the
// deliverables), the platform stand-ins or a library the scenario loads
// define themselves (the object that defines the bound symbol is checked);
// a name that the process binds elsewhere (the C library's free or exit,
// the host program itself) is refused with its line.
//
// Calls run guarded: each argument passed by address is a cell of
// kArgumentBytes with an inaccessible page on each side, and a fault inside
// a run or call (a fault signal: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// ends it with "call N NAME (line L) crashed with signal S" or, on a
// cell's guard page, "argument K of call N NAME (line L) overflowed its 4096
// bytes"; the run fails (kHostRunFailed) and what was gathered is written.
//
// Transcript: per run or call a line "run N NAME (line L)" or "call N NAME
// (line L)", then its dialogue in time order (each message with its number
// and block, "menu M shown", "wait I mask 0xM [armed] answered by EVENT"
// with the event named and what it gave: "pick M:I at X Y" (and the
// second element and part when the script names them), "indicate at X Y",
// "key-in "TEXT"" or "key-in cancelled", "confirm", "menu item I of column
// C" (and "in menu M"), "end", "pop-up window W object O type T" (and its
// detail, entry and text); "preview in wait I move to X Y" or "hover at
// X Y" with the callback's result and elements; "fault: ..."), then
// "returned R" (a run's result; a call's only when the scenario gives
// expect R), the first value of each argument passed by address, what
// failed, and the verdict "passed" or "FAILED" last.
//
// Workload: one scenario per process (the stand-ins keep process state).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "scenario.h"

namespace qz::host {

// Where the outputs go; nullptr: not written.
struct HostOutputs {
  std::ostream* transcript = nullptr;  // the dialogue records of each run and the show lines
  std::ostream* dump = nullptr;        // the model dump after the runs
  std::ostream* svg = nullptr;         // the picture after the runs
  bool records = false;                // the dump adds the raw records (DumpOptions::records)
  // Opens the outputs: called once the libraries are loaded, the names to
  // call found and the model built, before anything is written; it sets
  // the three streams above. False: an output could not be opened (it
  // wrote why); the run ends with kHostBadInput. Empty: the streams are
  // given already.
  std::function<bool(HostOutputs&)> open;
};

// Exit codes of the host program, the only ones it ends with.
inline constexpr int kHostOk = 0;         // every run passed its checks
inline constexpr int kHostRunFailed = 1;  // a run failed a check or crashed
inline constexpr int kHostBadInput = 2;   // a bad scenario, model description, script, library or output

// A scenario with every input it names read.
struct LoadedScenario {
  Scenario scenario;
  std::string source;                                   // the scenario's name in messages
  std::string model_file;                               // the description's name in messages
  ModelRead model;                                      // the description, inline or read
  std::vector<qz::dlm::Script> scripts;                 // per run
  std::vector<std::vector<qzidm::WindowAnswer>> selections;  // per run
  std::vector<std::string> inputs;  // every file read or to be loaded: scenario, model, scripts, libraries
};

// Reads the scenario file at `path` (or takes `scenario`, read from
// `source`) and every model and script file it names; relative paths are
// taken from its folder. Faults go to `errors` as "FILE:LINE: what" lines.
// Result: kHostOk or kHostBadInput.
int load_scenario_file(const std::string& path, LoadedScenario& out, std::ostream& errors);
int load_scenario(const Scenario& scenario, const std::string& source, LoadedScenario& out, std::ostream& errors);

// Runs a loaded scenario. Result: one of the exit codes above.
int run_loaded(const LoadedScenario& loaded, const HostOutputs& outputs, std::ostream& errors);

// Both steps at once.
int run_scenario(const Scenario& scenario, const std::string& source, const HostOutputs& outputs,
                 std::ostream& errors);
int run_scenario_file(const std::string& path, const HostOutputs& outputs, std::ostream& errors);

}  // namespace qz::host
