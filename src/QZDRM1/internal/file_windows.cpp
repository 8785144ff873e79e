// Listings of the file and directory windows (see file_windows.h): the
// system layer's directory listing and stat service, the drive table.
#include "QZDRM1/internal/file_windows.h"

#include <array>
#include <cstring>

#include "qzdlm.h"
#include "qzidm.h"
#include "qzpop1.h"
#include "sys.h"
#include "sysrt_files.h"
#include "winkrnl.h"

namespace qz::drm {

namespace {

// Lists the entries of directory of stat kind `kind` that are not hidden
// and that `wanted` accepts; the number listed.
template <typename Wanted>
int fill(int window, int list, const std::string& directory, int kind, Wanted wanted) {
  int x = 0;
  // Emptied before the directory is opened, so a directory that cannot be read shows an empty list
  // rather than the previous one.
  DLM_pop_DelListItem(window, list, 0, &x);
  SysDir* dir = SYS_file_opendir(directory.c_str(), 0);
  if (dir == nullptr) return 0;
  int listed = 0;
  SysDirEntry entry{};
  while (SYS_file_readdir(dir, &entry) == 0) {
    // The length is bounded by the field, so a name that fills it without a zero byte is not
    // overrun.
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    const bool dots = name == "." || name == "..";
    SysPathInfo info{};
    const int k = SYS_file_stat(join(directory, name).c_str(), 0, &info);
    // The dot entries are exempt from the hidden test, so going up stays possible from a directory
    // whose listing marks them hidden.
    if (k != kind || (!dots && info.hidden != 0) || !wanted(name)) continue;
    DLM_pop_AddListItem(window, list, 1, name.c_str(), 2, &x);
    ++listed;
  }
  SYS_file_closedir(dir);
  return listed;
}

}  // namespace

int C_flut_fname(int window, int list, const std::string& directory, const std::string& pattern) {
  const int n = fill(window, list, directory, 1, [&](const std::string& name) {
    // The wildcard service answers 0 for a match.
    return name != "." && name != ".." && IDM_idm1_wild_wildcard(name.c_str(), pattern.c_str()) == 0;
  });
  return n == 1 ? 1 : 0;
}

int C_flut_dirname(int window, int list, const std::string& directory) {
  fill(window, list, directory, 2, [](const std::string&) { return true; });
  return 0;
}

int C_flut_volume(int window, int list, char letter) {
  int x = 0;
  DLM_pop_DelListItem(window, list, 0, &x);
  const std::uint32_t drives = GetLogicalDrives();
  // Windows returns 0 when the drive query fails; the list then stays empty.
  if (drives == 0) return 0;
  for (int bit = 0; bit < 26; ++bit) {
    // Bit 0 is drive A, so a mask of 0xC lists C and D.
    if ((drives & (1u << bit)) == 0) continue;
    const char text[2] = {static_cast<char>('A' + bit), '\0'};
    DLM_pop_AddListItem(window, list, 1, text, 2, &x);
  }
  const char current[2] = {letter, '\0'};
  DLM_pop_SetListPosition(window, list, 0, current, &x);
  DLM_pop_SetListHighlight(window, list, 2, &x);
  return 0;
}

char C_flut_GetVol(const std::string& directory) {
  if (directory.size() < 2 || directory[1] != ':') return 0;
  const char c = directory[0];
  // Only a to z are folded: "c:\x" gives C, while a text without ':' in second place has already
  // given 0.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string join(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '\\') return directory + name;
  return directory + "\\" + name;
}

std::string step_into(std::string directory, const std::string& name) {
  if (name.empty() || name == ".") return directory;
  if (name == "..") {
    // Cutting at the last separator takes "C:\a\b" to "C:\a", and "C:\a" to "C:", which the ending
    // step turns into "C:\". At the root the same two steps give "C:\" again, so ".." cannot leave
    // the drive.
    const std::size_t at = directory.find_last_of('\\');
    if (at != std::string::npos && at >= 1) directory.resize(at);
  } else {
    directory = join(directory, name);
  }
  if (!directory.empty() && directory.back() == ':') directory += '\\';
  return directory;
}

void give(char* out, std::size_t room, const std::string& text) {
  if (out == nullptr) return;
  const std::size_t n = std::min(room, text.size());
  std::memcpy(out, text.data(), n);
  // With n at most room, the zero byte lands at the latest in out[room], hence the buffer of room
  // + 1. A null buffer is skipped.
  out[n] = '\0';
}

WindowEvent next_window_event(int window) {
  while (true) {
    int event = 0;
    DLM_attn_attn(0x40, &event);
    if (event == 5 || event == 6) return WindowEvent{event, 0, 0};
    // Only attention 10 carries a pop event to query; 5 and 6 end the wait without regard to the
    // window.
    if (event != 10) continue;
    int w = 0, object = 0, detail = 0;
    const int type = DLM_pop_QryEventType(&w, &object, &detail);
    if (w == window) return WindowEvent{0, type, object};
  }
}

}  // namespace qz::drm
