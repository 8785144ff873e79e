// The system stroke font with its cache of recently used characters, and
// the point streams of the system and the tolerance symbol fonts.
//
// File: bytes 0-1 the highest code N; N + 1 four-byte offsets (code c at
// byte 2 + 4c, -1 no strokes); the strokes of c at byte 4N + 6 + offset: a
// two-byte length L that counts itself, then L - 2 bytes of point stream.
// Numbers big-endian.
//
// Cache: one buffer of 8,000 bytes and 100 entries, least recently used
// first. A new character takes a free entry or the oldest one, then evicts
// the oldest entries until its bytes fit and is appended at the used end of
// the buffer. A character of more than 8,000 bytes is read around the cache.
#include <algorithm>
#include <cstring>

#include "QZNLS/nls/font_data.h"
#include "QZNLS/nls/font_readers.h"

namespace qz::nls::fonts {

void decode_point_stream(std::span<const std::uint8_t> s, PointSink& sink, bool symbol) {
  bool pen = false, relative = false;
  int x = 0, y = 0;
  auto delta = [symbol](std::uint8_t b) {
    if (symbol) return (b & 0x40) ? static_cast<int>(b & 0x3F) - 64 : static_cast<int>(b & 0x3F);
    return (b & 0x40) ? static_cast<int>(static_cast<std::int8_t>(b | 0x80)) : static_cast<int>(b);
  };
  for (std::size_t i = 0; i < s.size();) {
    const std::uint8_t b = s[i];
    if (b & 0x80) {
      pen = (b & 0x20) != 0;
      relative = (b & 0x10) != 0;
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) break;
    if (relative) {
      x += delta(s[i]);
      y += delta(s[i + 1]);
    } else {
      x = s[i];
      y = s[i + 1];
    }
    sink.add(x, y, pen);
    if (sink.overflow()) return;
    i += 2;
  }
}

bool SystemFont::open(const std::string& path) {
  close();
  File f = open_read(path);
  if (!f) return false;
  std::uint8_t head[2];
  if (!read_at(f.get(), 0, head)) return false;
  const unsigned n = be16(head);
  std::vector<std::uint8_t> table(4 * (static_cast<std::size_t>(n) + 1));
  if (!read_at(f.get(), 2, std::span<std::uint8_t>(table.data(), table.size()))) return false;
  offsets_.resize(static_cast<std::size_t>(n) + 1);
  for (std::size_t c = 0; c <= n; ++c) offsets_[c] = static_cast<std::int32_t>(be32(&table[4 * c]));
  highest_ = n;
  file_ = std::move(f);
  return true;
}

void SystemFont::close() {
  file_.reset();
  offsets_.clear();
  entries_.clear();
  highest_ = 0;
}

std::size_t SystemFont::used_bytes() const {
  std::size_t used = 0;
  for (const Entry& e : entries_) used = std::max(used, e.offset + e.length);
  return used;
}

void SystemFont::evict_oldest() {
  const Entry gone = entries_.front();
  entries_.erase(entries_.begin());
  const std::size_t end = used_bytes() > gone.offset + gone.length ? used_bytes() : gone.offset + gone.length;
  std::memmove(&buffer_[gone.offset], &buffer_[gone.offset + gone.length], end - gone.offset - gone.length);
  for (Entry& e : entries_)
    if (e.offset > gone.offset) e.offset -= gone.length;
}

std::vector<unsigned> SystemFont::cached_codes() const {
  std::vector<unsigned> codes;
  for (const Entry& e : entries_) codes.push_back(e.code);
  return codes;
}

int SystemFont::strokes(unsigned code, PointSink& sink) {
  if (!file_ || code > highest_ || offsets_[code] == -1) {
    decode_point_stream(kReplacementStrokes, sink, false);
    return sink.result();
  }
  const auto hit = std::find_if(entries_.begin(), entries_.end(), [code](const Entry& e) { return e.code == code; });
  if (hit != entries_.end()) {
    const Entry e = *hit;
    entries_.erase(hit);
    entries_.push_back(e);
    decode_point_stream(std::span<const std::uint8_t>(&buffer_[e.offset], e.length), sink, false);
    return sink.result();
  }
  if (offsets_[code] < 0) return -1004;
  const std::int64_t at = 4 * static_cast<std::int64_t>(highest_) + 6 + offsets_[code];
  std::uint8_t head[2];
  if (!read_at(file_.get(), at, head)) return -1004;
  const unsigned length = be16(head);
  if (length < 2) return -1004;
  const std::size_t bytes = length - 2;
  if (bytes > kCacheBytes) {
    // Too large for the cache: read and decode it on its own.
    std::vector<std::uint8_t> stream(bytes);
    if (!read_at(file_.get(), at + 2, std::span<std::uint8_t>(stream.data(), stream.size()))) return -1004;
    decode_point_stream(std::span<const std::uint8_t>(stream.data(), stream.size()), sink, false);
    return sink.result();
  }
  if (entries_.size() >= kCacheEntries) evict_oldest();
  while (!entries_.empty() && kCacheBytes - used_bytes() < bytes) evict_oldest();
  const Entry e{code, used_bytes(), bytes};
  if (!read_at(file_.get(), at + 2, std::span<std::uint8_t>(&buffer_[e.offset], bytes))) return -1004;
  entries_.push_back(e);
  decode_point_stream(std::span<const std::uint8_t>(&buffer_[e.offset], e.length), sink, false);
  return sink.result();
}

}  // namespace qz::nls::fonts
