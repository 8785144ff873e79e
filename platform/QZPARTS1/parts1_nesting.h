// Nesting lists of the stand-in for the host's parts library QZPARTS1: the
// collection of the part instances nested in a view, detail or instance,
// the step outwards from an instance to the part that holds it, and the
// removal of a part's shared references.
//
// Nesting. A part instance (type 3410) holds elements of its own; its
// owning part element is named by payload word 30 of the instance
// (C_meqry_getpaptr) and lies in a chain of the element that holds the
// instance (the part's view pointer). The instances nested in an element E
// are those whose owning part lies in E, and, depth first, the instances
// nested in each of them.
//
// List records. A collection is a doubly linked list of PartsListRecord: a
// head record naming the element whose nesting was collected, one record
// per nested instance in depth-first order, and a closing record with
// header index 0. Word 0 links to the previous record, word 8 to the next;
// the links are typed pointers (a 64-bit address does not fit a word).
//
// Protocol. Every user empties the collection (C_parts_clrarea) before it
// collects and again before it returns; a collection made while the area
// still holds a list is counted (stale_collects) so tests can prove it.
//
// Workload: a handful of instances per holder; collection scans the header
// array once per nesting level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qztypes.h"

extern "C" {
// One record of a nesting list, laid out as the list's 32-bit words.
typedef struct PartsListRecord {
  struct PartsListRecord* prev;  // word 0: previous record, null on the head
  int32_t depth;                 // word 1: nesting depth (0 the head, 1 directly nested, ...)
  int32_t index;                 // word 2: header index of the element, 0 in the closing record
  int32_t spare[5];              // words 3 to 7: not used by the stand-in (0)
  struct PartsListRecord* next;  // word 8: next record, null after the closing record
} PartsListRecord;

// Collects the instances nested in `element` (a live view, detail or part
// instance) into list `list`; `kind` (2 or 4) and `flag` are recorded only.
// 0 collected; 1 refused (dead element or one that holds no chains, or an
// injected failure), nothing collected.
int C_parts_gtnestpa(int kind, int list, const ElementPointer* element, int flag);
// Head record of the collected list `list`; null when none was collected.
PartsListRecord* C_parts_gethead(int list);
// Empties the collection (every list; the area number is recorded).
void C_parts_clrarea(int area);
// Steps outwards from the instance `previous`: when the element that holds
// its owning part is itself a part instance, *current := that instance and
// *part := {model, its owning part}, answer 0; when that element is a view
// or detail (or nothing), answer 10 (no part further out); 1 when previous
// is no live part instance. mode and flag are recorded only.
int C_parts_gtnxpart(int mode, int flag, const ElementPointer* previous, ElementPointer* part,
                     ElementPointer* current);
// Removes the shared references of the live part element. 0 done (the
// removal is recorded), 1 for a dead element.
int C_parts_rmshared(const ElementPointer* part);
}

// ---- nesting of a whole model and the texts of part elements ----
extern "C" {
// Collects the part nesting of every instance of open model `model` into
// list `list`: depth first, each top-level instance (its owning part lies in
// no instance) and then the instances nested in it, and a closing record
// with header index 0 (there is no head record: the model is the holder).
// Word 3 (spare[0]) of a record holds the number of instances nested
// directly in it, word 4 (spare[1]) its level (1 top level). `kind` is
// recorded only. 0 collected; 1 the model is not open.
int C_parts_gtnestp2(int kind, int model, int list);
// Texts of a part element (type 2003), all 0 for success and 1 (buffer
// zero-filled as far as the call writes) for an element that is no live part
// element or has no facts set:
// part id in bytes 0-15 and suffix in 16-19 (mode 3; 20 bytes, zero-filled);
int C_parts_gtpartid(int mode, const ElementPointer* part, char* buffer);
// reference: group text from byte 0 (its length in word 13), user text from
// byte 4 (length in word 14), reference name in bytes 12-31 (60 bytes);
int C_parts_gtrefidx(const ElementPointer* part, char* buffer);
// description from byte 4, 256 bytes, zero-filled (mode 1; 260 bytes);
int C_parts_gtdesc(int mode, const ElementPointer* part, char* buffer);
// library name, 8 bytes blank-filled.
int C_parts_gtlibnam(const ElementPointer* part, char* buffer);
}

namespace qz::parts1 {
// Texts of one part element as the part library keeps them.
struct PartFacts {
  std::string id;           // part id, up to 16 characters
  std::string suffix;       // suffix, up to 4
  std::string ref_group;    // reference group, up to 4
  std::string ref_user;     // reference user, up to 8
  std::string ref_name;     // reference name, up to 20
  std::string description;  // up to 256
  std::string library;      // library name, up to 8
};
// Sets the texts of the part element `part` (kept until reset).
void set_part_facts(const ElementPointer& part, const PartFacts& facts);
// Forgets every part's texts.
void reset_part_facts();
}  // namespace qz::parts1

namespace qz::parts1 {
// Makes the n-th collection from now fail (1 = the next one); 0 disarms.
void fail_collect(int n);
// Collections made while a list was still held.
int stale_collects();
// Whether a list is currently held.
bool holding();
// The parts whose shared references were removed, in order.
std::vector<ElementPointer> removed_shared();
// Forgets lists, faults and records.
void reset();
}  // namespace qz::parts1
