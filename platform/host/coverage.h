// The coverage counters of a coverage build (QZ_COVERAGE), written out
// before the host's processes end with _exit() or by a signal, which skip
// the exit handlers that would write them: without this a coverage build
// records nothing of the supervisor and the runner. Elsewhere nothing.
//
// Workload: once per process end.
#pragma once

#if defined(QZ_COVERAGE)
extern "C" void __gcov_dump(void);
#endif

namespace qz::host {

// Writes the coverage counters out (a coverage build only).
inline void flush_coverage() noexcept {
#if defined(QZ_COVERAGE)
  __gcov_dump();
#endif
}

}  // namespace qz::host
