// The drawing file reader: a stored drawing, plain or with its arrays in
// application-data records, in either byte order, or of an older format,
// read into a new model.
//
// The file comes from outside, so every number it holds is checked before
// it sizes or indexes anything: the parameter length must be 400, the array
// ends 1 to QZ_DWIO_MAX_WORDS + 1, the model word a header index at or
// below the header end, record lengths multiples of 4, and every read must
// deliver all the bytes asked for; the total length and the file's size must
// agree with the arrays, and the arrays must hold a sound model
// (internal/model_check.h) before the completion walks them, older formats
// included. A failed load closes the new model and leaves the current and
// active models as they were.
//
// Workload: one call per drawing call; the arrays are read with one storage
// call each, directly into the model's storage.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "QZDRM1/internal/drawing_store.h"
#include "QZDRM1/internal/model_check.h"
#include "QZDRM1/internal/new_model.h"
#include "QZDRM1/internal/written_drawings.h"
#include "qzcvt.h"
#include "qzdm.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznls.h"
#include "qzpd1.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using qz::dwio::DrawingFile;
using qz::dwio::DrawingPlace;
using qz::dwio::failed;

constexpr int kMaxEnd = QZ_DWIO_MAX_WORDS + 1;  // an end of n + 1 holds n words
constexpr int kHeaderWords = 12;                 // words of one element header

