// The supervising process: the qzhost process the user starts forks the
// runner (the process that runs the scenario and so the libraries under
// test) and alone owns the outputs. The runner opens no output and holds
// no work file: it sends each output's bytes as records (report_records.h)
// through its report channel (runner_channel.h); the supervisor opens the
// outputs before it makes the runner (every input read and every output
// checked by then), writes what it is sent into their work files, and puts
// them in place only after the runner has ended and its verdict has been
// checked. Nothing a called function does to descriptors,
// and no process it leaves behind, reaches an output.
//
// How the supervisor ends, once the runner has ended:
// - a well-formed verdict that the runner's end agrees with (its exit
//   status is the verdict's; or it was ended by a signal after it, or by
//   an exit() of a library's destructor after its own exit began): the
//   verdict's status, the outputs put in place when it writes them (0 or
//   1; 2 where one could not be), what came after it said;
// - the runner ended by an end signal that it said, or that the user sent
//   to the supervisor (passed on to the runner, continued first if it was
//   stopped), with no verdict: that signal ends the supervisor too (128+N),
//   every output as it was;
// - anything else (bytes on the channel that fail the run's key or
//   checksum: "the run's reports were damaged"; no verdict: "the run ended
//   without a verdict (status N)" or "(signal S)"; an exit status that
//   disagrees with the verdict): 1, every output as it was.
// An end signal that reaches the supervisor after the runner ended stands
// behind a verdict (said: the outputs are written and the run's status
// stands) and ends it by the signal otherwise.
//
// Workload: one runner per qzhost process; its records as they come.
#pragma once

#include "outputs.h"

namespace qz::host {

enum class Start {
  runner,   // this is the runner: its report channel is open
  alone,    // no process could be made: this process runs the scenario and owns `outputs`
  refused,  // an output could not be opened (said): end with kHostBadInput
};

// Opens the outputs and forks the runner, the end signals held meanwhile.
// In the supervisor it does not return: it supervises the runner as above
// and ends the process. In the runner it returns Start::runner with the
// report channel open, every output's descriptor let go and the runner's
// ends installed (install_process_ends), to run the scenario and report.
// Where no process can be made it returns Start::alone (the outputs may
// be open already), and the process installs its ends and runs the
// scenario itself, unsupervised. Call once, before any thread starts, with
// every command-line check done.
Start start_supervised(OutputSet& outputs);

}  // namespace qz::host
