// View chains of the current model: the eight chain triples (first, last,
// mark) at the start of a holder's payload, and the header words that thread
// the elements (5 view pointer, 10 up, 11 down).
//
// A holder is used only when it is a live element of the current model with
// a data record; a damaged holder (no record, or a payload shorter than the
// triples) offers only the triples that lie inside its payload, so no search
// or write ever leaves the eight triples or the record.
//
// Workload: a few word reads and writes per erase or chain move.
#pragma once

#include <cstdint>
#include <optional>

namespace qz::vmi2 {

// Positions inside a chain triple.
enum TripleWord : int { kFirst = 0, kLast = 1, kMark = 2 };

inline constexpr int kChains = 8;

// A holder of the current model whose triples may be read and written.
struct Holder {
  std::int32_t v = 0;   // header index of the holder
  std::int64_t d = 0;   // data index of its record
  int triples = 0;      // triples lying inside its payload (0 to 8)
};

// The holder at header index v of the current model, or nothing when v
// names no live element with a data record.
std::optional<Holder> holder_at(std::int32_t v);

// The first chain c (0-based) whose word `k` names h, or -1.
int find_triple(const Holder& holder, TripleWord k, std::int32_t h);
// Word `k` of chain c (0-based).
std::int32_t triple_word(const Holder& holder, int c, TripleWord k);
// Writes word `k` of chain c with the data grow step.
void set_triple_word(const Holder& holder, int c, TripleWord k, std::int32_t value);
// Searches word `k` of the triples for h and, when found, writes `value`
// there. Nothing is written when no triple names h.
void replace_in_triples(const Holder* holder, TripleWord k, std::int32_t h, std::int32_t value);

// True when h is a header index of the current model's header array
// (12k + 1 below the header end), so that its words may be written.
bool header_slot(std::int32_t h);

}  // namespace qz::vmi2
