// Fuzz target of the drawing file writer and of the verification that
// reads stored files back: each input becomes a stored drawing of a native
// volume. The stored bytes are verified as they are (0 or 70, never a
// crash); when the reader loads them, the model is filed again under
// another name, that file must verify and load again with the same arrays,
// and no model or storage handle may be left behind.
//
// Input: byte 0 flags (bit 0 the second filing is compressed), then the
// drawing file.
//
// Workload: inputs of a few kilobytes; up to two loads, one save and two
// verifications per input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "qzdrm1.h"
#include "qznet.h"
#include "support/qz_fixture.h"

namespace {

std::vector<std::int32_t> words(int m, int which) {
  const qz::ModelSlot& s = *MD.slot(m);
  const qz::WordBlock<64>& w = *qz::mlt::model_words(m);
  const std::int32_t end = which == 0 ? w.word(4) : w.word(2);
  const std::int32_t* b = which == 0 ? s.header_block : s.data_block;
  return std::vector<std::int32_t>(b, b + (end > 1 ? end - 1 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  qz::test::reset_process_state();
  const std::string root = qz::fuzz::scratch_root();
  qzk::DriveConfig d;
  d.letter = 'F';
  d.root = root;
  qzk::map_drive(d);
  std::int32_t type = 0;
  std::memcpy(&type, "30\0\0", 4);
  MDINF2.word(1) = type;
  MIMG1.word(1005) = 4800;
  MIMG1.word(1006) = 20000;
  const int compress = data[0] & 1;
  std::filesystem::remove_all(root + "/QZHOME");
  qz::fuzz::write_file("QZHOME/MECH/ALICE/PART1.QZD", data + 1, size - 1);
  const char* kPart1 = "PART1               ";
  const char* kCopy = "COPY                ";

  // Whatever the bytes, verification answers 0 or 70 for a model current.
  const int scratch = C_mltmi_miopen(16, 16);
  C_mltmi_micrnt(scratch);
  const int v = C_dwio_verify(0, "QZLOCAL", "F:", "MECH", "ALICE", kPart1);
  if (v != 0 && v != 70) std::abort();
  C_mltmi_miclos(scratch);
  if (qznet::open_handles() != 0) std::abort();

  std::int32_t model = 0;
  if (C_dwio_miload(0, 0, "QZLOCAL", "F:", "MECH", "ALICE", kPart1, &model) != 0) {
    if (MD.open_models() != 0 || qznet::open_handles() != 0) std::abort();
    return 0;
  }
  const int saved = C_dwio_misave(0, compress, model, "QZLOCAL", "F:", "MECH", "ALICE", kCopy);
  if (qznet::open_handles() != 0) std::abort();
  if (saved == 0) {
    const std::vector<std::int32_t> header = words(model, 0), body = words(model, 1);
    C_mltmi_micrnt(model);
    if (C_dwio_verify(0, "QZLOCAL", "F:", "MECH", "ALICE", kCopy) != 0) std::abort();
    std::int32_t again = 0;
    const int reload = C_dwio_miload(0, 0, "QZLOCAL", "F:", "MECH", "ALICE", kCopy, &again);
    if (reload != 0) {
      std::fprintf(stderr, "reload %d\n", reload);
      std::abort();
    }
    if (words(again, 0).size() != header.size() || words(again, 1) != body) std::abort();
    C_mltmi_miclos(again);
  }
  C_mltmi_miclos(model);
  if (MD.open_models() != 0 || qznet::open_handles() != 0) std::abort();
  return 0;
}
