// The coverage counters of a coverage build (QZ_COVERAGE), written out
// before the host's processes end with _exit() or by a signal, which skip
// the exit handlers that would write them: without this a coverage build
// records nothing of the supervisor and the runner. Elsewhere nothing.
// There every shared object carries the coverage runtime's own names
// (__gcov_..., mangle_path), which the load checks then take as no name of
// a library.
//
// Workload: once per process end; a name per symbol a load checks.
#pragma once

#include <string_view>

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

// True for a name the coverage runtime defines in every object of a
// coverage build; false in any other build.
inline bool coverage_runtime_name(std::string_view name) noexcept {
#if defined(QZ_COVERAGE)
  return name.starts_with("__gcov_") || name == "mangle_path";
#else
  static_cast<void>(name);
  return false;
#endif
}

}  // namespace qz::host
