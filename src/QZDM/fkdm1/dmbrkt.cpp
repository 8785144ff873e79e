// Split of a dimension text into the pieces that the text composer builds
// (prefix, main value, what follows it, dual value, what follows that), and
// their join back into the text element. Every formatted number stands
// between two bytes 255; a dimension text of the double-byte code sets
// holds two-byte cells, its frame byte in the second byte of a cell, and its
// numbers are narrowed to single bytes in the pieces.
//
// Workload: one split and at most one join per text edit; linear in the
// text (at most 512 bytes).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/text_join.h"
#include "qzdm.h"
#include "qznls.h"
#include "qzut1.h"
#include "qzut3.h"

namespace {

namespace txt = qz::dm::txt;

constexpr unsigned char kFrame = 255;

// How a text is read: its unit (1 single bytes, 2 two-byte cells) and
// maximum length.
struct TextKind {
  int unit = 1;
  int max = 256;
};

TextKind my_kind(int subtype) {
  if (NLS_code_aspstxdm(subtype) == 11) return {2, 512};
  return {1, 256};
}

// A piece of DMTXT: its length word, first byte and room.
struct Piece {
  std::size_t len_word;
  std::size_t byte;
  std::size_t room;
};
constexpr std::array<Piece, 4> kPieces = {{
    {txt::kPrimaryLenWord, txt::kPrimaryByte, txt::kPrimaryBytes},
    {txt::kPrimaryTolLenWord, txt::kPrimaryTolByte, txt::kPrimaryTolBytes},
    {txt::kSecondaryLenWord, txt::kSecondaryByte, txt::kSecondaryBytes},
    {txt::kSecondaryTolLenWord, txt::kSecondaryTolByte, txt::kSecondaryTolBytes},
}};

// Copies 1-based positions from..to of the text into a piece (cut to its
// room; an empty range gives length 0).
void my_put_piece(const Piece& p, const unsigned char* text, int from, int to) {
  int n = to >= from ? to - from + 1 : 0;
  n = std::min(n, static_cast<int>(p.room));
  if (n > 0) std::memcpy(DMTXT.bytes(p.byte, static_cast<std::size_t>(n)).data(), text + from - 1, static_cast<std::size_t>(n));
  DMTXT.word(p.len_word) = n;
}

// Narrows a value piece of a dimension text to single bytes.
void my_narrow(const Piece& p) {
  int len = DMTXT.word(p.len_word);
  if (len <= 0) return;
  std::array<char, 2 * txt::kPrimaryBytes> buf{};
  std::memcpy(buf.data(), DMTXT.bytes(p.byte, static_cast<std::size_t>(len)).data(), static_cast<std::size_t>(len));
  if (C_func1_kjchng(1, buf.data(), &len) != 0) return;
  std::memcpy(DMTXT.bytes(p.byte, static_cast<std::size_t>(len)).data(), buf.data(), static_cast<std::size_t>(len));
  DMTXT.word(p.len_word) = len;
}

void my_split(const ElementPointer* text) {
  std::array<char, qz::dm::kTextBuffer> buf{};
  int kind[2] = {0, 0};
  int length = 0, status = 1;
  if (C_cptxt_brktxt(3, text, kind, nullptr, nullptr, &length, buf.data(), &status) != 0) return;
  const TextKind k = my_kind(kind[1]);
  length = std::clamp(length, 0, k.max);
  DMTXT.word(txt::kWholeLenWord) = length;
  if (length > 0) std::memcpy(DMTXT.bytes(txt::kWholeByte, static_cast<std::size_t>(length)).data(), buf.data(), static_cast<std::size_t>(length));

  std::memset(DMTXT.bytes(kPieces[0].byte, 10).data(), ' ', 10);
  std::memset(DMTXT.bytes(kPieces[1].byte, 10).data(), ' ', 10);
  DMTXT.word(txt::kIndentWord) = 0;
  // Every piece starts empty, so that a text without a closed frame leaves
  // nothing behind from an earlier split.
  for (const Piece& p : kPieces) DMTXT.word(p.len_word) = 0;
  if (length < 1) return;

  const auto* s = reinterpret_cast<const unsigned char*>(buf.data());
  int end = length;
  while (end > 0 && s[end - 1] == ' ') --end;
  if (end == 0) return;
  if (k.unit == 2) end -= end % 2;
  // The frame byte of a two-byte text is the second byte of its cell: only
  // even positions are scanned there.
  auto next_frame = [&](int from) {
    if (k.unit == 2 && from % 2 == 1) ++from;
    for (int i = from; i <= end; i += k.unit) {
      if (s[i - 1] == kFrame) return i;
    }
    return 0;
  };
  const int s1 = next_frame(1);
  const int e1 = s1 != 0 ? next_frame(s1 + 1) : 0;
  if (e1 == 0) return;  // no framed number
  DMTXT.word(txt::kIndentWord) = s1 - k.unit;
  my_put_piece(kPieces[0], s, s1 - (k.unit - 1), e1);
  if (e1 < end) {
    const int s3 = next_frame(e1 + 1);
    const int e3 = s3 != 0 ? next_frame(s3 + 1) : 0;
    if (e3 != 0) {
      my_put_piece(kPieces[1], s, e1 + 1, s3 - k.unit);
      my_put_piece(kPieces[2], s, s3 - (k.unit - 1), e3);
      my_put_piece(kPieces[3], s, e3 + 1, end);
    } else {
      my_put_piece(kPieces[1], s, e1 + 1, end);
    }
  }
  if (k.unit == 2) {
    my_narrow(kPieces[0]);
    my_narrow(kPieces[2]);
  }
}

}  // namespace

