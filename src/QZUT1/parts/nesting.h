// Steps of the part-nesting services: the shared-reference and show checks,
// the chain splice of a dissolved instance, the move of a moved instance's
// part element, and the parts-model mode guard they all run under.
//
// Chains: a holder (view 3005, detail 3007, 3099, part instance 3410; see
// qz::store::is_chain_holder) keeps eight chain triples (first, last, mark)
// in payload words 0 to 23; an empty chain holds the holder's own index in
// all three. Elements are threaded through
// their up (header word 10) and down (11) pointers.
//
// Workload: a handful of instances per holder; each step is linear in the
// holder's chains or the nesting list.
#pragma once

#include <array>
#include <cstdint>

#include "qzparts1.h"
#include "qztypes.h"

namespace qz::parts_nesting {

inline constexpr int kView = 3005;
inline constexpr int kDetail = 3007;
inline constexpr int kInstance = 3410;
inline constexpr int kNestList = 2;  // list number of every collection here
inline constexpr int kArea = 4;      // area emptied before and after each use
inline constexpr int kPartChain = 6; // chain of the owning part of a moved instance

// Parts-model mode 1 for the lifetime of the guard, then the previous mode.
class ModelModeGuard {
 public:
  ModelModeGuard();
  ~ModelModeGuard();
  ModelModeGuard(const ModelModeGuard&) = delete;
  ModelModeGuard& operator=(const ModelModeGuard&) = delete;

 private:
  int saved_;
};

// Empties the collection on construction and again on destruction, so that
// every path out of a user of the nesting list leaves it empty.
class NestingArea {
 public:
  NestingArea();
  ~NestingArea();
  NestingArea(const NestingArea&) = delete;
  NestingArea& operator=(const NestingArea&) = delete;
  // Collects the nesting of `element` (kind 2 or 4). The head record, or null
  // when the collection failed.
  PartsListRecord* collect(int kind, const ElementPointer& element);
};

// The owning part element of an instance, {model, payload word 30}.
ElementPointer owning_part(const ElementPointer& instance);
// The holder's 24 triple words (zeros when unreadable).
std::array<std::int32_t, 24> triples(const ElementPointer& holder);
// Writes payload word k of the holder into its model's data array (the
// model is made current first); a word beyond the holder's record, or a
// failed growth, is skipped.
void put_payload(const ElementPointer& holder, int k, std::int32_t value);

// Whether the owning part of a moved instance lies in chain 6 of its
// holder (any chain holder: view, detail, 3099 or part instance), the chain
// the move takes it out of. A damaged owning-part word (naming the instance
// itself, a table or an element in no chain) does not, and moving such an
// element would thread a chain through it.
bool part_in_its_chain(const ElementPointer& instance);

int chkshard(const ElementPointer& holder);
int chkshob(const ElementPointer& holder);
int chkshob2(const ElementPointer& instance);
void chgchain(const ElementPointer& holder, const ElementPointer& instance);
void chgviewh(const ElementPointer& holder, const ElementPointer& instance);
void delparts(const ElementPointer& instance);
void movepart(const ElementPointer& holder, const ElementPointer& instance);

}  // namespace qz::parts_nesting
