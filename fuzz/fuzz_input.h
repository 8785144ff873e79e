// Readers of fixed values from a fuzz input, front to back: what runs out
// reads as 0, so any input, however short, gives a full set of values; and
// the split of an input into the several files of one reader; and the
// report of a broken promise.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace qz::fuzz {

// The address of a payload's words for a store: a payload of no words still
// gets one (the model interface refuses a null address, also for a store of
// no words, and records the refusal), so that an empty payload is stored.
template <class T>
const T* words_address(const std::vector<T>& words) {
  static const T none{};
  return words.empty() ? &none : words.data();
}

// The next value of the input; 0 (and the input used up) when fewer bytes
// than it needs are left.
template <class T>
T read(const std::uint8_t*& p, const std::uint8_t* end) {
  T v{};
  if (static_cast<std::size_t>(end - p) >= sizeof v) {
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
  } else {
    p = end;
  }
  return v;
}

// The next n words of the input (0 once it is used up).
inline std::vector<std::int32_t> read_words(const std::uint8_t*& p, const std::uint8_t* end, std::size_t n) {
  std::vector<std::int32_t> w(n);
  for (auto& x : w) x = read<std::int32_t>(p, end);
  return w;
}

// The scratch folder of the process (fuzz_files.h, fuzz_prv_home.h), null
// while none was made: a finding keeps it, and its message names it.
inline const char* kept_scratch = nullptr;

// A broken promise of the reader under test: the message (with the scratch
// folder that stays behind), then abort (the fuzzer keeps the input).
[[noreturn]] inline void finding(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::fprintf(stderr, "oracle: ");
  std::vfprintf(stderr, format, args);
  std::fprintf(stderr, "\n");
  va_end(args);
  if (kept_scratch != nullptr) std::fprintf(stderr, "oracle: scratch folder %s kept\n", kept_scratch);
  std::abort();
}

// Splits the rest of the input into n files: n - 1 little-endian 32-bit
// lengths (each cut to what is left after them), then the files one after
// another; the last file is whatever follows. Any input gives n files.
inline std::vector<std::span<const std::uint8_t>> split_files(const std::uint8_t*& p, const std::uint8_t* end,
                                                              std::size_t n) {
  std::vector<std::uint32_t> lengths(n > 0 ? n - 1 : 0);
  for (auto& l : lengths) l = read<std::uint32_t>(p, end);
  std::vector<std::span<const std::uint8_t>> files;
  for (std::uint32_t l : lengths) {
    const std::size_t take = std::min<std::size_t>(l, static_cast<std::size_t>(end - p));
    files.emplace_back(p, take);
    p += take;
  }
  if (n > 0) files.emplace_back(p, static_cast<std::size_t>(end - p));
  p = end;
  return files;
}

}  // namespace qz::fuzz
