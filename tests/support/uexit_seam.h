// The user-exit stores back to their state at load between tests, through
// the seam the drawing resource library offers test programs
// (QZDRM1/internal/uexit_seam.h). A program that calls reset_user_exits
// compiles uexit_seam.cpp in.
#pragma once

namespace qz::test {

// Forgets every user-exit definition and selection, sets the information
// output mode off and the file number to 0. Aborts when the library never
// handed out its reset (the seam is missing from the program).
void reset_user_exits();

}  // namespace qz::test
