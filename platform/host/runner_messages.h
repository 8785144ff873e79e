// The runner's own messages (runner.h): std::cerr of the runner writes a
// descriptor of the host's own on the pipe of its standard error, which
// the supervisor reads, so that what a called function does to descriptor
// 2 or to the pipe's mode does not reach them:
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

namespace qz::host {

// In the runner, once the pipe is on descriptor 2: std::cerr writes as
// this file's opening says from now on (until the process's static
// objects are destroyed, when it goes back to what it wrote before).
// Where no copy of descriptor 2 can be made, std::cerr stays as it is.
void route_runner_messages();

}  // namespace qz::host
