// The storage calls of one stored drawing, by volume kind: native volumes
// use the C_dwg_ / C_apl_ calls with host, path part, group, user and the
// drawing name; operating-system-directory volumes the _c_ twins with host,
// directory (the user argument) and the file name of C_dwio_exosnm mode 1.
// A handle opened through DrawingFile is closed when the object goes.
//
// Workload: a few calls per drawing load, filing or record transfer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "qzdrm1.h"
#include "qzincl.h"
#include "qznet.h"

namespace qz::dwio {

inline constexpr int kNative = 0, kCounterpart = 1, kDirectory = 2;

// A storage result of 100 or more is a warning: the step succeeded.
inline bool failed(int r) { return r != 0 && r < 100; }

// The older-format loader's or writer's result as the drawing file
// functions' code; 600 takes the storage result it left in V2V3MD word
// 6011.
inline int my_retcvt(int code) {
  switch (code) {
    case 0: return 0;
    case 2: return 200;
    case 5: return 300;
    case 100: return 10;
    case 300: return 100;
    case 500: return 99;
    case 600: {
      const int r = V2V3MD.word(6011);
      if (r == 0 || r == 31) return 31;
      if (r == 60 || r == 65) return r;
      return 99;
    }
    case 900: return 40;
    default: return 99;
  }
}

// The drawing's place in the store.
struct DrawingPlace {
  int kind = kNative;
  const char* host = "";
  const char* path = "";
  const char* group = "";
  const char* user = "";   // user, or the directory of a directory volume
  std::array<char, QZ_DWIO_FILE_NAME + 20> name{};  // drawing name (native) or file name (directory)

  DrawingPlace(int k, const char* h, const char* p, const char* g, const char* u, const char* n)
      : kind(k), host(h ? h : ""), path(p ? p : ""), group(g ? g : ""), user(u ? u : "") {
    if (n == nullptr) return;
    if (kind == kDirectory) {
      std::array<char, 21> drawing{};
      for (std::size_t i = 0; i < 20 && n[i] != '\0'; ++i) drawing[i] = n[i];
      C_dwio_exosnm(1, drawing.data(), name.data());
    } else {
      for (std::size_t i = 0; i < 20 && n[i] != '\0'; ++i) name[i] = n[i];
    }
  }

  int open_read(int32_t* handle) const {
    char attributes[10] = {};
    return kind == kDirectory ? C_dwg_c_open(host, user, name.data(), 2, attributes, 2, 1, handle)
                              : C_dwg_open(host, path, group, user, name.data(), 2, attributes, 2, 1, handle);
  }
  int read(int32_t handle, void* buffer, int count, int32_t* got) const {
    return kind == kDirectory ? C_dwg_c_read(handle, buffer, count, got) : C_dwg_read(handle, buffer, count, got);
  }
  int close(int32_t handle) const { return kind == kDirectory ? C_dwg_c_close(handle) : C_dwg_close(handle); }
  int record_info(int record, int32_t information[2]) const {
    return kind == kDirectory ? C_apl_c_getcmi(host, user, name.data(), record, information)
                              : C_apl_getcmi(host, path, group, user, name.data(), record, information);
  }
  int open_record(int record, int access, int compress, int length, int32_t* handle) const {
    return kind == kDirectory
               ? C_apl_c_opnapd(host, user, name.data(), record, access, compress, length, handle)
               : C_apl_opnapd(host, path, group, user, name.data(), record, access, compress, length, handle);
  }
};

// A drawing file open for reading; closed (result ignored) unless close()
// was called.
class DrawingFile {
 public:
  explicit DrawingFile(const DrawingPlace& place) : place_(place) {}
  DrawingFile(const DrawingFile&) = delete;
  DrawingFile& operator=(const DrawingFile&) = delete;
  ~DrawingFile() { close(); }
  int open() {
    close();
    int32_t h = 0;
    const int r = place_.open_read(&h);
    if (!failed(r)) handle_ = h;
    return r;
  }
  bool is_open() const { return handle_ >= 0; }
  // Reads exactly count bytes: 0, the storage failure, or 4 for a short read.
  int read_exact(void* buffer, int count) {
    int32_t got = 0;
    const int r = place_.read(handle_, buffer, count, &got);
    if (failed(r)) return r;
    return got == count ? 0 : 4;
  }
  int close() {
    if (handle_ < 0) return 0;
    const int r = place_.close(handle_);
    handle_ = -1;
    return r;
  }

 private:
  const DrawingPlace& place_;
  int32_t handle_ = -1;
};

// An application-data record open through the storage service; closed
// (result ignored) when the object goes.
class RecordHandle {
 public:
  RecordHandle() = default;
  RecordHandle(const RecordHandle&) = delete;
  RecordHandle& operator=(const RecordHandle&) = delete;
  ~RecordHandle() { close(); }
  // compress: the form of the record, 1 for the arrays of a compressed
  // drawing (records 5001 and 5002), 0 for the others.
  int open(const DrawingPlace& place, int record, int access, int length, int compress = 0) {
    int32_t h = 0;
    const int r = place.open_record(record, access, compress, length, &h);
    if (!failed(r)) handle_ = h;
    return r;
  }
  // Reads exactly count bytes: 0, the storage failure, or 4 for a short read.
  int read_exact(void* buffer, int count) {
    int32_t got = 0;
    const int r = C_apl_redapd(handle_, buffer, count, &got);
    if (failed(r)) return r;
    return got == count ? 0 : 4;
  }
  int32_t handle() const { return handle_; }
  int close() {
    if (handle_ < 0) return 0;
    int32_t status = 0;
    const int r = C_apl_clsapd(handle_, &status);
    handle_ = -1;
    return r;
  }

 private:
  int32_t handle_ = -1;
};

}  // namespace qz::dwio
