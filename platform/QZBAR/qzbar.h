// Stand-in for the host's menu-bar library: the state of menu-bar items.
// Each change is recorded in the dialogue stand-in's call log and kept per
// item for the test.
//
// Workload: a few item changes per test.
#pragma once

extern "C" {
// Sets menu-bar item `item` (of kind `kind`) to `state`. 0.
int DLM_mbar_atchange(int item, int kind, int state);
}

namespace qz::bar {
int state(int item);  // the state last set, -1 never set
int kind(int item);   // the kind given with it, -1 never set
void reset();
}  // namespace qz::bar
