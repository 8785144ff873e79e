// Scripted overlay completion services of the window-layer test program
// (see completion_doubles.h).
#include "QZDRM1/windows/completion_doubles.h"

#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"

namespace qz::test {

// One instance, built on first use, is shared by the test that sets the script and the two doubles
// that read it.
CompletionScript& completion() {
  static CompletionScript script;
  return script;
}
void reset_completion() { completion() = CompletionScript{}; }

void close_overlay_as_the_library_does() {
  // Closes whichever model is active at this moment, so a script must call this while the overlay
  // drawing is still active.
  C_dwgut_dwgclose(MD.active());
  C_ovut2_ovinitia();
}

}  // namespace qz::test

QZ_EXTERN_C int C_ovut1_ovgetpar(int mode, int volume, const char* group, const char* user,
                                 int (*callback)(int, int, const char*, const char*, const char*, int, char*)) {
  auto& s = qz::test::completion();
  qz::test::CompletionCall c{mode, volume, group ? group : "", user ? user : "", callback, MD.active(), MD.current()};
  // Recorded before the script runs, so the active and current models are those at entry even if
  // the script changes them.
  s.ovgetpar_calls.push_back(c);
  return s.ovgetpar ? s.ovgetpar(c) : 0;
}

QZ_EXTERN_C int C_ovut1_tempmem(int mode, int* active) {
  auto& s = qz::test::completion();
  s.tempmem_modes.push_back(mode);
  return s.tempmem ? s.tempmem(mode, active) : 0;
}
