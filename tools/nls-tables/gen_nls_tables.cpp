// Generator of the code tables of the national language support library.
//
// The common code is a two-byte code whose code points name one character for
// every language. It is laid out like the double-byte part of the host
// mainframe codes: a character takes the code point it has in the Japanese
// host code; a Chinese or Korean character that the Japanese host code lacks
// takes the code point it has in the Chinese or Korean host code, when that
// code point is still free. Every code point is thus one character identity.
// The full-width blank is 0x4140 in the Japanese and Chinese tables (the host
// codes put it at 0x4040, which these two tables leave unmapped so that each
// native blank has one common form); the Korean table keeps the blank at
// 0x4040 and leaves 0x4140 unmapped. The other code points of the row of
// first byte 0x41, and 0xA1A1, name no character (see reserved()).
//
// For each native code set the generator then maps every common code point
// through its character to the native code (Shift-JIS code page 932, Big5
// code page 950, KS code page 949), keeping the first common code point
// when two name the same native character, so that each native-to-common
// table is the exact inverse of its common-to-native table. Codes that map
// nowhere stay unchanged.
//
// The character identities come from the C library's iconv converters at
// generation time only; the library itself holds the result as constant data
// and links nothing beyond the standard library.
//
// Build and run by hand:
//   g++ -std=c++20 -O2 -o /tmp/gen_nls_tables tools/nls-tables/gen_nls_tables.cpp
//   /tmp/gen_nls_tables > src/QZNLS/nls/code_tables_data.inc
// The figures of each table go to standard error.
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Code points kept free of any character: 0xA1A1 is the KS full-width
// blank, and a KS text that reaches the common-to-KS table unconverted keeps
// its blanks; the row of first byte 0x41 holds the full-width blank alone,
// so that single-byte pairs such as "AB" pass every table unchanged (the
// host code's characters of that row take free code points).
constexpr bool reserved(unsigned c) { return c == 0xA1A1 || (c >> 8) == 0x41; }

