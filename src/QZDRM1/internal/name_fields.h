// Field layouts of drawing names and the checks that drawing-name and place
// texts share (not exported).
//
// Workload: a few calls per name the user types.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qz::drm {

// Width of a drawing name; most fields of a layout; longest field list text
// (20 characters and 7 commas).
inline constexpr int kNameWidth = 20;
inline constexpr int kMaxFields = 8;
inline constexpr int kMaxFieldText = 27;

// A group's field layout: lengths (the fields in use are those above 0, in
// order) and two-character codes.
struct NameLayout {
  std::array<std::int32_t, kMaxFields> lengths{};
  std::array<char, 2 * kMaxFields> codes{};
};

// The layout of operating-system-directory volumes: one field of 20, "PN".
NameLayout os_directory_layout();

// The first `length` characters of a typed text pass when there is at
// least one, none is below 0x20 and none is a double-byte lead byte of the
// language. A zero byte counts as below 0x20, so nothing past it is read.
bool plain_characters(int length, const char* text);

// The fields in use of a layout (lengths above 0, in order) and whether
// they add up to the width of a name.
std::array<int, kMaxFields> used_fields(const NameLayout& layout, int& count, bool& fills_name);

}  // namespace qz::drm
