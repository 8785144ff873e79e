// The host program's run of a scenario (format in scenario.h): reads every
// input the scenario names, fills the host settings, loads the further
// libraries, builds the model, runs each module entry or service call under
// the run checks (run_checks.h) with the settings between them in file
// order, and writes the transcript, the model dump and the picture
// (model_view.h).
//
// Two steps, so that a caller can open its outputs only once every input
// is read (and refuse an output that names an input): load_scenario_file
// reads the scenario and its model description and checks its script
// files; run_loaded runs what was read.
//
// Memory: a script file is read whole and checked when the scenario is
// loaded, but only its mark is kept (script_reader.h); its run reads it
// again and holds it only until that run's transcript is written, so that
// a scenario of many long runs needs about the memory of one. A script
// file whose mark differs by then (another file, another size or time, or
// other bytes) is refused with kHostBadInput: "FILE:LINE: script PATH
// changed since the scenario was read", of the run's line.
//
// Order of a run: the code pages first (national language support keeps the
// language it first finds for the whole process), then the drives, the
// further libraries and the lookup of every name to call (a name that no
// allowed library exports as a function is a scenario fault, found before
// anything runs), then the place of a place line (filed_drawings.h; one
// that cannot be made is kHostBadInput with its line), the model (opened
// as model 1, current and active, and built from its description) and the
// element arguments named in it; only then are the outputs opened
// (HostOutputs::open), and the runs go in order, each with the settings
// before it (a file line among them files its drawing at the place, with
// a transcript line "file NAME (line L)", then "filed" or what failed, and
// "passed" or "FAILED": a failed filing is kHostRunFailed as a failed run
// is). The first run that fails a check ends the runs; the dump and the
// picture are written in every case once the outputs are open. The place
// is removed when the run of the scenario returns.
//
// Libraries: a scenario's load names a library of its own: the scenario
// runs that library's code (its load-time constructors first), so it is as
// trusted as the libraries it names. One that the process holds already
// (the C library, one of the project's: what dlopen returned is compared
// with the objects held before it), one whose DT_SONAME the process holds,
// and one that defines a name a library of the project defines (a copy of
// one under another file name) are refused, and so is one that brings in
// (DT_NEEDED) an object that fails these checks: every object the dlopen
// added is checked, and the library closed again when one fails. A relative path is taken from
// the scenario's folder and made absolute, never looked up in the system's
// library path.
//
// Names called: only functions that the project's libraries (the
// deliverables), the platform stand-ins or a library the scenario loads
// define themselves (the object that defines the bound symbol is checked);
// a name that the process binds elsewhere (the C library's free or exit,
// the host program itself) is refused with its line.
//
// Calls run guarded: the arguments passed by address are cells of
// kArgumentBytes in one mapping, in argument order, each with 64 KiB of
// inaccessible pages on each side. A fault inside a run or call (a fault
// signal: SIGSEGV, SIGBUS, SIGFPE, SIGILL) ends it with "call N NAME (line
// L) crashed with signal S" or, on a cell's guard, "argument K of call N
// NAME (line L) overflowed its 4096 bytes"; the run fails (kHostRunFailed)
// and what was gathered is written. The process goes on only after a fault
// on a guard or one in the project's code (the host program, the
// project's libraries, the scenario's own): after SIGABRT or a fault in
// other code (the C library's allocator, say, which may hold its lock) it
// writes "qzhost: ... crashed with signal S ...; no output file is
// replaced", removes the work files and ends with kHostRunFailed at once.
// A fault on a thread other than the one the region runs on (a thread of a
// library's own) never jumps back into the call: "qzhost: a thread the
// host did not start crashed with signal S; no output file is replaced",
// and the process ends at once alike. An exception out of a call is
// thrown on as a RunThrew that names the call.
// The dump and the picture are written guarded alike: one whose writer
// crashed is reported (HostOutputs::crashed, and "writing the dump crashed
// with signal S" then "FAILED" at the end of the transcript).
//
// Transcript: per run or call a line "run N NAME (line L)" or "call N NAME
// (line L)", then its dialogue in time order (each message with its number
// and block, "menu M shown", "wait I mask 0xM [armed] answered by EVENT"
// with the event named and what it gave: "pick M:I at X Y" (and the
// second element and part when the script names them), "indicate at X Y",
// "key-in "TEXT"" or "key-in cancelled", "confirm", "menu item I of column
// C in menu M" (the menu shown at that wait; "with no menu shown" when the
// run showed none), "end", "pop-up window W object O type T" (and its
// detail, entry and text); "preview in wait I move to X Y" or "hover at
// X Y" with the callback's result and elements; "fault: ..."), then
// "returned R" (a run's result; a call's only when the scenario gives
// expect R), the first value of each argument passed by address, what
// failed, and the verdict "passed" or "FAILED" last.
//
// Workload: one scenario per process (the stand-ins keep process state),
// up to kMaxRuns runs of up to kMaxScriptSteps steps; the memory a run
// needs is given back before the next one.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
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
  // Told of the dump's or the picture's stream whose writer crashed: that
  // output is cut short, and its caller keeps what the file held before.
  // Empty: nobody is told.
  std::function<void(std::ostream&)> crashed;
};

