// Opening an indexed font file set: the control block, the headers and the
// index files of the sets asked for, read into one buffer. Every file is
// opened read-only (no writing is offered, whatever the mode).
#include <cstdlib>
#include <cstring>

#include "QZNLS/nls/font_files.h"
#include "QZNLS/nls/ix_internal.h"
#include "qznls.h"
#include "qzut1.h"
#include "winkrnl.h"

namespace {

// Releases what a failed open holds.
int fail(NlsIxBlock* b, int code) {
  // Index files are the only ones to close here, since header files are closed before any failure
  // is reported. The chain must go before the block that holds its head.
  for (NlsIxIndex& i : b->index)
    if (i.file != nullptr) std::fclose(static_cast<std::FILE*>(i.file));
  qz::nls::ix::free_chain(b);
  std::free(b);
  return code;
}

}  // namespace

// Works in two passes: the first opens the index files and adds up the sizes, the second fills one
// buffer with the headers and then the indexes. Index files stay open in the block, and the caller
// receives the block only on success.
QZ_EXTERN_C QZ_API int NLS_strk_ixopen(NlsIxBlock** block, const int* number, const int* kind, const int* sets,
                                       const int* mode, const int* style, const char* directory) {
  using namespace qz::nls::ix;
  if (block == nullptr) return -1;
  *block = nullptr;
  if (check(number, kind, sets, mode, style, directory) != 0) return -1;
  auto* b = static_cast<NlsIxBlock*>(C_subcore_malloc(sizeof(NlsIxBlock)));
  if (b == nullptr) return -9;
  // The zero fill matters to fail, which closes every index file pointer that is not null. The
  // owned flag must follow it, or it would be wiped.
  make(b, number, kind, sets, mode, style, directory);
  b->owned = 1;

  // Headers: slot 0 the single-byte set, slot 1 the user area or else the
  // double-byte set.
  int header_file[2] = {-1, -1};
  if (b->sets & kSingleSet) header_file[0] = single_file(b->style);
  if (b->sets & kUserSet) header_file[1] = kUserFile;
  else if (b->sets & kDoubleSet) header_file[1] = kDoubleFile;
  // With sets 7 and style 2 the headers come from files 18 and 15, the indexes from files 1, 15
  // and 18.
  const int index_file[3] = {(b->sets & kDoubleSet) ? kDoubleFile : -1, (b->sets & kUserSet) ? kUserFile : -1,
                             (b->sets & kSingleSet) ? single_file(b->style) : -1};
  long index_size[3] = {0, 0, 0};
  std::size_t total = 0;
  for (int h : header_file)
    if (h >= 0) total += kHeaderBytes;
  for (int i = 0; i < 3; ++i) {
    if (index_file[i] < 0) continue;
    std::FILE* f = qzk_fopen(file_name(b, 'I', index_file[i]).c_str(), "rb");
    if (f == nullptr) return fail(b, -2);
    b->index[i].file = f;
    index_size[i] = file_size(f);
    // At most 64 MiB per index keeps the size within 32 bits and three indexes below the limit of
    // chain_buffer.
    if (index_size[i] < 0 || index_size[i] > (1L << 26)) return fail(b, -3);
    // Each index takes whole pages, so 1,500 bytes reserve 2,048. The second pass must advance by
    // the same rounding to stay inside the buffer.
    total += (static_cast<std::size_t>(index_size[i]) + kPage - 1) / kPage * kPage;
  }
  unsigned char* buffer = chain_buffer(b, total);
  if (buffer == nullptr) return fail(b, -9);
  for (int slot = 0; slot < 2; ++slot) {
    if (header_file[slot] < 0) continue;
    std::FILE* f = qzk_fopen(file_name(b, 'H', header_file[slot]).c_str(), "rb");
    if (f == nullptr) return fail(b, -2);
    const bool read = std::fread(buffer, 1, kHeaderBytes, f) == static_cast<std::size_t>(kHeaderBytes);
    if (std::fclose(f) != 0) return fail(b, -4);
    if (!read) return fail(b, -3);
    b->header[slot] = buffer;
    buffer += kHeaderBytes;
  }
  for (int i = 0; i < 3; ++i) {
    if (index_file[i] < 0) continue;
    auto* f = static_cast<std::FILE*>(b->index[i].file);
    const std::size_t size = static_cast<std::size_t>(index_size[i]);
    // Reading starts at byte 0 because file_size rewound the file. An empty index is accepted and
    // keeps size 0.
    if (size > 0 && std::fread(buffer, 1, size, f) != size) return fail(b, -3);
    b->index[i].data = buffer;
    b->index[i].size = static_cast<std::int32_t>(size);
    buffer += (size + kPage - 1) / kPage * kPage;
  }
  *block = b;
  return 0;
}
