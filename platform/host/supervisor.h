// The supervising process: the qzhost process the user starts forks the
// runner (the process that runs the scenario and so the libraries under
// test) and alone owns the outputs. The runner opens no output and holds
// no work file: it sends each output's bytes as records (report_records.h)
// through its report channel (runner_channel.h); the supervisor opens the
// outputs before it makes the runner (every input read and every output
// checked by then), writes what it is sent into their work files, and puts
// them in place only after the runner has ended and its verdict has been
// checked. Nothing a called function does to descriptors, and no process
// it leaves behind, reaches an output. The runner's standard output and
// error are pipes the supervisor reads (runner.h): their lines go on to
// the user's standard error, and a call's standard output to the user's
// standard output where that holds no output (else to standard error, or
// nowhere where an output is written to standard error itself), whole
// lines at a time, through writes that give way to an end signal.
//
// The runner leads a process group of its own, which every end of the
// run ends with SIGKILL (once the runner has ended, and at the grace kill),
// so that no helper a called function forked outlives the run. That group
// is no terminal's foreground group: Ctrl-C reaches the supervisor alone,
// and a stop of job control (Ctrl-Z) stops the runner's group with the
// supervisor and continues it with the supervisor.
//
// An end signal sent to the supervisor is passed on to the runner
// (continued first, should it be stopped). Before the runner's verdict it
// claims the run's end (report_records.h): the run then ends by that
// signal, every output kept, whatever the runner reports later; a runner
// whose called function took the signal with an action of its own ends by
// it as the call returns (after_library_call). A runner still going
// kEndGraceSeconds (end_decision.h) after an end signal was passed on is
// ended with SIGKILL, and the run ends as the table says for that signal.
// The supervisor's writes to a stream that may stall (a pipe, terminal,
// FIFO or device; its standard error among them) give way to an end
// signal, so that a stalled reader does not hold the end back. SIGXFSZ
// from the supervisor's own write (a file size limit) is no end signal:
// that write fails (EFBIG) and says so.
//
// How the supervisor ends, once the runner has ended, is the end decision
// (end_decision.h, the table of docs/host.md).
//
// Workload: one runner per qzhost process; its records as they come.
#pragma once

#include "outputs.h"

namespace qz::host {

// Opens the outputs and forks the runner, the end signals held meanwhile.
// In the supervisor it does not return: it supervises the runner as above
// and ends the process. In the runner it returns true as become_runner
// (runner.h) leaves it: the report channel open, every output's
// descriptor let go, descriptors 1 and 2 the supervisor's pipes (or
// /dev/null), every descriptor of the user's that holds an output's file
// on /dev/null, and the runner's ends installed, to run the scenario
// (run_as_runner) and report. `outputs` has been checked (check_names,
// check_against_inputs). False
// when the run is refused, said, every output as it was: an output could
// not be opened, or no process could be made for the run ("qzhost: no
// process could be made for the run (REASON)"); the caller ends with
// kHostBadInput. Call once, before any thread starts, with every
// command-line check done.
bool start_supervised(OutputSet& outputs);

}  // namespace qz::host
