// The home directory of the privilege generator's fuzz targets: drive F on
// a scratch directory made once per process (removed when it ends
// normally; a finding keeps it for a look, and its path is printed when it
// is made and in an oracle's message), QZVOL naming it, and the
// generator's standard output sent to /dev/null.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz_input.h"
#include "qzprvgen/prvsys.h"

namespace qz::fuzz {

inline char prv_scratch[] = "/tmp/qzprvfuzzXXXXXX";

// The home directory "F:\QZHOME" as a host path.
inline const std::filesystem::path& prv_home() {
  static const std::filesystem::path home = [] {
    if (mkdtemp(prv_scratch) == nullptr) std::abort();
    kept_scratch = prv_scratch;
    std::fprintf(stderr, "fuzz scratch folder: %s (kept when the run ends in a finding)\n", prv_scratch);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(prv_scratch, ignored);
    });
    const std::filesystem::path h = std::filesystem::path(prv_scratch) / "QZHOME";
    std::filesystem::create_directory(h);
    prvsys::map_drive('F', prv_scratch);
    setenv("QZVOL", "F", 1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) ::dup2(devnull, 1);
    return h;
  }();
  return home;
}

}  // namespace qz::fuzz
