// The status answer of the intersection and curve calls of the stand-in,
// shared by their sources: written through the caller's pointer, which may
// be null when the caller wants no status.
#pragma once

inline void my_status(int* status, int v) {
  if (status != nullptr) *status = v;
}
