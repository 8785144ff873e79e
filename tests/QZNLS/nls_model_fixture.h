// A model fixture for the text conversion tests: text elements (type 1000)
// and attribute elements (type 3008) laid out as the model interface stores
// them, with their subtype and conversion language in the header.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "qzincl.h"
#include "qzincl_nls.h"
#include "qzincl_text.h"
#include "support/qz_fixture.h"
#include "support/qz_model.h"

namespace qz::test {

using Bytes = std::vector<unsigned char>;

class NlsModel : public OneModel {
 protected:
  void SetUp() override {
    OneModel::SetUp();
    qz::reset_nls_blocks();
  }

  // A text element of subtype s and conversion language g whose text is
  // `text` (a whole number of words), after `lead` words of parameters.
  int add_text(int s, int g, const Bytes& text, int lead = 16) {
    std::vector<std::int32_t> payload(static_cast<std::size_t>(lead) + (text.size() + 3) / 4, 0);
    if (!text.empty()) std::memcpy(payload.data() + lead, text.data(), text.size());
    return add_typed(1000, s, g, payload);
  }

  // An attribute element: halfword 0 and 3 markers, halfword 1 the subtype,
  // halfword 2 the count, text from byte 8; `payload_words` words in all.
  int add_attribute(int s, int g, int count, const Bytes& text, int payload_words) {
    std::vector<std::int32_t> payload(static_cast<std::size_t>(payload_words), 0);
    auto* b = reinterpret_cast<unsigned char*>(payload.data());
    const std::uint16_t halves[4] = {0x1111, static_cast<std::uint16_t>(s), static_cast<std::uint16_t>(count), 0x3333};
    std::memcpy(b, halves, 8);
    std::memcpy(b + 8, text.data(), std::min<std::size_t>(text.size(), payload.size() * 4 - 8));
    return add_typed(3008, s, g, payload);
  }

  int add_typed(int type, int s, int g, const std::vector<std::int32_t>& payload) {
    const int h = add_element(type);
    // add_element stored an empty record; put the payload after the data end.
    const int d = MODEL.word(2);
    const int length = static_cast<int>(payload.size()) + 2;
    reserve(MODEL.word(4), d + length - 1);
    std::int32_t* db = slot().data_block + (d - 1);
    db[0] = length;
    db[1] = h;
    std::memcpy(db + 2, payload.data(), payload.size() * 4);
    MODEL.word(2) = d + length;
    MODEL.word(19) = d + length - 1;
    std::int32_t* hb = slot().header_block + (h - 1);
    hb[7] = d;
    hb[0] = static_cast<std::int32_t>((static_cast<std::uint32_t>(type) << 16) | (static_cast<std::uint32_t>(s & 0xFF) << 8) | 0x07);
    hb[1] = static_cast<std::int32_t>((static_cast<std::uint32_t>(g & 0xFF) << 24) | 0x00050000u | 0x1234u);
    return h;
  }

  int subtype(int h) { return (static_cast<std::uint32_t>(header(h)) >> 8) & 0xFF; }
  int width(int h) { return static_cast<std::uint32_t>(header(h)) & 0xFF; }
  int language(int h) { return (static_cast<std::uint32_t>(header(h + 1)) >> 24) & 0xFF; }
  int line_end2(int h) { return (static_cast<std::uint32_t>(header(h + 1)) >> 16) & 0xFF; }

  const unsigned char* payload(int h) {
    return reinterpret_cast<const unsigned char*>(slot().data_block + (header(h + 7) - 1) + 2);
  }
  int payload_words(int h) { return data(header(h + 7)) - 2; }
  Bytes text_of(int h, std::size_t n) { return Bytes(payload(h) + 64, payload(h) + 64 + n); }
  std::uint16_t attribute_half(int h, int k) {
    std::uint16_t v;
    std::memcpy(&v, payload(h) + 2 * k, 2);
    return v;
  }
  Bytes attribute_text(int h, std::size_t n) { return Bytes(payload(h) + 8, payload(h) + 8 + n); }
};

// A built model for the tests that make texts through the text services:
// language and text blocks cleared, a length resolution of 0.001 and new
// texts single-byte until a test sets KANJI word 8.
class NlsTextModel : public BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    qz::reset_nls_blocks();
    qz::reset_text_blocks();
    UNITS.set_real(8, 0.001);
    KANJI.word(8) = 0;
  }
  void TearDown() override {
    qz::reset_text_blocks();
    BuiltModel::TearDown();
  }
};

}  // namespace qz::test
