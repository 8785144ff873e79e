// The drawing file writer: an open model turned into its stored form
// (specific dimension type codes, texts in the common code, version text,
// deleted data erased and the arrays packed), its parameter block filled
// with the filing stamps, and the file written big-endian, plain or with
// the arrays in application-data records 5001 and 5002; older model types
// go to the older-format writer. On every exit after the text conversion
// the texts are turned back, the group words of the model and the current
// group restored, and the current and active models made as they were.
//
// The storage service replaces the stored drawing only when a store is
// complete (a plain file at its close, a compressed one at the end of its
// bracket), so a write failing midway leaves the stored drawing as it was;
// the end of the bracket is a step like any other and its failure is the
// write's.
//
// Workload: one call per filing; the arrays are swapped twice and written
// with one storage call each, straight from the model's storage.
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "QZDRM1/internal/drawing_store.h"
#include "QZDRM1/internal/new_model.h"
#include "QZDRM1/internal/written_drawings.h"
#include "qz2r01.h"
#include "qzcvt.h"
#include "qzdm.h"
#include "qzdrm1.h"
#include "qzin.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznls.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "sysrt_files.h"

namespace qz::dwio {
namespace {
// One slot per model number.
std::array<std::optional<WrittenDrawing>, qz::kMaxModel + 1>& written() {
  static std::array<std::optional<WrittenDrawing>, qz::kMaxModel + 1> w;
  return w;
}
bool model_number(int m) { return m >= 1 && m <= qz::kMaxModel; }
}  // namespace

void remember_written(int m, const WrittenDrawing& w) {
  if (model_number(m)) written()[static_cast<std::size_t>(m)] = w;
}
void forget_written(int m) {
  if (model_number(m)) written()[static_cast<std::size_t>(m)].reset();
}
std::optional<WrittenDrawing> written_for(int m, int kind, const std::string& host, const std::string& path,
                                          const std::string& group, const std::string& user,
                                          const std::string& file) {
  if (!model_number(m) || !written()[static_cast<std::size_t>(m)]) return std::nullopt;
  const WrittenDrawing& w = *written()[static_cast<std::size_t>(m)];
  if (w.kind != kind || w.host != host || w.path != path || w.group != group || w.user != user || w.file != file)
    return std::nullopt;
  return w;
}

}  // namespace qz::dwio

