// File selection: the directory service's file window opened on the file or
// directory a drawing path names, and the chosen file written back into the
// path as volume id, ":" and the path on that volume.
//
// Path form: byte 0 the volume id, byte 1 ":", then the directory or file
// path on the volume (drive-style, "\" separated); the volume's display
// name is its drive ("C:").
//
// Workload: one window per call; texts of a few hundred bytes.
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "QZDRM1/internal/selection.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "sys.h"

namespace {

constexpr int kChosen = 0;
constexpr int kBadKind = 1;
constexpr int kUnknownVolume = 2;
constexpr int kNothingChosen = 3;
constexpr std::size_t kTextBytes = 260;  // each text of the file window

// The drive of a text: its first two characters when the second is ":".
std::string drive_of(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' ? std::string(text.substr(0, 2)) : std::string();
}

// The directory of a text: up to its last "\" (a root keeps its "\"),
// without the drive.
std::string directory_of(std::string_view text) {
  if (!drive_of(text).empty()) text.remove_prefix(2);
  const std::size_t last = text.rfind('\\');
  if (last == std::string_view::npos) return {};
  return std::string(text.substr(0, last == 0 ? 1 : last));
}

// The last component of a text (all of it without a "\").
std::string file_of(std::string_view text) {
  const std::size_t last = text.rfind('\\');
  return std::string(last == std::string_view::npos ? text : text.substr(last + 1));
}

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_selfile(int selector_mode, int path_kind, char* path, int capacity,
                                      const char* file_name) {
  if (path_kind != 1 && path_kind != 2) return kBadKind;
  // The path is read within its room only: one without a terminator there
  // names nothing.
  if (path == nullptr || capacity < 3) return kUnknownVolume;
  const auto room = static_cast<std::size_t>(capacity);
  if (::strnlen(path, room) == room) return kUnknownVolume;
  if (path[0] == '\0' || path[1] != ':') return kUnknownVolume;
  const char* display = IDM_idm_vvtbl_vvname(static_cast<unsigned char>(path[0]), 0);
  if (display == nullptr || display[0] == '\0') return kUnknownVolume;

  const std::string full = std::string(display) + (path + 1);
  std::string directory, file;
  if (path_kind == 1) {
    directory = drive_of(full) + directory_of(full);
    file = file_of(full);
  } else {
    directory = full;
    file = file_name != nullptr ? file_name : "";
  }

  std::array<char, kTextBytes> dir_text{}, file_text{};
  SYS_code_qztosys(dir_text.data(), directory.c_str(), kTextBytes);
  SYS_code_qztosys(file_text.data(), file.c_str(), kTextBytes);
  const int mode = selector_mode == 0 ? 1 : 2;
  const int answer = qz::drm::selection::bracketed(
      [&] { return MQZD_mqzd_filesel(mode, dir_text.data(), file_text.data()); });
  if (answer != qz::drm::selection::kWindowChosen) return kNothingChosen;
  // The window writes its texts in place; they are terminated within their
  // 260 bytes before they are read.
  dir_text.back() = '\0';
  file_text.back() = '\0';
  std::array<char, kTextBytes> chosen_dir{}, chosen_file{};
  SYS_code_systoqz(chosen_dir.data(), dir_text.data(), kTextBytes);
  SYS_code_systoqz(chosen_file.data(), file_text.data(), kTextBytes);

  const std::string_view dir(chosen_dir.data());
  const std::string_view chosen(chosen_file.data());
  const std::string drive = drive_of(dir);
  if (drive.empty()) return kUnknownVolume;
  const char letter[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0]))), '\0'};
  const int volume = IDM_idm_vvtbl_vvfind(letter);
  if (volume <= 0) return kUnknownVolume;

  // The directory of the chosen file without its drive, one "\" and the
  // file: a directory text ending in "\" adds none, and neither does the
  // root that a bare drive ("D:") gives, which keeps its own "\".
  std::string rest = directory_of(std::string(dir) + "\\" + std::string(chosen));
  if ((dir.empty() || dir.back() != '\\') && rest != "\\") rest += '\\';
  rest += chosen;
  // Volume id, ":", the rest and the terminator must fit the caller's room;
  // a longer result leaves the path as it was.
  if (rest.size() + 3 > static_cast<std::size_t>(capacity)) return kNothingChosen;
  path[0] = static_cast<char>(volume);
  path[1] = ':';
  std::memcpy(path + 2, rest.c_str(), rest.size() + 1);
  return kChosen;
}
