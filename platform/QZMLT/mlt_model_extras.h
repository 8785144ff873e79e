// Per-model state of the table of open models that the drawing records, the
// size record and the pv item keep beside the arrays. Internal to the
// model-table stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qz::mlt::detail {

// The drawing's pv item: a small raster image with its settings.
struct PvItem {
  int a = 0, b = 0, c = 0;               // the three size values
  int d = 0;                             // the setting byte
  std::array<double, 4> settings{};      // the four setting doubles
  std::vector<unsigned char> image;      // (c x b x a) / 8 + 1024 bytes
};

struct ModelExtras {
  std::array<unsigned char, 400> block{};   // the DrawingParameterBlock
  std::array<std::int32_t, 3> sizes{};      // size record: total length, parameter length, reserved
  std::unique_ptr<PvItem> pv;               // the pv item, null while none
  std::array<int, 6> stamp{};               // time stamp (mistim / miqtim)
  // The model table's own password and security byte (mispwd / miqpwd /
  // missec), apart from the drawing record in the block, which filing
  // writes for the file and blanks again after it.
  std::array<char, 8> password{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  bool has_password = false;                // false: no password (miqpwd answers 2)
  char security = '\0';                    // security byte given by missec ('\0' none yet)
};

// The extras of open model m; nullptr when m is not open.
ModelExtras* extras(int m);

}  // namespace qz::mlt::detail
