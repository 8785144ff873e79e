// The construction engine's shared pieces: the element makers and the store
// step that the builders call, the frame every builder runs in, and the one
// safe way to replace special doubles of a dimension set.
//
// Workload: one builder run per dimension made or rebuilt (and one per
// rubber-band preview position); each touches a handful of elements.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "qzdm.h"
#include "qztypes.h"

extern "C" {
// Angle range of one extension arc and its end marks (see makxtc.cpp).
void C_xxyyzz(int mode, const int* header, double* start, double* end, double direction, const double* centre,
              const double* end_point, int* mark1, int* mark2);
}

namespace qz::dm {

// One millimetre in model units.
double millimetre();

// Replaces n special doubles of the set from double `first` (0-based) by
// `values`. Doubles that exist are written in place; doubles past the end
// are added only after the room for them was checked, so a refusal leaves
// every old double as it was. Status 0, 100 no room, 1 the set has no
// readable special data where it must.
int replace_special(const ElementPointer& set, int first, std::span<const double> values);

// Writes `value` as the set's measured value (special double 0, replaced in
// place) and gives the set's first member subtype 0 and line style 1 for a
// negative (out-of-scale) value, else 0, as the mark of the text change
// does. Status as replace_special; on a refusal nothing changes.
int put_measured_value(const ElementPointer& set, double value);

// The status of a dimension refused because an element of it would leave
// the model's range.
inline constexpr int kOutsideModel = 1;

// True when every coordinate and size of `record` lies within the model's
// range: a line (type 2: unit normal, distance, start and end parameter,
// and the two end points they give), an arc (type 3: centre, radius, start
// and end angle) or a point (type 1: two coordinates). Other types: true.
bool record_within_model(int type, const double* record);

// True when every coordinate and size of the element does: the records
// above, an offset curve (type 15, subtype 2: its five reals) and a text
// (type 1000: its position and the five reals of its parameters). Elements
// of other types and dead ones: true.
bool element_within_model(const ElementPointer& e);

// The one check of what the dimension makers store: true when the element
// of every member slot (DMSPC) lies within the model's range. The builder
// frame refuses a dimension that fails it (kOutsideModel), a creation with
// nothing left in the model, a rebuild with its members as they were.
bool members_within_model();

// The data of the member slots' elements as a rebuild found them, so that
// a rebuild the check refuses writes them back in place.
class SlotSnapshot {
 public:
  SlotSnapshot();
  // Writes the kept data back into every kept element still live with a
  // record of the same length.
  void restore() const;

 private:
  struct Kept {
    ElementPointer element;            // the slot's element
    std::vector<std::int32_t> words;   // its payload as found
  };
  std::vector<Kept> kept_;
};

// Facts about the builder a frame runs.
struct BuilderRules {
  // Mode 11 is a creation for it (radius and one-witness-line builders).
  bool creates_in_mode_11 = false;
  // A failure status that shows no message (the radius builder's 10).
  int quiet_status = -1;
  // Mode 9 keeps slot 1 of a 3015 set (an angle dimension recorded 3021).
  bool keeps_extension_in_mode_9 = false;
};

// What the body of a builder works with. The makers store new elements in
// mode 1 only: in a creation (also a mode-11 creation) the body hands them
// mode 1.
struct BuildFrame {
  int mode;
  int subtype;
  bool creation;     // new members and a new set
  int type;          // the set type: 3015 or 3016 for a creation, else the set's
  double mm;         // one millimetre in model units
  ElementPointer* set;
  int* status;
};

// Runs one builder: the room check (status 100 ends it at once, silently),
// the set type, the body (which makes the members and leaves its status in
// *frame.status), the check that every member lies within the model
// (kOutsideModel otherwise, a rebuild's members written back), then the
// store step (mode 9: the leader slots and, for
// 3015, slot 1 are deleted instead), the text clearance `after` decides on
// (null: modes 1 and 9 for type 3016), and on failure the clean-up of a
// creation and message 99 outside a rubber band. Result: the status.
int run_builder(int mode, int subtype, double* value, ElementPointer* set, int* status, const BuilderRules& rules,
                const std::function<void(BuildFrame&)>& body,
                const std::function<bool(const BuildFrame&)>& after = nullptr);

// The entry of a builder that takes a definition (the measured value at
// def[2]): a missing definition or set refuses with status 9 and nothing
// else is done; otherwise run_builder runs with the rules, body and
// clearance. `status` may be null.
void run_definition_builder(int mode, int subtype, double* def, ElementPointer* set, int* status,
                            const BuilderRules& rules, const std::function<void(BuildFrame&)>& body,
                            const std::function<bool(const BuildFrame&)>& after = nullptr);

// Erases what a failed creation made: the members of the set (without
// screen output while a rubber band is armed) and every live element a
// member slot still names; the slots and the set pointer are cleared.
void discard_creation(ElementPointer* set);

// The specific type code a new dimension of the current dimension type is
// recorded with (1 gives 3016, 2 and 3 give 3015, 4 3019, 5 3021, any other
// type, 6 among them, 3020).
int type_code_of_dimension_type(int dimension_type);

}  // namespace qz::dm
