// The list one walk of the host keeps open between its calls: the list
// memory of the directory service and the handle through which its entries
// are read (not exported). Closing frees the memory on every path, so that
// no failed start or ended walk leaves a list behind.
//
// Workload: one list of a few hundred entries per walk.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "qzdrm1.h"
#include "qzidm.h"

namespace qz::drm {

// What a walk lists: server lists (groups, users), or the drawings of a
// place or files of a directory, whose counting step keeps a model list
// open in the service until it is closed.
enum class ListKind { names, models, files };

class ListWalk {
 public:
  explicit ListWalk(ListKind kind) : kind_(kind) {}
  ListWalk(const ListWalk&) = delete;
  ListWalk& operator=(const ListWalk&) = delete;

  bool is_open() const { return handle_ != 0; }
  IdmListMemory* memory() { return &list_; }
  // Prepares fresh list memory of `memory_kind` (1 or 3) and allocates it;
  // false (nothing left allocated) when the service refuses.
  bool allocate(int memory_kind) {
    if (IDM_idm_idmmem_init(&list_, memory_kind) != 1 || IDM_idm_idmmem_allocate(&list_, 1) != 1) {
      release();
      return false;
    }
    return true;
  }
  // Opens the walk over the list; false (list released) when no handle.
  bool open() {
    handle_ = IDM_idm_memarray_open(&list_);
    if (handle_ == 0) {
      release();
      return false;
    }
    return true;
  }
  // Closes the walk and the service's model list and frees the memory.
  void release() {
    if (handle_ != 0) IDM_idm_memarray_close(handle_);
    handle_ = 0;
    close_model_list();
    if (list_.slot != 0) IDM_idm_idmmem_free(&list_);
    list_ = IdmListMemory{};
  }
  void close_model_list() {
    if (kind_ == ListKind::models) IDM_idm_model_listc();
    if (kind_ == ListKind::files) IDM_idm_cmodel_listc();
  }
  // One call of a walk: mode 3 releases the list (0); mode 0 releases an
  // open list, connects the volume (60 when it cannot) and lets `start()`
  // build a new one (false: the end code, nothing left allocated); then, as
  // for any other mode, the next entry goes into `entry` (0), or the end
  // code comes back.
  template <std::size_t N, class Start>
  int step(int mode, int volume, int end_code, std::array<unsigned char, N>& entry, Start&& start) {
    if (mode == 3) {
      release();
      return 0;
    }
    if (mode == 0) {
      release();
      if (C_drm_volchk(volume) != 0) return 60;
      if (!start()) return end_code;
    }
    return next(entry) ? 0 : end_code;
  }
  // A server list (groups, users) from `list(request, 0, memory)`.
  template <class List>
  bool start_names(List&& list, const void* request) {
    if (!allocate(1)) return false;
    if (list(request, 0, &list_) != 1) {
      release();
      return false;
    }
    return open();
  }
  // A model list: `count(request, selection, &n)`, then `fetch(request,
  // {0, n}, memory)` into memory of `memory_kind`. None found: false with
  // the service's model list closed.
  template <class Count, class Fetch>
  bool start_models(Count&& count, Fetch&& fetch, const void* request, const void* selection, int memory_kind) {
    int32_t n = 0;
    const int r = count(request, selection, &n);
    if (r != 1 || n <= 0) {
      if (r == 1) close_model_list();
      return false;
    }
    if (!allocate(memory_kind)) return false;
    const int32_t range[2] = {0, n};
    if (fetch(request, range, &list_) != 1) {
      release();
      return false;
    }
    return open();
  }
  // Reads the next entry into `entry`; false at the end (the walk is then
  // released).
  template <std::size_t N>
  bool next(std::array<unsigned char, N>& entry) {
    if (handle_ == 0) return false;
    entry.fill(0);
    const int n = kind_ == ListKind::files ? IDM_idm_memarray_readsc(handle_, entry.data(), 1)
                                           : IDM_idm_memarray_reads(handle_, entry.data(), 1);
    if (n == 1) return true;
    release();
    return false;
  }

 private:
  ListKind kind_;
  IdmListMemory list_{};
  int32_t handle_ = 0;
};

// Copies a zero-terminated text of at most `width` bytes from a record
// into out (room width + 1).
inline void copy_text(char* out, const unsigned char* record, std::size_t width) {
  std::size_t n = 0;
  while (n < width && record[n] != 0) ++n;
  std::memcpy(out, record, n);
  out[n] = '\0';
}

// The same from a caller's zero-terminated text (null: empty).
inline void copy_text(char* out, const char* text, std::size_t width) {
  copy_text(out, reinterpret_cast<const unsigned char*>(text != nullptr ? text : ""), width);
}

// Empties a name out-argument of `room` bytes (its first bytes zeroed).
inline void empty_name(char* out, std::size_t room) {
  if (out != nullptr) std::memset(out, 0, room < 4 ? room : 4);
}

}  // namespace qz::drm