// Block offsets of the DrawingParameterBlock.
constexpr std::size_t kPassword = 8, kName = 20, kType = 60, kPlotFlag = 64, kSecurity = 65, kAttributes = 66,
                      kCompat = 68, kText = 84, kCreation = 184, kUpdate = 204, kPlotInts = 224, kPlotDoubles = 232,
                      kPlotText = 320;

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t le32(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// A storage result of a drawing-file step as the reader's code.
int storage_code(int r) {
  switch (r) {
    case 2: return 1;
    case 31: case 60: case 65: return r;
    case -40: return 40;
    case -50: return 50;
    default: return 99;
  }
}

using qz::dwio::my_retcvt;

// The 20-byte file header, decoded.
struct FileHeader {
  std::array<unsigned char, QZ_DWIO_HEADER_BYTES> bytes{};
  bool big_endian = true;    // bit 0x80 of byte 0 clear
  std::int64_t total = 0;    // word 0 without the byte-order mark, always big-endian
  std::int64_t parameters = 0;
  std::int64_t header_end = 0;
  std::int64_t data_end = 0;
  std::int32_t reserved = 0;

  std::uint32_t word(std::size_t n) const { return big_endian ? be32(&bytes[4 * n]) : le32(&bytes[4 * n]); }
  void decode() {
    big_endian = (bytes[0] & 0x80) == 0;
    std::array<unsigned char, 4> w0 = {static_cast<unsigned char>(bytes[0] & 0x7F), bytes[1], bytes[2], bytes[3]};
    total = be32(w0.data());
    parameters = static_cast<std::int32_t>(word(1));
    header_end = static_cast<std::int32_t>(word(2));
    data_end = static_cast<std::int32_t>(word(3));
    reserved = static_cast<std::int32_t>(word(4));
  }
};

bool end_in_range(std::int64_t end) { return end >= 1 && end <= kMaxEnd; }

// Array end of a compressed array: the record's length / 4 + 1. 0 when the
// query fails or the length is no whole number of words or too long.
std::int64_t record_end(const DrawingPlace& place, int record) {
  std::int32_t information[2] = {-1, 0};
  if (failed(place.record_info(record, information))) return 0;
  const std::int64_t length = information[0];
  if (length < 0 || length % 4 != 0) return 0;
  const std::int64_t end = length / 4 + 1;
  return end_in_range(end) ? end : 0;
}

// Reads `count` words into the current model's array (0 header, 1 data)
// from word 1 on, from the open drawing file. 0, or the failing code.
int my_vmired(DrawingFile& file, int which, std::int64_t count) {
  if (count <= 0) return 0;
  qz::ModelSlot* s = MD.slot(MD.current());
  std::int32_t* block = which == 0 ? s->header_block : s->data_block;
  const std::uint32_t capacity = which == 0 ? s->header_capacity : s->data_capacity;
  if (count > capacity || count > std::numeric_limits<int>::max() / 4) return 99;
  const int r = file.read_exact(block, static_cast<int>(4 * count));
  return r == 0 ? 0 : storage_code(r);
}

// The same from application-data record 5001 (which 0) or 5002, opened
// compressed as the writer stores them: the record must hold exactly
// `count` words.
int my_vmired_cmprs(const DrawingPlace& place, int which, std::int64_t count) {
  qz::dwio::RecordHandle record;
  const int r = record.open(place, which == 0 ? 5001 : 5002, 1, 0, 1);
  if (failed(r)) return storage_code(r);
  if (count > 0) {
    qz::ModelSlot* s = MD.slot(MD.current());
    std::int32_t* block = which == 0 ? s->header_block : s->data_block;
    const std::uint32_t capacity = which == 0 ? s->header_capacity : s->data_capacity;
    if (count > capacity || count > std::numeric_limits<int>::max() / 4) return 99;
    const int rr = record.read_exact(block, static_cast<int>(4 * count));
    if (rr != 0) return storage_code(rr);
  }
  const int rc = record.close();
  return failed(rc) ? storage_code(rc) : 0;
}

// Refreshes the current model's plot data from its type-3300 model-header
// element; without one (or with one too short) the file's plot data stay.
void my_set_plot_data(int m) {
  ElementPointer element{m, 0};
  if (C_meqry_getmdlh(3300, &element) != 0) return;
  int status = 1;
  C_mgqry_ptrchk(&element, &status);
  if (status != 0) return;
  std::int32_t ints[2] = {};
  char flag = 0;
  double plot[qz::mlt::kPlotReals] = {};
  char text[40] = {};
  if (C_mltmi_drmplt(0, m, ints, &flag, plot, text) != 0) return;
  std::int32_t first = 0;
  double size = 0.0;
  double doubles[qz::mlt::kPlotReals] = {};
  std::int32_t words[10] = {};
  if (C_mgqry_retrve_l(&element, 1, 1, &first) != 0 || C_mgqry_retrve(&element, 1, 1, &size) != 0 ||
      C_mgqry_retrve(&element, qz::mlt::kPlotReals, 2, doubles) != 0 || C_mgqry_retrve_l(&element, 10, 26, words) != 0)
    return;
  ints[0] = first;
  const double t = std::trunc(size);
  ints[1] = (std::isfinite(t) && t >= std::numeric_limits<std::int32_t>::min() &&
             t <= std::numeric_limits<std::int32_t>::max())
                ? static_cast<std::int32_t>(t)
                : 0;
  std::memcpy(plot, doubles, sizeof plot);
  std::memcpy(text, words, sizeof text);
  C_mltmi_drmplt(1, m, ints, &flag, plot, text);
}

// Sets model m's drawing records and MODEL words from the parameter block
// of the file (block: 400 bytes, then the model word). false when the
// model word is no header index at or below the header end.
bool take_block(int m, const unsigned char* block, const FileHeader& head) {
  const unsigned char* mw = block + QZ_DWIO_BLOCK_BYTES;
  const auto model_index = static_cast<std::int32_t>(head.big_endian ? be32(mw) : le32(mw));
  if (model_index < 1 || model_index > head.header_end || (model_index - 1) % kHeaderWords != 0) return false;

  std::array<char, QZ_DWIO_BLOCK_BYTES> b{};
  std::memcpy(b.data(), block, b.size());
  C_mltmi_drmatr(1, m, &b[kName], &b[kType], &b[kAttributes], &b[kCompat]);
  char log_attributes[2][3] = {{b[kCompat + 10], b[kCompat + 12], b[kCompat + 13]},
                               {b[kCompat + 11], b[kCompat + 14], b[kCompat + 15]}};
  C_mltmi_drmlog(1, m, 0, &b[kCreation], &b[kCreation + 8], &b[kCreation + 12], log_attributes[0]);
  C_mltmi_drmlog(1, m, 1, &b[kUpdate], &b[kUpdate + 8], &b[kUpdate + 12], log_attributes[1]);

  std::int32_t ints[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const unsigned char* p = block + kPlotInts + 4 * i;
    ints[i] = static_cast<std::int32_t>(head.big_endian ? be32(p) : le32(p));
  }
  double plot[qz::mlt::kPlotReals];
  for (std::size_t i = 0; i < qz::mlt::kPlotReals; ++i) {
    unsigned char d[8];
    std::memcpy(d, block + kPlotDoubles + 8 * i, 8);
    // Each 32-bit half is byte-reversed, as the model's words are.
    if (head.big_endian) {
      for (std::size_t h = 0; h < 8; h += 4) {
        std::swap(d[h], d[h + 3]);
        std::swap(d[h + 1], d[h + 2]);
      }
    }
    std::memcpy(&plot[i], d, 8);
  }
  C_mltmi_drmplt(1, m, ints, &b[kPlotFlag], plot, &b[kPlotText]);
  C_mltmi_drmsec(1, m, &b[kSecurity], &b[kPassword]);
  C_mltmi_drmtxt(1, m, &b[kText]);

  auto& words = *qz::mlt::model_words(m);
  words.word(3) = model_index;
  words.word(4) = static_cast<std::int32_t>(head.header_end);
  words.word(2) = static_cast<std::int32_t>(head.data_end);
  return true;
}

// Runs `step` with model m made active and current, then makes the
// remembered models active and current again.
template <class Step>
void with_model_active(int m, const qz::dwio::RememberedModels& remembered, Step&& step) {
  C_mltmi_miactv(m);
  C_mltmi_micrnt(m);
  step();
  remembered.restore();
}

// Completion of a load, in its fixed order, once the arrays have passed
// the structure check (else 99, nothing done).
int complete(int m, const qz::dwio::RememberedModels& remembered) {
  if (const auto fault = qz::dwio::model_fault(m)) return qz::dwio::refuse_drawing(*fault);
  with_model_active(m, remembered, [] { C_merpl_mdlrecvr(); });
  C_mltmi_micrnt(m);
  C_cvt_vtmax(0);
  NLS_code_cnvmain(0, m);
  C_cel_frcel(m);
  C_cel_mkcel(m);
  qz::dwio::activate_pv_view();
  with_model_active(m, remembered, [m] { my_set_plot_data(m); });
  with_model_active(m, remembered, [] {
    C_utdim_cvdimtyp(0);
    C_pdu_cvtpdset();
  });
  return 0;
}

// The load once the old-or-new decision is made; the model is closed by
// the caller on failure.
int load_current_format(const DrawingPlace& place, int large, int m, const qz::dwio::RememberedModels& remembered) {
  DrawingFile file(place);
  int r = file.open();
  if (failed(r)) return storage_code(r);
  FileHeader head;
  r = file.read_exact(head.bytes.data(), QZ_DWIO_HEADER_BYTES);
  if (r != 0) return storage_code(r);
  file.close();
  head.decode();
  if (head.parameters != QZ_DWIO_BLOCK_BYTES) return 99;
  if (!end_in_range(head.header_end) || !end_in_range(head.data_end)) return 99;

  const std::int64_t given_header_end = head.header_end, given_data_end = head.data_end;
  bool compressed = false;
  if (head.header_end == 1) {
    head.header_end = record_end(place, 5001);
    if (head.header_end == 0) return 99;
    compressed = true;
  }
  if (head.data_end == 1) {
    head.data_end = record_end(place, 5002);
    if (head.data_end == 0) return 99;
    compressed = true;
  }

  r = file.open();
  if (failed(r)) return storage_code(r);
  std::array<unsigned char, QZ_DWIO_HEADER_BYTES> again{};
  r = file.read_exact(again.data(), QZ_DWIO_HEADER_BYTES);
  if (r != 0) return storage_code(r);
  if (again != head.bytes) return 99;  // the file changed between the two opens
  std::int32_t total = static_cast<std::int32_t>(head.total), parameters = QZ_DWIO_BLOCK_BYTES,
               reserved = head.reserved;
  C_mltmi_dwsiz(1, m, &total, &parameters, &reserved);

  const qz::dwio::InitialSizes limits = qz::dwio::initial_sizes(large);
  if (limits.header > 0 && limits.data > 0 && (head.header_end > limits.header || head.data_end > limits.data))
    return 10;
  if (C_mltmi_miexp(m, 0, static_cast<int>(std::min<std::int64_t>(head.header_end, QZ_DWIO_MAX_WORDS))) != 0 ||
      C_mltmi_miexp(m, 1, static_cast<int>(std::min<std::int64_t>(head.data_end, QZ_DWIO_MAX_WORDS))) != 0)
    return 200;

  std::array<unsigned char, QZ_DWIO_BLOCK_BYTES + 4> block{};
  r = file.read_exact(block.data(), static_cast<int>(block.size()));
  if (r != 0) return storage_code(r);
  const int compat = C_cmpat_drmfck2(reinterpret_cast<const char*>(&block[kType]),
                                     reinterpret_cast<const char*>(&block[kCompat]));
  if (compat == 2) return 40;
  if (compat == 3) return 50;
  if (!take_block(m, block.data(), head)) return 99;

  C_mltmi_micrnt(m);
  if (!compressed) {
    if ((r = my_vmired(file, 0, head.header_end - 1)) != 0) return r;
    if ((r = my_vmired(file, 1, head.data_end - 1)) != 0) return r;
  }
  // The file ends here: after the arrays, or after the model word.
  if (const auto fault = qz::dwio::framing_fault(
          place, file, {head.total, given_header_end, given_data_end, head.header_end, head.data_end, compressed}))
    return qz::dwio::refuse_drawing(*fault);
  if (compressed) {
    file.close();
    if ((r = my_vmired_cmprs(place, 0, head.header_end - 1)) != 0) return r;
    if ((r = my_vmired_cmprs(place, 1, head.data_end - 1)) != 0) return r;
  }
  if (head.big_endian) C_dwgswap(1, static_cast<int>(head.header_end), static_cast<int>(head.data_end));

  if ((r = complete(m, remembered)) != 0) return r;

  C_mltmi_micrnt(m);
  if (C_sgldbl_qrymtype() != 3) {
    if (C_V2_v2dchk() != 0) return 10;
    std::int32_t work = 0;
    if (C_sgldbl_chkmdchg(C_sgldbl_qrymtype(), &work) != 0) return 40;
  }
  // The final close: its own result from 1 to 99, 99 for a warning (and
  // the mapped code of any other result).
  if (file.is_open()) {
    const int rc = file.close();
    if (rc >= 1 && rc <= 99) return rc;
    if (rc != 0) return rc >= 100 ? 99 : storage_code(rc);
  }
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_dwio_miload(int kind, int large, const char* host, const char* path, const char* group,
                                     const char* user, const char* name, int32_t* model) {
  if (model != nullptr) *model = 0;
  if (MD.open_models() + 1 > 1000) return 100;
  const qz::dwio::RememberedModels remembered;
  const DrawingPlace place(kind, host, path, group, user, name);

  bool old_format = kind == qz::dwio::kCounterpart;
  if (kind == qz::dwio::kNative) {
    std::int32_t version = 0, information[2] = {};
    const int r = C_dwg_getdwgv(place.host, place.path, place.group, place.user, place.name.data(), &version,
                                information);
    if (failed(r)) return storage_code(r);
    old_format = version < 3;
  }

  if (old_format) {
    std::int32_t m = 0;
    const int r = my_retcvt(C_V2_miload(large, place.host, place.path, place.group, place.user, name, &m));
    if (r != 0 || !qz::mlt::is_open(m)) {
      if (qz::mlt::is_open(m)) C_mltmi_miclos(m);
      remembered.restore();
      return r != 0 ? r : 200;
    }
    C_mltmi_micrnt(m);
    if (const int refused = complete(m, remembered); refused != 0) {
      C_mltmi_miclos(m);
      V2V3MD.word(static_cast<std::size_t>(5006 + m)) = 0;
      remembered.restore();
      return refused;
    }
    remembered.restore();
    qz::dwio::forget_written(m);
    if (model != nullptr) *model = m;
    return 0;
  }

  const int m = qz::dwio::open_model(qz::dwio::initial_sizes(large));
  if (m == 0) {
    remembered.restore();
    return 200;
  }
  V2V3MD.word(static_cast<std::size_t>(5006 + m)) = 3;
  const int r = load_current_format(place, large, m, remembered);
  if (r != 0) {
    C_mltmi_miclos(m);
    V2V3MD.word(static_cast<std::size_t>(5006 + m)) = 0;
    remembered.restore();
    return r;
  }
  remembered.restore();
  qz::dwio::forget_written(m);  // a new drawing in this model number: no earlier write counts
  if (model != nullptr) *model = m;
  return 0;
}
