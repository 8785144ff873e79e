// Direct access to one stored element's header fields and data payload for
// the geometry utilities, through the element's own MD slot (the model need
// not be current). Reads and writes stay inside the payload that the data
// record's length word declares, and inside the block's capacity; nothing
// grows. Reals are copied with memcpy.
//
// Workload: one lookup per geometry call on an element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "qzincl.h"
#include "qztypes.h"

namespace qz::geom {

class ElementData {
 public:
  // The element's data, or nullopt when the pointer names no header inside
  // its model's header array or its data record lies outside the data array.
  static std::optional<ElementData> open(const ElementPointer* e) {
    if (e == nullptr) return std::nullopt;
    ModelSlot* s = MD.slot(e->model);
    if (s == nullptr || s->header_block == nullptr || s->data_block == nullptr) return std::nullopt;
    const std::int64_t h = e->index;
    if (h < 1 || h + 7 > static_cast<std::int64_t>(s->header_capacity)) return std::nullopt;
    const std::int32_t w0 = s->header_block[h - 1];
    const std::int64_t d = s->header_block[h + 6];
    const std::int64_t cap = s->data_capacity;
    if (d < 1 || d + 1 > cap) return std::nullopt;
    const std::int64_t len = s->data_block[d - 1];
    if (len < 2 || d + len - 1 > cap) return std::nullopt;
    ElementData out;
    out.type_ = static_cast<std::int16_t>((static_cast<std::uint32_t>(w0) >> 16) & 0xFFFF);
    out.subtype_ = static_cast<int>((static_cast<std::uint32_t>(w0) >> 8) & 0xFF);
    out.payload_ = s->data_block + (d + 1);
    out.words_ = static_cast<std::size_t>(len - 2);
    return out;
  }

  int type() const { return type_; }
  int subtype() const { return subtype_; }
  // Payload length in words.
  std::size_t words() const { return words_; }
  // Number of whole reals in the payload.
  std::size_t reals() const { return words_ / 2; }

  std::int32_t word(std::size_t i) const { return i < words_ ? payload_[i] : 0; }
  void set_word(std::size_t i, std::int32_t v) {
    if (i < words_) payload_[i] = v;
  }
  // Real i (payload words 2i and 2i + 1); 0 outside the payload.
  double real(std::size_t i) const { return real_at_word(2 * i); }
  void set_real(std::size_t i, double v) { set_real_at_word(2 * i, v); }
  // The double in payload words w and w + 1.
  double real_at_word(std::size_t w) const {
    if (w + 2 > words_) return 0.0;
    double v;
    std::memcpy(&v, payload_ + w, sizeof v);
    return v;
  }
  void set_real_at_word(std::size_t w, double v) {
    if (w + 2 <= words_) std::memcpy(payload_ + w, &v, sizeof v);
  }

 private:
  ElementData() = default;
  int type_ = 0;
  int subtype_ = 0;
  std::int32_t* payload_ = nullptr;
  std::size_t words_ = 0;
};

}  // namespace qz::geom
