// The model-header record and direct payload access shared by the writers of
// the model-header element and of the model-wide tables.
//
// The model-header element is header index 1 of every model; its data
// record's payload holds packed settings (word 0), the units value (1-2),
// the model information (3-20) and the header indices of the model-header
// elements by type (25 to 35). Direct writes run the data grow step and
// never leave the record they address.
// Workload: a few words per call.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qztypes.h"

namespace qz::vmi2 {

inline constexpr std::int32_t kModelHeader = 1;  // header index of the model-header element

// Payload words of the model-header record.
inline constexpr int kMhPacked = 0;     // dimension byte, view byte, precision halfword
inline constexpr int kMhUnits = 1;      // units value, words 1-2
inline constexpr int kMhInfo = 3;       // model information, words 3-20 (72 bytes)
inline constexpr int kMhInfoWords = 18;

// Makes the active model (MD word 3) current. True on success.
bool make_active_current();
// The model-header element of the current model.
ElementPointer model_header();
// Payload word of the model-header record that holds the header index of
// the model-header element of `type`, or -1 for a type it does not keep.
int mdlh_word(int type);

// Data index of payload word w of the data record of element h of the
// current model; 0 when h has no record or w lies outside its payload.
std::int64_t payload_index(std::int32_t h, std::int64_t w);
// Payload word w of element h of the current model (0 outside).
std::int32_t payload_word(std::int32_t h, std::int64_t w);
// Writes payload word w of element h with the data grow step; false when
// the word lies outside the record or memory ran out.
bool put_payload_word(std::int32_t h, std::int64_t w, std::int32_t value);
// Writes words from payload word w on; false when the run leaves the record.
bool put_payload_words(std::int32_t h, std::int64_t w, std::span<const std::int32_t> words);

// Byte places in the packed settings word (payload word 0) of the model
// header: the dimension setting byte is bits 0-7, the view number bits 8-15.
inline constexpr int kMhDimensionByte = 0;
inline constexpr int kMhViewByte = 8;
// Writes the low 8 bits of `value` into the byte of the packed settings word
// of the current model's model header that starts at bit `shift`; every
// other bit of the word is kept as it is. False when the record has no
// word 0 or memory ran out.
bool put_packed_byte(int shift, int value);

// Payload length in words of element e (0 when dead).
int payload_length(const ElementPointer& e);
// The whole payload of a live element (empty when dead).
std::vector<std::int32_t> read_payload(const ElementPointer& e);

// Shortens the record at data index d from `old_payload` to `new_payload`
// words in place: the length word becomes new_payload + 2 and the words
// behind it become a free record (owner 0), or a single 0 word when only one
// word is left over.
void shorten_record(std::int64_t d, std::int64_t old_payload, std::int64_t new_payload);

}  // namespace qz::vmi2
