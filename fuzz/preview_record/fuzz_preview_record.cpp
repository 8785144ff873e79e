// Fuzz target of the reader of a drawing's preview-image record
// (application-data record 20000): each input becomes the record of drawing
// PART1 of a native volume, which C_dwio_pvread reads into a model.
//
// Oracle: the record's layout: three size bytes a, b, c, a setting byte d,
// four big-endian doubles, then (c x b x a) / 8 + 1,024 image bytes. A
// record that holds them all is read (0, found) into the model's preview
// item with exactly those sizes, setting, doubles and image bytes; a shorter
// one is refused (99, not found) and a missing one is no record (0, not
// found); a model that is not open gets no item (200). No storage handle is
// left open.
//
// Input: byte 0 flags (bit 0 no record is stored, bit 1 the model is not
// open), then the record.
//
// Workload: records of a few kilobytes (the largest image, sizes 255, is
// about 2 MB); one read per input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_drawings.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qznet.h"

namespace {

using qz::fuzz::finding;

double big_endian_double(const std::uint8_t* p) {
  std::uint8_t b[8];
  for (int k = 0; k < 8; ++k) b[k] = p[7 - k];
  double v;
  std::memcpy(&v, b, 8);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  using namespace qz::fuzz;
  fresh_drawing_volume(4800, 20000);
  const bool stored = (data[0] & 1) == 0, open = (data[0] & 2) == 0;
  const std::uint8_t* record = data + 1;
  const std::size_t length = size - 1;
  std::filesystem::create_directories(scratch_root() + "/QZHOME/MECH/ALICE");
  if (stored) write_file("QZHOME/MECH/ALICE/PART1.QZD.R20000", record, length);
  const int model = open ? C_mltmi_miopen(12, 16) : 7;
  std::int32_t found = 5;
  const int r = C_dwio_pvread(0, model, kHost, kPath, kGroup, kUser, "PART1               ", &found);
  if (qznet::open_handles() != 0) finding("a storage handle is left open");
  int a = 0, b = 0, c = 0;
  const unsigned char* image = open ? C_mltmi_pviget(model, &a, &b, &c) : nullptr;
  const bool whole_head = length >= 36;
  const std::size_t image_bytes = whole_head ? static_cast<std::size_t>(qz::mlt::pv_image_bytes(record[0], record[1], record[2])) : 0;
  int expected = 0;
  if (stored && !whole_head) expected = 99;
  else if (stored && !open) expected = 200;
  else if (stored && length < 36 + image_bytes) expected = 99;
  if (r != expected) finding("the record of %zu bytes gives %d, not %d", length, r, expected);
  if ((found == 1) != (stored && expected == 0) || (found != 0 && found != 1))
    finding("found %d for result %d", found, r);
  if (found != 1) {
    if (open && !stored && image != nullptr) finding("no record, yet a preview item");
  } else {
    if (image == nullptr || a != record[0] || b != record[1] || c != record[2])
      finding("the preview item has sizes %d, %d, %d", a, b, c);
    if (std::memcmp(image, record + 36, image_bytes) != 0) finding("the preview image differs from the record's");
    int d = -1;
    double settings[4] = {};
    C_mltmi_pvgauto(model, &d, settings);
    if (d != record[3]) finding("setting byte %d, the record's %d", d, record[3]);
    for (int i = 0; i < 4; ++i) {
      const double want = big_endian_double(record + 4 + 8 * i);
      if (std::memcmp(&settings[i], &want, 8) != 0) finding("setting double %d differs from the record's", i);
    }
  }
  if (open) C_mltmi_miclos(model);
  return 0;
}