// Exit codes of the host program (which end ends with which is the end
// decision of end_decision.h and the table of docs/host.md).
inline constexpr int kHostOk = 0;         // every run passed its checks
inline constexpr int kHostRunFailed = 1;  // a run failed a check or crashed
inline constexpr int kHostBadInput = 2;   // a bad scenario, model description, script, library or output

// The ends of the process other than main's return are process_ends.h;
// the supervisor that owns the outputs and reads the runner's reports is
// supervisor.h, the runner's side of its channel runner_channel.h.

// An exception out of a run or call, or out of the writer of the dump or
// the picture: what() is the exception's own text (empty when it was no
// std::exception); where() names what threw, as "FILE:LINE: call N NAME
// (line L)".
class RunThrew : public std::runtime_error {
 public:
  RunThrew(std::string where, const std::string& what) : std::runtime_error(what), where_(std::move(where)) {}
  const std::string& where() const { return where_; }

 private:
  std::string where_;  // what threw
};

// A run's script file as the load checked it.
struct CheckedScript {
  std::string path;     // the file, made absolute (a run that changes the working folder does not move it)
  ScriptFileMark mark;  // what was checked
};

// A scenario with every input it names read or checked.
struct LoadedScenario {
  Scenario scenario;        // its inline scripts are the runs' own
  std::string source;       // the scenario's name in messages
  std::string model_file;   // the description's name in messages
  ModelRead model;          // the description, inline or read
  std::vector<std::optional<CheckedScript>> script_files;  // per run; none for an inline script
  std::vector<std::string> inputs;  // every file read or to be loaded: scenario, model, scripts, libraries
};

// Reads the scenario file at `path` (or takes `scenario`, read from
// `source`) and every model file it names, and reads and checks every
// script file (keeping its mark, not its steps); relative paths are taken
// from its folder. Faults go to `errors` as "FILE:LINE: what" lines.
// Result: kHostOk or kHostBadInput.
int load_scenario_file(const std::string& path, LoadedScenario& out, std::ostream& errors);
int load_scenario(Scenario scenario, const std::string& source, LoadedScenario& out, std::ostream& errors);

// Runs a loaded scenario, each script file read again for its run (a
// changed one ends the runs with kHostBadInput). Result: one of the exit
// codes above.
int run_loaded(const LoadedScenario& loaded, const HostOutputs& outputs, std::ostream& errors);

// Both steps at once.
int run_scenario(const Scenario& scenario, const std::string& source, const HostOutputs& outputs,
                 std::ostream& errors);
int run_scenario_file(const std::string& path, const HostOutputs& outputs, std::ostream& errors);

}  // namespace qz::host
