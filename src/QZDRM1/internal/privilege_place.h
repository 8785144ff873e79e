// The place of a privilege check as the lookups take it: the host and path
// part that answer, the identity to ask with, and the group and name fields
// blank-padded to their widths (not exported).
//
// Workload: one preparation per check.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "QZDRM1/internal/volumes.h"

namespace qz::drm {

struct PrivilegePlace {
  Family family = Family::native;
  std::string host;                 // host that answers
  std::string path;                 // its volume path part ("" unless a privilege volume answers)
  int check_volume = 0;             // volume to connect before asking
  std::array<char, 9> uid{};        // user ID, 8 blank-padded bytes and a zero
  std::array<char, 9> password{};   // password, likewise; wiped with the place
  std::array<char, 5> group{};      // group, 4 blank-padded bytes (blanks on directory volumes)
  std::array<char, 256> name{};     // user or directory, blank-padded to its width, then a zero

  PrivilegePlace() = default;
  PrivilegePlace(const PrivilegePlace&) = delete;
  PrivilegePlace& operator=(const PrivilegePlace&) = delete;
  ~PrivilegePlace() { password.fill('\0'); }
};

// Prepares the place of a check on `volume`: family; host and path part (a
// native volume asks the privilege volume of QZFILE byte 10 when one is
// set, every other volume its own host with an empty path part); identity
// (counterpart: the volume's registered login, else the user settings);
// group and name (name_width 255 for a user or directory, 6 for a user).
// 0 prepared; `missing` when a host or path text is missing; -10 when a
// counterpart volume has no registered login.
int prepare_place(int volume, const char* group, const char* name, std::size_t name_width, int missing,
                  PrivilegePlace& place);

}  // namespace qz::drm
