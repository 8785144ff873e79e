// Bit numbering of the outside bit setter: bit n is 0x80000000 >> n.
#include <cstdint>

#include "support/qz_fixture.h"

namespace {

// Sets and clears single bits with SYS_mem_zsetb in 32-bit and 16-bit words, checks that bit
// numbers outside the word change nothing, and reads SYS_env_time under a fixed and a real clock.
TEST(Zsetb, CountsFromTheMostSignificantBit) {
  const struct {
    int bit;
    std::uint32_t mask;
  } cases[] = {{0, 0x80000000u}, {20, 0x800u}, {29, 0x4u}, {31, 0x1u}};
  for (const auto& c : cases) {
    std::uint32_t w = 0;
    SYS_mem_zsetb(&w, c.bit, 1, 2);
    EXPECT_EQ(w, c.mask) << c.bit;
    SYS_mem_zsetb(&w, c.bit, 0, 2);
    EXPECT_EQ(w, 0u) << c.bit;
  }
  std::uint16_t h = 0;
  // The last argument goes with the word size: 1 here for 16 bits, 2 above for 32.
  SYS_mem_zsetb(&h, 15, 1, 1);
  EXPECT_EQ(h, 1u);
  std::uint32_t w = 5;
  SYS_mem_zsetb(&w, 32, 1, 2);
  SYS_mem_zsetb(&w, -1, 1, 2);
  EXPECT_EQ(w, 5u) << "bits outside the word are ignored";
}

TEST(EnvTime, FixedClockForTests) {
  qz_sysrt_set_time(1234);
  EXPECT_EQ(SYS_env_time(), 1234);
  qz_sysrt_use_real_time();
  const int a = SYS_env_time();
  const int b = SYS_env_time();
  EXPECT_GE(b - a, 0);
}

}  // namespace
