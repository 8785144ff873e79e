// The supervisor's end decision (end_decision.h): what it heard, the
// runner's end and the end signals, to its exit and its message.
//
// Workload: one decision per run.
#include "end_decision.h"

#include <sys/wait.h>

#include "host.h"
#include "process_ends.h"

namespace qz::host {
namespace {

std::string signal_words(int signal) {
  return "signal " + std::to_string(signal) + " (" + signal_name(signal) + ")";
}

// The message of an end by `signal` before the run was over.
std::string ended_by(int signal) {
  return "qzhost: ended by " + signal_words(signal) + "; no output file is replaced\n";
}

}  // namespace

EndDecision decide_end(const EndFacts& f) {
  const Heard& h = f.heard;
  const bool by_signal = WIFSIGNALED(f.wait_status);
  const int code = by_signal ? WTERMSIG(f.wait_status) : WIFEXITED(f.wait_status) ? WEXITSTATUS(f.wait_status) : 0;
  EndDecision d;

  // An end signal passed on before any verdict decides the run.
  if (f.passed_on != 0) {
    d.signal = f.passed_on;
    if (h.signal != f.passed_on) d.message = ended_by(f.passed_on);
    return d;
  }

  // The verdict holds when the runner's end agrees with it.
  const bool verdict = !h.damaged && h.verdict.has_value();
  const bool exit_agrees = verdict && !by_signal && code == *h.verdict;
  const bool late_signal = verdict && by_signal;
  const bool late_status = verdict && !by_signal && !exit_agrees && h.ending == h.verdict;
  if (exit_agrees || late_signal || late_status) {
    if (h.written && f.placed == Placed::not_yet) {
      d.put = true;
      return d;
    }
    const int result = f.placed == Placed::failed ? kHostBadInput : *h.verdict;
    d.status = result;
    const std::string outcome = f.placed == Placed::whole ? "its outputs are written" : "no output file was replaced";
    const std::string stands = ", and the run's status " + std::to_string(result) + " stands\n";
    if (late_signal) {
      d.message += "qzhost: the process ended by " + signal_words(code) + " after the run was over; " + outcome + stands;
    } else if (late_status) {
      d.message += "qzhost: the process ended with status " + std::to_string(code) +
                   " after the run was over; the run's status " + std::to_string(result) + " stands\n";
    }
    // An end signal the runner did not say (it came once the runner had
    // ended, or the runner ended before its handler said it).
    int unsaid = f.after_end;
    if (unsaid == 0 && f.passed_after != 0 && h.late_signal != f.passed_after &&
        !(late_signal && code == f.passed_after)) {
      unsaid = f.passed_after;
    }
    if (unsaid != 0) d.message += "qzhost: ended by " + signal_words(unsaid) + " after the run was over; " + outcome + stands;
    return d;
  }

  // An end signal that the runner said ends the supervisor alike.
  if (by_signal && !h.damaged && !h.verdict && code == h.signal) {
    d.signal = code;
    return d;
  }
  const std::string how = by_signal ? "signal " + std::to_string(code) : "status " + std::to_string(code);
  if (h.damaged) {
    d.message = "qzhost: the run's reports were damaged (its report channel held bytes that are no record of the "
                "run); no output file is replaced\n";
  } else if (h.verdict) {
    d.message = "qzhost: the run ended without a verdict (" + how + ", which disagrees with the verdict " +
                std::to_string(*h.verdict) + " it reported); no output file is replaced\n";
  } else {
    d.message = "qzhost: the run ended without a verdict (" + how + "); no output file is replaced\n";
  }
  d.status = kHostRunFailed;
  const int later = f.after_end != 0 ? f.after_end : f.passed_after;
  if (later != 0) {
    d.message += ended_by(later);
    d.status = 0;
    d.signal = later;
  }
  return d;
}

}  // namespace qz::host
