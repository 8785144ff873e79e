// Transform of one stored element between two axis systems through the
// geometry service; a curve carries its offset group along when the scale
// changes. Called for every plain element the element transform moves.
#include <array>
#include <cmath>
#include <vector>

#include "QZVMI2/internal/geometry.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_telems(const double* from, const double* to, const ElementPointer* element) {
  if (element == nullptr || from == nullptr || to == nullptr) return;
  if (C_parts_modelm(element) == 0 || C_mltmi_micrnt(MD.active()) != 0) return;
  C_geom_telem(from, to, element);
  if (C_mgqry_getgt(element) != 15) return;
  const int subtype = C_mgqry_getsgt(element);
  if (subtype != 0 && subtype != 1 && subtype != 4) return;
  // The signed ratio: a mirror (ratio -1) moves the offsets to the other
  // side, so the group goes along then too.
  if (to[4] == 0.0 || std::fabs(from[4] / to[4] - 1.0) < qz::vmi2::kScaleRatio) return;
  const int p = C_mgqry_getdleng(element);
  std::array<std::int32_t, 2> tail{};
  if (p < 2 || C_mgqry_retrve_l(element, 2, p - 2, tail.data()) != 0) return;
  const int count = tail[0];
  if (count <= 0) return;
  const ElementPointer group{element->model, tail[1]};
  if (C_mgqry_getdleng(&group) < count + 1) return;
  std::vector<std::int32_t> members(static_cast<std::size_t>(count));
  if (C_mgqry_retrve_l(&group, count, 1, members.data()) != 0) return;
  for (std::int32_t h : members) {
    const ElementPointer m{element->model, h};
    int live = 0;
    C_mgqry_ptrchk(&m, &live);
    if (live == 0 && h != element->index) C_geom_telem(from, to, &m);
  }
}
