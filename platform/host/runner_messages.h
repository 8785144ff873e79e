// The runner's own messages (runner.h): they go through a descriptor of
// the host's own on the pipe of its standard error, which the supervisor
// reads, so that what a called function does to descriptor 2 or to the
// pipe's mode does not reach them:
// - the descriptor is a copy of the pipe high above those a library's own
//   opening takes (a library that puts another file on descriptor 2 does
//   not get the host's messages);
// - each write waits for room with poll, whatever mode a library gave the
//   pipe (O_NONBLOCK lives on the open file description, which every copy
//   shares): a reader that stalls slows the messages, never cuts them;
// - before each write the copy is checked to hold the pipe still (device
//   and inode); a library that closed it (every descriptor above 2, say)
//   gets a new copy made from descriptor 2 while that holds the pipe, and
//   where neither does, the messages go to descriptor 2 as it is.
// Each write is at most PIPE_BUF bytes, so that a library thread's write
// to the pipe never lands inside one.
//
// Workload: one stream per runner; a few messages per run.
#pragma once

#include <span>

namespace qz::host {

// In the runner, once the pipe is on descriptor 2: takes the host's copy
// of it, and std::cerr writes through write_runner_message from now on
// (until the process's static objects are destroyed, when it goes back to
// what it wrote before). Where no copy of descriptor 2 can be made, the
// messages go to descriptor 2 itself, still waiting for room.
void route_runner_messages();

// Writes `bytes` as one of the runner's messages, as this file's opening
// says (before route_runner_messages, to descriptor 2, waiting for room).
// False when not all of them could be written (no reader, a descriptor
// not open). Safe in a signal handler.
bool write_runner_message(std::span<const char> bytes) noexcept;

}  // namespace qz::host
