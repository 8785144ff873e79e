// Older-format writer and its verification of the conversion-library
// stand-in: the layout C_V2_miload reads, written whole and big-endian.
//
// Workload: one drawing per call; every array word is written once.
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <vector>

#include "qz_outside.h"
#include "winkrnl.h"
#include "qzcvt.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzvmi1.h"

namespace {

// Shifts of 24, 16, 8 and 0 push the most significant byte first, so 400 goes out as 00 00 01 90
// whatever the byte order of the host.
void put_be32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The whole file of model m in the older format.
std::vector<unsigned char> older_image(int m) {
  const qz::ModelSlot& s = *MD.slot(m);
  const qz::WordBlock<64>& w = *qz::mlt::model_words(m);
  // The end words are one past the last used word, so 1 stands for an empty block. Raising a zero
  // or negative word to 1 keeps the unsigned hend - 1 below from wrapping.
  const std::uint32_t hend = static_cast<std::uint32_t>(std::max(1, w.word(4)));
  const std::uint32_t dend = static_cast<std::uint32_t>(std::max(1, w.word(2)));
  // The counts are cut to the slot's capacities, and the file header is written from the cut
  // counts, so it agrees with the body. With 12 header and 5 data words the first word is 424 + 4
  // * 17 = 492.
  const std::uint32_t hn = std::min(hend - 1, s.header_capacity), dn = std::min(dend - 1, s.data_capacity);
  std::vector<unsigned char> f;
  f.reserve(424 + 4 * (std::size_t{hn} + dn));
  put_be32(f, 424 + 4 * (hn + dn));
  put_be32(f, 400);
  put_be32(f, hn + 1);
  put_be32(f, dn + 1);
  put_be32(f, qz::cvt::kOlderFormatVersion);
  const unsigned char* block = MD.parameter_block(m);
  f.insert(f.end(), block, block + 400);
  // C_V2_miload refuses a word below 1 here, so an unset one is written as 1.
  put_be32(f, static_cast<std::uint32_t>(w.word(3) > 0 ? w.word(3) : 1));
  for (std::uint32_t i = 0; i < hn; ++i) put_be32(f, static_cast<std::uint32_t>(s.header_block[i]));
  for (std::uint32_t i = 0; i < dn; ++i) put_be32(f, static_cast<std::uint32_t>(s.data_block[i]));
  return f;
}

// The query runs with m as the current model. The model that was current before is put back, but
// only if it is still open.
bool has_plot_element(int m) {
  const int before = MD.current();
  C_mltmi_micrnt(m);
  ElementPointer e{m, 0};
  const bool found = C_meqry_getmdlh(3300, &e) == 0;
  if (qz::mlt::is_open(before)) C_mltmi_micrnt(before);
  return found;
}

int write_store(const char* host, const char* path, const char* group, const char* user, const char* name,
                const std::vector<unsigned char>& f) {
  // All ten characters are dots and there is no terminating null.
  char attributes[10];
  std::memset(attributes, '.', sizeof attributes);
  int32_t h = 0;
  int r = C_dwg_open(host, path, group, user, name, 1, attributes, 1, static_cast<int>(f.size()), &h);
  // Results of 100 and above do not stop the save; other nonzero results do.
  if (r != 0 && r < 100) return r;
  int32_t written = 0;
  r = C_dwg_write(h, f.data(), static_cast<int>(f.size()), &written);
  // The close comes before the write result is looked at, so a failed write still gives up its
  // handle. The write's code takes precedence over the close's.
  const int rc = C_dwg_close(h);
  if (r != 0 && r < 100) return r;
  return (rc != 0 && rc < 100) ? rc : 0;
}

}  // namespace

extern "C" int C_V2_misave(int m, const char* host, const char* path, const char* group, const char* user,
                           const char* name) {
  const int code = qz::outside::call("C_V2_misave", {m}, 0);
  if (code != 0) return code;
  if (!qz::mlt::is_open(m)) return 2;
  const std::vector<unsigned char> f = older_image(m);
  int r = 0;
  const bool local = host == nullptr || host[0] == '\0' ||
                     (name != nullptr && (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr));
  if (local) {
    // A drive path of this machine resolves through the drive map; any
    // other name is taken as it stands.
    const std::string given = name != nullptr ? name : "";
    const auto resolved = qzk::host_path(given, qzk::Access::Write);
    std::ofstream out(resolved ? *resolved : given, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    r = out ? 0 : 65;
  } else {
    r = write_store(host, path, group, user, name, f);
  }
  // The caller sees only 600; the storage result itself is left in word 6011.
  if (r != 0) {
    V2V3MD.word(6011) = r;
    return 600;
  }
  if (has_plot_element(m)) ERRUTCM.word(13266) = 1;
  return 0;
}

// Reads only the first 20 bytes and the file length, never the body, and answers 1 for every kind
// of failure.
extern "C" int C_V2_verify(const char* host, const char* path, const char* group, const char* user,
                           const char* name) {
  qz::outside::call("C_V2_verify", {}, 0);
  char attributes[10] = {};
  int32_t h = 0;
  int r = C_dwg_open(host, path, group, user, name, 2, attributes, 2, 1, &h);
  if (r != 0 && r < 100) return 1;
  std::array<unsigned char, 20> head{};
  int32_t got = 0;
  r = C_dwg_read(h, head.data(), 20, &got);
  int32_t end = 0;
  const int rs = C_dwg_seek(h, 2, 0, &end);
  C_dwg_close(h);
  if (r != 0 || got != 20 || rs != 0) return 1;
  const auto be = [&](std::size_t at) {
    return (std::int64_t{head[at]} << 24) | (std::int64_t{head[at + 1]} << 16) | (std::int64_t{head[at + 2]} << 8) |
           head[at + 3];
  };
  const std::int64_t hend = be(8), dend = be(12);
  if (be(4) != 400 || hend < 1 || dend < 1) return 1;
  // The stored length, the real length and the length worked out from the end words must all
  // agree: ends 13 and 6 need 424 + 48 + 20 = 492 bytes.
  return (be(0) == end && end == 424 + 4 * (hend - 1) + 4 * (dend - 1)) ? 0 : 1;
}
