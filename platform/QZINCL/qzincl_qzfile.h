// Named fields of the common block QZFILE (file paths and settings the host
// fills and the drawing resource library only reads) and of the block
// PROFILE (word 0, the compress flag the host shares with the library).
//
// Both blocks are plain WordBlocks of qzincl.h; these are their fixed byte
// offsets, each written once with a static_assert that it lies inside its
// block and clear of its neighbours. Code reads them through the accessors
// below (memcpy inside the block accessors, never a cast pointer).
//
// Workload: a few reads per drawing operation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "qzincl.h"

namespace qz::qzfile {

// Byte 10: id of the volume that answers every privilege question about
// native volumes (0: each volume's own host answers).
inline constexpr std::size_t kPrivilegeVolumeByte = 10;
// Byte 14: drive of the work files of the counterpart conversion.
inline constexpr std::size_t kConversionDriveByte = 14;
// Byte 849: zero-terminated path of the user-exit definition file, up to
// the limits-and-fits path at byte 1234 (a zero first byte: none).
inline constexpr std::size_t kUserExitPathByte = 849;
inline constexpr std::size_t kUserExitPathBytes = 1234 - kUserExitPathByte;
// Bytes 1234 to 1283: path of the limits-and-fits table file, ended by a
// zero byte or by the end of the field.
inline constexpr std::size_t kFitsTablePathByte = 1234;
inline constexpr std::size_t kFitsTablePathBytes = 50;
// Byte 1284: the 32-bit system flag (1: drawings live in operating-system
// directories by default).
inline constexpr std::size_t kSystemFlagByte = 1284;

static_assert(kPrivilegeVolumeByte < kConversionDriveByte);
static_assert(kConversionDriveByte < kUserExitPathByte);
static_assert(kUserExitPathByte + kUserExitPathBytes == 1234, "the path ends where the limits-and-fits path starts");
static_assert(kSystemFlagByte % 4 == 0 && kSystemFlagByte >= 1234 + 50, "the flag is a whole word after the limits-and-fits path");
static_assert(kSystemFlagByte + 4 <= decltype(QZFILE)::kBytes);

// The text of a path field, up to its zero byte or the field's end.
inline std::string path_field(std::size_t byte, std::size_t bytes) {
  const auto b = QZFILE.bytes(byte, bytes);
  std::size_t n = 0;
  while (n < b.size() && b[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(b.data()), n);
}
inline std::uint8_t privilege_volume() { return QZFILE.bytes(kPrivilegeVolumeByte, 1)[0]; }
inline void set_privilege_volume(std::uint8_t volume) { QZFILE.bytes(kPrivilegeVolumeByte, 1)[0] = volume; }
inline std::uint8_t conversion_drive() { return QZFILE.bytes(kConversionDriveByte, 1)[0]; }
inline void set_conversion_drive(std::uint8_t drive) { QZFILE.bytes(kConversionDriveByte, 1)[0] = drive; }
// The user-exit definition path, up to its zero byte (empty: none).
inline std::string user_exit_path() { return path_field(kUserExitPathByte, kUserExitPathBytes); }
// Sets the path; a path that does not fit with its zero byte is cut.
inline void set_user_exit_path(const std::string& path) {
  auto b = QZFILE.bytes(kUserExitPathByte, kUserExitPathBytes);
  std::fill(b.begin(), b.end(), 0);
  const std::size_t n = std::min(path.size(), b.size() - 1);
  std::copy_n(path.begin(), n, b.begin());
}
// The limits-and-fits table path, up to its zero byte or the field's end.
inline std::string fits_table_path() { return path_field(kFitsTablePathByte, kFitsTablePathBytes); }
// Sets the path; the whole field is cleared first, and a path of more than
// 50 bytes is cut to 50 (the field then has no zero byte).
inline void set_fits_table_path(const std::string& path) {
  auto b = QZFILE.bytes(kFitsTablePathByte, kFitsTablePathBytes);
  std::fill(b.begin(), b.end(), 0);
  std::copy_n(path.begin(), std::min(path.size(), b.size()), b.begin());
}
inline std::int32_t system_flag() { return QZFILE.word(kSystemFlagByte / 4); }
inline void set_system_flag(std::int32_t flag) { QZFILE.word(kSystemFlagByte / 4) = flag; }

}  // namespace qz::qzfile

namespace qz::profile {
// Word 0 of PROFILE: 1 when drawings are stored compressed.
inline constexpr std::size_t kCompressWord = 0;
inline std::int32_t compress() { return PROFILE.word(kCompressWord); }
inline void set_compress(std::int32_t flag) { PROFILE.word(kCompressWord) = flag; }
}  // namespace qz::profile
