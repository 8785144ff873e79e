// Checked access to a model just loaded from a file, for the repairs: every
// header index and data index read from the model is tested before anything
// is read or written through it, so a damaged drawing is repaired or left
// alone, never written outside its arrays.
//
// Workload: a few walks of the header array per drawing load.
#pragma once

#include <cstdint>

#include "common/storage.h"
#include "qzincl.h"

namespace qz::vmi2::loaded {

// The header end as far as the header block reaches (MODEL word 4 clipped).
std::int64_t header_end();
// The data end as far as the data block reaches (MODEL word 2 clipped).
std::int64_t data_end();
// h names a slot: 12k + 1, below the header end, inside the block.
bool slot_ok(std::int64_t h);
// h names a live element: a slot whose data pointer is not 0.
bool live(std::int64_t h);
// The data record at d lies inside the data array (length 2 or more).
bool record_ok(std::int64_t d);
// Payload length of the live element h's data record, -1 when it has no
// valid record.
std::int64_t payload_length(std::int64_t h);
// Data index of payload word i of the live element h, 0 when h has no
// valid record or the record has no such word.
std::int64_t payload_index(std::int64_t h, std::int64_t i);
inline int type_of(std::int64_t h) { return store::high_half(store::header_word(h)); }
inline int subtype_of(std::int64_t h) { return (static_cast<std::uint32_t>(store::header_word(h)) >> 8) & 0xFF; }

}  // namespace qz::vmi2::loaded
