// The drawing's pv record (application-data record 20000: a small raster
// image with its settings, kept by the model table per open model) and the
// thin application-data record calls the host uses.
//
// The record comes from outside: its three size bytes fix the image length
// ((c x b x a) / 8 + 1024, at most 2,032,159 bytes), and every read must
// deliver all the bytes asked for.
//
// Workload: one record per drawing call and filing.
#include <array>
#include <cstring>

#include "QZDRM1/internal/drawing_store.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qznet.h"

namespace {

using qz::dwio::DrawingPlace;
using qz::dwio::failed;

constexpr int kPvRecord = 20000;
constexpr int kPvHead = 36;

bool stored_kind(int kind) { return kind == qz::dwio::kNative || kind == qz::dwio::kDirectory; }

// The four setting doubles between their big-endian bytes and this
// machine's numbers.
void doubles_from_big_endian(const unsigned char* in, double out[4]) {
  for (std::size_t i = 0; i < 4; ++i) {
    unsigned char b[8];
    for (std::size_t k = 0; k < 8; ++k) b[k] = in[8 * i + 7 - k];
    std::memcpy(&out[i], b, 8);
  }
}
void doubles_to_big_endian(const double in[4], unsigned char* out) {
  for (std::size_t i = 0; i < 4; ++i) {
    unsigned char b[8];
    std::memcpy(b, &in[i], 8);
    for (std::size_t k = 0; k < 8; ++k) out[8 * i + k] = b[7 - k];
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_dwio_pvread(int kind, int model, const char* host, const char* path, const char* group,
                                     const char* user, const char* name, int32_t* found) {
  if (found != nullptr) *found = 0;
  if (!stored_kind(kind)) return 0;
  const DrawingPlace place(kind, host, path, group, user, name);
  qz::dwio::RecordHandle record;
  if (failed(record.open(place, kPvRecord, 1, 0))) return 0;
  std::array<unsigned char, kPvHead> head{};
  if (record.read_exact(head.data(), kPvHead) != 0) return 99;
  const int a = head[0], b = head[1], c = head[2], d = head[3];
  double settings[4];
  doubles_from_big_endian(&head[4], settings);
  unsigned char* image = C_mltmi_pviadd(model, a, b, c);
  if (image == nullptr) return 200;
  C_mltmi_pvsauto(model, d, settings);
  if (record.read_exact(image, qz::mlt::pv_image_bytes(a, b, c)) != 0) return 99;
  if (found != nullptr) *found = 1;
  return 0;
}

QZ_EXTERN_C QZ_API int C_dwio_pvwrite(int kind, int model, const char* host, const char* path, const char* group,
                                      const char* user, const char* name, int32_t* written) {
  if (written != nullptr) *written = 0;
  if (!stored_kind(kind)) return 0;
  int a = 0, b = 0, c = 0;
  const unsigned char* image = C_mltmi_pviget(model, &a, &b, &c);
  if (image == nullptr) return 0;
  int d = 0;
  double settings[4] = {};
  C_mltmi_pvgauto(model, &d, settings);
  std::array<unsigned char, kPvHead> head{};
  head[0] = static_cast<unsigned char>(a);
  head[1] = static_cast<unsigned char>(b);
  head[2] = static_cast<unsigned char>(c);
  head[3] = static_cast<unsigned char>(d);
  doubles_to_big_endian(settings, &head[4]);
  const int length = qz::mlt::pv_image_bytes(a, b, c);
  const DrawingPlace place(kind, host, path, group, user, name);
  qz::dwio::RecordHandle record;
  if (failed(record.open(place, kPvRecord, 2, length + kPvHead))) return 99;
  if (failed(C_apl_wrtapd(record.handle(), head.data(), kPvHead)) ||
      failed(C_apl_wrtapd(record.handle(), image, length)))
    return 99;
  if (written != nullptr) *written = 1;
  return 0;
}

QZ_EXTERN_C QZ_API int C_dwio_aplopen(int kind, int compress, int access, const char* host, const char* path,
                                      const char* group, const char* user, const char* name, int record, int length,
                                      int32_t* handle) {
  if (!stored_kind(kind)) return 0;
  const DrawingPlace place(kind, host, path, group, user, name);
  return place.open_record(record, access, compress, length, handle) != 0 ? 99 : 0;
}

QZ_EXTERN_C QZ_API int C_dwio_aplread(int kind, int32_t handle, int32_t* count, void* buffer) {
  if (!stored_kind(kind)) return 0;
  if (count == nullptr) return 99;
  int32_t got = 0;
  const int r = C_apl_redapd(handle, buffer, *count, &got);
  *count = got;
  return r != 0 ? 99 : 0;
}

QZ_EXTERN_C QZ_API int C_dwio_aplwrite(int kind, int32_t handle, const void* buffer, int count) {
  if (!stored_kind(kind)) return 0;
  return C_apl_wrtapd(handle, buffer, count) != 0 ? 99 : 0;
}

QZ_EXTERN_C QZ_API int C_dwio_aplclose(int kind, int32_t handle) {
  if (!stored_kind(kind)) return 0;
  int32_t status = 0;
  return C_apl_clsapd(handle, &status) != 0 ? 99 : 0;
}
