// Internal helpers of the indexed font files (see ix_internal.h).
#include "QZNLS/nls/ix_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "QZNLS/nls/font_files.h"
#include "qzut1.h"

namespace qz::nls::ix {

// Supplies the checks, path building and memory handling behind the indexed font calls. A block is
// usable once make has zero-filled it and written the tag that valid compares. Buffers hang on a
// linked chain owned by the block, while header, index and data entries merely point into them, so
// free_chain must clear those pointers too. data_file_size reads the loaded indexes and gives 0
// without them.
bool valid(const NlsIxBlock* b) { return b != nullptr && std::memcmp(b->tag, kTag, 4) == 0; }

int check(const int* number, const int* kind, const int* sets, const int* mode, const int* style, const char* directory) {
  if (!number || !kind || !sets || !mode || !style || !directory) return -1;
  if (*number < 0 || *number > 99) return -1;
  if (*kind != 0 && *kind != 1) return -1;
  if (*sets < 1 || *sets > 7) return -1;
  if (*mode < 0 || *mode > 2) return -1;
  // The style counts only with the single-byte set; otherwise any value passes and make stores 0.
  if ((*sets & kSingleSet) && (*style < 0 || *style > 4)) return -1;
  if (std::strlen(directory) > static_cast<std::size_t>(kMaxDirectory)) return -1;
  return 0;
}

int make(NlsIxBlock* b, const int* number, const int* kind, const int* sets, const int* mode, const int* style,
         const char* directory) {
  if (b == nullptr || check(number, kind, sets, mode, style, directory) != 0) return -1;
  std::memset(b, 0, sizeof *b);
  std::memcpy(b->tag, kTag, 4);
  std::snprintf(b->path, sizeof b->path, "%s\\N%02d%c", directory, *number, *kind == 1 ? 'K' : 'S');
  b->sets = *sets;
  b->mode = *mode;
  b->style = (*sets & kSingleSet) ? *style : 0;
  return 0;
}

std::string file_name(NlsIxBlock* b, char part, int number) {
  const char* ext = part == 'H' ? "FNH" : part == 'I' ? "FNI" : "FND";
  std::snprintf(b->full_path, sizeof b->full_path, "%s%c%02d.%s", b->path, part, number, ext);
  return b->full_path;
}

unsigned char* chain_buffer(NlsIxBlock* b, std::size_t size) {
  constexpr std::size_t kHead = 16;  // next buffer, then the size
  if (size > (std::size_t{1} << 30)) return nullptr;
  auto* node = static_cast<unsigned char*>(C_subcore_malloc(kHead + size));
  if (node == nullptr) return nullptr;
  std::memset(node, 0, kHead + size);
  // The new node points to the former head, so the chain runs from newest to oldest.
  std::memcpy(node, &b->chain, sizeof(void*));
  const std::uint64_t s = size;
  std::memcpy(node + 8, &s, sizeof s);
  b->chain = node;
  return node + kHead;
}

void free_chain(NlsIxBlock* b) {
  void* node = b->chain;
  while (node != nullptr) {
    void* next;
    // The link lies inside the node and must be read before the node is freed.
    std::memcpy(&next, node, sizeof next);
    std::free(node);
    node = next;
  }
  b->chain = nullptr;
  b->header[0] = b->header[1] = nullptr;
  for (NlsIxIndex& i : b->index) {
    i.data = nullptr;
    i.size = 0;
  }
  for (NlsIxData& d : b->data) d = NlsIxData{};
}

std::int64_t data_file_size(const NlsIxBlock* b, int n) {
  std::int64_t size = 0;
  for (const NlsIxIndex& i : b->index) {
    if (i.data == nullptr || i.size < kFirstDescriptor) continue;
    const int count = i.data[6];
    for (int s = 0; s < count; ++s) {
      const std::int64_t at = kFirstDescriptor + std::int64_t{kDescriptorBytes} * s;
      // A descriptor count larger than the index holds ends here: the third descriptor starts at
      // 176 and needs 256 bytes.
      if (at + kDescriptorBytes > i.size) break;
      const unsigned char* d = i.data + at;
      // The largest value among the matching segments wins, with the top bit masked off.
      if (data_file_of(d[0]) == n) size = std::max<std::int64_t>(size, fonts::be32(d + 20) & 0x7FFFFFFF);
    }
  }
  return size;
}

long file_size(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

}  // namespace qz::nls::ix
