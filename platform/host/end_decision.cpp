// The supervisor's end decision (end_decision.h): what it heard, the
// runner's end and the end signals, to its exit and its message.
//
// Workload: one decision per run.
#include "end_decision.h"

#include <sys/wait.h>

#include <csignal>

#include "end_signals.h"
#include "host.h"

namespace qz::host {
namespace {

std::string signal_words(int signal) {
  return "signal " + std::to_string(signal) + " (" + signal_name(signal) + ")";
}

// The message of an end by `signal` before the run was over.
std::string ended_by(int signal) {
  return "qzhost: ended by " + signal_words(signal) + "; no output file is replaced\n";
}

// True for a verdict that one of the host's ends gives: 0 with its
// outputs (a run that passed), 1 with or without them (a run that failed;
// one ended early), 2 without them (a bad input found by the run).
bool described(const Heard& h) {
  switch (*h.verdict) {
    case kHostOk:
      return h.written;
    case kHostRunFailed:
      return true;
    case kHostBadInput:
      return !h.written;
    default:
      return false;
  }
}

// What a verdict that stands became, for a message about a later end:
// its outputs and the status the supervisor ends with.
std::string outcome(const Heard& h, Placed placed) {
  const std::string run = std::to_string(*h.verdict);
  if (placed == Placed::failed) {
    return "not every output could be put (said above), and qzhost ends with " + std::to_string(kHostBadInput) +
           " instead of the run's status " + run + "\n";
  }
  return std::string(placed == Placed::whole ? "its outputs are written" : "no output file was replaced") +
         ", and the run's status " + run + " stands\n";
}

}  // namespace

EndDecision decide_end(const EndFacts& f) {
  const Heard& h = f.heard;
  const bool by_signal = WIFSIGNALED(f.wait_status);
  const int code = by_signal ? WTERMSIG(f.wait_status) : WIFEXITED(f.wait_status) ? WEXITSTATUS(f.wait_status) : 0;
  const int signal = f.end.signal;
  EndDecision d;
  if (f.killed && signal != 0) {
    d.message = "qzhost: the run was still going " + std::to_string(kEndGraceSeconds) + " seconds after " +
                signal_words(signal) + " was passed on; it was ended with SIGKILL\n";
  }

  // An end signal passed on before any verdict decides the run.
  if (signal != 0 && f.end.came == SignalCame::before_verdict) {
    d.signal = signal;
    if (h.signal != signal) d.message += ended_by(signal);
    return d;
  }

  // A verdict of the host's, on whole reports and not contradicted by the
  // runner's own exit, stands whatever ended the runner afterwards.
  const bool heard_verdict = !h.damaged && h.verdict.has_value();
  const bool trusted = heard_verdict && described(h) && (!h.ending || *h.ending == *h.verdict);
  if (trusted) {
    if (h.written && f.placed == Placed::not_yet) {
      d.put = true;
      d.message.clear();
      return d;
    }
    d.status = f.placed == Placed::failed ? kHostBadInput : *h.verdict;
    // The runner says nothing after its verdict: every line is worded here,
    // from its wait status and the end signals that reached the supervisor.
    const std::string after = " after the run was over; " + outcome(h, f.placed);
    // Its end by the end signal passed on to it, or by the SIGKILL of the
    // grace (said above), is that signal's line below.
    const bool by_passed_on = signal != 0 && f.end.came == SignalCame::after_verdict && by_signal && code == signal;
    const bool by_grace_kill = f.killed && by_signal && code == SIGKILL;
    if (by_signal && !by_passed_on && !by_grace_kill) {
      d.message += "qzhost: the process ended by " + signal_words(code) + after;
    } else if (!by_signal && code != *h.verdict) {
      d.message += "qzhost: the process ended with status " + std::to_string(code) + after;
    }
    if (signal != 0) d.message += "qzhost: ended by " + signal_words(signal) + after;
    return d;
  }

  // An end signal that the runner said ends the supervisor alike.
  if (by_signal && !h.damaged && !h.verdict && code == h.signal) {
    d.signal = code;
    return d;
  }
  const std::string how = by_signal ? "signal " + std::to_string(code) : "status " + std::to_string(code);
  if (h.damaged) {
    d.message += "qzhost: the run's reports were damaged (its report channel held bytes that are no record of the "
                 "run); no output file is replaced\n";
  } else if (h.verdict && !described(h)) {
    d.message += "qzhost: the run reported a verdict that no end of the host gives (" + std::to_string(*h.verdict) +
                 (h.written ? " with its outputs" : " without its outputs") + "); no output file is replaced\n";
  } else if (h.verdict) {
    d.message += "qzhost: the run reported the verdict " + std::to_string(*h.verdict) +
                 ", but its exit began with status " + std::to_string(*h.ending) +
                 "; no output file is replaced\n";
  } else {
    d.message += "qzhost: the run ended without a verdict (" + how + "); no output file is replaced\n";
  }
  d.status = kHostRunFailed;
  if (signal != 0) {
    d.message += ended_by(signal);
    d.status = 0;
    d.signal = signal;
  }
  return d;
}

}  // namespace qz::host
