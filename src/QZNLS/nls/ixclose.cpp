// Closing an indexed font file set.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QZNLS/nls/ix_internal.h"
#include "qznls.h"

// Closes the data and index files, frees the buffers and invalidates the block. A failed close or
// rewind is only noted, so the remaining files are still released.
QZ_EXTERN_C QZ_API int NLS_strk_ixclose(NlsIxBlock** block, const void* /*unused*/) {
  using namespace qz::nls::ix;
  if (block == nullptr || !valid(*block)) return -1;
  NlsIxBlock* b = *block;
  bool close_failed = false, rewind_failed = false;
  for (void*& f : b->data_file) {
    if (f != nullptr && std::fclose(static_cast<std::FILE*>(f)) != 0) close_failed = true;
    f = nullptr;
  }
  for (NlsIxIndex& i : b->index) {
    if (i.file == nullptr) continue;
    auto* f = static_cast<std::FILE*>(i.file);
    if (std::fseek(f, 0, SEEK_SET) != 0 && errno != EACCES) rewind_failed = true;
    if (std::fclose(f) != 0) close_failed = true;
    i.file = nullptr;
  }
  free_chain(b);
  // A block in the caller's memory outlives this call; without its tag, later calls refuse it.
  std::memset(b->tag, 0, sizeof b->tag);
  if (b->owned) std::free(b);
  *block = nullptr;
  // A failed close outranks a failed rewind.
  return close_failed ? -4 : rewind_failed ? -103 : 0;
}
