// The copy that an edit's rubber-band preview works on: the edited
// dimension is never touched while the cursor moves, so each callback call
// copies the set and its members, applies the edit to the copy and names
// the copy for the dialogue service to take out again.
//
// Workload: one copy of a dimension (a dozen members) per cursor move.
#pragma once

#include <functional>

#include "qztypes.h"

namespace qz::dm {

// Answers of an edit preview callback.
inline constexpr int kPreviewNone = 0;         // nothing shown
inline constexpr int kPreviewMade = 1;         // the copy is shown
inline constexpr int kPreviewFull = 10000;     // the model has no room
inline constexpr int kPreviewCopyFailed = 10001;  // a copy or store failed with StoreStatus 100
inline constexpr int kPreviewAddFailed = 10002;   // adding a member failed with StoreStatus 100

// The StoreStatus of a full model, which an edit preview answers with
// kPreviewCopyFailed.
inline constexpr int kStoreFull = 100;

// A member that the copy leaves out; the member's set type and subtype are
// those of the dimension.
using LeftOut = std::function<bool(const ElementPointer& member)>;

// Copies the dimension for a preview: a new set of the same type, subtype
// and specific type code (C_utdim_st5dimgt) with a copy of each live member
// that `left_out` does not refuse, each copy keeping its two line-end marks
// and its hide bit. Room is checked first (C_mgqry_mfulck for the copy's
// size from C_fkdm1_cmpsiz plus 2 headers and 16 data words).
//   kPreviewMade: *copy is the new set (members not loaded);
//   kPreviewFull: no room, or the set could not be made; nothing written;
//   kPreviewCopyFailed: a member copy failed with 100; out[0] the set;
//   kPreviewAddFailed: adding a member failed; out[0] the set, out[1] the
//     member;
//   kPreviewNone: the size could not be had, or a copy failed otherwise
//     (the copy is taken out again).
// `out` names room for two pointers.
int copy_for_preview(const ElementPointer& dim, const LeftOut& left_out, ElementPointer* out, ElementPointer& copy);

// Takes a preview copy out of the model again (its members with it).
void drop_preview(const ElementPointer& set);

}  // namespace qz::dm
