// Drawing load and save helpers of the conversion-library stand-in:
// conversion limits, structure erase, the model type change check and the
// byte swap of a model read from a big-endian file.
//
// Workload: the swap touches every array word once per load.
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "qz_outside.h"
#include "qzcvt.h"
#include "winkrnl.h"
#include "qzincl.h"
#include "qznet.h"
#include "qzmlt.h"
#include "qzvmi1.h"

extern "C" int C_cvt_vtmax(int mode) { return qz::outside::call("C_cvt_vtmax", {mode}, 0); }

extern "C" void C_cvt_ersstc(void) { qz::outside::call("C_cvt_ersstc", {}, 0); }

extern "C" int C_sgldbl_chkmdchg(int type, int32_t* work) {
  if (work != nullptr) *work = 0;
  return qz::outside::call("C_sgldbl_chkmdchg", {type}, 0);
}

namespace {
void swap_words(std::int32_t* block, std::uint32_t capacity, int end) {
  if (block == nullptr || end <= 1) return;
  const std::uint32_t n = std::min(static_cast<std::uint32_t>(end - 1), capacity);
  for (std::uint32_t i = 0; i < n; ++i) {
    const auto u = static_cast<std::uint32_t>(block[i]);
    block[i] = static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
  }
}
}  // namespace

extern "C" int C_dwgswap(int mode, int header_end, int data_end) {
  qz::outside::call("C_dwgswap", {mode, header_end, data_end}, 0);
  qz::ModelSlot* s = MD.slot(MD.current());
  if (s == nullptr || s->header_block == nullptr) return 1;
  if (mode != 1 && mode != 2) return 0;  // a byte reversal either way
  swap_words(s->header_block, s->header_capacity, header_end);
  swap_words(s->data_block, s->data_capacity, data_end);
  return 0;
}

namespace {

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t le32(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// The whole file: from the store, or a local work file. 0, or the storage
// result (65 for an unreadable work file, 2 for a missing one).
int read_whole(const char* host, const char* path, const char* group, const char* user, const char* name,
               std::vector<unsigned char>& out) {
  constexpr std::size_t kMaxBytes = 424 + 8ull * 16777216;
  // A local work file: no host, or a name that is a path (as the
  // older-format writer takes it).
  const bool local = host == nullptr || host[0] == '\0' ||
                     (name != nullptr && (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr));
  if (local) {
    // A drive path of this machine resolves through the drive map; any
    // other name is taken as it stands.
    const std::string given = name != nullptr ? name : "";
    const auto resolved = qzk::host_path(given, qzk::Access::Read);
    std::ifstream in(resolved ? *resolved : given, std::ios::binary);
    if (!in) return 2;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return out.size() > kMaxBytes ? 65 : 0;
  }
  char attributes[10] = {};
  int32_t h = 0;
  int r = C_dwg_open(host, path, group, user, name, 2, attributes, 2, 1, &h);
  if (r != 0 && r < 100) return r;
  std::array<unsigned char, 65536> chunk{};
  for (;;) {
    int32_t got = 0;
    r = C_dwg_read(h, chunk.data(), static_cast<int>(chunk.size()), &got);
    if (got > 0) out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    if (r == 4 || got < static_cast<int32_t>(chunk.size())) break;  // the end of the file
    if ((r != 0 && r < 100) || out.size() > kMaxBytes) {
      C_dwg_close(h);
      return r != 0 ? r : 65;
    }
  }
  C_dwg_close(h);
  return 0;
}

}  // namespace

extern "C" int C_V2_miload(int large, const char* host, const char* path, const char* group, const char* user,
                           const char* name, int32_t* model) {
  if (model != nullptr) *model = 0;
  const int code = qz::outside::call("C_V2_miload", {large}, 0);
  if (code != 0) return code;
  std::vector<unsigned char> f;
  const int r = read_whole(host, path, group, user, name, f);
  if (r != 0) {
    V2V3MD.word(6011) = r;
    return 600;
  }
  if (f.size() < 424) return 500;
  const bool little = (f[0] & 0x80) != 0;
  const auto word = [&](std::size_t at) { return static_cast<std::int64_t>(static_cast<std::int32_t>(little ? le32(&f[at]) : be32(&f[at]))); };
  const std::int64_t parameters = word(4), hend = word(8), dend = word(12), version = word(16), mw = word(420);
  constexpr std::int64_t kMaxEnd = 16777217;
  if (parameters != 400 || version != qz::cvt::kOlderFormatVersion || hend < 1 || hend > kMaxEnd || dend < 1 ||
      dend > kMaxEnd || static_cast<std::int64_t>(f.size()) != 424 + 4 * (hend - 1) + 4 * (dend - 1) || mw < 1 ||
      mw > hend || (mw - 1) % 12 != 0)
    return 500;
  const int limit_h = large != 0 ? 16777216 : MIMG1.word(1005), limit_d = large != 0 ? 16777216 : MIMG1.word(1006);
  if (limit_h > 0 && limit_d > 0 && (hend > limit_h || dend > limit_d)) return 100;
  const int m = C_mltmi_miopen(static_cast<int>(std::max<std::int64_t>(limit_h, hend)),
                               static_cast<int>(std::max<std::int64_t>(limit_d, dend)));
  if (m < 1) return 2;
  qz::ModelSlot& s = *MD.slot(m);
  for (std::int64_t i = 0; i < hend - 1; ++i) s.header_block[i] = static_cast<std::int32_t>(word(424 + 4 * i));
  const std::size_t data_at = 424 + 4 * static_cast<std::size_t>(hend - 1);
  for (std::int64_t i = 0; i < dend - 1; ++i) s.data_block[i] = static_cast<std::int32_t>(word(data_at + 4 * i));
  qz::WordBlock<64>& w = *qz::mlt::model_words(m);
  w.word(2) = static_cast<std::int32_t>(dend);
  w.word(3) = static_cast<std::int32_t>(mw);
  w.word(4) = static_cast<std::int32_t>(hend);
  w.word(18) = static_cast<std::int32_t>(hend - 1);  // the sizes of the readers' bound checks
  w.word(19) = static_cast<std::int32_t>(dend - 1);
  std::memcpy(MD.parameter_block(m), &f[20], 400);
  V2V3MD.word(static_cast<std::size_t>(5006 + m)) = 2;
  if (model != nullptr) *model = m;
  return 0;
}
