// Fuzz target of the compressed-drawing probe (C_flut_orcmprs): each input
// becomes drawing PART1 of the native volume 1 of the volume table, which
// the probe reads.
//
// Oracle: the drawing file's head: bytes 0-3 the total length (bit 0x80 of
// byte 0 the little-endian order), 4-7 the parameter word (400 for the
// current layout), 8-11 the header array end (1 in the compressed variant),
// 16-19 the reserved word (2 in the older format). The probe answers 0 for
// every stored file, and compressed exactly when the head is whole, of the
// current layout and not the older format, and its header array end is 1;
// a drawing that is not stored answers 1, never compressed. No storage
// handle is left open.
//
// Input: byte 0 flags (bit 0 the drawing is not stored), then the drawing
// file.
//
// Workload: files of a few kilobytes; one 20-byte read per input.
#include <cstdint>
#include <string>

#include "fuzz_drawings.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "qznet.h"

namespace {

std::uint32_t word(const std::uint8_t* p, bool little) {
  return little ? std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24
                : std::uint32_t{p[3]} | std::uint32_t{p[2]} << 8 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[0]} << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  using namespace qz::fuzz;
  const std::string root = fresh_drawing_volume(4800, 20000);
  qzidm::reset();
  const std::string table = root + "/VOLUMES";
  if (!qzidm::write_volume_file(table, {{1, 2, 0, 2, 0, "F", kHost, kPath, "", "", "", ""}}) ||
      !qzidm::load_volume_file(table))
    std::abort();
  C_drm_cfinit();
  C_drm_cfsuid(kUser);
  C_drm_cfspsw("ALICEPW");
  const bool stored = (data[0] & 1) == 0;
  const std::uint8_t* file = data + 1;
  const std::size_t length = size - 1;
  std::filesystem::create_directories(root + "/QZHOME/MECH/ALICE");
  if (stored) write_file("QZHOME/MECH/ALICE/PART1.QZD", file, length);

  std::int32_t compressed = 7;
  const int r = C_flut_orcmprs(1, kGroup, kUser, "PART1", &compressed);
  if (qznet::open_handles() != 0) finding("a storage handle is left open");
  bool expected = false;
  if (stored && length >= 20) {
    const bool little = (file[0] & 0x80) != 0;
    expected = word(file + 4, little) == 400 && word(file + 16, little) != 2 && word(file + 8, little) == 1;
  }
  if (r != (stored ? 0 : 1)) finding("the probe gives %d for a drawing %s", r, stored ? "stored" : "not stored");
  if (compressed != (expected ? 1 : 0)) finding("compressed %d for a head that says %d", compressed, expected);
  qzidm::reset();
  return 0;
}
