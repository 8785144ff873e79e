// Checks of a drawing file the reader has read: its framing (the total
// length, the file's size, the records of a compressed file against the
// array ends) and the structure of the model its arrays hold, by the rules
// the model layer keeps. A drawing that fails either is refused before any
// other function walks its words.
//
// Workload: once per drawing load; the model check takes one pass over
// each array and a walk of every view chain, so it is linear in the model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "QZDRM1/internal/drawing_store.h"

namespace qz::dwio {

// The framing of a current-format drawing file as its header gives it.
struct Framing {
  std::int64_t total = 0;         // header word 0 without the byte-order mark
  std::int64_t header_given = 0;  // header array end as written (1: in record 5001)
  std::int64_t data_given = 0;    // data array end as written (1: in record 5002)
  std::int64_t header_end = 0;    // header array end in force (from the record when given as 1)
  std::int64_t data_end = 0;      // data array end in force
  bool compressed = false;        // the arrays lie in records 5001 and 5002
};

// What the framing of the open drawing file breaks, for a developer's log;
// nullopt when it is sound. The file must stand right after the arrays
// (plain) or after the parameter block and model word (compressed): one
// more byte is read to see that nothing follows. The total length must be
// 424 + 4 x (header end - 1) + 4 x (data end - 1); a compressed file's
// record of an array whose end the header gives must hold exactly that
// array.
std::optional<std::string> framing_fault(const DrawingPlace& place, DrawingFile& file, const Framing& framing);

// What the arrays of open model m break, for a developer's log; nullopt
// when they hold a sound model. Only reads the arrays and MODEL words of m.
//
// The rules: the header end is 12k + 1 and both arrays lie in their
// blocks; the data array is a walk of records (length 2 or more, ending
// inside the array) and single zero words; a record's owner is 0 (free) or
// a live element that names it from exactly one of its header words 6 to 9
// (word 6 is no data pointer for type 10821), and every owned record is
// named; every header slot is a live element (type and data pointer not 0)
// or lies on the free-slot chain that MODEL word 3 starts, which ends at
// the header end, never loops and holds only slots whose words 1 to 11 are
// 0; element 1 is live, no set and no holder, and its data record is the
// one at data index 1 (whose owner word the load repair sets); view, up and
// down pointers are 0 or live elements, except for the types whose header
// words the header compaction does not convert (their word 5 names no
// holder); a holder's eight chains lead from its first element through
// live elements of the other types, each naming the previous one and the
// holder, back to the holder, with the right last element and a mark in
// the chain, and every element that names a live holder lies in exactly
// one of its chains; sets, set lists and attribute
// lists have a count of 0 or more (read up to their payload length - 1, as
// the model layer reads it) and name live elements, with the back links
// both ways (offset groups, type 3011, are
// one-way), set lists only sets and attribute lists only elements of the
// other kind (3008 or not); holders hold their 24 chain words;
// additional-data items have a length of 1 or more and end inside their
// record. Repairs of the load that would break a sound structure are
// refused beforehand: the width table element (which the header
// compaction would not keep in a chain either) may lie in a chain only
// where the repair takes it out, and not where it starts, ends or marks
// the chain; blanking the words of a name table that is a set
// or a holder, and writing the name table's references over set members.
std::optional<std::string> model_fault(int m);

// Hands the reason of a refused drawing to the developer's debug output
// and answers the reader's code for it, 99.
int refuse_drawing(const std::string& why);

}  // namespace qz::dwio