namespace {

using qz::dwio::failed;

// Block offsets of the DrawingParameterBlock.
constexpr std::size_t kPassword = 8, kName = 20, kType = 60, kPlotFlag = 64, kSecurity = 65, kRaster = 67,
                      kCompat = 68, kText = 84, kCreation = 184, kUpdate = 204, kPlotInts = 224, kPlotDoubles = 232,
                      kPlotText = 320;
constexpr std::uint32_t kPlotMarker = 0xFDEA0000u;  // upper halfwords of the first plot double in a file
constexpr int kWarningFlag = 13266;                 // ERRUTCM word the older-format writer sets
constexpr int kOlderWarning = 114;
constexpr int kShortWrite = 99;                     // a write that wrote fewer bytes than asked

void put_be32(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// A storage result as the writer's code: warnings succeed.
int storage_code(int r) {
  if (!failed(r)) return 0;
  return (r == 31 || r == 60 || r == 65) ? r : 99;
}

using qz::dwio::my_retcvt;

// The four group words of model m in GPCOM and the current group of
// GPCOM2, kept around the write.
class GroupWords {
 public:
  explicit GroupWords(int m) : first_(967 + 4 * static_cast<std::size_t>(m - 1)) {
    for (std::size_t i = 0; i < 4; ++i) words_[i] = GPCOM.word(first_ + i);
    current_ = GPCOM2.word(9);
  }
  void restore() const {
    for (std::size_t i = 0; i < 4; ++i) GPCOM.word(first_ + i) = words_[i];
    GPCOM2.word(9) = current_;
  }

 private:
  std::size_t first_;
  std::array<std::int32_t, 4> words_{};
  std::int32_t current_ = 0;
};

// The place and file of the write, by volume kind.
struct Target {
  int kind;
  const char* host;
  const char* path;
  const char* group;
  const char* user;  // user, or the directory of a directory volume
  std::array<char, QZ_DWIO_FILE_NAME + 20> file{};

  int open(char* attributes, int total, int32_t* handle) const {
    return kind == qz::dwio::kDirectory
               ? C_dwg_c_open(host, user, file.data(), 1, attributes, 1, total, handle)
               : C_dwg_open(host, path, group, user, file.data(), 1, attributes, 1, total, handle);
  }
  // A write that reports fewer bytes written than asked (with success or a
  // warning) failed: the file would lack the rest.
  int write(int32_t handle, const void* bytes, int count) const {
    int32_t written = 0;
    const int r = kind == qz::dwio::kDirectory ? C_dwg_c_write(handle, bytes, count, &written)
                                               : C_dwg_write(handle, bytes, count, &written);
    if (!failed(r) && written != count) return kShortWrite;
    return r;
  }
  int close(int32_t handle) const {
    return kind == qz::dwio::kDirectory ? C_dwg_c_close(handle) : C_dwg_close(handle);
  }
  int open_record(int record, int length, int32_t* handle) const {
    return kind == qz::dwio::kDirectory ? C_apl_c_opnapd(host, user, file.data(), record, 2, 1, length, handle)
                                        : C_apl_opnapd(host, path, group, user, file.data(), record, 2, 1, length,
                                                       handle);
  }
};

// Words 1 to count of the current model's header array (which 0) or data
// array (which 1).
const std::int32_t* array_storage(int which) {
  const qz::ModelSlot* s = MD.slot(MD.current());
  return which == 0 ? s->header_block : s->data_block;
}

// Writes words 1 to count of an array into the open file with one write.
int my_vmiwrt(const Target& t, int32_t handle, int which, int count) {
  if (count <= 0) return 0;
  return t.write(handle, array_storage(which), 4 * count);
}

// Writes words 1 to count of an array as record 5001 (which 0) or 5002:
// open, write, close; the first failure (1 to 99), else the close's result.
int my_vmiwrt_cmprs(const Target& t, int which, int count) {
  int32_t handle = 0;
  const int length = 4 * std::max(count, 0);
  const int r = t.open_record(which == 0 ? 5001 : 5002, length, &handle);
  if (failed(r)) return r;
  const int w = count > 0 ? C_apl_wrtapd(handle, array_storage(which), length) : 0;
  int32_t status = 0;
  const int c = C_apl_clsapd(handle, &status);
  return failed(w) ? w : c;
}

// Version-text direction of step 6: 1 when the creator's or updater's ID
// is the blank identity of an older system, else 2 when the first version
// text of the model header is empty, else 1.
int version_direction(const unsigned char* block, int m) {
  static constexpr unsigned char kOlderId[8] = {0, 0, 0, 0, 0, 0, ' ', ' '};
  if (std::memcmp(block + kCreation, kOlderId, 8) == 0 || std::memcmp(block + kUpdate, kOlderId, 8) == 0) return 1;
  const ElementPointer header{m, 1};
  std::int32_t words[10] = {};
  if (C_mgqry_retrve_l(&header, 10, 3, words) != 0) return 1;
  unsigned char byte0 = 0;
  std::memcpy(&byte0, &words[9], 1);
  return byte0 == 0 ? 2 : 1;
}

// Fills the stamps, security, plot, type and compatibility fields of the
// model's block (steps 10 to 15).
void fill_block(int m, unsigned char* b, const char* name) {
  std::memset(b + kName, ' ', 20);
  for (std::size_t i = 0; name != nullptr && i < 20 && name[i] != '\0'; ++i) b[kName + i] = name[i];
  // The records are read into buffers of their own and then placed: the
  // model table may keep them in this very block.
  char text[100];
  if (C_mltmi_drmtxt(0, m, text) == 0) std::memcpy(b + kText, text, sizeof text);

  // Update stamp.
  char uid[8] = {}, time[4] = {}, date[8] = {}, attributes[3] = {};
  C_mltmi_drmlog(0, m, 1, uid, time, date, attributes);
  if (C_init1_flgfldat(2) == 0) {
    int t[6] = {};
    SYS_env_date(1, t);
    char tt[8] = {}, dd[16] = {};
    std::snprintf(tt, sizeof tt, "%02d%02d", t[3] % 100, t[4] % 100);
    std::snprintf(dd, sizeof dd, "%04d%03d ", t[0] % 10000, t[2] % 1000);
    std::memcpy(time, tt, 4);
    std::memcpy(date, dd, 8);
    C_mltmi_drmlog(1, m, 1, uid, time, date, attributes);
  }
  if (C_init1_flgfluid(2) == 0) std::memcpy(uid, C_drm_cfguid(), 8);
  std::memcpy(b + kUpdate, uid, 8);
  std::memcpy(b + kUpdate + 8, time, 4);
  std::memcpy(b + kUpdate + 12, date, 8);

  // Creation stamp: a model never stored takes the update stamp.
  std::int32_t stamp[6] = {};
  C_mltmi_miqtim(m, stamp);
  std::int64_t sum = 0;
  for (const std::int32_t v : stamp) sum += v;
  char cuid[8] = {}, ctime[4] = {}, cdate[8] = {}, cattributes[3] = {};
  C_mltmi_drmlog(0, m, 0, cuid, ctime, cdate, cattributes);
  if (sum == 0) C_mltmi_drmlog(1, m, 0, uid, time, date, cattributes);
  C_mltmi_drmlog(0, m, 0, cuid, ctime, cdate, cattributes);
  std::memcpy(b + kCreation, cuid, 8);
  std::memcpy(b + kCreation + 8, ctime, 4);
  std::memcpy(b + kCreation + 12, cdate, 8);

  char security = 0, password[8];
  if (C_mltmi_drmsec(0, m, &security, password) == 0) {
    b[kSecurity] = static_cast<unsigned char>(security);
    std::memcpy(b + kPassword, password, sizeof password);
  }
  std::int32_t ints[2] = {};
  double plot[qz::mlt::kPlotReals] = {};
  char plot_flag = 0, plot_text[40];
  if (C_mltmi_drmplt(0, m, ints, &plot_flag, plot, plot_text) == 0) {
    std::memcpy(b + kPlotInts, ints, sizeof ints);
    b[kPlotFlag] = static_cast<unsigned char>(plot_flag);
    std::memcpy(b + kPlotDoubles, plot, sizeof plot);
    std::memcpy(b + kPlotText, plot_text, sizeof plot_text);
  }

  const std::int32_t type = MDINF2.word(1);
  std::memcpy(b + kType, &type, 4);
  C_cmpat_drmfck(reinterpret_cast<char*>(b + kCompat));
  const auto level = static_cast<std::uint16_t>(MDINF2.word(0) & 0xFFFF);
  const unsigned char level_bytes[2] = {static_cast<unsigned char>(level & 0xFF),
                                        static_cast<unsigned char>(level >> 8)};
  if (b[kCompat + 12] == 0 && b[kCompat + 13] == 0) std::memcpy(b + kCompat + 12, level_bytes, 2);
  std::memcpy(b + kCompat + 14, level_bytes, 2);
  b[kCompat + 10] = 0x81;
  b[kCompat + 11] = 0x81;

  ElementPointer raster{};
  b[kRaster] = C_raster_gtptr(&raster) == 0 ? '1' : ' ';
}

// The 20-byte header and the 404 bytes of block and model word as the file
// holds them: big-endian numbers, the plot marker on the first double.
std::array<unsigned char, 424> file_head(const unsigned char* block, std::int64_t total, int parameters, int hend,
                                         int dend, bool compressed) {
  std::array<unsigned char, 424> f{};
  put_be32(&f[0], static_cast<std::uint32_t>(total));
  put_be32(&f[4], static_cast<std::uint32_t>(parameters));
  put_be32(&f[8], static_cast<std::uint32_t>(compressed ? 1 : hend));
  put_be32(&f[12], static_cast<std::uint32_t>(compressed ? 1 : dend));
  put_be32(&f[16], 0);
  unsigned char* b = &f[QZ_DWIO_HEADER_BYTES];
  std::memcpy(b, block, QZ_DWIO_BLOCK_BYTES);
  for (std::size_t i = 0; i < 2; ++i) {
    std::uint32_t v = 0;
    std::memcpy(&v, block + kPlotInts + 4 * i, 4);
    put_be32(b + kPlotInts + 4 * i, v);
  }
  for (std::size_t i = 0; i < qz::mlt::kPlotReals; ++i) {
    std::uint32_t half[2];
    std::memcpy(half, block + kPlotDoubles + 8 * i, 8);
    if (i == 0) {
      for (std::uint32_t& h : half) h = (h & 0xFFFFu) | kPlotMarker;
    }
    for (std::size_t k = 0; k < 2; ++k) put_be32(b + kPlotDoubles + 8 * i + 4 * k, half[k]);
  }
  const std::int32_t model_word = MODEL.word(3);
  put_be32(&f[QZ_DWIO_HEADER_BYTES + QZ_DWIO_BLOCK_BYTES], static_cast<std::uint32_t>(model_word));
  return f;
}

// Steps 16 to 18 for the current format: the file name, the open, the
// header, block and arrays, the close and the end of a compressed bracket.
int write_current(int m, int kind, int compress, const char* host, const char* path, const char* group,
                  const char* user, const char* name, unsigned char* block) {
  Target t{kind, host != nullptr ? host : "", path != nullptr ? path : "", group != nullptr ? group : "",
           user != nullptr ? user : ""};
  {
    std::array<char, 21> drawing{};
    for (std::size_t i = 0; name != nullptr && i < 20 && name[i] != '\0'; ++i) drawing[i] = name[i];
    if (kind == qz::dwio::kNative) std::memcpy(t.file.data(), drawing.data(), drawing.size());
    else C_dwio_exosnm(1, drawing.data(), t.file.data());
  }
  const bool compressed = compress != 0;
  const int hend = MODEL.word(4), dend = MODEL.word(2);
  const qz::ModelSlot* slot = MD.slot(m);
  if (hend < 1 || dend < 1 || static_cast<std::uint32_t>(hend - 1) > slot->header_capacity ||
      static_cast<std::uint32_t>(dend - 1) > slot->data_capacity)
    return 99;  // the model's ends do not fit its arrays: nothing written
  // In a plain file an end of 1 would mark its array as kept in a record:
  // an empty array is written only compressed, never as a file that reads
  // back as another drawing.
  if (!compressed && (hend == 1 || dend == 1)) return 99;
  const std::int64_t total = 424 + 4 * std::int64_t{hend - 1} + 4 * std::int64_t{dend - 1};
  // The file always carries the 400-byte block, whatever the size record says.
  const int parameters = QZ_DWIO_BLOCK_BYTES;

  char attributes[10];
  std::memcpy(attributes, block + kPlotFlag, 4);
  std::memset(attributes + 4, '.', 6);

  if (compressed && failed(C_dwg_v4dwgbgn(0))) return 99;
  int code = 0;
  int32_t handle = 0;
  bool open = false;
  int r = t.open(attributes, static_cast<int>(total), &handle);
  if (failed(r)) {
    code = storage_code(r);
  } else {
    open = true;
    const std::array<unsigned char, 424> head = file_head(block, total, parameters, hend, dend, compressed);
    r = t.write(handle, head.data(), static_cast<int>(head.size()));
    if (failed(r)) code = storage_code(r);
  }
  if (code == 0) {
    C_dwgswap(2, hend, dend);
    if (!compressed) {
      r = my_vmiwrt(t, handle, 0, hend - 1);
      if (!failed(r)) r = my_vmiwrt(t, handle, 1, dend - 1);
    } else {
      open = false;
      r = t.close(handle);
      if (!failed(r)) r = my_vmiwrt_cmprs(t, 0, hend - 1);
      if (!failed(r)) r = my_vmiwrt_cmprs(t, 1, dend - 1);
    }
    C_dwgswap(1, hend, dend);
    if (failed(r)) code = storage_code(r);
  }
  if (open) {
    const int rc = t.close(handle);
    if (code == 0 && rc != 0) code = failed(rc) ? storage_code(rc) : 99;
  }
  if (compressed) {
    const int re = C_dwg_v4dwgend(0);
    if (code == 0 && failed(re)) code = storage_code(re);
  }
  if (code == 0) {
    qz::dwio::WrittenDrawing w;
    w.kind = kind;
    w.host = t.host;
    w.path = t.path;
    w.group = t.group;
    w.user = t.user;
    w.file = t.file.data();
    w.total = total;
    w.parameters = parameters;
    w.header_end = hend;
    w.data_end = dend;
    w.compressed = compressed;
    qz::dwio::remember_written(m, w);
  }
  return code;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_dwio_misave(int kind, int compress, int model, const char* host, const char* path,
                                     const char* group, const char* user, const char* name) {
  if (MD.in_use(model) != 1 || MD.parameter_block(model) == nullptr) return 1;
  qz::dwio::forget_written(model);
  const qz::dwio::RememberedModels remembered;
  C_mltmi_miactv(model);
  C_mltmi_micrnt(model);
  C_cvt_vtmax(1);
  C_utdim_cvdimtyp(1);
  NLS_code_cnvmain(1, model);

  unsigned char* block = MD.parameter_block(model);
  std::optional<GroupWords> groups;
  // Every exit from here: texts back, group words back, models as they were.
  const auto finish = [&](int code) {
    C_mltmi_micrnt(model);
    NLS_code_cnvmain(0, model);
    if (groups) groups->restore();
    remembered.restore();
    return code;
  };

  int direction = version_direction(block, model);
  C_mltmi_micrnt(model);
  C_merpl_verson(&direction);

  C_mltmi_micrnt(model);
  const int type = C_sgldbl_qrymtype();
  if (kind == qz::dwio::kCounterpart && type == 3) return finish(592);
  if (kind == qz::dwio::kDirectory && type != 3) return finish(792);

  groups.emplace(model);
  C_cmpat_drmfldl();
  ERRUTCM.word(kWarningFlag) = 0;
  C_mltmi_micrnt(model);

  if (type == 1 || type == 2) {
    const int r = my_retcvt(C_V2_misave(model, host, path, group, user, name));
    if (r == 0 && ERRUTCM.word(kWarningFlag) == 1) C_errut_warning_set(kOlderWarning);
    return finish((r == 0 || r == 31 || r == 60 || r == 65) ? r : 99);
  }

  fill_block(model, block, name);
  C_mltmi_micrnt(model);
  return finish(write_current(model, kind, compress, host, path, group, user, name, block));
}
