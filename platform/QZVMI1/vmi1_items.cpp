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
        if (out != nullptr) out[k] = md.data(d + 2 + p + 1 + k);
      }
      return 0;
    }
    p += len;
  }
  return 1;
}
