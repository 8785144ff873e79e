// Set-wide display codes and erase passes (see setwide.h).
#include "QZVMI2/internal/setwide.h"

#include <array>
#include <cstdint>

#include "qzssr.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::vmi2 {

namespace {

constexpr int kCurve = 15;
constexpr int kDerived = 2;

// Member at 0-based index i, header index 0 when there is none (or the set
// is gone).
ElementPointer member_at(const ElementPointer& set, int i) {
  ElementPointer m{set.model, 0};
  if (C_meqry_getmem(&set, 1, i, &m) != 0) m = {set.model, 0};
  return m;
}

int member_count(const ElementPointer& set) {
  int type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(&set, &type, &count, &parents, &attributes) != 0 || type == 0) return 0;
  return count;
}

void draw(const ElementPointer& e, int flag) {
  std::array<std::int32_t, 16> work{};
  SSR_ssr_ssr(5, flag, &e, work.data());
}

bool derived_curve(const ElementPointer& e) {
  return C_mgqry_getgt(&e) == kCurve && C_mgqry_getsgt(&e) == kDerived;
}

// One member taken out of the set and erased (image first when asked).
void take_out_and_erase(const ElementPointer& set, const ElementPointer& m, bool erase_images, bool offset) {
  if (erase_images) draw(m, 1);
  int ignored = 0;
  C_meers_delmem(&set, &m, &ignored);
  if (offset) {
    C_meers_delosp(&m, &ignored);
  } else {
    C_mgers_erasee(&m, &ignored);
  }
}

// What a code does to one member.
void member_code(const ElementPointer& m, int code) {
  switch (code) {
    case 2: draw(m, 0); break;
    case 3: C_disp_bright(2, &m); break;
    case 6: case 7: case 16: case 17: C_mgrpl_sho(code - 5, &m); break;
    case 9: C_mgrpl_flgset(&m, 4, 1); break;
    case 10: C_mgrpl_flgset(&m, 1, 1); break;
    case 11: C_mgrpl_flgset(&m, 1, 0); break;
    case 12: C_mgrpl_flgset(&m, 3, 1); break;
    default: break;
  }
}

}  // namespace

void apply_display_code(const ElementPointer& set, int code, int count, Walk walk, bool with_code_12) {
  if (code == 12 && !with_code_12) return;
  // What happens to the set before its members.
  switch (code) {
    case 3:
      C_mgrpl_flgset(&set, 2, 1);
      C_mgrpl_flgset(&set, 1, 1);
      break;
    case 6: case 16: C_mgrpl_flgset(&set, 3, 1); break;
    case 7: case 17: C_mgrpl_flgset(&set, 3, 0); break;
    case 8: C_disp_compbr(1, &set); return;
    case 2: case 9: case 10: case 11: case 12: break;
    default: return;
  }
  for (int k = 0; k < count; ++k) {
    const int i = walk == Walk::Upward ? k : count - 1 - k;
    const ElementPointer m = member_at(set, i);
    if (m.index == 0) continue;
    member_code(m, code);
  }
  // What happens to the set after its members.
  switch (code) {
    case 9: C_mgrpl_flgset(&set, 4, 1); break;
    case 10: C_mgrpl_flgset(&set, 1, 1); break;
    case 11: C_mgrpl_flgset(&set, 1, 0); break;
    case 12: C_mgrpl_flgset(&set, 3, 1); break;
    default: break;
  }
}

void erase_members(const ElementPointer& set, int count, Walk walk, bool erase_images) {
  if (walk == Walk::Upward) {
    // First pass: the derived offset curves leave first; the next member
    // moves into the index of the one taken out.
    int k = 0;
    for (int n = 0; n < count; ++n) {
      const ElementPointer m = member_at(set, k);
      if (m.index == 0) break;
      if (derived_curve(m)) {
        take_out_and_erase(set, m, erase_images, true);
      } else {
        ++k;
      }
    }
    // Second pass: always the member at index 0.
    const int left = member_count(set);
    for (int n = 0; n < left; ++n) {
      const ElementPointer m = member_at(set, 0);
      if (m.index == 0) break;
      take_out_and_erase(set, m, erase_images, false);
    }
    return;
  }
  // From the last index down: a member taken out moves only those above it.
  for (int i = count - 1; i >= 0; --i) {
    const ElementPointer m = member_at(set, i);
    if (m.index == 0) continue;
    if (derived_curve(m)) take_out_and_erase(set, m, erase_images, true);
  }
  for (int i = member_count(set) - 1; i >= 0; --i) {
    const ElementPointer m = member_at(set, i);
    if (m.index == 0) continue;
    take_out_and_erase(set, m, erase_images, false);
  }
}

}  // namespace qz::vmi2
