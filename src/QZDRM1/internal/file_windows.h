// The listings and the directory walk shared by the file window and the
// directory window (not exported).
//
// Workload: one listing per directory shown; a few hundred entries.
#pragma once

#include <string>

namespace qz::drm {

// Fills list `list` of window `window` with the regular files of directory
// that are not hidden and match pattern; 1 when exactly one was listed.
int C_flut_fname(int window, int list, const std::string& directory, const std::string& pattern);
// Fills the list with the directories of directory that are not hidden,
// with "." and ".." as the listing gives them. 0.
int C_flut_dirname(int window, int list, const std::string& directory);
// Fills the list with the drive letters of the drive table and highlights
// `letter` (0: none). 0.
int C_flut_volume(int window, int list, char letter);
// The drive letter of a directory text: its first character upper-cased
// when the second is ':', else 0.
char C_flut_GetVol(const std::string& directory);
// directory "\" name, the separator not doubled.
std::string join(const std::string& directory, const std::string& name);
// The directory after picking `name` in its directory list: "." and ""
// change nothing, ".." goes up one level (never above the drive root), any
// other name goes down. A text left ending in ':' gets its "\".
std::string step_into(std::string directory, const std::string& name);
// A text into an output buffer of room + 1 bytes, cut to room.
void give(char* out, std::size_t room, const std::string& text);

// One user action in pop window `window`, as the file and directory
// windows wait for it: events of other windows and other attentions are
// passed over.
struct WindowEvent {
  int end = 0;     // 5 or 6 when the user ended the window, else 0
  int type = 0;    // the pop event type (12: a double pick)
  int object = 0;  // the object of the window the event belongs to
};
WindowEvent next_window_event(int window);

}  // namespace qz::drm
