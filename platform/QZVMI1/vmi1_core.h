// Internal core of the model-interface stand-in: access to one open model's
// arrays and MODEL words, the stand-in's own grow steps, element liveness,
// list records, storing and taking out. Shared by the query, creation, set
// and walk sources of QZVMI1; not part of its interface.
//
// Workload: one call per element query or store; all loops are bounded by
// the model's header end or a record's length.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <list>
#include <span>
#include <unordered_map>
#include <vector>

#include "qzincl.h"
#include "qztypes.h"

// The core is internal to the stand-in library: hidden, so that its calls
// between the stand-in's own sources bind directly.
#pragma GCC visibility push(hidden)
namespace qz::vmi1::core {

// One address argument of a call: the pointer given and the name the
// header gives the argument.
struct Address {
  const void* p;     // the pointer as the caller gave it
  const char* name;  // the argument's name in qzvmi1.h, e.g. "sdir"
};
// Whether every one of `args` is an address. Each null among them is
// recorded, in order, as a refusal of that argument of `call`
// (qz::vmi1::null_refusals), and the result is false: the caller then
// refuses the whole call before it reads or writes anything, writing at
// most its status argument with its refusal value. Every pointer argument
// of the model interface goes through here, first thing in the call.
bool given(const char* call, std::initializer_list<Address> args);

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

  // Header word i, 0 outside the block.
  std::int32_t header(std::int64_t i) const {
    if (slot->header_block == nullptr || i < 1 || i > static_cast<std::int64_t>(slot->header_capacity)) return 0;
    return slot->header_block[i - 1];
  }
  // Data word i, 0 outside the block.
  std::int32_t data(std::int64_t i) const {
    if (slot->data_block == nullptr || i < 1 || i > static_cast<std::int64_t>(slot->data_capacity)) return 0;
    return slot->data_block[i - 1];
  }
  // Writers; an index outside the capacity is not written (ensure_* first).
  void set_header(std::int64_t i, std::int32_t v) {
    if (i >= 1 && i <= static_cast<std::int64_t>(slot->header_capacity)) slot->header_block[i - 1] = v;
  }
  void set_data(std::int64_t i, std::int32_t v) {
    if (i >= 1 && i <= static_cast<std::int64_t>(slot->data_capacity)) slot->data_block[i - 1] = v;
  }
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
// Resolves an ElementPointer (an address: the calls refuse a null first,
// see given) to a live element of an open model.
bool live_element(const ElementPointer* e, Model& md);
bool is_set_type(int type);
bool is_holder_type(int type);
bool is_composite_type(int type);
int class_of_type(int type);
// Types that are stored outside every view chain (their view, up and down
// words stay 0).
bool outside_view_chains(int type);

// A valid record at data index d: length >= 2 and inside the data array.
bool record_ok(const Model& md, std::int32_t d);
// The count of the list record at d (payload word 0), clipped to the
// record's payload; 0 when d names no valid record.
std::int32_t list_count(const Model& md, std::int32_t d);
// Entries of a list record (payload word 0 = count, then entries) at d;
// empty when d is 0 or the record is damaged. The count is clipped to the
// record. A list may hold spare words after its entries (see list_append).
std::vector<std::int32_t> list_entries(const Model& md, std::int32_t d);
// Removes the last entry equal to v from the list at d (later entries move
// up, the freed word becomes 0, the count drops), in place. True when found.
// (An element listed twice has two back links, and take_out removes both.)
bool list_remove(Model& md, std::int32_t d, std::int32_t v);
// Payload words of a list record that list_append creates: the count and
// room for one entry.
inline constexpr int kNewListPayload = 2;
// The length a full list record of `length` words grows to: one word more
// in place when it ends the data array, else twice its length at the data
// end, so that n appends to one list move it O(log n) times.
constexpr std::int64_t grown_list_length(std::int64_t length, bool ends_data) {
  return ends_data ? length + 1 : 2 * length;
}
// Appends v to the list of kind (3 set list, 4 attribute list) of element h,
// creating the record (kNewListPayload words) or growing a full one by
// grown_list_length: in place, or moved to the data end with the spare words
// zero and payload word 0 keeping the count (the old place becomes a free
// record). Room is not checked here (callers check append_words first).
// False only when memory runs out.
bool list_append(Model& md, std::int32_t h, int kind, std::int32_t v);
// One append of a caller that appends several: element h, list kind.
struct ListAppend {
  std::int32_t h;  // header index of the element whose list grows
  int kind;        // 3 set list, 4 attribute list
};
// Data words that list_append takes for `appends` in order, after a record
// of `stored_first` words was stored at the data end; for the room check
// made before any of them is written.
std::int64_t append_words(const Model& md, std::span<const ListAppend> appends, std::int64_t stored_first = 0);

// Store gate: counts an injected fault. True when the fault hits now.
bool fault_hits();
// True when an armed fault would hit the next store.
bool fault_pending();
// Room left in a model: header slots available, counted only up to `need`
// (a result of at least `need` means there are enough; the free chain is not
// followed further), and data words left. -1 means no limit.
std::int64_t slots_left(const Model& md, std::int64_t need);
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

// The work lists: per model, the header indices stored since the last
// update, in storing order, each listed once. Every operation takes constant
// time whatever the length of the lists (a linked order and an index of its
// entries), so storing, taking out and walking n elements costs O(n).
class WorkList {
 public:
  // Lists h of `model` last; an entry for h already listed (its slot reused)
  // leaves its place first.
  void append(int model, std::int32_t h);
  // Takes h of `model` off the list. True when it was listed.
  bool remove(int model, std::int32_t h);
  // The entry after h in the list of `model` (h = 0: the first entry); 0 at
  // the end or when h is not listed.
  std::int32_t next(int model, std::int32_t h) const;
  // The entries of `model` in storing order.
  std::vector<std::int32_t> entries(int model) const;
  // Hands every model's list over (model, entries in storing order) and
  // leaves the lists empty.
  std::vector<std::pair<int, std::vector<std::int32_t>>> take_all();
  void clear() { lists_.clear(); }

 private:
  struct Model {
    std::list<std::int32_t> order;                                         // storing order
    std::unordered_map<std::int32_t, std::list<std::int32_t>::iterator> at;  // entry of each index
  };
  std::unordered_map<int, Model> lists_;  // by model number; a model without entries may be absent
};
WorkList& work_list();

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
#pragma GCC visibility pop
