// The directory window: pick a directory by drive and directory.
// Workload: one window per pick; a listing per directory change.
#include <array>
#include <string>

#include "QZDRM1/internal/file_windows.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzpop1.h"

namespace {
// Runs a message loop over one string, current, which holds the directory shown. A picked
// directory row or a drive entry yields a new value, and the label and directory list are refilled
// from it before the next event. directory_out is written only on confirm; cancel returns -1, and
// a non-zero end code from an event is returned as it is.
constexpr int kWindow = 16;
constexpr int kLabel = 2, kDirectories = 3, kDrives = 5, kConfirm = 6, kCancel = 7;
}  // namespace

QZ_EXTERN_C QZ_API int C_flut_fsaccess(const char* directory, char* directory_out) {
  std::string current = directory == nullptr ? std::string() : directory;
  DLM_pop_MakeWindow(kWindow);
  DLM_pop_SetLabel(kWindow, kLabel, current.c_str());
  qz::drm::C_flut_dirname(kWindow, kDirectories, current);
  qz::drm::C_flut_volume(kWindow, kDrives, qz::drm::C_flut_GetVol(current));
  DLM_pop_DisplayWindow(kWindow);
  int result = 0;
  while (true) {
    const qz::drm::WindowEvent e = qz::drm::next_window_event(kWindow);
    if (e.end != 0) {
      result = e.end;
      break;
    }
    const int type = e.type, object = e.object;
    if (object == kConfirm) {
      qz::drm::give(directory_out, QZ_DRM_PATH_MAX, current);
      result = 0;
      break;
    }
    if (object == kCancel) {
      result = -1;
      break;
    }
    std::string changed;
    if (object == kDirectories) {
      int row = 0;
      DLM_pop_GetListHighlightPos(kWindow, kDirectories, &row);
      // The zero fill leaves the text empty when no row is highlighted, so the event is skipped
      // below.
      std::array<char, 513> text{};
      if (row >= 1) DLM_pop_GetListItem(kWindow, kDirectories, row, text.data());
      const std::string picked = text.data();
      if (picked.empty() || picked == ".") continue;
      changed = qz::drm::step_into(current, picked);
    } else if (object == kDrives && type != 12) {
      std::array<char, 513> text{};
      DLM_pop_GetKeyinText(kWindow, kDrives, text.data());
      if (text[0] == '\0') continue;
      changed = std::string(1, text[0]) + ":\\";
    } else {
      // Other events must not fall through: changed is still empty here and would wipe current.
      continue;
    }
    current = changed;
    DLM_pop_SetLabel(kWindow, kLabel, current.c_str());
    qz::drm::C_flut_dirname(kWindow, kDirectories, current);
  }
  DLM_pop_CloseWindow(kWindow);
  return result;
}
