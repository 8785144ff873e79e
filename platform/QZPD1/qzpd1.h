// Stand-in for the host's protected-element library: which elements a
// command may not touch. Tests mark elements protected; the check answers
// non-zero for them.
#pragma once

#include <string>
#include <vector>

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

// ---- protected-element buffers ----
// For the protected-element element (type 3131) of each view, detail and
// part instance the service keeps, while protection is shown, display
// buffers: a copy table of the protected element pointers and a selection
// mask. Both must be released before the element is erased.
extern "C" {
// Releases the copy table held for the element. Result 0 released, 1
// nothing held (or a null pointer).
int C_pdu_cptfree(const ElementPointer* element);
// Releases the selection mask held for the element; the same results.
int C_pdu_mfree(const ElementPointer* element);
}

namespace qz::pdu {
// Gives the element a copy table of `pointers` element pointers and a mask
// of `mask_bytes` bytes (replacing any it held).
void hold_buffers(const ElementPointer& element, int pointers, int mask_bytes);
// What is still held for the element.
struct Held {
  bool table = false;  // copy table
  bool mask = false;   // selection mask
};
Held held(const ElementPointer& element);
// One line per release call, in order: "cptfree m:h" or "mfree m:h", then
// " live" when the element was still a live element of its model at the
// call, " dead" otherwise, then " 0" or " 1" for the result.
std::vector<std::string> buffer_log();
// Forgets every buffer and the log (also done by reset()).
void reset_buffers();
}  // namespace qz::pdu

// ---- selection counting ----
// The selection counting mode of an interactive function and its selection
// mask. The stand-in records the calls; nothing else depends on them.
extern "C" {
// Sets the selection counting mode (the dimensioning entry passes 1 then 0
// on entry and 2 on exit). Recorded; result 0.
int C_pdu_selcnt(int mode);
// Sets the selection mask ((0, 0, 0) clears it). Recorded; result 0.
int C_pdu_selmask(int a, int b, int c);
}

namespace qz::pdu {
// The C_pdu_selcnt and C_pdu_selmask calls since the last reset, in order:
// "selcnt M" and "selmask A B C".
std::vector<std::string> selection_log();
// The counting mode last set with C_pdu_selcnt, 0 when none was set.
int selection_mode();
// Forgets the log and the mode (also done by reset()).
void reset_selection();
}  // namespace qz::pdu

// ---- protection data across drawing formats ----
// Recorded in the display log under their names; answers through
// qz::outside::set_answer.
extern "C" {
// Converts the protection data of the current model after a load.
void C_pdu_cvtpdset(void);
// Non-zero when the protection data need the newer drawing format (default 0).
int C_pdu_chkver(void);
// Prepares the protection data for filing in an older format.
void C_pdu_filver(int mode);
}
