// Allocation stand-in with failure injection for tests.
#include "qzcrt.h"

#include <cstdlib>

namespace {
long g_calls = 0;
long g_fail_at = 0;     // absolute call number that fails, 0 none
bool g_fail_on = false; // every call from g_fail_at on fails

bool this_call_fails() {
  ++g_calls;
  if (g_fail_at == 0) return false;
  return g_fail_on ? g_calls >= g_fail_at : g_calls == g_fail_at;
}
}  // namespace

extern "C" void* qz_crt_malloc(std::size_t size) {
  if (this_call_fails()) return nullptr;
  return std::malloc(size);
}

extern "C" void* qz_crt_realloc(void* block, std::size_t size) {
  if (this_call_fails()) return nullptr;
  return std::realloc(block, size);
}

namespace qz::crt {
void fail_nth(long n) {
  g_fail_at = n > 0 ? g_calls + n : 0;
  g_fail_on = false;
}
void fail_from(long n) {
  g_fail_at = n > 0 ? g_calls + n : 0;
  g_fail_on = n > 0;
}
long calls() { return g_calls; }
void reset() {
  g_calls = 0;
  g_fail_at = 0;
  g_fail_on = false;
}
}  // namespace qz::crt
