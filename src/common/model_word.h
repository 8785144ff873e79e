// The words that the store calls of the model interface take by address
// and that their callers never read: the work word of the element stores
// (C_mgcrt_stoelm, _stoelm_l, _stoelt, _stoelt_l) and the member word of a
// set made empty (C_mecrt_makset). The interface may write them, so a
// caller must pass a word of its own, never a null pointer.
//
// Pass a temporary; it lives until the call has returned:
//   C_mgcrt_stoelm(values, n, data, qz::vmi::Word{}, &out, &status);
//   C_mecrt_makset(type, subtype, shown, qz::vmi::NoMembers{}, &set, &status);
//
// Workload: one word on the stack per store; all inline.
#pragma once

#include "qztypes.h"

namespace qz::vmi {

// The work word of an element store.
struct Word {
  int value = 0;  // whatever the interface leaves there; not read
  operator int*() { return &value; }
};

// The member word of a set made without members: one entry whose header
// index 0 ends the list at once, which the interface may also overwrite.
struct NoMembers {
  ElementPointer end{};  // {0, 0}: the end of the member list
  operator ElementPointer*() { return &end; }
};

}  // namespace qz::vmi
