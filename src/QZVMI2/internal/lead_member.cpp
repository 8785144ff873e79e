// The leading member of a set (see lead_member.h).
#include "QZVMI2/internal/lead_member.h"

#include <cstdint>

#include "QZVMI2/internal/lists.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::vmi2 {

Lead lead_member(const ElementPointer& set, int count, ElementPointer& member) {
  std::int32_t first = 0;
  // Payload word 0 of a set is its count, so the one-word read from word 1 fetches the header
  // index of member 1.
  if (count <= 0 || C_mgqry_retrve_l(&set, 1, 1, &first) != 0 || first == 0) return Lead::None;
  member = ElementPointer{MD.current(), first};
  // Preset to 1, so a check that stores nothing counts as Damaged.
  int check = 1;
  C_mgqry_ptrchk(&member, &check);
  if (check != 0) return Lead::Damaged;
  return C_mgqry_getgt(&member) == kSubData ? Lead::SubData : Lead::None;
}

}  // namespace qz::vmi2
