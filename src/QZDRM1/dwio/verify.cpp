// Verification of a stored drawing: the file of the current model read
// back and its length checked three ways (the store's length, the header's
// total, the bytes that can be read). The expected sizes are those the
// writer wrote for this model and place in this run; for a model not
// written in this run they come from the model and its size record. A
// drawing stored compressed is a 424-byte file whose header holds array
// ends of 1 and the plain layout's total, with records 5001 and 5002 of
// exactly the two arrays' lengths.
//
// Workload: one call per verified filing; the file is read once in pieces
// of 4,092 bytes.
#include <array>
#include <cstdint>
#include <string>

#include "QZDRM1/internal/drawing_store.h"
#include "QZDRM1/internal/written_drawings.h"
#include "qzcvt.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"

namespace {

using qz::dwio::failed;

constexpr int kFailed = 70;
constexpr int kPiece = 4092;
constexpr std::int64_t kCompressedFile = 424;

std::int64_t be32(const unsigned char* p) {
  return (std::int64_t{p[0]} << 24) | (std::int64_t{p[1]} << 16) | (std::int64_t{p[2]} << 8) | p[3];
}

// What the stored file must hold.
struct Expected {
  std::int64_t total = 0;  // the plain layout's length
  std::int64_t header_end = 0, data_end = 0;
  bool compressed = false;
  bool from_model = false;  // not written in this run: a compressed file is told by its header
};

// The length of a record of the drawing, -1 when it cannot be asked.
std::int64_t record_length(const qz::dwio::DrawingPlace& place, int record) {
  std::int32_t information[2] = {-1, 0};
  if (failed(place.record_info(record, information))) return -1;
  return information[0];
}

int check_file(const qz::dwio::DrawingPlace& place, const Expected& e) {
  std::int32_t handle = 0;
  if (failed(place.open_read(&handle))) return kFailed;
  struct Closer {
    const qz::dwio::DrawingPlace& place;
    std::int32_t handle;
    ~Closer() { place.close(handle); }
  } closer{place, handle};

  std::int32_t length = 0, position = 0;
  if (failed(C_dwg_seek(handle, 2, 0, &length)) || failed(C_dwg_seek(handle, 0, 0, &position))) return kFailed;

  std::array<unsigned char, QZ_DWIO_HEADER_BYTES> head{};
  std::int32_t got = 0;
  if (failed(place.read(handle, head.data(), QZ_DWIO_HEADER_BYTES, &got)) || got != QZ_DWIO_HEADER_BYTES)
    return kFailed;
  const bool little = (head[0] & 0x80) != 0;
  head[0] &= 0x7F;
  if (be32(head.data()) != e.total) return kFailed;
  const auto word = [&](std::size_t at) {
    const unsigned char* p = &head[at];
    return little ? (std::int64_t{p[3]} << 24) | (std::int64_t{p[2]} << 16) | (std::int64_t{p[1]} << 8) | p[0]
                  : be32(p);
  };
  const bool ends_one = word(8) == 1 && word(12) == 1;
  const bool compressed = e.compressed || (e.from_model && ends_one);

  const std::int64_t file_length = compressed ? kCompressedFile : e.total;
  if (length != file_length) return kFailed;
  std::int64_t read = QZ_DWIO_HEADER_BYTES;
  std::array<unsigned char, kPiece> piece{};
  for (;;) {
    got = 0;
    const int r = place.read(handle, piece.data(), kPiece, &got);
    if (got > 0) read += got;
    if (r != 0 || got <= 0 || read > file_length) break;
  }
  if (read != file_length) return kFailed;
  if (compressed) {
    if (!ends_one) return kFailed;
    if (record_length(place, 5001) != 4 * (e.header_end - 1) || record_length(place, 5002) != 4 * (e.data_end - 1))
      return kFailed;
  }
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_dwio_verify(int kind, const char* host, const char* path, const char* group,
                                     const char* user, const char* name) {
  const int type = C_sgldbl_qrymtype();
  if (kind == qz::dwio::kCounterpart && type == 3) return 592;
  if (kind == qz::dwio::kDirectory && type != 3) return 792;
  if (kind == qz::dwio::kCounterpart) return 0;
  if (type == 1 || type == 2) return C_V2_verify(host, path, group, user, name) != 0 ? kFailed : 0;

  const qz::dwio::DrawingPlace place(kind, host, path, group, user, name);
  const int m = MD.current();
  Expected e;
  if (const auto w = qz::dwio::written_for(m, kind, place.host, place.path, place.group, place.user,
                                           place.name.data())) {
    e.total = w->total;
    e.header_end = w->header_end;
    e.data_end = w->data_end;
    e.compressed = w->compressed;
  } else {
    std::int32_t total = 0, parameters = 0, reserved = 0;
    C_mltmi_dwsiz(0, m, &total, &parameters, &reserved);
    e.header_end = MODEL.word(4);
    e.data_end = MODEL.word(2);
    e.from_model = true;
    e.total = 4 * (e.data_end - 1) + 4 * (e.header_end - 1) + std::int64_t{parameters} + reserved + 24;
  }
  return check_file(place, e);
}
