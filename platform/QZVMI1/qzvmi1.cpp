// Element queries of the model-interface stand-in.
#include "qzvmi1.h"

#include <array>
#include <cstring>

#include "qzincl.h"

namespace {

std::array<int, qz::kMaxModel + 1> g_current_part{};

// Header word h + w of the element's model, or nullopt-like false.
bool header_word(const ElementPointer* e, int w, std::int32_t& out) {
  if (e == nullptr) return false;
  const qz::ModelSlot* s = MD.slot(e->model);
  if (s == nullptr || s->header_block == nullptr || e->index < 1) return false;
  const std::int64_t i = std::int64_t{e->index} + w;
  if (i > static_cast<std::int64_t>(s->header_capacity)) return false;
  out = s->header_block[i - 1];
  return true;
}

}  // namespace

extern "C" int C_mgqry_getgt(const ElementPointer* element) {
  std::int32_t w = 0;
  if (!header_word(element, 0, w)) return 0;
  return static_cast<std::int16_t>((static_cast<std::uint32_t>(w) >> 16) & 0xFFFF);
}

extern "C" int C_mgqry_getvwptr(const ElementPointer* element) {
  std::int32_t w = 0;
  return header_word(element, 5, w) ? w : 0;
}

extern "C" int C_mgqry_getmcurp(int model) {
  if (model < 1 || model > qz::kMaxModel) return 0;
  return g_current_part[model];
}

extern "C" int C_mgqry_retrve_l(const ElementPointer* element, int n, int i, int32_t* out) {
  std::int32_t d = 0;
  if (out == nullptr || n < 0 || i < 0 || !header_word(element, 7, d) || d < 1) return 1;
  const qz::ModelSlot* s = MD.slot(element->model);
  if (s->data_block == nullptr) return 1;
  const std::int64_t first = std::int64_t{d} + 2 + i;
  const std::int64_t last = first + n - 1;
  if (last > static_cast<std::int64_t>(s->data_capacity)) return 1;
  if (n > 0) std::memcpy(out, s->data_block + (first - 1), static_cast<std::size_t>(n) * 4);
  return 0;
}

namespace qz::vmi1 {
void set_current_part(int model, int h) {
  if (model >= 1 && model <= kMaxModel) g_current_part[model] = h;
}
void reset() { g_current_part.fill(0); }
}  // namespace qz::vmi1
