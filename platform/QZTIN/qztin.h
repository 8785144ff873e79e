// Stand-in for the host's text-input library: a text entry that edits the
// text of one element. The caller opens the entry, hands it an element, and
// after a key-in event takes the edited text back into the element.
//
// The edited text is the text of the key-in step the last wait returned. The
// stand-in does not write the model itself: a text writer hook (the model
// interface's text replacement, set by the test) receives the element and
// the text; every text taken is also kept for the test. Every call is
// recorded in the dialogue stand-in's call log; a call out of order (an
// element handed to an entry that is not open, a text taken without a
// key-in) is a fault.
//
// Workload: one text entry at a time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qztypes.h"

extern "C" {
int DLM_tin_start(void);  // opens the text entry; 0; 1 when it is open already
// Hands the element's text to the entry; 0; 1 when the entry is not open.
int DLM_tin_putelm(const ElementPointer* element, int mode);
// After event 3: the edited text goes back into the element. 0; 1 when the
// entry holds no element or the last action was no key-in.
int DLM_tin_getelm(void);
int DLM_tin_reselm(void);  // drops the element from the entry; 0
int DLM_tin_end(void);     // closes the entry; 0
}

namespace qz::tin {

bool is_open();
ElementPointer element();  // the element the entry holds, {0, 0} none
// Receives each text taken back, with its element.
void set_text_writer(std::function<void(const ElementPointer&, std::string_view)> writer);
// The texts taken back, in order.
const std::vector<std::string>& taken();
void reset();

}  // namespace qz::tin
