// Plain-text scripts of user actions for the dialogue stand-in, for tests:
// the host program's script reader (format in host/script_reader.h) under
// the names the tests use, so that a scenario of a test and one of the host
// program are read alike.
//
// Workload: scripts of a few dozen lines, written by hand.
#pragma once

#include "host/script_reader.h"

namespace qz::test {

using qz::host::kMaxScriptLine;
using qz::host::kMaxScriptSteps;
using qz::host::read_script;
using qz::host::read_script_file;
using qz::host::ScriptRead;

}  // namespace qz::test
