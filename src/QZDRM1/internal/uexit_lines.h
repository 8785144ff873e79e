// Line reading shared by the two readers of the user-exit files: the
// definition file and the information item list are plain text read a line
// at a time; a "*" starts a comment and every blank is removed, values
// included, so that sites may lay their lines out freely.
//
// Workload: files of a few dozen lines, read at login or before a filing.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "sysrt_files.h"

namespace qz::drm {

// The two output modes of the information output file ("MODE=" of the
// definition file): appended to one file, or written as numbered files.
inline constexpr int kAppend = 1, kNumbered = 2;

// Reads every line of an open text file, cleaned, into `take`; stops at the
// end of the file or at the first read failure (both alike).
template <typename Take>
void for_each_clean_line(SysFile* file, Take take) {
  std::array<char, 1024> buffer{};
  while (SYS_file_getln(file, buffer.data(), static_cast<int>(buffer.size())) == 0) {
    buffer.back() = '\0';
    std::string line;
    for (const char* c = buffer.data(); *c != '\0' && *c != '*'; ++c)
      if (*c != ' ') line += *c;
    take(line);
  }
}

// Upper case of an ASCII letter, any other byte unchanged.
inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True when `text` begins with `key`, ignoring case.
inline bool starts_with_key(const std::string& text, std::string_view key) {
  if (text.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (ascii_upper(text[i]) != key[i]) return false;
  return true;
}

// Puts the definition and selection stores back to their state at load
// (definitions.cpp; for the test seam of uexit_seam.h only).
void reset_uexit_definitions();

}  // namespace qz::drm
