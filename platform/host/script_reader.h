// Plain-text scripts of user actions for the dialogue stand-in: one action a
// line, so that a scenario can live in a file.
//
//   # a comment; blank lines are skipped
//   pick M:I [at X Y] [type T] [subtype S] [second M:I] [secondtype T]
//        [fourth F] [part M:I]     element picked (M model, I header index)
//   hover ...                      the same words: cursor over an element
//   indicate X Y                   a position indicated
//   move X Y                       a cursor move (only a preview consumes it)
//   key TEXT                       a key-in: TEXT is the rest of the line
//   cancel                         a cancelled key-in
//   confirm
//   menu COLUMN ITEM               a menu selection in the menu shown
//   menu MENU COLUMN ITEM          the same, a click in menu MENU (a fault
//                                  when another menu is shown)
//   menu ... greyed                either, of an item that may be greyed (on purpose)
//   end                            the user ends the function
//   popup WINDOW OBJECT TYPE [entry E] [detail D] [text TEXT]
//                                  a pop-up event (E: picture or list row
//                                  picked; D: the detail, default TYPE)
//   answer BUTTON                  the user answers the message box shown
//                                  next with that button (a message box
//                                  comes between waits: a wait that meets
//                                  this step refuses it)
//   selection ANSWER [entry NAME]... [group G] [user U] [directory D] [file F]
//                                  the answer of the next selection window
//                                  of the directory stand-in (entry: a
//                                  drawing or group chosen, in turn; names
//                                  are single words)
//
// The host program and the test harness both read scripts here, so that the
// two never read them differently.
//
// Selection answers do not go to the dialogue: they are kept apart, in
// script order, for the directory stand-in's answer queue
// (put_selections), since its windows answer without a wait.
//
// A script file read twice (checked once, played later) is told unchanged
// by its mark (ScriptFileMark): the file's identity and a digest of the
// bytes read.
//
// Workload: scripts of a few dozen lines, written by hand. The reader takes
// damaged input: every line is checked and the first fault is reported with
// its line number; no input makes it fail otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qzdlm.h"
#include "qzidm.h"
#include "text_lines.h"

namespace qz::host {

struct ScriptRead {
  qz::dlm::Script script;  // the steps, each with its line number
  std::vector<qzidm::WindowAnswer> selections;  // selection answers, in order
  int error_line = 0;      // line of the first fault, 0 when none
  std::string error;       // what is wrong there, empty when the script is sound
  bool ok() const { return error.empty(); }
};

// Longest line and most steps a script may have.
inline constexpr std::size_t kMaxScriptLine = kMaxLine;
inline constexpr std::size_t kMaxScriptSteps = 100000;
// Largest script file read.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

// What tells a script file read again from what was read before: the
// file's identity when it was read (device, inode, size, modification
// time) and a digest of the bytes read. The digest is there because a
// modification time moves in coarse ticks, so a rewrite of the same size
// soon after may keep the identity; it is this process's string hash, so
// marks compare only within one process, and it tells an edited file, not
// one forged to collide (a scenario is as trusted as its files).
struct ScriptFileMark {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified_ns = 0;  // modification time in nanoseconds since the epoch
  std::size_t digest = 0;        // of the bytes read
  bool operator==(const ScriptFileMark&) const = default;
};

// Reads a script. Step line numbers count from `first_line` (the line of
// the text's first line in the file it came from); fault messages quote its
// words as `quoting` says (text_lines.h).
ScriptRead read_script(std::string_view text, int first_line = 1, Quoting quoting = Quoting::words);
// Reads the file at `path` (a regular file); a file that cannot be read is
// reported as a fault of line 0. Its fault messages quote only what parsed
// (Quoting::parsed): the file may be one the user cannot read. `mark`,
// when given, is set to the mark of what was read (left as it was when
// the file could not be read).
ScriptRead read_script_file(const std::string& path, ScriptFileMark* mark = nullptr);

// Queues the selection answers with the directory stand-in, in order.
void put_selections(const std::vector<qzidm::WindowAnswer>& selections);

}  // namespace qz::host
