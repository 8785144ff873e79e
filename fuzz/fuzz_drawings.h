// What the fuzz targets of the drawing files share: a clean process with
// drive F on the scratch root, native drawings (model type "30") of the
// configured array sizes, and an empty drawing tree (QZHOME) on the drive
// for the input's drawing; and the property of every drawing the reader
// loads: it passes the model checker of the tests (whose rules are written
// apart from the reader's check), and filed again it loads back as a copy
// with the same arrays, which passes the checker too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznet.h"
#include "support/qz_fixture.h"
#include "support/qz_model.h"
#include "winkrnl.h"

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

// The place of the drawings: the native volume of fresh_drawing_volume.
inline constexpr const char* kHost = "QZLOCAL";
inline constexpr const char* kPath = "F:";
inline constexpr const char* kGroup = "MECH";
inline constexpr const char* kUser = "ALICE";

// A drawing input: byte 0 flags (bit 0 the application-data records 5001
// and 5002 are stored, bit 1 the configured sizes are 64 header and 512
// data words, else 4,800 and 20,000), bytes 1-2 and 3-4 the lengths of the
// two records (little-endian, cut to what follows), the records' bytes,
// then the drawing file. It becomes drawing PART1 of a fresh volume, which
// the drawing reader loads: the load's result, the model in `model`.
// Inputs under 5 bytes load nothing (result -1).
inline int load_drawing_input(const std::uint8_t* data, std::size_t size, std::int32_t& model) {
  model = 0;
  if (size < 5) return -1;
  fresh_drawing_volume((data[0] & 2) ? 64 : 4800, (data[0] & 2) ? 512 : 20000);
  std::size_t at = 5;
  const std::size_t l1 = std::min<std::size_t>(data[1] | (data[2] << 8), size - at);
  const std::uint8_t* r1 = data + at;
  at += l1;
  const std::size_t l2 = std::min<std::size_t>(data[3] | (data[4] << 8), size - at);
  const std::uint8_t* r2 = data + at;
  at += l2;
  const std::string dir = "QZHOME/MECH/ALICE/";
  write_file(dir + "PART1.QZD", data + at, size - at);
  if ((data[0] & 1) != 0) {
    write_file(dir + "PART1.QZD.R5001", r1, l1);
    write_file(dir + "PART1.QZD.R5002", r2, l2);
  }
  return C_dwio_miload(0, 0, kHost, kPath, kGroup, kUser, "PART1               ", &model);
}

// Words 1 to end - 1 of model m's header array (which 0) or data array.
inline std::vector<std::int32_t> array_words(int m, int which) {
  const qz::ModelSlot& s = *MD.slot(m);
  const qz::WordBlock<64>& w = *qz::mlt::model_words(m);
  const std::int32_t end = which == 0 ? w.word(4) : w.word(2);
  const std::int32_t* b = which == 0 ? s.header_block : s.data_block;
  return std::vector<std::int32_t>(b, b + (end > 1 ? end - 1 : 0));
}

// Aborts, saying why, unless the model the reader loaded passes the
// model checker.
inline void expect_sound(int m, const char* what) {
  const std::vector<std::string> problems = qz::test::check_loaded_model(m);
  if (problems.empty()) return;
  std::fprintf(stderr, "%s fails the model checker: %s\n%s", what, problems.front().c_str(),
               qz::test::dump_model(m).c_str());
  std::abort();
}

// Files model m again as drawing `name` (plain or compressed). When the
// writer refuses (an array the pack empties is written only compressed)
// the answer is 0; when it files, the copy must verify, load, pass the
// model checker and hold m's arrays as filed, else the run aborts. Gives
// the loaded copy.
inline std::int32_t refile(int m, int compress, const char* name) {
  if (C_dwio_misave(0, compress, m, kHost, kPath, kGroup, kUser, name) != 0) return 0;
  if (qznet::open_handles() != 0) std::abort();
  const std::vector<std::int32_t> header = array_words(m, 0), data = array_words(m, 1);
  C_mltmi_micrnt(m);
  if (C_dwio_verify(0, kHost, kPath, kGroup, kUser, name) != 0) {
    std::fprintf(stderr, "a filed drawing does not verify\n");
    std::abort();
  }
  std::int32_t copy = 0;
  if (const int r = C_dwio_miload(0, 0, kHost, kPath, kGroup, kUser, name, &copy); r != 0) {
    std::fprintf(stderr, "a filed drawing does not load (%d)\n", r);
    for (const std::string& line : qzk::debug_output()) std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
  }
  expect_sound(copy, "the loaded copy");
  if (array_words(copy, 0) != header || array_words(copy, 1) != data) {
    std::fprintf(stderr, "the loaded copy differs from the filed model\n%s%s", qz::test::dump_model(m).c_str(),
                 qz::test::dump_model(copy).c_str());
    std::abort();
  }
  return copy;
}

}  // namespace qz::fuzz
