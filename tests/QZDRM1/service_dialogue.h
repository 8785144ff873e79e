// The dialogue options of the drawing-resource tests that run an entry as a
// service call: it has no entry result, and only the dialogue stand-in's
// faults are checked for it. Header only; one options value per run.
#pragma once

#include "support/dialogue_harness.h"

namespace qz::test {

// Options of a dialogue run made as a service call, all else as by default.
inline DialogueOptions service() {
  DialogueOptions o;
  o.service = true;
  return o;
}

}  // namespace qz::test
