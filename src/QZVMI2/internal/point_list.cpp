// Point lists of multi-point elements (see point_list.h).
#include "QZVMI2/internal/point_list.h"

#include <array>
#include <cmath>

#include "QZVMI2/internal/geometry.h"
#include "common/storage.h"
#include "qzvmi1.h"

namespace qz::vmi2 {

std::optional<PointList> read_point_list(const ElementPointer* e, std::int64_t max_points) {
  std::array<double, 1> n{};
  if (!read_reals(e, 0, n)) return std::nullopt;
  const double c = n[0];
  if (!std::isfinite(c) || c < 0.0 || c > static_cast<double>(max_points) || c != std::trunc(c))
    return std::nullopt;
  PointList list{};
  list.count = static_cast<std::int64_t>(c);
  list.record = C_mgqry_getdtptr(e);
  list.length = qz::store::data_word(list.record);
  if (list.record < 1 || list.length < 4 * list.count + 4) return std::nullopt;
  return list;
}

void shorten_point_list(const PointList& list, std::int64_t kept) {
  const std::int64_t new_length = 4 * kept + 4;
  // The free record takes every word the record held beyond its new end
  // (4·(N - kept) for a record of exactly 4N + 4 words).
  const std::int64_t freed = list.length - new_length;
  if (kept < 0 || freed < 4) return;
  namespace store = qz::store;
  store::put_data_word(list.record, static_cast<std::int32_t>(new_length));
  store::put_data_word(list.record + new_length, static_cast<std::int32_t>(freed));
  store::put_data_word(list.record + new_length + 1, 0);
}

}  // namespace qz::vmi2
