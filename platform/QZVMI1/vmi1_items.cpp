// Additional-data item reader of the model-interface stand-in. Items are
// runs in the additional-data record (header word 6): a header word whose
// low halfword is the item length counting itself and whose high halfword
// is the item code, then its data words.
//
// Workload: a few items per record; one linear walk per call.
#include "qzvmi1.h"

#include "vmi1_core.h"

namespace core = qz::vmi1::core;

extern "C" int C_mgqry_retadta(const ElementPointer* element, int n, int occurrence, int code, int length,
                               int32_t* out) {
  core::Model md;
  if (!core::given("C_mgqry_retadta", {{element, "element"}, {out, "out"}})) return 1;
  if (!core::live_element(element, md) || n < 0 || occurrence < 1) return 1;
  const std::int32_t d = md.header(std::int64_t{element->index} + 6);
  if (!core::record_ok(md, d)) return 1;
  std::int64_t payload = md.data(d) - 2;
  if (length >= 0 && length < payload) payload = length;
  int seen = 0;
  for (std::int64_t p = 0; p < payload;) {
    const std::int32_t head = md.data(d + 2 + p);
    const std::int32_t len = static_cast<std::int16_t>(head & 0xFFFF);
    const int item = static_cast<std::int16_t>((static_cast<std::uint32_t>(head) >> 16) & 0xFFFF);
    if (len < 1 || p + len > payload) return 1;  // damaged item
    if (item == code && ++seen == occurrence) {
      if (n > len - 1) return 1;
      for (int k = 0; k < n; ++k) {
        out[k] = md.data(d + 2 + p + 1 + k);
      }
      return 0;
    }
    p += len;
  }
  return 1;
}

// Removes the first item of `code` from the element's additional-data
// record: later items move up and the freed words at the end become 0 (the
// record keeps its length word in step); a record left without items is
// given up (owner 0) and the header's pointer cleared.
int qz::vmi1::drop_item(const ElementPointer& element, int code) {
  core::Model md;
  if (!core::live_element(&element, md)) return 1;
  const std::int64_t pointer = std::int64_t{element.index} + 6;
  const std::int32_t d = md.header(pointer);
  if (!core::record_ok(md, d)) return 1;
  const std::int64_t payload = md.data(d) - 2;
  for (std::int64_t p = 0; p < payload;) {
    const std::int32_t head = md.data(d + 2 + p);
    const std::int32_t len = static_cast<std::int16_t>(head & 0xFFFF);
    const int item = static_cast<std::int16_t>((static_cast<std::uint32_t>(head) >> 16) & 0xFFFF);
    if (len < 1 || p + len > payload) return 1;  // damaged item
    if (item != code) {
      p += len;
      continue;
    }
    if (len == payload) {
      md.set_data(std::int64_t{d} + 1, 0);
      md.set_header(pointer, 0);
      return 0;
    }
    for (std::int64_t k = p; k + len < payload; ++k) md.set_data(d + 2 + k, md.data(d + 2 + k + len));
    for (std::int64_t k = payload - len; k < payload; ++k) md.set_data(d + 2 + k, 0);
    md.set_data(d, static_cast<std::int32_t>(payload - len + 2));
    return 0;
  }
  return 1;
}
