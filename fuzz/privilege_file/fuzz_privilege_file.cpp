// Fuzz target of the privilege file reader: the input is the plain content
// of a privilege file (scrambled here, as the generator stores it, so that
// the fuzzer works on the structure), read by the parser and then through a
// lookup on a scratch drive. A parsed table must hold no more than the bytes
// could carry; a lookup must answer one of its documented codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_files.h"
#include "qznet.h"
#include "qzprvfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  qzprv_scramble(bytes.data(), bytes.size());
  const auto table = qznet::parse_privilege_file(bytes);
  if (table) {
    std::size_t entries = table->master.groups.size();
    for (const auto& r : table->users) entries += 1 + r.groups.size();
    if (entries * 24 > size) std::abort();
  }
  static const bool ready = [] {
    const std::string& root = qz::fuzz::scratch_root();
    std::filesystem::create_directories(root + "/QZHOME");
    return true;
  }();
  (void)ready;
  std::FILE* f = std::fopen((qz::fuzz::scratch_root() + "/QZHOME/PRPRPRPR.PR4").c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  int32_t values[12] = {};
  const int r = C_rpr_fnprv("QZLOCAL", "F:", "ALICE", "ALICEPW", "MECH", "BOB", values);
  if (r != 0 && r != 4 && r != 6 && r != 7 && r != 9) std::abort();
  if (r == 0)
    for (int32_t v : values)
      if (v < 0 || v > 2) std::abort();
  qznet::clear_calls();
  return 0;
}
