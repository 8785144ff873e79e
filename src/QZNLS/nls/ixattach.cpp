// Loading data files of an indexed font file set into memory. Each size is
// the one the index files give for the data file, bounded by the file's
// real size before the buffer is sized.
//
// Workload: a few calls per font open; each reads up to seven files whole.
#include <cstring>

#include "QZNLS/nls/font_files.h"
#include "QZNLS/nls/ix_internal.h"
#include "qznls.h"
#include "winkrnl.h"

QZ_EXTERN_C QZ_API int NLS_strk_ixattach(NlsIxBlock** block, const int* selection, const int* x, void* buffer,
                                         const int* size) {
  using namespace qz::nls::ix;
  if (block == nullptr || !valid(*block) || selection == nullptr || x == nullptr || size == nullptr) return -1;
  NlsIxBlock* b = *block;
  if (b->mode != 0) return -10;
  if (*selection < 1 || *selection > 127 || (*x != 0 && *x != 1) || *size < 0) return -1;
  if ((*size == 0) != (buffer == nullptr)) return -1;
  int wanted[7];
  int count = 0;
  for (int bit = 0; bit < 5; ++bit)
    if ((*selection & (1 << bit)) && (b->sets & kDoubleSet)) wanted[count++] = bit + 1;
  if ((*selection & 0x20) && (b->sets & kUserSet)) wanted[count++] = 15;
  if ((*selection & 0x40) && (b->sets & kSingleSet)) wanted[count++] = 16;
  // The sizes come from the index files. Each data file is opened and its
  // real size taken first: before the library sizes a buffer of its own, a
  // file that cannot be opened (-2) or is shorter than its index says (-3)
  // is refused, so that an index cannot make it allocate more than the
  // files hold. Into the caller's buffer the checks come in their usual
  // order: the buffer's size (-8), then each file as it is read.
  std::int64_t total = 0;
  std::int64_t sizes[7] = {};
  int refused[7] = {};
  qz::nls::fonts::File files[7];
  for (int i = 0; i < count; ++i) {
    if (b->data[wanted[i]].data != nullptr) continue;
    sizes[i] = data_file_size(b, wanted[i]);
    if (sizes[i] == 0) continue;
    files[i].reset(qzk_fopen(file_name(b, 'D', wanted[i]).c_str(), "rb"));
    const long real = files[i] ? file_size(files[i].get()) : -1;
    if (!files[i]) refused[i] = -2;
    else if (real < 0 || sizes[i] > real) refused[i] = -3;
    total += (sizes[i] + kPage - 1) / kPage * kPage;
  }
  if (total == 0) return 0;
  unsigned char* place;
  if (buffer != nullptr) {
    if (*size < total) return -8;
    place = static_cast<unsigned char*>(buffer);
  } else {
    for (int r : refused)
      if (r != 0) return r;
    place = chain_buffer(b, static_cast<std::size_t>(total) + 8);
    if (place == nullptr) return -9;
  }
  for (int i = 0; i < count; ++i) {
    if (sizes[i] == 0) continue;
    if (refused[i] == -2) return -2;
    std::FILE* f = files[i].release();
    const std::size_t n = static_cast<std::size_t>(sizes[i]);
    const bool read = refused[i] == 0 && std::fread(place, 1, n, f) == n;
    if (std::fclose(f) != 0) return -4;
    if (!read) return -3;
    b->data[wanted[i]].data = place;
    b->data[wanted[i]].size = static_cast<std::int32_t>(n);
    place += (n + kPage - 1) / kPage * kPage;
  }
  return static_cast<int>(total);
}
