// The words that calls of the model interface take by address and that
// their callers never read: the work word of the element stores
// (C_mgcrt_stoelm, _stoelm_l, _stoelt, _stoelt_l), the member word of a set
// made empty (C_mecrt_makset), the end directions of an end-point query
// (C_mgqry_endpts, C_meqry_mlsend) and the header values of an element
// copy (C_mgcrt_cpyelt). The interface may write them, so a caller must pass
// words of its own, never a null pointer.
//
// Pass a temporary; it lives until the call has returned:
//   C_mgcrt_stoelm(values, n, data, qz::vmi::Word{}, &out, &status);
//   C_mecrt_makset(type, subtype, shown, qz::vmi::NoMembers{}, &set, &status);
//   C_mgqry_endpts(&e, start, end, qz::vmi::Direction{}, qz::vmi::Direction{}, &status);
//   C_mgcrt_cpyelt(&source, qz::vmi::HeaderValues{}, &copy, &status);
//
// Workload: a few words on the stack per call; all inline.
#pragma once

#include <array>
#include <cstdint>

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

// A direction the interface writes (two doubles, x and y).
struct Direction {
  std::array<double, 2> value{};  // whatever the interface leaves there; not read
  operator double*() { return value.data(); }
};

// The header values of an element that the interface writes.
struct HeaderValues {
  std::array<std::int32_t, QZ_HEADER_VALUES> value{};  // not read
  operator std::int32_t*() { return value.data(); }
};

}  // namespace qz::vmi
