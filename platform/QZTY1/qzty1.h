// Stand-in for the host's colour panel and area-fill pattern library: the
// pattern names of the installation. A pattern element (type 2110) keeps its
// 16-byte name in payload words 0 to 3; the installation knows a list of
// names, which tests fill.
#pragma once

#include "qztypes.h"

extern "C" {
// The 16-byte pattern name of a pattern element (payload words 0 to 3).
// Result 0, 1 when the element is dead or its payload is shorter than 4
// words (name zeroed).
int C_arf_getpname(const ElementPointer* element, char* name);
// 0 when the 16-byte name is a pattern of the installation, 1 otherwise.
int C_arf_chknpat(const char* name);
}

namespace qz::arf {
// Makes a 16-byte name (blank-padded from `name`) known to the installation.
void add_pattern(const char* name);
// Forgets every pattern name.
void reset();
}  // namespace qz::arf
