// Internal core of the model-interface stand-in: access to one open model's
// arrays and MODEL words, the stand-in's own grow steps, element liveness,
// list records, storing and taking out. Shared by the query, creation, set
// and walk sources of QZVMI1; not part of its interface.
//
// Workload: one call per element query or store; all loops are bounded by
// the model's header end or a record's length.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qzincl.h"
#include "qztypes.h"

namespace qz::vmi1::core {

inline constexpr int kStoreFull = 100;
inline constexpr int kHeaderWords = 12;
inline constexpr std::int64_t kMaxWords = std::int64_t{1} << 26;  // refuse larger arrays

// Status-word bits by value.
inline constexpr std::uint32_t kShown = 0x1, kHidden = 0x2, kErase = 0x4, kBright = 0x800,
                               kPartShown = 0x8000, kPartDelete = 0x10000;

// One open model: its MD slot and its MODEL words (the common block when it
// is current, its saved copy otherwise).
struct Model {
  int number = 0;
  ModelSlot* slot = nullptr;
  WordBlock<64>* words = nullptr;

  std::int32_t header(std::int64_t i) const;  // header word i, 0 outside
  std::int32_t data(std::int64_t i) const;    // data word i, 0 outside
  // Writers; the index must lie inside the capacity (ensure_* first).
  void set_header(std::int64_t i, std::int32_t v);
  void set_data(std::int64_t i, std::int32_t v);
  // Grow the arrays to at least `words` words (zero-filled), keeping MODEL
  // words 30 and 31 in step. False when memory or the sanity bound refuses.
  bool ensure_header(std::int64_t words);
  bool ensure_data(std::int64_t words);
  std::int32_t header_end() const { return words->word(4); }
  std::int32_t data_end() const { return words->word(2); }
  // MODEL words 18 and 19 after a change of the ends.
  void sync_sizes();
};

// The open model m, or false.
bool open_model(int m, Model& out);
// The current model (MD word 2).
bool current_model(Model& out);

// Element access.
int type_of(const Model& md, std::int32_t h);
int subtype_of(const Model& md, std::int32_t h);
bool live(const Model& md, std::int32_t h);
// Resolves an ElementPointer to a live element of an open model.
bool live_element(const ElementPointer* e, Model& md);
bool is_set_type(int type);
bool is_holder_type(int type);
bool is_composite_type(int type);
int class_of_type(int type);

// A valid record at data index d: length >= 2 and inside the data array.
bool record_ok(const Model& md, std::int32_t d);
// Entries of a list record (payload word 0 = count, then entries) at d;
// empty when d is 0 or the record is damaged. The count is clipped to the
// record.
std::vector<std::int32_t> list_entries(const Model& md, std::int32_t d);
// Removes the first entry equal to v from the list at d (later entries move
// up, the freed word becomes 0, the count drops). True when found.
bool list_remove(Model& md, std::int32_t d, std::int32_t v);
// Appends v to the list of kind (3 set list, 4 attribute list) of element h,
// creating or growing the record. Room is not checked here (callers check
// it first). False only when memory runs out.
bool list_append(Model& md, std::int32_t h, int kind, std::int32_t v);

// Store gate: counts an injected fault. True when the fault hits now.
bool fault_hits();
// True when an armed fault would hit the next store.
bool fault_pending();
// Room left in a model: free header slots available and data words left
// (-1 means no limit).
std::int64_t slots_left(const Model& md);
std::int64_t data_left(const Model& md);

// Rebuilds the record of `kind` (1 to 4) of element h at the data end with n
// zero words inserted at payload word `at` (past the end appends; a missing
// record is created). No room or fault checks. Returns the new index or 0.
std::int32_t expand_record(Model& md, std::int32_t h, int kind, int n, int at);

// Stores an element (checks room and faults). Status 0 or 100.
int store_element(Model& md, const std::int32_t* values, std::span<const std::int32_t> payload,
                  bool temporary, std::int32_t& h_out);
// Takes a live element out of its model (see qz::vmi1::take_out).
bool take_out(Model& md, std::int32_t h);

// Per-model flags of the stand-in.
bool is_temporary(int model, std::int32_t h);
// The work list: elements in storing order.
std::vector<ElementPointer>& work_list();

// Traversal selection.
struct Selection {
  int classes[8] = {0};
  int flag = 0;
  int flag2 = 0;
};
Selection& selection();
// Effective class: 8 for temporaries and (when erase_counts) erase-marked
// elements, 0 for erase-marked ones otherwise, else the class of the type.
int effective_class(const Model& md, std::int32_t h, bool erase_counts);
bool selected(int c);

}  // namespace qz::vmi1::core
