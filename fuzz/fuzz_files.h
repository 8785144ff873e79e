// A scratch drive for the fuzz targets: drive F onto a temporary directory
// made once per process, and a writer of whole files on it.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "winkrnl.h"

namespace qz::fuzz {

inline const std::string& scratch_root() {
  static const std::string root = [] {
    char tmpl[] = "/tmp/qzfuzz_XXXXXX";
    std::string r = mkdtemp(tmpl);
    std::filesystem::create_directories(r + "/QZNLS");
    qzk::DriveConfig d;
    d.letter = 'F';
    d.root = r;
    qzk::map_drive(d);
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