// One iconv descriptor, closed on scope exit.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "no converter from %s to %s\n", from, to);
      std::exit(2);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in` whole; nullopt when the converter refuses any of it.
  std::optional<std::string> run(const std::string& in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(64, '\0');
    char* ip = const_cast<char*>(in.data());
    std::size_t il = in.size();
    char* op = out.data();
    std::size_t ol = out.size();
    if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return std::nullopt;
    if (iconv(cd_, nullptr, nullptr, &op, &ol) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - ol);
    return out;
  }

 private:
  iconv_t cd_;
};

// The one character of a UTF-32LE string, or kNone.
std::uint32_t single_char(const std::optional<std::string>& s) {
  if (!s || s->size() != 4) return kNone;
  std::uint32_t u;
  std::memcpy(&u, s->data(), 4);
  return u;
}

// Character of the double-byte code point c of a host code (shift-out framed).
std::uint32_t host_char(Converter& cv, unsigned c) {
  std::string in = {'\x0E', static_cast<char>(c >> 8), static_cast<char>(c & 0xFF), '\x0F'};
  return single_char(cv.run(in));
}

// Two-byte native code of character u, or kNone.
std::uint32_t native_code(Converter& cv, std::uint32_t u) {
  std::string in(4, '\0');
  std::memcpy(in.data(), &u, 4);
  auto out = cv.run(in);
  if (!out || out->size() != 2) return kNone;
  return (static_cast<unsigned char>((*out)[0]) << 8) | static_cast<unsigned char>((*out)[1]);
}

struct Run {
  unsigned common, native, count;
};

// Runs of consecutive common codes that map to consecutive native codes.
std::vector<Run> runs_of(const std::map<unsigned, unsigned>& pairs) {
  std::vector<Run> runs;
  for (auto [c, n] : pairs) {
    if (!runs.empty()) {
      Run& r = runs.back();
      if (r.common + r.count == c && r.native + r.count == n && r.count < 0xFFFF) {
        ++r.count;
        continue;
      }
    }
    runs.push_back({c, n, 1});
  }
  return runs;
}

}  // namespace

int main() {
  // Character identity of each common code point.
  std::vector<std::uint32_t> common_char(65536, kNone);
  std::map<std::uint32_t, unsigned> char_common;
  const char* hosts[] = {"IBM939", "IBM937", "IBM933"};
  for (const char* host : hosts) {
    Converter cv("UTF-32LE", host);
    int added = 0;
    for (unsigned c = 0x4040; c <= 0xFEFE; ++c) {
      if ((c & 0xFF) < 0x40) continue;
      const std::uint32_t u = host_char(cv, c);
      if (u == kNone || reserved(c) || common_char[c] != kNone || char_common.count(u)) continue;
      common_char[c] = u;
      char_common[u] = c;
      ++added;
    }
    std::fprintf(stderr, "%s: %d code points\n", host, added);
  }

  struct Set {
    const char* name;     // table name in the generated source
    const char* charset;  // iconv name of the native code
    bool blank_at_4140;   // the full-width blank is 0x4140 (else 0x4040)
  };
  const Set sets[] = {{"kSjisRuns", "CP932", true}, {"kBig5Runs", "CP950", true}, {"kKsRuns", "CP949", false}};

  // Characters of the native sets that no host code point names take the
  // free code points in ascending order, in the order of the native codes.
  unsigned next_free = 0x4141;
  auto take_free = [&]() -> unsigned {
    for (; next_free <= 0xFEFE; ++next_free) {
      const unsigned lo = next_free & 0xFF;
      if (lo < 0x41 || lo > 0xFE || reserved(next_free) || common_char[next_free] != kNone) continue;
      return next_free++;
    }
    return kNone;
  };
  for (const Set& set : sets) {
    Converter from_native("UTF-32LE", set.charset);
    int added = 0;
    for (unsigned n = 0x8140; n <= 0xFEFE; ++n) {
      if ((n & 0xFF) < 0x40) continue;
      std::string in = {static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)};
      const std::uint32_t u = single_char(from_native.run(in));
      if (u == kNone || char_common.count(u)) continue;
      const unsigned c = take_free();
      if (c == kNone) break;
      common_char[c] = u;
      char_common[u] = c;
      ++added;
    }
    std::fprintf(stderr, "%s: %d further code points\n", set.charset, added);
  }

  std::printf("// Generated by tools/nls-tables/gen_nls_tables.cpp; do not edit.\n");
  std::printf("// Runs {first common code, first native code, count} of the common-to-native\n");
  std::printf("// correspondence; the native-to-common tables are their inverse.\n");
  for (const Set& set : sets) {
    Converter to_native(set.charset, "UTF-32LE");
    std::map<unsigned, unsigned> pairs;
    std::map<unsigned, unsigned> native_taken;
    auto add = [&](unsigned c, std::uint32_t u) {
      const std::uint32_t n = native_code(to_native, u);
      if (n == kNone || n < 0x8000 || native_taken.count(n)) return;
      pairs[c] = n;
      native_taken[n] = c;
    };
    if (set.blank_at_4140) add(0x4140, 0x3000);
    for (unsigned c = 0; c < 65536; ++c) {
      if (common_char[c] == kNone) continue;
      if (set.blank_at_4140 && c == 0x4040) continue;
      add(c, common_char[c]);
    }
    const auto runs = runs_of(pairs);
    std::fprintf(stderr, "%s: %zu mapped, %zu unchanged, %zu runs\n", set.name, pairs.size(),
                 65536 - pairs.size(), runs.size());
    std::printf("inline constexpr CodeRun %s[] = {\n", set.name);
    int col = 0;
    for (const Run& r : runs) {
      std::printf("%s{0x%04X,0x%04X,%u},", col == 0 ? "    " : "", r.common, r.native, r.count);
      if (++col == 5) {
        std::printf("\n");
        col = 0;
      }
    }
    if (col != 0) std::printf("\n");
    std::printf("};\n");
  }
  return 0;
}
