// Pointer conversion of the header compaction: a stored header index is
// tested against, or rewritten through, the forwarding words that the
// compaction keeps in the work words of the current model's header array.
//
// Workload: one call per stored header index of a model during a header
// compaction (hundreds of thousands in a large drawing): a few loads.
#include <cstdint>

#include "qzincl.h"
#include "qzut2.h"

namespace {

long g_fail_at = 0;  // calls left until the injected failure, 0 none
long g_calls = 0;

// Header word i of the current model, 0 outside its block.
std::int32_t header_word(std::uint64_t i) {
  const qz::ModelSlot* s = MD.slot(MD.current());
  if (s == nullptr || s->header_block == nullptr || i < 1 || i > s->header_capacity) return 0;
  return s->header_block[i - 1];
}

}  // namespace

extern "C" int C_tool1_ptrcv2(int32_t* word, int kind) {
  ++g_calls;
  if (g_fail_at > 0 && --g_fail_at == 0) return 1;
  if (word == nullptr) return 1;
  const bool member = kind == 11 || kind == 12;
  const bool rewrite = kind == 2 || kind == 12;
  if (!member && !rewrite && kind != 1) return 1;
  const auto v = static_cast<std::uint32_t>(*word);
  if (v == 0) return member ? 1 : 0;
  const auto end = static_cast<std::uint32_t>(MODEL.word(4));
  if (v >= end || v % 12 != 1) return 1;
  const std::int32_t forward = header_word(std::uint64_t{v} + 3);
  if (forward == 0) return 1;
  if (rewrite) *word = forward;
  return 0;
}

namespace qz::ut2 {
void fail_ptrcv2(long n) { g_fail_at = n > 0 ? n : 0; }
long ptrcv2_calls() { return g_calls; }
void reset_ptrcv2() {
  g_fail_at = 0;
  g_calls = 0;
}
}  // namespace qz::ut2
