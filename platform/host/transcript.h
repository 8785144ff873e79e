// The transcript of a run: its dialogue in time order (each message with
// its number and block, each menu shown, each wait with its mask and what
// answered it, each preview, each fault of the dialogue stand-in), in the
// form host.h describes, and the texts it and the messages share.
//
// Workload: one run's records at a time.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "run_checks.h"

namespace qz::host {

// "signal 11 (Segmentation fault)".
std::string signal_text(int signal);

// Printable ASCII as it stands, '"' and '\\' escaped, other bytes as \xNN.
std::string escaped(std::span<const unsigned char> bytes);

// The dialogue of a run in time order: the prompts and other messages with
// their block and number, each menu shown, each wait with its mask and the
// answer (from `played`, the run's script) in the menu shown then, each
// preview, each fault of the stand-in. The run started with no menu shown
// (the host clears the menus before each run), and only a menu put up
// (journalled) changes the menu shown.
void write_dialogue(const RunRecord& run, const qz::dlm::Script& played, std::ostream& o);

}  // namespace qz::host
