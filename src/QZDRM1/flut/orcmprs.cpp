// Whether a stored drawing is in the compressed variant (its arrays in
// application-data records, header array end 1). Older formats and
// counterpart drawings never are; a counterpart drawing is converted to
// find out and its work drawing deleted. Only native volumes are asked for
// the format version; an operating-system-directory drawing goes straight
// to its header.
//
// Workload: one query per drawing the host asks about; one 20-byte read.
#include <array>
#include <cstdint>
#include <cstring>

#include "QZDRM1/internal/drawing_store.h"
#include "QZDRM1/internal/life_cycle.h"
#include "qzdrm1.h"
#include "qznet.h"
#include "sysrt_files.h"

namespace {

int version_code(int r) {
  switch (r) {
    case -40: return 40;
    case -50: return 50;
    case 2: return 1;
    case 31:
    case 60:
    case 65: return r;
    case 3: return 20;
    default: return 99;
  }
}

int read_code(int r) { return r == 2 ? 1 : (r == 31 || r == 60 || r == 65 ? r : 99); }

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_orcmprs(int volume, const char* group, const char* user, const char* name,
                                      int32_t* compressed) {
  using qz::drm::Family;
  if (compressed == nullptr) return 99;
  *compressed = 0;
  const qz::drm::VolumePlace place = qz::drm::place_of(volume);
  if (!place.complete || C_drm_volchk(volume) != 0) return 60;
  const qz::drm::Name20 drawing = qz::drm::name20(name);
  if (place.family == Family::counterpart) {
    std::array<char, 260> work{};
    const int r = C_drmdf_dfjvqz(volume, group, user, drawing.data(), work.data());
    if (work[0] != '\0') SYS_file_delete(work.data(), 2);
    return r == 0 || r == 530 ? 0 : r;
  }
  const qz::dwio::DrawingPlace where(place.kind, place.host, place.path, group, user, drawing.data());
  if (place.family != Family::os_directory) {
    // Only a native volume holds drawings of the older formats; a directory
    // drawing is read as the current format straight away, as the reader
    // does.
    int32_t version = 0;
    int32_t information[2] = {};
    const int v =
        C_dwg_getdwgv(where.host, where.path, where.group, where.user, where.name.data(), &version, information);
    if (qz::dwio::failed(v)) return version_code(v);
    if (version < 3) return 0;
  }
  qz::dwio::DrawingFile file(where);
  if (const int o = file.open(); qz::dwio::failed(o)) return read_code(o);
  std::array<unsigned char, QZ_DWIO_HEADER_BYTES> header{};
  const int r = file.read_exact(header.data(), static_cast<int>(header.size()));
  file.close();
  if (r != 0) return read_code(r);
  const bool little = (header[0] & 0x80) != 0;
  const unsigned char* w = &header[8];
  const uint32_t end = little ? (uint32_t{w[3]} << 24) | (uint32_t{w[2]} << 16) | (uint32_t{w[1]} << 8) | w[0]
                              : (uint32_t{w[0]} << 24) | (uint32_t{w[1]} << 16) | (uint32_t{w[2]} << 8) | w[3];
  *compressed = end == 1 ? 1 : 0;
  return 0;
}
