// A scratch drive for the fuzz targets: drive F onto a temporary directory
// made once per process (removed when it ends normally; a finding keeps it
// for a look, and its path is printed when it is made and in an oracle's
// message, so that it can be found and removed), the kernel stand-in's
// current directory at its root (a relative name lands there), and a
// writer of whole files on it.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_input.h"
#include "winkrnl.h"

namespace qz::fuzz {

// The scratch directory's path, kept in plain characters so that the exit
// handler that removes it does not depend on the order of static destructors.
inline char scratch_path[32] = "/tmp/qzfuzz_XXXXXX";

inline const std::string& scratch_root() {
  static const std::string root = [] {
    if (mkdtemp(scratch_path) == nullptr) std::abort();
    std::string r = scratch_path;
    kept_scratch = scratch_path;
    std::fprintf(stderr, "fuzz scratch folder: %s (kept when the run ends in a finding)\n", scratch_path);
    // Removed when the process ends normally (a finding keeps it for a look).
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratch_path, ignored);
    });
    std::filesystem::create_directories(r + "/QZNLS");
    qzk::DriveConfig d;
    d.letter = 'F';
    d.root = r;
    qzk::map_drive(d);
    if (SetCurrentDirectory("F:\\") == 0) std::abort();
    return r;
  }();
  return root;
}

// Writes bytes to a file below the scratch root ("QZNLS/NAME"); gives its
// drive path ("F:\QZNLS\NAME").
inline std::string write_file(const std::string& rel, const std::uint8_t* data, std::size_t size) {
  const std::string host = scratch_root() + "/" + rel;
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  if (std::FILE* f = std::fopen(host.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::string path = "F:\\" + rel;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace qz::fuzz
