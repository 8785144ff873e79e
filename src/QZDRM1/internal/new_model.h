// Opening the model of a drawing and the steps the new drawing and the
// reader share: the initial sizes, the view "PV", the remembered current
// and active models.
//
// Workload: once per drawing start or load.
#pragma once

#include <cstdint>

#include "qzincl.h"
#include "qzmlt.h"

namespace qz::dwio {

// Initial sizes of a new model: MIMG1 words 1005 and 1006, or
// QZ_DWIO_MAX_WORDS each for a large model.
struct InitialSizes {
  int header = 0;  // header words
  int data = 0;    // data words
};
InitialSizes initial_sizes(int large);

// Opens a model of the given sizes, makes it active and initialises it
// (element 1 and the view "PV"). The model number, 0 when none could be
// opened.
int open_model(const InitialSizes& sizes);

// Makes the view "PV" of the current model the active view.
void activate_pv_view();

// The current and active models at construction; restore() makes them
// current and active again (a model no longer open is left alone).
class RememberedModels {
 public:
  RememberedModels() : current_(MD.current()), active_(MD.active()) {}
  void restore() const {
    if (qz::mlt::is_open(active_)) C_mltmi_miactv(active_);
    if (qz::mlt::is_open(current_)) C_mltmi_micrnt(current_);
  }
  int current() const { return current_; }
  int active() const { return active_; }

 private:
  int current_;
  int active_;
};

}  // namespace qz::dwio
