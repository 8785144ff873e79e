// Stand-in for the host's protected-element library: which elements a
// command may not touch. Tests mark elements protected; the check answers
// non-zero for them.
#pragma once

#include "qztypes.h"

extern "C" {
// Non-zero when the element is protected (the selection walks skip it);
// the three mode arguments are recorded but do not change the answer.
int C_pdu_pdelm(const ElementPointer* element, int a, int b, int c);
// Non-zero when the element is protected against being dissolved or erased
// (the same protection as C_pdu_pdelm).
int C_pdu_pders(const ElementPointer* element);
}

namespace qz::pdu {
// Marks an element protected (or not).
void protect(const ElementPointer& element, bool on = true);
// Number of C_pdu_pdelm calls since the last reset.
int checks();
// Forgets all protection.
void reset();
}  // namespace qz::pdu
