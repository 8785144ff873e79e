// Existence check of a stored drawing: one entry of the store's drawing
// list, from which the security byte, the attribute byte and its follower
// become flag bits, and the stored password is handed out for a drawing
// with a password (security byte '2'). Mode 30 checks neither the volume
// nor the privilege nor the directory, so it hands out no password: the
// field stays blank and flag 0x1 alone tells that one exists.
//
// Workload: one list question per check; called before every filing.
#include <array>
#include <cstring>

#include "QZDRM1/internal/store_place.h"
#include "qzdrm1.h"
#include "qznet.h"

namespace {

constexpr int kUnchecked = 30;

// Flag bits of the security bytes.
struct SecurityFlag {
  char byte;
  int32_t flag;
};
constexpr std::array<SecurityFlag, 8> kSecurity = {{{'2', 0x1},
                                                    {'3', 0x8},
                                                    {'4', 0x10},
                                                    {'5', 0x20},
                                                    {'1', 0x40},
                                                    {'A', 0x80},
                                                    {'M', 0x100},
                                                    {'P', 0x200}}};

}  // namespace

QZ_EXTERN_C QZ_API int C_drm_drmchk(int mode, int volume, const char* group, const char* user, const char* name,
                                    int32_t* flags, char* password) {
  if (flags != nullptr) *flags = 0;
  if (password != nullptr) {
    std::memset(password, ' ', 8);
    password[8] = '\0';
  }
  qz::drm::StorePlace place;
  if (!qz::drm::store_place(volume, place)) return 60;
  if (mode != kUnchecked && C_drm_volchk(volume) != 0) return 60;
  if (mode == 0) {
    const int r = C_drm_chkprv1(1, volume, group, user);
    if (r == -6 || r == -7) return 20;
    if (r != 0) return 90;
  }
  if (mode != kUnchecked) {
    const int r = C_drm_dirchk(volume, group, user);
    if (r != 0) return (r == 60 || r == 99) ? r : 20;
  }

  const bool directory = place.family == qz::drm::Family::os_directory;
  std::array<char, 32> field{};
  if (directory) {
    std::array<char, 21> drawing{};
    for (std::size_t i = 0; name != nullptr && i < 20 && name[i] != '\0'; ++i) drawing[i] = name[i];
    C_dwio_exosnm(1, drawing.data(), field.data());
  } else {
    std::memset(field.data(), ' ', 25);
    for (std::size_t i = 0; name != nullptr && i < 20 && name[i] != '\0'; ++i) field[i] = name[i];
    field[20] = '\0';
  }
  std::array<unsigned char, QZNET_C_ENTRY_SIZE> entry{};
  int32_t first = 1, number = 1, count = 0;
  int r = 0;
  if (place.family == qz::drm::Family::counterpart)
    r = C_dwg_list(place.host, place.path, group, user, field.data(), 111, 1, &first, &number, &count, entry.data());
  else if (directory)
    r = C_dwg_c_list2(place.host, user, field.data(), 11, 1, &first, &number, &count, entry.data());
  else
    r = C_dwg_list2(place.host, place.path, group, user, field.data(), 11, 1, &first, &number, &count, entry.data());
  switch (r) {
    case 0: break;
    case 2: return 1;
    case 3: return 20;
    case 40:
      if (count == 0) return 1;
      break;
    case 65: return 65;
    default: return 60;
  }

  const std::size_t shift = directory ? QZNET_C_SHIFT : 0;
  const char security = static_cast<char>(entry[21 + shift]);
  const char attribute = static_cast<char>(entry[22 + shift]);
  const char next = static_cast<char>(entry[23 + shift]);
  int32_t f = 0;
  for (const SecurityFlag& s : kSecurity)
    if (security == s.byte) f |= s.flag;
  if (attribute == 'O') f |= 0x2;
  if (next == 'N' || next == 'M') f |= 0x4;
  if (flags != nullptr) *flags = f;
  if (security == '2' && mode != kUnchecked && password != nullptr) std::memcpy(password, &entry[192 + shift], 8);
  return 0;
}
