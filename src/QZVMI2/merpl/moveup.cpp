// Drops the last point of a multi-point element, leaving its four words as
// a free record behind the shortened record. Called by the offset functions
// while they build a point list.
#include <array>

#include "QZVMI2/internal/point_list.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_moveup(const ElementPointer* element) {
  // The record words are written in the current model, so the element must
  // lie there and be editable.
  if (element == nullptr || element->model != MD.current() || C_parts_modelm(element) == 0) return;
  int live = 0;
  C_mgqry_ptrchk(element, &live);
  if (live != 0) return;
  const auto list = qz::vmi2::read_point_list(element, qz::store::kMaxArrayWords / 4);
  if (!list || list->count <= 1) return;
  const auto n = static_cast<int>(list->count);
  const std::array<double, 2> zero{0.0, 0.0};
  C_mgrpl_replce(element, 2, 2 * n - 1, zero.data());
  const std::array<double, 1> count{static_cast<double>(n - 1)};
  C_mgrpl_replce(element, 1, 0, count.data());
  qz::vmi2::shorten_point_list(*list, n - 1);
}
