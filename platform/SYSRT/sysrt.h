// Stand-in for the outside services of the system library that the other
// libraries call by name: bit setting in words and the millisecond clock.
// The file, line, directory, date and byte-swap services are in
// sysrt_files.h.
#pragma once

#include <cstdint>

extern "C" {
// Sets (value 1) or clears (value 0) bit number `bit` of the integer at
// `word`, bits counted from the most significant one (bit 0 is 0x80000000 of
// a 32-bit word). `halfwords` is the width of the integer: 2 a 32-bit word,
// 1 a 16-bit halfword. A bit outside the width is ignored.
void SYS_mem_zsetb(void* word, int bit, int value, int halfwords);
// Milliseconds of a monotonic clock; only differences of two readings mean
// anything.
int SYS_env_time(void);

// Test hooks: fix the clock at `ms`, or go back to the real clock.
void qz_sysrt_set_time(int ms);
void qz_sysrt_use_real_time(void);
}
