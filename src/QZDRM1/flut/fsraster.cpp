// The file window: pick a file (for raster data) by drive, directory and a
// name pattern, with an optional preview drawn by the caller's callback.
// The state of the preview button is kept from one use to the next.
//
// Workload: one window per pick; a listing per directory change.
#include <array>
#include <string>

#include "QZDRM1/internal/file_windows.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzpop1.h"

namespace {

// Keeps the directory, pattern and chosen file of one open window in a FileWindow, while the event
// loop turns each event into a change of that state. A new directory or pattern lists the files
// again and passes the answer to select, which sets or clears the file and the confirm button
// together. The caller's buffers are written only on confirm. The preview flag outlives the
// window, so the next call starts with the same button state.
constexpr int kWindow = 15;
constexpr int kPattern = 1, kFiles = 2, kLabel = 4, kDirectories = 5, kDrives = 7, kPreview = 8, kConfirm = 9,
              kCancel = 10, kPreviewButton = 12;

// The state of the preview check button, kept for the whole run.
int preview_flag = 0;

// An empty file means nothing is chosen, and the confirm button is enabled only while file is set.
// Code that changes file has to keep the two in step.
struct FileWindow {
  std::string directory, pattern, file, preview_path;
  char letter = 0;
  QzPreviewCallback preview = nullptr;

  void show(const char* path) const {
    if (preview != nullptr) preview(kWindow, kPreview, path);
  }
  // Records the joined path so that a later event on the preview area can draw it again. While the
  // preview is off the path may lag behind file, but switching the button on comes through here
  // and renews it.
  void preview_selected() {
    if (preview_flag != 0 && preview != nullptr && !file.empty()) {
      preview_path = qz::drm::join(directory, file);
      show(preview_path.c_str());
    }
  }
  // The file-selection step after a listing of the files.
  void select(int one, bool changed) {
    // An answer of 1 selects the first row without a click; every other answer drops the earlier
    // choice, even if that file is still listed.
    if (one == 1) {
      int row = 1;
      DLM_pop_SetListHighlight(kWindow, kFiles, 1, &row);
      std::array<char, 513> text{};
      DLM_pop_GetListItem(kWindow, kFiles, 1, text.data());
      file = text.data();
      DLM_pop_SetEnabledFlag(kWindow, kConfirm, 1);
      preview_selected();
    } else {
      file.clear();
      DLM_pop_SetEnabledFlag(kWindow, kConfirm, 0);
      // Only a directory change sends the callback a null path here; the first listing and a new
      // pattern do not call it.
      if (changed) show(nullptr);
    }
  }
  // The directory field must already hold the new place, since the label and both lists are filled
  // from it.
  void changed_directory() {
    DLM_pop_SetLabel(kWindow, kLabel, directory.c_str());
    qz::drm::C_flut_dirname(kWindow, kDirectories, directory);
    select(qz::drm::C_flut_fname(kWindow, kFiles, directory, pattern), true);
  }
  std::string row_of(int list) const {
    int row = 0;
    DLM_pop_GetListHighlightPos(kWindow, list, &row);
    std::array<char, 513> text{};
    if (row >= 1) DLM_pop_GetListItem(kWindow, list, row, text.data());
    return text.data();
  }
};

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_fsraster(const char* directory, const char* pattern, char* pattern_out,
                                       char* path_out, QzPreviewCallback preview) {
  FileWindow w;
  w.directory = directory == nullptr ? std::string() : directory;
  w.pattern = pattern == nullptr ? std::string() : pattern;
  w.letter = qz::drm::C_flut_GetVol(w.directory);
  w.preview = preview;
  DLM_pop_MakeWindow(kWindow);
  DLM_pop_SetKeyinText(kWindow, kPattern, w.pattern.c_str());
  // The answer is held until the window is displayed, because select may run the preview callback,
  // which draws into this window.
  const int one = qz::drm::C_flut_fname(kWindow, kFiles, w.directory, w.pattern);
  DLM_pop_SetLabel(kWindow, kLabel, w.directory.c_str());
  qz::drm::C_flut_dirname(kWindow, kDirectories, w.directory);
  qz::drm::C_flut_volume(kWindow, kDrives, w.letter);
  DLM_pop_SetButtonFlag(kWindow, kPreviewButton, preview_flag);
  DLM_pop_SetEnabledFlag(kWindow, kConfirm, 0);
  DLM_pop_SetObjectEvent(kWindow, kPreview, 14);
  DLM_pop_DisplayWindow(kWindow);
  w.select(one, false);

  int result = 0;
  while (true) {
    const qz::drm::WindowEvent e = qz::drm::next_window_event(kWindow);
    if (e.end != 0) {
      result = e.end;
      break;
    }
    const int type = e.type, object = e.object;
    if (object == kConfirm) {
      qz::drm::give(pattern_out, 512, w.pattern);
      // Both outputs are filled before the file is tested, so a result of -2 still comes with the
      // pattern and with a path joined from an empty name.
      qz::drm::give(path_out, QZ_DRM_PATH_MAX, qz::drm::join(w.directory, w.file));
      result = w.file.empty() ? -2 : 0;
      break;
    }
    if (object == kCancel) {
      result = -1;
      break;
    }
    if (object == kPattern && type != 12) {
      std::array<char, 513> text{};
      DLM_pop_GetKeyinText(kWindow, kPattern, text.data());
      w.pattern = text.data();
      w.select(qz::drm::C_flut_fname(kWindow, kFiles, w.directory, w.pattern), false);
    } else if (object == kFiles) {
      const std::string picked = w.row_of(kFiles);
      if (!picked.empty()) {
        w.file = picked;
        DLM_pop_SetEnabledFlag(kWindow, kConfirm, 1);
        w.preview_selected();
      }
    } else if (object == kDirectories) {
      const std::string picked = w.row_of(kDirectories);
      // No highlighted row, or the entry for the directory itself, keeps the file choice and
      // spares a new listing.
      if (picked.empty() || picked == ".") continue;
      w.directory = qz::drm::step_into(w.directory, picked);
      w.changed_directory();
    } else if (object == kDrives && type != 12) {
      std::array<char, 513> text{};
      DLM_pop_GetKeyinText(kWindow, kDrives, text.data());
      if (text[0] == '\0') continue;
      w.letter = text[0];
      // Just the first character of the entry counts: "D:" and "D" both lead to "D:\".
      w.directory = std::string(1, text[0]) + ":\\";
      w.changed_directory();
    } else if (object == kPreviewButton) {
      if (DLM_pop_GetButtonFlag(kWindow, kPreviewButton) != 0) {
        preview_flag = 1;
        w.preview_selected();
      } else {
        preview_flag = 0;
        w.show(nullptr);
      }
    } else if (object == kPreview) {
      if (preview_flag != 0 && !w.file.empty() && !w.preview_path.empty()) w.show(w.preview_path.c_str());
    }
  }
  DLM_pop_CloseWindow(kWindow);
  return result;
}
