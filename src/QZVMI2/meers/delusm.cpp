// Erases the members of a named set found by its user-given name, from the
// last member down to the second; the first member, the set's name element,
// is never visited. Members the erase check refuses stay.
//
// Workload: one call per user request; sets of a few dozen members.
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_meers_delusm(int name) {
  int result = 0;
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(7, 0, 0, 0, 0, 0, 0, 0, 0);
  ElementPointer set{};
  const int found = C_meqry_namset(name, &set);
  C_mgoper_rsttrv(2);
  if (found != 0 || set.index == 0) return result;
  int type = 0, subtype = 0, shown = 0, n = 0;
  if (C_mgqry_gethdr(&set, &type, &subtype, &shown, &n) != 0 || subtype != 0) return result;
  int set_type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(&set, &set_type, &count, &parents, &attributes) != 0 || set_type == 0) return result;
  for (int i = count - 1; i >= 1; --i) {
    ElementPointer member{set.model, 0};
    if (C_meqry_getmem(&set, 1, i, &member) != 0 || member.index == 0) continue;
    int st = 0;
    C_mgers_erschk(&member, &st);
    if (st == 0) {
      C_mgers_erasee(&member, &st);
    } else {
      result = 1;
    }
  }
  return result;
}
