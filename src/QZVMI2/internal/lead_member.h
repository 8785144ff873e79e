// The leading member of a set: member 1 is where a set keeps its sub-data
// (a dimension's values) or its name, in a type-3009 element; shared by the
// writers that put a name or sub-data into a set.
#pragma once

#include "qztypes.h"

namespace qz::vmi2 {

// What member 1 of a set is.
enum class Lead {
  None,     // no members, no member 1, or member 1 is another element
  SubData,  // member 1 is a live type-3009 element
  Damaged,  // member 1 names no live element of the current model
};

// Looks at member 1 of `set`, a set of `count` members, as an element of
// the current model. `member` is set to member 1 whenever the set has one
// (also for Damaged and for another element) and left alone otherwise.
Lead lead_member(const ElementPointer& set, int count, ElementPointer& member);

}  // namespace qz::vmi2
