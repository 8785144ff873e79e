// Random users in the dialogues behind a function's first prompts: a
// generator of whole sessions a user goes through there, added to a
// generated case.
//
// - Dimensioning: the settings dialog (menu item 14): values and texts
//   typed into the fields of window 49 (the text height, the overshoot,
//   the decimals codes, the tolerance and user texts) and of the secondary
//   window 50, default buttons and radio buttons pressed, pictures picked
//   in both picture menus of the end-mark window 51 (the installation's
//   ten pictures of each), prefix texts typed in
//   window 52, each window left by its OK or cancel.
// - Offsets: a display window that hides what the offset makes (or shows
//   part of the drawing), so that the function asks whether to keep the
//   copies, and the user's answers of that message box after the key-ins
//   and confirms that make copies.
// - Overlays: the overlay of many members with status sets
//   (filed_overlays.h), or in four sessions of ten the overlay whose
//   members are on the counterpart volume (counterpart_overlays.h), called
//   by name, then its member commands and the status-set command restoring
//   and storing sets.
//
// The sessions are drawn from a generator of their own, seeded from the
// case's seed, so that the rest of a case is the one the seed gave before.
// Steps a function never reaches are mended away as any other (a pop-up
// event of a window that is not open, an answer that meets a wait).
//
// Workload: a few sessions of up to some thirty steps per case.
#pragma once

#include <cstdint>

#include "random_user.h"

namespace qz::test::random_users {

// Adds the dialogue sessions of the case's entry to its script (and, for
// the offsets, perhaps a display window); a case of another entry is left
// as it is.
void add_dialogue_sessions(Case& c);

}  // namespace qz::test::random_users
