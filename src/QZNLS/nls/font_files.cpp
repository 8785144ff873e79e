// File and memory helpers of the font readers (see font_files.h).
#include "QZNLS/nls/font_files.h"

#include <cstring>

#include <unistd.h>

#include "QZNLS/nls/font_data.h"
#include "qzut1.h"
#include "winkrnl.h"

namespace qz::nls::fonts {

File open_read(const std::string& path) {
  if (path.empty()) return nullptr;
  return File(qzk_fopen(path.c_str(), "rb"));
}

std::string drive_path(unsigned char drive, std::string_view name) {
  // Both letter cases pass and are kept as given. The empty result for anything else makes
  // open_read return null, so read_whole then reports kMissing.
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return {};
  std::string path(1, static_cast<char>(drive));
  path += ':';
  path += kDirectory;
  path += name;
  return path;
}

ReadStatus read_whole(const std::string& path, Bytes& out, std::size_t limit, bool cut) {
  // Emptied first, so a missing or too large file never leaves the bytes of an earlier read in
  // `out`.
  out = Bytes{};
  File f = open_read(path);
  if (!f) return ReadStatus::kMissing;
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return ReadStatus::kShort;
  const long end = std::ftell(f.get());
  if (end < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return ReadStatus::kShort;
  std::size_t size = static_cast<std::size_t>(end);
  // Tested before the allocation, so the limit also bounds the memory: with limit 10, a 12-byte
  // file is refused, or keeps its first 10 bytes when `cut` is set.
  if (size > limit) {
    if (!cut) return ReadStatus::kTooLarge;
    size = limit;
  }
  out.data = allocate(size);
  if (!out.data) return ReadStatus::kNoMemory;
  out.size = size;
  if (size > 0 && std::fread(out.data.get(), 1, size, f.get()) != size) return ReadStatus::kShort;
  return ReadStatus::kOk;
}

bool read_at(std::FILE* f, std::int64_t offset, std::span<std::uint8_t> out) {
  if (f == nullptr || offset < 0 || offset > 0x7FFFFFFF) return false;
  // Positioned reads of the descriptor: no stream buffer stands between the
  // reader and the file, so every read sees the file as it is.
  const int fd = fileno(f);
  std::size_t done = 0;
  while (done < out.size()) {
    // pread may deliver less than asked, so the loop goes on from `done`. End of file (0) or an
    // error (-1) fails the whole read, with `out` perhaps partly filled.
    const ssize_t n = pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

HeapBuffer allocate(std::size_t size) {
  // At least one byte is requested, so an empty file gets a non-null buffer and is not mistaken
  // for kNoMemory.
  auto* p = static_cast<std::uint8_t*>(C_subcore_malloc(size == 0 ? 1 : size));
  if (p != nullptr) std::memset(p, 0, size);
  return HeapBuffer(p);
}

}  // namespace qz::nls::fonts
