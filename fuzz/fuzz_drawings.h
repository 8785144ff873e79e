// What the fuzz targets of the drawing files share: a clean process with
// drive F on the scratch root, native drawings (model type "30") of the
// configured array sizes, and an empty drawing tree (QZHOME) on the drive
// for the input's drawing.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_files.h"
#include "qzincl.h"
#include "support/qz_fixture.h"

namespace qz::fuzz {

// Resets the process, maps drive F onto the scratch root, makes the model
// type native and the configured sizes `header_words` header and
// `data_words` data words, and removes what an earlier input stored below
// QZHOME. Gives the scratch root.
inline std::string fresh_drawing_volume(std::int32_t header_words, std::int32_t data_words) {
  qz::test::reset_process_state();
  const std::string root = scratch_root();
  qzk::DriveConfig d;
  d.letter = 'F';
  d.root = root;
  qzk::map_drive(d);
  std::int32_t type = 0;
  std::memcpy(&type, "30\0\0", 4);
  MDINF2.word(1) = type;
  MIMG1.word(1005) = header_words;
  MIMG1.word(1006) = data_words;
  std::filesystem::remove_all(root + "/QZHOME");
  return root;
}

}  // namespace qz::fuzz
