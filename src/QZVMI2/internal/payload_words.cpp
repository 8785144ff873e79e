// Payload word runs (see payload_words.h).
#include "QZVMI2/internal/payload_words.h"

#include <climits>
#include <cstring>

#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::vmi2 {

// The model interface takes int counts and indices, so larger values are refused before the casts
// could narrow them.
bool read_words(const ElementPointer* e, std::int64_t i, std::span<std::int32_t> out) {
  if (i < 0 || i > INT_MAX || out.size() > INT_MAX) return false;
  return C_mgqry_retrve_l(e, static_cast<int>(out.size()), static_cast<int>(i), out.data()) == 0;
}

// An index or size out of int range is skipped without notice, and the result of the replace call
// is not passed on.
void write_words(const ElementPointer* e, std::int64_t i, std::span<const std::int32_t> words) {
  if (i < 0 || i > INT_MAX || words.size() > INT_MAX) return;
  C_mgrpl_replce_l(e, static_cast<int>(words.size()), static_cast<int>(i), words.data());
}

void get_pair(std::span<const std::int32_t> run, std::size_t w, double* p) {
  // Two doubles fill four words, so in a run of 10 the last usable w is 6; beyond it p stays
  // unchanged. The bytes are copied because the words need not be aligned for doubles.
  if (w + 4 <= run.size()) std::memcpy(p, run.data() + w, 2 * sizeof(double));
}

void put_pair(std::span<std::int32_t> run, std::size_t w, const double* p) {
  if (w + 4 <= run.size()) std::memcpy(run.data() + w, p, 2 * sizeof(double));
}

}  // namespace qz::vmi2
