// Keeps the reference counter of an element that another element names:
// payload word 26 of the element named by payload word 11, never below 0.
//
// Workload: one call per reference made or dropped.
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
constexpr int kReferenceWord = 11;  // payload word naming the referenced element
constexpr int kCounterWord = 26;    // reference counter of the referenced element
}

QZ_EXTERN_C QZ_API void C_merpl_addcnt(const ElementPointer* element, int delta) {
  if (element == nullptr) return;
  std::int32_t r = 0;
  if (C_mgqry_retrve_l(element, 1, kReferenceWord, &r) != 0 || r == 0) return;
  const ElementPointer referenced{element->model, r};
  std::int32_t counter = 0;
  if (C_mgqry_retrve_l(&referenced, 1, kCounterWord, &counter) != 0) return;
  const std::int64_t sum = std::int64_t{counter} + delta;
  const std::int32_t value = sum < 0 ? 0 : static_cast<std::int32_t>(sum > 0x7FFFFFFF ? 0x7FFFFFFF : sum);
  C_mgrpl_replce_l(&referenced, 1, kCounterWord, &value);
}
