// What the stand-in window commands of commands_double.cpp saw and answer.
#pragma once

#include <string>
#include <vector>

namespace qz::test::wncmd {
// The commands run, in order: "move", "size", "box", "zoom", "turn",
// "view", "define", "window n", "screen n".
std::vector<std::string>& calls();
// What define returns (0 after a save; 5 after a wait for the selection
// that ends it).
int& define_answer();
// What view returns at once; -1: it waits like the other modes.
int& view_answer();
void reset();
}  // namespace qz::test::wncmd
