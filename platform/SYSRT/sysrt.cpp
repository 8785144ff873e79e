// Bit setting and the millisecond clock of the outside system
// services.
#include "sysrt.h"

#include <chrono>
#include <cstring>

namespace {
// Sets or clears single bits of 16- and 32-bit integers and gives a millisecond clock that a test
// can pin to a fixed value until it goes back to the steady clock.
bool g_fixed = false;
int g_fixed_ms = 0;
}  // namespace

extern "C" void SYS_mem_zsetb(void* word, int bit, int value, int halfwords) {
  if (word == nullptr) return;
  if (halfwords == 1) {
    if (bit < 0 || bit > 15) return;
    std::uint16_t v;
    std::memcpy(&v, word, 2);
    // Bit 3 of a halfword gives the mask 0x1000.
    const auto mask = static_cast<std::uint16_t>(0x8000u >> bit);
    v = value ? static_cast<std::uint16_t>(v | mask) : static_cast<std::uint16_t>(v & ~mask);
    std::memcpy(word, &v, 2);
    return;
  }
  if (bit < 0 || bit > 31) return;
  std::uint32_t v;
  std::memcpy(&v, word, 4);
  const std::uint32_t mask = 0x80000000u >> bit;
  v = value ? (v | mask) : (v & ~mask);
  std::memcpy(word, &v, 4);
}

extern "C" int SYS_env_time(void) {
  if (g_fixed) return g_fixed_ms;
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // The count is cut to 32 bits, so it wraps after about 49.7 days and a reading can be negative.
  return static_cast<int>(static_cast<std::uint32_t>(ms));
}

extern "C" void qz_sysrt_set_time(int ms) {
  g_fixed = true;
  g_fixed_ms = ms;
}

extern "C" void qz_sysrt_use_real_time(void) { g_fixed = false; }