namespace qz::dm {

int join_text(const ElementPointer* text) {
  int kind[2] = {0, 0};
  int status = 1;
  if (C_cptxt_brktxt(2, text, kind, nullptr, nullptr, nullptr, nullptr, &status) != 0) return 0;
  const TextKind k = my_kind(kind[1]);
  std::array<char, 2 * txt::kWholeBytes> out{};  // room for a widened value past the limit
  int length = std::clamp(static_cast<int>(DMTXT.word(txt::kIndentWord)), 0, k.max);
  if (length >= k.max) return 0;
  if (length > 0) std::memcpy(out.data(), DMTXT.bytes(txt::kWholeByte, static_cast<std::size_t>(length)).data(), static_cast<std::size_t>(length));

  // A value piece: widened for a dimension text; all of it or nothing.
  auto value = [&](const Piece& p) {
    int n = std::clamp(static_cast<int>(DMTXT.word(p.len_word)), 0, static_cast<int>(p.room));
    if (n == 0) return true;
    std::array<char, 2 * txt::kPrimaryBytes> v{};
    std::memcpy(v.data(), DMTXT.bytes(p.byte, static_cast<std::size_t>(n)).data(), static_cast<std::size_t>(n));
    if (k.unit == 2 && C_func1_kjchng(0, v.data(), &n) != 0) return false;
    if (length + n > k.max) return false;
    std::memcpy(out.data() + length, v.data(), static_cast<std::size_t>(n));
    length += n;
    return true;
  };
  // A following piece: cut to the room left (whole cells); no room left
  // ends the join.
  auto rest = [&](const Piece& p) {
    const int room = k.max - length;
    if (room <= 0) return false;
    int n = std::clamp(static_cast<int>(DMTXT.word(p.len_word)), 0, static_cast<int>(p.room));
    n = std::min(n, room);
    n -= n % k.unit;
    if (n > 0) std::memcpy(out.data() + length, DMTXT.bytes(p.byte, static_cast<std::size_t>(n)).data(), static_cast<std::size_t>(n));
    length += n;
    return true;
  };
  if (value(kPieces[0]) && rest(kPieces[1]) && value(kPieces[2])) rest(kPieces[3]);
  const int limit = DMDTA.word(qz::dm::dta::kTypeStyle) == 1 ? 256 : 512;
  // An empty result (a split that found no framed number) would empty the
  // text: nothing is written.
  if (length < 1 || length > limit) return 0;
  if (C_cptxt_modtxt(3, text, nullptr, nullptr, nullptr, length, out.data(), &status) != 0) return status;
  DMTXT.word(txt::kWholeLenWord) = length;
  std::memcpy(DMTXT.bytes(txt::kWholeByte, static_cast<std::size_t>(length)).data(), out.data(), static_cast<std::size_t>(length));
  return 0;
}

}  // namespace qz::dm

QZ_EXTERN_C QZ_API void C_fkdm1_dmbrkt(int mode, const ElementPointer* text) {
  if (text == nullptr) return;
  if (mode == 2) {
    qz::dm::join_text(text);
  } else {
    my_split(text);
  }
}
