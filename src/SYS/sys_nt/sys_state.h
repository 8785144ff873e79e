// Process-wide state shared by the services of the system layer: the layer
// error code and the helpers that set it.
//
// Workload: touched on entry and on failure of every service; one thread.
#pragma once

#include <string>

namespace sysnt {

// The layer error code (0 when the last service succeeded).
int& file_error();
// Clears the error code on entry of a service.
inline void clear_error() { file_error() = 0; }
// Stores a layer code, as SYS_file4_setErrCode does.
void set_error(int code);
// Root path of a drive letter: the letter upper-cased, ":" and "\".
std::string drive_root(char drive);
// Whether the text ends with a single-byte "\" (not the second byte of a
// double-byte character of the ANSI code page).
bool ends_with_separator(const std::string& text);
// Size of every path buffer the layer fills.
inline constexpr int kPathBuffer = 260;

}  // namespace sysnt
