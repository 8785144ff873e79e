// Stand-in for the host's colour library of models and overlays QZCLM: the
// overlay colour that the installation proposes for a member number. The
// installation's answers are set by the tests; a member without one gets 0
// (no proposal). Every query is recorded.
//
// Workload: one query per new overlay member.
#pragma once

#include <vector>

extern "C" {
// The overlay colour proposed for member `member` (the value set with
// qz::clm::set_overlay_colour, else 0). The callers accept only 1 to 120.
int CLM_mltcl_QueryOverlayColor(int member);
}

namespace qz::clm {
// Makes CLM_mltcl_QueryOverlayColor(member) answer `colour`.
void set_overlay_colour(int member, int colour);
// The member numbers asked since the last reset, in order.
std::vector<int> queries();
// Forgets answers and queries.
void reset();
}  // namespace qz::clm

// ---- colours of a drawing model ----
// The colour set-up of a started or called drawing. Each call is recorded
// in the shared outside-call log ("CLM_mltcl_SetModelColor model", ...) and
// answers 0 unless a test sets another (qz::outside::set_answer).
extern "C" {
// Takes the colours of `model` into the colour service.
int CLM_mltcl_SetModelColor(int model);
// Reads colour table `table` (-1 the installation's) in `mode`.
int CLM_mltcl_GetQZCOLORTBL(int table, int mode);
// Initialises the service's colours (mode -2: from the table just read).
int CLM_mltcl_InitializeColor(int mode);
// Gives the service's colours back to `model`.
int CLM_mltcl_PutModelColor(int model);
}
