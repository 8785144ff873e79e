// Runs of payload words of an element read and written in place, for the
// transforms of composite data: reads through the model interface, writes
// through the data-word writer (the element's model must be current).
#pragma once

#include <cstdint>
#include <span>

#include "qztypes.h"

namespace qz::vmi2 {

// Reads out.size() payload words from word i; false when they leave the record.
bool read_words(const ElementPointer* e, std::int64_t i, std::span<std::int32_t> out);
// Writes the words at payload word i.
void write_words(const ElementPointer* e, std::int64_t i, std::span<const std::int32_t> words);
// The point (two doubles) at words w..w+3 of a run, and back.
void get_pair(std::span<const std::int32_t> run, std::size_t w, double* p);
void put_pair(std::span<std::int32_t> run, std::size_t w, const double* p);

}  // namespace qz::vmi2
