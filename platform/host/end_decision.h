// How the supervisor (supervisor.h) ends once its runner has ended: one
// pure function from what the supervisor heard on the report channel, the
// runner's wait status, the end signals that reached the supervisor and
// how far the outputs were put in place, to the exit status (or the end
// signal), whether the outputs are to be put in place, and what is said.
// docs/host.md gives the same decision as its table of exit statuses.
//
// The supervisor asks twice where the outputs are to be put in place:
// first with Placed::not_yet (the answer says to put them), then with how
// that went, for the final status and message.
//
// Workload: one decision (two calls) per run.
#pragma once

#include <optional>
#include <string>

namespace qz::host {

// What the supervisor heard from the runner on its report channel.
struct Heard {
  bool damaged = false;        // bytes that are no record of the run came (the key, the checksum or the order failed)
  std::optional<int> verdict;  // the run's status, as the runner reported it
  bool written = false;        // with the verdict: its outputs are to be put in place
  std::optional<int> ending;   // the status the runner's own exit began with after the verdict
  int signal = 0;              // the end signal the runner said ended it before any verdict, 0 none
  int late_signal = 0;         // a signal record after the verdict, 0 none (no runner of the host sends one: its
                               // end after the verdict is its wait status, which the decision words)
};

// How far the outputs were put in place.
enum class Placed {
  not_yet,  // not tried (yet)
  whole,    // every output is in place
  failed,   // one or more could not be written or replaced (said by the outputs)
};

// When an end signal reached the supervisor.
enum class SignalCame {
  before_verdict,    // passed on to the runner before any verdict (it claimed the run's end)
  after_verdict,     // passed on to the runner after its verdict
  after_runner_end,  // once the runner had ended
};

// The first end signal that reached the supervisor, and when.
struct EndSignal {
  int signal = 0;  // 0 none
  SignalCame came = SignalCame::before_verdict;
};

// How long the runner may go on once an end signal was passed on to it
// (a call that ignores or blocks it, a slow destructor): then the
// supervisor ends it with SIGKILL, and the end is decided as if the runner
// had ended so.
inline constexpr int kEndGraceSeconds = 3;

// What the end is decided from.
struct EndFacts {
  Heard heard;
  int wait_status = 0;  // the runner's, as waitpid gives it
  EndSignal end;        // the first end signal that reached the supervisor
  bool killed = false;  // the runner outlived the grace after it and was ended with SIGKILL
  Placed placed = Placed::not_yet;
};

// How the supervisor ends.
struct EndDecision {
  bool put = false;     // the outputs are to be put in place (asked with Placed::not_yet)
  int status = 0;       // the exit status, when `signal` is 0
  int signal = 0;       // the end signal that ends the supervisor (what a shell shows as 128 + it), 0 none
  std::string message;  // what the supervisor says on standard error, whole lines; empty: nothing
};

// The decision, as docs/host.md's table of exit statuses gives it (each
// of its rows is one there; the exit codes are those of host.h):
// - an end signal passed on before any verdict ends the run by that signal,
//   every output kept, whatever the runner reported later (said unless the
//   runner said it);
// - a verdict the host's ends give (0 with its outputs, 1 with or
//   without them, 2 without them), heard on whole reports, whose end does
//   not contradict it (the runner's exit, when it began, began with the
//   verdict's status) stands, whatever ended the runner afterwards (a
//   signal, another exit status): the outputs are put in place where the
//   verdict writes them, and the status is the verdict's, 2 where they
//   could not all be put; a later end is said, every line of it worded
//   here (the runner says nothing after its verdict): the runner's own end
//   by a signal or with another status, unless it is the end signal passed
//   on to it or the grace's SIGKILL, then the end signal that reached the
//   supervisor;
// - the runner ended by an end signal that it said, with no verdict: that
//   signal, every output kept;
// - anything else (damaged reports, a verdict no row describes or that
//   the runner's exit contradicts, no verdict) is no trusted verdict: 1,
//   every output kept, saying why; an end signal that reached the
//   supervisor afterwards then ends it by that signal.
// A runner ended with SIGKILL once the grace ran out is said first.
EndDecision decide_end(const EndFacts& facts);

}  // namespace qz::host
