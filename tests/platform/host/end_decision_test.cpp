// The supervisor's end decision (platform/host/end_decision.h) as one
// table whose rows are those of the exit statuses in docs/host.md: each
// row gives what the supervisor heard, the runner's wait status, the end
// signals and how far the outputs were put in place, and the exit, the
// outputs and the message that follow. A second test checks that the
// page's table has the same rows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/end_decision.h"
#include "qzhost_run.h"

namespace {

using qz::host::decide_end;
using qz::host::EndDecision;
using qz::host::EndFacts;
using qz::host::Heard;
using qz::host::Placed;

// Wait statuses as waitpid gives them.
int exited(int code) { return (code & 0xff) << 8; }
// The low seven bits of a wait status hold the signal and the byte above them the exit code, so
// signalled(9) is 0x0009 and exited(3) is 0x0300. The core dump bit 0x80 stays clear, also for
// signal 11.
int signalled(int signal) { return signal & 0x7f; }

// What a runner reported: a verdict (written: its outputs are to be put
// in place), and what else the supervisor heard.
Heard verdict(int status, bool written) {
  // Starts from the defaults of Heard, so a signal, damage or a begun exit counts as not heard
  // until one of the helpers below adds it.
  Heard h;
  h.verdict = status;
  // The flag has to fit the status: the table accepts 0 only with outputs, 2 only without them and
  // 1 either way. Other pairs, such as (0, false) or (2, true), are expected to end as a verdict
  // no row describes.
  h.written = written;
  return h;
}
// Differs from verdict(-1, false): the table expects "ended without a verdict" here but "a verdict
// that no end of the host gives" there, so -1 cannot serve as the mark of a missing verdict.
Heard nothing_heard() { return {}; }
// The signal as the runner reported it, apart from the one in its wait status. With no verdict,
// said_signal(10) with signalled(10) ends by signal 10, while signalled(15) with nothing heard is
// an exit with 1.
Heard said_signal(int signal) {
  Heard h;
  h.signal = signal;
  return h;
}
// Works on its own copy, so it can wrap a verdict or a said signal. Damage outweighs both: a
// damaged verdict 0 with exited(0) is expected to end with 1.
Heard damaged(Heard h) {
  h.damaged = true;
  return h;
}
// The status the runner's exit began with, which may differ from the one it ended with. Begun with
// 0 and ended with 3, a verdict 0 stands, since only what came later changed the status; begun
// with 1, the verdict is contradicted and the exit is 1.
Heard ending(Heard h, int status) {
  h.ending = status;
  return h;
}

// Several entries may share one `row`, told apart by `what`, which may be empty. The text of `row`
// is compared letter by letter with the page, so rewording it here means rewording it there.
struct Row {
  const char* row;  // the first column of the row of docs/host.md
  const char* what;
  EndFacts facts;
  EndDecision expected;
};

// Sets neither an end signal nor the kill, so a plain facts(...) is a run that nobody interrupted.
// The default not_yet is the question asked before the outputs are tried; whole and failed are the
// question asked afterwards.
EndFacts facts(Heard heard, int wait_status, Placed placed = Placed::not_yet) {
  EndFacts f;
  f.heard = heard;
  f.wait_status = wait_status;
  f.placed = placed;
  return f;
}
// With this timing the signal wins over whatever the runner still reports: a verdict 0 with
// exited(0) is expected to end by signal 15 with no output replaced.
EndFacts passed_on(EndFacts f, int signal) {
  f.end = {signal, qz::host::SignalCame::before_verdict};
  return f;
}
// Here the verdict came first and stands: 0 when the outputs are whole, 2 when they failed. A wait
// status of the same signal adds no message of its own, but signalled(11) after a passed on 15 is
// expected to be told in a line before it.
EndFacts passed_after(EndFacts f, int signal) {
  f.end = {signal, qz::host::SignalCame::after_verdict};
  return f;
}
// The runner was already gone, so its wait status owes nothing to this signal. An accepted verdict
// keeps its say over the status; without one, the message first tells what was wrong with the run
// and the end is by the signal.
EndFacts after_end(EndFacts f, int signal) {
  f.end = {signal, qz::host::SignalCame::after_runner_end};
  return f;
}
// The runner outlived the grace after the end signal and was killed.
EndFacts killed(EndFacts f) {
  // The rows pair this with signalled(9) and a passed on signal. That SIGKILL is then told as the
  // end of the grace, not as a process that ended by signal 9.
  f.killed = true;
  return f;
}

// The fields are put, status, signal and message, in that order. Status 0 is no exit status here:
// a verdict 1 asked first expects this same value, and its 1 appears only in the answer once the
// outputs are put.
EndDecision put() { return {true, 0, 0, ""}; }
EndDecision exit_with(int status, std::string message = "") { return {false, status, 0, std::move(message)}; }
// A signal other than 0 marks an end by that signal, so the 0 in the status field only fills its
// place.
EndDecision end_by(int signal, std::string message = "") { return {false, 0, signal, std::move(message)}; }

// Serves as a whole message and as the last line of longer ones, where the grace or the trouble
// with the run is told first.
const std::string kTermKept = "qzhost: ended by signal 15 (Terminated); no output file is replaced\n";

const std::vector<Row>& rows() {
  // Built at the first call, which comes from a running test, so kTermKept is already constructed
  // by then. Both tests read this one table.
  static const std::vector<Row> table = {
      {"a verdict 0, exit 0", "asked first", facts(verdict(0, true), exited(0)), put()},
      {"a verdict 0, exit 0", "once put", facts(verdict(0, true), exited(0), Placed::whole), exit_with(0)},
      {"a verdict 1, exit 1", "asked first", facts(verdict(1, true), exited(1)), put()},
      {"a verdict 1, exit 1", "once put", facts(verdict(1, true), exited(1), Placed::whole), exit_with(1)},
      {"a verdict 1 of an early end", "", facts(verdict(1, false), exited(1)), exit_with(1)},
      {"a verdict 2", "", facts(verdict(2, false), exited(2)), exit_with(2)},
      {"a verdict whose outputs could not all be put", "",
       facts(verdict(0, true), exited(0), Placed::failed), exit_with(2)},
      {"a verdict, then the runner ended by a signal", "asked first", facts(verdict(0, true), signalled(9)), put()},
      {"a verdict, then the runner ended by a signal", "once put",
       facts(verdict(0, true), signalled(9), Placed::whole),
       exit_with(0, "qzhost: the process ended by signal 9 (Killed) after the run was over; its outputs are written, "
                    "and the run's status 0 stands\n")},
      {"a verdict, then the runner ended by a signal", "a verdict that writes nothing",
       facts(verdict(1, false), signalled(11)),
       exit_with(1, "qzhost: the process ended by signal 11 (Segmentation fault) after the run was over; no output "
                    "file was replaced, and the run's status 1 stands\n")},
      {"a verdict, then another exit status", "its exit began with the verdict's status (a library's destructor)",
       facts(ending(verdict(0, true), 0), exited(3), Placed::whole),
       exit_with(0, "qzhost: the process ended with status 3 after the run was over; its outputs are written, and "
                    "the run's status 0 stands\n")},
      {"a verdict, then another exit status", "before its exit began (an exit hook of a call's)",
       facts(verdict(0, true), exited(3), Placed::whole),
       exit_with(0, "qzhost: the process ended with status 3 after the run was over; its outputs are written, and "
                    "the run's status 0 stands\n")},
      {"a verdict, then another exit status", "a verdict that writes nothing", facts(verdict(2, false), exited(1)),
       exit_with(2, "qzhost: the process ended with status 1 after the run was over; no output file was replaced, "
                    "and the run's status 2 stands\n")},
      {"a verdict, then an end signal to qzhost", "once the runner had ended",
       after_end(facts(verdict(0, true), exited(0), Placed::whole), 15),
       exit_with(0, "qzhost: ended by signal 15 (Terminated) after the run was over; its outputs are written, and "
                    "the run's status 0 stands\n")},
      {"a verdict, then an end signal to qzhost", "passed on, the runner ended by it",
       passed_after(facts(verdict(0, true), signalled(15), Placed::whole), 15),
       exit_with(0, "qzhost: ended by signal 15 (Terminated) after the run was over; its outputs are written, and "
                    "the run's status 0 stands\n")},
      {"a verdict, then an end signal to qzhost", "passed on, the runner ended before it took it",
       passed_after(facts(verdict(0, true), exited(0), Placed::whole), 15),
       exit_with(0, "qzhost: ended by signal 15 (Terminated) after the run was over; its outputs are written, and "
                    "the run's status 0 stands\n")},
      {"a verdict, then an end signal to qzhost", "passed on, a stalled reader's output gave way to it",
       passed_after(facts(verdict(0, true), signalled(15), Placed::failed), 15),
       exit_with(2, "qzhost: ended by signal 15 (Terminated) after the run was over; not every output could be put "
                    "(said above), and qzhost ends with 2 instead of the run's status 0\n")},
      {"a verdict, then an end signal to qzhost", "its outputs could not all be put, the signal after the runner's end",
       after_end(facts(verdict(0, true), exited(0), Placed::failed), 15),
       exit_with(2, "qzhost: ended by signal 15 (Terminated) after the run was over; not every output could be put "
                    "(said above), and qzhost ends with 2 instead of the run's status 0\n")},
      {"a verdict, then an end signal to qzhost", "the runner outlived the grace",
       killed(passed_after(facts(verdict(0, true), signalled(9), Placed::whole), 15)),
       exit_with(0, "qzhost: the run was still going 3 seconds after signal 15 (Terminated) was passed on; it was "
                    "ended with SIGKILL\nqzhost: ended by signal 15 (Terminated) after the run was over; its outputs "
                    "are written, and the run's status 0 stands\n")},
      {"a verdict, then an end signal to qzhost", "the runner ended by another signal meanwhile",
       passed_after(facts(verdict(0, true), signalled(11), Placed::whole), 15),
       exit_with(0, "qzhost: the process ended by signal 11 (Segmentation fault) after the run was over; its outputs "
                    "are written, and the run's status 0 stands\nqzhost: ended by signal 15 (Terminated) after the "
                    "run was over; its outputs are written, and the run's status 0 stands\n")},
      {"an end signal to qzhost before the verdict", "the runner said it and ended by it",
       passed_on(facts(said_signal(15), signalled(15)), 15), end_by(15)},
      {"an end signal to qzhost before the verdict", "a call took it, the run went on and passed",
       passed_on(facts(verdict(0, true), exited(0)), 15), end_by(15, kTermKept)},
      {"an end signal to qzhost before the verdict", "the runner was killed before it said it",
       passed_on(facts(nothing_heard(), signalled(9)), 2),
       end_by(2, "qzhost: ended by signal 2 (Interrupt); no output file is replaced\n")},
      {"an end signal to qzhost before the verdict", "the runner outlived the grace",
       killed(passed_on(facts(nothing_heard(), signalled(9)), 15)),
       end_by(15, "qzhost: the run was still going 3 seconds after signal 15 (Terminated) was passed on; it was "
                  "ended with SIGKILL\n" + kTermKept)},
      {"an end signal to qzhost before the verdict", "reports damaged besides",
       passed_on(facts(damaged(nothing_heard()), signalled(15)), 15), end_by(15, kTermKept)},
      {"an end signal the runner said, no verdict", "", facts(said_signal(10), signalled(10)), end_by(10)},
      {"damaged reports", "after a verdict 0",
       facts(damaged(verdict(0, true)), exited(0)),
       exit_with(1, "qzhost: the run's reports were damaged (its report channel held bytes that are no record of "
                    "the run); no output file is replaced\n")},
      {"damaged reports", "with a signal said",
       facts(damaged(said_signal(15)), signalled(15)),
       exit_with(1, "qzhost: the run's reports were damaged (its report channel held bytes that are no record of "
                    "the run); no output file is replaced\n")},
      {"a verdict its exit contradicts", "", facts(ending(verdict(0, true), 1), exited(1)),
       exit_with(1, "qzhost: the run reported the verdict 0, but its exit began with status 1; no output file is "
                    "replaced\n")},
      {"a verdict no row describes", "0 without its outputs", facts(verdict(0, false), exited(0)),
       exit_with(1, "qzhost: the run reported a verdict that no end of the host gives (0 without its outputs); no "
                    "output file is replaced\n")},
      {"a verdict no row describes", "2 with its outputs", facts(verdict(2, true), exited(2)),
       exit_with(1, "qzhost: the run reported a verdict that no end of the host gives (2 with its outputs); no "
                    "output file is replaced\n")},
      {"a verdict no row describes", "a status outside 0 to 2", facts(verdict(7, true), exited(7)),
       exit_with(1, "qzhost: the run reported a verdict that no end of the host gives (7 with its outputs); no "
                    "output file is replaced\n")},
      {"a verdict no row describes", "-1 without its outputs", facts(verdict(-1, false), signalled(9)),
       exit_with(1, "qzhost: the run reported a verdict that no end of the host gives (-1 without its outputs); no "
                    "output file is replaced\n")},
      {"no verdict", "an exit", facts(nothing_heard(), exited(0)),
       exit_with(1, "qzhost: the run ended without a verdict (status 0); no output file is replaced\n")},
      {"no verdict", "a signal", facts(nothing_heard(), signalled(9)),
       exit_with(1, "qzhost: the run ended without a verdict (signal 9); no output file is replaced\n")},
      {"no verdict", "an end signal the runner did not say", facts(nothing_heard(), signalled(15)),
       exit_with(1, "qzhost: the run ended without a verdict (signal 15); no output file is replaced\n")},
      {"no trusted verdict, then an end signal to qzhost", "no verdict",
       after_end(facts(nothing_heard(), exited(0)), 15),
       end_by(15, "qzhost: the run ended without a verdict (status 0); no output file is replaced\n" + kTermKept)},
      {"no trusted verdict, then an end signal to qzhost", "a verdict no row describes",
       after_end(facts(verdict(2, true), exited(2)), 15),
       end_by(15, "qzhost: the run reported a verdict that no end of the host gives (2 with its outputs); no output "
                  "file is replaced\n" + kTermKept)},
      {"no trusted verdict, then an end signal to qzhost", "damaged reports",
       after_end(facts(damaged(verdict(0, true)), exited(0)), 1),
       end_by(1, "qzhost: the run's reports were damaged (its report channel held bytes that are no record of the "
                 "run); no output file is replaced\nqzhost: ended by signal 1 (Hangup); no output file is replaced\n")},
  };
  return table;
}

TEST(EndDecision, EveryRowOfTheTableOfExitStatuses) {
  for (const Row& r : rows()) {
    // Names the failing entry, which the first column alone could not do, as many entries share
    // it.
    SCOPED_TRACE(std::string(r.row) + ": " + r.what);
    // Each entry is one separate call. The two questions of a run, before and after its outputs
    // are put, are therefore two entries, "asked first" and "once put".
    const EndDecision d = decide_end(r.facts);
    EXPECT_EQ(d.put, r.expected.put);
    EXPECT_EQ(d.status, r.expected.status);
    EXPECT_EQ(d.signal, r.expected.signal);
    // Compares the full text with its line ends, so the order of the lines in a message of several
    // counts too.
    EXPECT_EQ(d.message, r.expected.message);
    // Outputs are put in place only when asked before they were tried.
    if (d.put) {
      EXPECT_EQ(r.facts.placed, Placed::not_yet);
    }
  }
}

// The first cells of the table under "## Exit statuses" in docs/host.md.
std::vector<std::string> page_rows() {
  // The page is looked for in the folder of the file that QZHOST_PART_PICTURE names, so the two
  // have to stay side by side.
  const std::filesystem::path page = std::filesystem::path(QZHOST_PART_PICTURE).parent_path() / "host.md";
  std::istringstream in(qz::test::slurp(page));
  std::vector<std::string> out;
  bool in_section = false;
  // Counts the table lines since the last "## " heading, not per table, so the section is read as
  // holding a single table.
  int table_line = 0;
  for (std::string line; std::getline(in, line);) {
    // A "### " heading does not match, its third character being no space, so a subsection does
    // not end the section.
    if (line.starts_with("## ")) {
      in_section = line == "## Exit statuses";
      table_line = 0;
      continue;
    }
    if (!in_section || !line.starts_with("|")) continue;
    // The head and the line under it are no rows.
    if (++table_line <= 2) continue;
    // The search starts at 1 to pass the opening bar. In "| no verdict | 1 |" it finds 13, and the
    // 12 characters from 1 on are " no verdict ". A bar within the text would cut the cell short.
    const std::size_t end = line.find('|', 1);
    // Without a second bar the rest of the line is the cell.
    std::string cell = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    cell.erase(0, cell.find_first_not_of(' '));
    // A blank cell was emptied by the line before; the search then gives npos, and npos + 1 wraps
    // to 0, which is a valid place to erase from.
    cell.erase(cell.find_last_not_of(' ') + 1);
    // Repeated cells are kept, as the caller looks for them.
    out.push_back(cell);
  }
  return out;
}

TEST(EndDecision, ThePagesTableHasTheRowsOfTheDecision) {
  const std::vector<std::string> page = page_rows();
  // Stops here, because an empty page would otherwise report each tested row as missing and hide
  // the one cause.
  ASSERT_FALSE(page.empty()) << "no table under \"## Exit statuses\" in docs/host.md";
  const std::set<std::string> on_page(page.begin(), page.end());
  // The set drops repeats, so a smaller size means a repeated row. The tested rows get no such
  // check, since they repeat by design.
  EXPECT_EQ(on_page.size(), page.size()) << "a row of the page is there twice";
  std::set<std::string> tested;
  for (const Row& r : rows()) tested.insert(r.row);
  // Compares in both directions, so a row added or reworded on one side alone fails. The order of
  // the rows is not compared.
  for (const std::string& row : on_page) EXPECT_TRUE(tested.contains(row)) << "untested row of the page: " << row;
  for (const std::string& row : tested) EXPECT_TRUE(on_page.contains(row)) << "a row missing on the page: " << row;
}

}  // namespace
