// The overlay of the random users whose members are on a counterpart-system
// volume: "OVLJ" of DSGN / KATO on the counterpart volume (kJv), members M1
// (active), M2 and M3, as the overlay completion fixture files it
// (OverlayCompletion::file_counterpart_overlay). Its members load through
// the conversion, so the overlay's interrupt check polls the dialogue
// before each member slot; the users' sessions call it by name
// (dialogue_actions.h) and the check answers "stop" at a point drawn from
// the case's seed, or never.
//
// In the random-user test: SetUp files the overlay and starts the
// conversion front end, keeps a pristine copy of the counterpart store and
// puts it back before each overlay run (put_back_files); the child's
// set-up calls enter_counterpart_place for the case after it has called
// the drawing the user works on.
//
// Workload: one filing per test; a few calls per run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "QZDRM1/drm_fixture.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "random_user.h"

namespace qz::test::random_users {

inline const char* const kCounterpartOverlay = "OVLJ";
inline constexpr int kCounterpartMembers = 3;

// Whether the case calls the counterpart overlay: an overlay case whose
// script keys its name.
inline bool calls_counterpart_overlay(const Case& c) {
  return c.entry == Entry::overlays && std::any_of(c.script.begin(), c.script.end(), [](const Action& a) {
           return a.kind == Action::Kind::key && a.text == kCounterpartOverlay;
         });
}

// Where the interrupt check of the member calls answers "stop": 0 never;
// 1 in the first poll, which its start answers (before any member is
// called); k + 1 at the poll before member slot k (1 to
// kCounterpartMembers + 1: slot kCounterpartMembers + 1, after the last
// member, cuts the completion).
inline constexpr int kCounterpartStops = kCounterpartMembers + 2;

// The stop point of a case, from its seed alone (so a seed replays it).
inline int counterpart_stop(const Case& c) {
  return static_cast<int>(c.seed % (kCounterpartStops + 1));
}

// The dialogue's answers of the interrupt check that stop at `stop` (as
// counterpart_stop gives it), every poll asking the dialogue (SUBCORE word
// 1, the interval, below any time that can pass).
inline void script_counterpart_stop(int stop) {
  SUBCORE.word(1) = -1;
  switch (stop) {
    case 1: qz::dlm::script_abort({0, 2}); break;
    case 2: qz::dlm::script_abort({0, 0, 2}); break;
    case 3: qz::dlm::script_abort({0, 0, 0, 2}); break;
    case 4: qz::dlm::script_abort({0, 0, 0, 0, 2}); break;
    case 5: qz::dlm::script_abort({0, 0, 0, 0, 0, 2}); break;
    default: qz::dlm::script_abort({}); break;
  }
  static_assert(kCounterpartStops == 5, "a case for every stop");
}

// In the child, before the case's run: for a case that calls the
// counterpart overlay, the user's place is the counterpart volume's DSGN /
// KATO (where the overlay function looks the keyed name up) and the
// interrupt check stops where counterpart_stop says. A case's own escape
// (Case::escape_at), put after this, takes the place of the stop. Other
// cases are left as they are.
inline void enter_counterpart_place(const Case& c) {
  if (!calls_counterpart_overlay(c)) return;
  C_drm_cfsdrv(kJv);
  C_drm_cfsgrp("DSGN");
  C_drm_cfssgp("KATO");
  script_counterpart_stop(counterpart_stop(c));
}

}  // namespace qz::test::random_users
