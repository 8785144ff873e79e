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

// Empties a name out-argument of `room` bytes (its first bytes zeroed).
inline void empty_name(char* out, std::size_t room) {
  if (out != nullptr) std::memset(out, 0, room < 4 ? room : 4);
}

}  // namespace qz::drm
