// Set-wide operation on a set and its members, members from the first
// index upward: draw, highlight, show, hide, flag or erase them all by one
// operation code. The erase codes act only while the current model is the
// active one.
//
// Workload: called by the dimensioning functions for every dimension they
// highlight, show, hide or rebuild, and by the detail erase per set.
#include "QZVMI2/internal/setwide.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

using namespace qz::vmi2;

QZ_EXTERN_C QZ_API void C_meers_setutl(const ElementPointer* set, int code) {
  if (set == nullptr) return;
  int type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(set, &type, &count, &parents, &attributes) != 0 || type == 0) return;
  const ElementPointer s = *set;  // a copy: the caller's slot may be rewritten while the set goes
  if (code == 4 || code == 5) {
    if (MD.current() != MD.active()) return;
    if (count <= 0) {
      int ignored = 0;
      C_mgers_erasee(&s, &ignored);
      return;
    }
    erase_members(s, count, Walk::Upward, code == 5);
    return;
  }
  if (count <= 0) return;
  apply_display_code(s, code, count, Walk::Upward, true);
}
