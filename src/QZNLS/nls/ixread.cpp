// Reading the record of a key from an indexed font file set: the segment of
// the key in its index, the entry of the key, and the record from the loaded
// data file or from the file itself.
#include <cstring>

#include "QZNLS/nls/font_files.h"
#include "QZNLS/nls/ix_internal.h"
#include "qznls.h"
#include "winkrnl.h"

namespace {

// The descriptor of the first segment of the index that encloses the key.
const unsigned char* find_segment(const NlsIxIndex& index, int key) {
  using namespace qz::nls::ix;
  using qz::nls::fonts::be16;
  // A missing index, or one shorter than its header, counts as no segment; the caller turns the
  // nullptr into -11.
  if (index.data == nullptr || index.size < kFirstDescriptor) return nullptr;
  const int count = index.data[6];
  for (int s = 0; s < count; ++s) {
    const std::int64_t at = kFirstDescriptor + std::int64_t{kDescriptorBytes} * s;
    // A descriptor count larger than the index can hold ends the search here, before bytes past
    // the end are read.
    if (at + kDescriptorBytes > index.size) return nullptr;
    const unsigned char* d = index.data + at;
    if (static_cast<int>(be16(d + 30)) <= key && key <= static_cast<int>(be16(d + 34))) return d;
  }
  return nullptr;
}

}  // namespace

QZ_EXTERN_C QZ_API int NLS_strk_ixread(NlsIxBlock** block, const int* kind, const int* key, const int* x, void* out,
                                       const int* out_size, const int* with_header) {
  using namespace qz::nls::ix;
  using qz::nls::fonts::be16;
  using qz::nls::fonts::be32;
  if (block == nullptr || !valid(*block) || !kind || !key || !x || !out || !out_size || !with_header) return -1;
  NlsIxBlock* b = *block;
  if (b->mode != 0) return -10;
  const int k = *key;
  if (*kind == 0) {
    if (!(b->sets & kSingleSet)) return -1;
    if (b->style == 2 && k > 0x7F) return -11;
  } else if (*kind == 1) {
    if (!(b->sets & (user_code(k) ? kUserSet : kDoubleSet))) return -1;
  } else {
    return -1;
  }
  if (k < 0 || k > 0xFFFF || (*kind == 0 && k > 0xFF)) return -1;
  if ((*x != 0 && *x != 1) || (*with_header != 0 && *with_header != 1)) return -1;
  // The 8 bytes are a floor for the record part, so the header copy below fits; the real record
  // length is checked once it is known.
  if (*out_size < (*with_header ? kHeaderBytes + 8 : 8)) return -8;

  const NlsIxIndex& index = b->index[*kind == 0 ? kExtraIndex : user_code(k) ? kUserIndex : kStandardIndex];
  const unsigned char* d = find_segment(index, k);
  if (d == nullptr) return -11;
  const int type = d[0];
  const std::int64_t declared = be32(d + 20) & 0x7FFFFFFF;
  // The top bit is masked off first, so 0x80000000 counts as zero too. Type 15 may declare zero.
  if (type != 15 && declared == 0) return -7;
  std::int64_t entry;
  if (*kind == 0) {
    // Entries count from 1 and the address below takes the 1 off again, so a single-byte key
    // indexes the table directly, whatever the first key of its segment.
    entry = k + 1;
  } else if (k == 0x4040) {
    entry = 1;
  } else {
    const int first = k >> 8, second = k & 0xFF;
    const int segment_first = static_cast<int>(be16(d + 30)) >> 8;
    if (k <= 0x41A0 || k >= 0xFEFF || second < 0xA1 || second > 0xFE || first < segment_first) return -11;
    // Each first byte has 94 entries, for second bytes 0xA1 to 0xFE. In a segment starting at
    // first byte 0x41, key 0x42A3 gives 3 + 1 * 94 = 97, which lies 4 * 96 = 384 bytes into the
    // table.
    entry = (second - 0xA0) + std::int64_t{first - segment_first} * 94;
  }
  const std::int64_t at = std::int64_t{be32(d + 36)} + 4 * (entry - 1);
  if (at < 0 || at + 4 > index.size) return -8;
  const std::uint32_t offset = be32(index.data + at);
  if (offset == 0xFFFFFFFFu) return -6;

  auto* o = static_cast<unsigned char*>(out);
  const std::int64_t room = *out_size;
  std::int64_t written = 0;
  if (*with_header) {
    const unsigned char* h = b->header[*kind == 0 ? 0 : 1];
    if (h == nullptr) return -1;
    // Later failures return their code with the header already in out, so a negative result leaves
    // out partly written.
    std::memcpy(o, h, kHeaderBytes);
    written = kHeaderBytes;
  }
  const int n = data_file_of(type);
  const NlsIxData& loaded = b->data[n];
  if (loaded.data != nullptr) {
    if (std::int64_t{offset} + 4 > loaded.size) return -8;
    // The length field in bytes 2 and 3 leaves out the 4-byte record head: a field of 16 means 20
    // bytes to copy.
    const std::int64_t length = std::int64_t{be16(loaded.data + offset + 2)} + 4;
    if (offset + length > loaded.size || length > room - written) return -8;
    std::memcpy(o + written, loaded.data + offset, static_cast<std::size_t>(length));
    return static_cast<int>(written + length);
  }
  // The handle stays open in the block for later calls, in slot n - 1, while the loaded data is
  // indexed by n itself.
  auto*& handle = b->data_file[n - 1];
  if (handle == nullptr) {
    handle = qzk_fopen(file_name(b, 'D', n).c_str(), "rb");
    if (handle == nullptr) return -2;
  }
  auto* f = static_cast<std::FILE*>(handle);
  unsigned char head[4];
  // The kept handle stands wherever the previous read ended, so every read has to seek first.
  if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0 || std::fread(head, 1, 4, f) != 4) return -3;
  const std::int64_t length = std::int64_t{be16(head + 2)} + 4;
  if (length > room - written) return -8;
  std::memcpy(o + written, head, 4);
  const std::size_t rest = static_cast<std::size_t>(length - 4);
  if (rest > 0 && std::fread(o + written + 4, 1, rest, f) != rest) return -3;
  // The zero fill reaches to the end of *out_size but is not counted in the result.
  std::memset(o + written + length, 0, static_cast<std::size_t>(room - written - length));
  return static_cast<int>(written + length);
}
