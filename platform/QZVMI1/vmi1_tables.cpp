// Model-interface stand-in: queries of the model-wide tables (width table,
// symbol data, pattern lookup, symbol index), the packing of text
// parameters and the store-mode bracket.
//
// The tables are the model-header elements found through the model-header
// record (C_meqry_getmdlh) or, for the symbol data, through SYDTA word 16.
// Workload: one call per table lookup; the pattern lookup walks a table of at
// most 125 entries.
#include <cstdint>
#include <vector>

#include "qzincl.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

namespace core = qz::vmi1::core;

namespace {

std::vector<int> g_modes;  // open store-mode brackets, innermost last
bool g_mode_log_on = false;  // the store-mode log records (start_store_mode_log)
std::vector<qz::vmi1::StoreModeEvent> g_mode_log;  // modset calls and stores, in order

// The 16-bit field of a packed word.
std::int32_t bits(std::uint32_t w, int shift, int width) {
  return static_cast<std::int32_t>((w >> shift) & ((1u << width) - 1u));
}
std::uint32_t put_bits(std::uint32_t w, int shift, int width, std::int32_t v) {
  const std::uint32_t mask = ((1u << width) - 1u) << shift;
  return (w & ~mask) | ((static_cast<std::uint32_t>(v) << shift) & mask);
}

// Payload word i of the live element h of the current model, or 0.
std::int32_t payload_word(const core::Model& md, std::int32_t h, std::int64_t i) {
  const std::int32_t d = md.header(std::int64_t{h} + 7);
  if (!core::record_ok(md, d) || i < 0 || i >= md.data(d) - 2) return 0;
  return md.data(d + 2 + i);
}

}  // namespace

namespace qz::vmi1 {
std::vector<int> store_modes() { return g_modes; }
void start_store_mode_log() {
  g_mode_log.clear();
  g_mode_log_on = true;
}
void stop_store_mode_log() { g_mode_log_on = false; }
std::vector<StoreModeEvent> store_mode_log() { return g_mode_log; }
void log_store(const ElementPointer& element) {
  if (g_mode_log_on) g_mode_log.push_back({0, 0, element});
}
void reset_tables() {
  g_modes.clear();
  g_mode_log.clear();
  g_mode_log_on = false;
}
}  // namespace qz::vmi1

extern "C" {

int C_meqry_qrywtbl(ElementPointer* table, int* length) {
  if (!core::given("C_meqry_qrywtbl", {{table, "table"}, {length, "length"}})) return 1;
  *length = 0;
  ElementPointer t{};
  if (C_meqry_getmdlh(3120, &t) != 0) {
    *table = t;
    return 1;
  }
  *table = t;
  *length = C_mgqry_getdleng(&t);
  return 0;
}

int C_meqry_gtssydat(int symbol, int item) {
  core::Model md;
  if (!core::current_model(md) || symbol < 0 || item < 0 || item > 3) return 0;
  const std::int32_t h = SYDTA.word(16);
  if (!core::live(md, h)) return 0;
  return payload_word(md, h, 4 * std::int64_t{symbol} + item);
}

void C_meqry_gptptr(int pattern, ElementPointer* element, int* status) {
  if (!core::given("C_meqry_gptptr", {{element, "element"}, {status, "status"}})) {
    if (status != nullptr) *status = 1;
    return;
  }
  *status = 1;
  *element = {MD.current(), 0};
  core::Model md;
  ElementPointer table{};
  if (!core::current_model(md) || C_meqry_getmdlh(3110, &table) != 0) return;
  const std::int32_t d = md.header(std::int64_t{table.index} + 7);
  const std::int32_t n = md.data(d) - 2;
  for (std::int32_t k = 0; k + 1 < n; k += 2) {
    const std::int32_t h = md.data(std::int64_t{d} + 2 + k);
    const std::int32_t tag = md.data(std::int64_t{d} + 3 + k);
    if (h != 0 && static_cast<std::int16_t>(tag & 0xFFFF) == pattern && core::live(md, h)) {
      *element = {md.number, h};
      *status = 0;
      return;
    }
  }
}

int C_meqry_gtsymidx(const ElementPointer* element) {
  core::Model md;
  if (!core::given("C_meqry_gtsymidx", {{element, "element"}}) || !core::live_element(element, md)) return 0;
  return payload_word(md, element->index, 11);
}

void C_meqry_txtp2(int direction, std::int32_t* params, std::int32_t* word) {
  if (!core::given("C_meqry_txtp2", {{params, "params"}, {word, "word"}})) return;
  const auto w = static_cast<std::uint32_t>(*word);
  if (direction == 0) {
    std::uint32_t p = 0;
    p = put_bits(p, 0, 16, params[0]);
    p = put_bits(p, 16, 2, params[1]);
    p = put_bits(p, 18, 2, params[2]);
    p = put_bits(p, 20, 2, params[3]);
    p = put_bits(p, 22, 2, params[4]);
    p = put_bits(p, 24, 4, params[5]);
    p = put_bits(p, 28, 4, params[6]);
    *word = static_cast<std::int32_t>(p);
    return;
  }
  params[0] = static_cast<std::int16_t>(w & 0xFFFF);
  params[1] = bits(w, 16, 2);
  params[2] = bits(w, 18, 2);
  params[3] = bits(w, 20, 2);
  params[4] = bits(w, 22, 2);
  params[5] = bits(w, 24, 4);
  params[6] = bits(w, 28, 4);
}

void C_meqry_txtp6(int direction, std::int32_t* params, std::int32_t* word) {
  if (!core::given("C_meqry_txtp6", {{params, "params"}, {word, "word"}})) return;
  const auto w = static_cast<std::uint32_t>(*word);
  if (direction == 0) {
    std::uint32_t p = put_bits(0, 0, 16, params[0]);
    p = put_bits(p, 24, 8, params[1]);
    *word = static_cast<std::int32_t>(p);
    return;
  }
  params[0] = static_cast<std::int16_t>(w & 0xFFFF);
  params[1] = bits(w, 24, 8);
}

void C_mgoper_modset(int op, int bracket) {
  if (g_mode_log_on) g_mode_log.push_back({op, bracket, ElementPointer{0, 0}});
  if (op == 1) {
    g_modes.push_back(bracket);
  } else if (op == 2) {
    for (auto it = g_modes.rbegin(); it != g_modes.rend(); ++it) {
      if (*it == bracket) {
        g_modes.erase(std::next(it).base());
        break;
      }
    }
  }
}

}  // extern "C"
