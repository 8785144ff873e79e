// The one way back to the user-exit stores' state at load (no definition,
// no selection, output mode off, file number 0), for test programs only
// (not exported).
//
// The stores live for the rest of the process: nothing in the library
// forgets a definition, so no caller can switch the check exits off. A test
// program that must begin each test from the state at load defines
// C_uexit_test_seam; when the library is loaded it hands that function its
// reset. In the host the function is not defined and nothing is handed out.
//
// Workload: one call when the library is loaded.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Defined by test programs only: takes the function that puts the stores
// back to their state at load.
void C_uexit_test_seam(void (*reset)(void));

#ifdef __cplusplus
}
#endif
