// Composition of the whole text of a dimension: the prefix, the main value,
// its tolerance and suffix, the separator, the dual value and its tolerance
// and suffix, kept as pieces in DMTXT.
//
// Workload: once per new or rebuilt dimension text; a few hundred bytes are
// moved.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "QZDM/internal/text_out.h"
#include "qzdm.h"
#include "qzincl_dim.h"

namespace {

namespace dta = qz::dm::dta;
namespace txt = qz::dm::txt;

constexpr char kMarker = static_cast<char>(255);
constexpr char kBox = '|';
constexpr int kPrefixChars = 10;  // of the 11 bytes of a prefix text, the last is its zero

// The number (1 to 16) of the prefix text, 0 for none.
int my_prefix_number(int type, int subtype, int command) {
  if (type == 1) {
    const int n = DMDTA.word(dta::kValueTextSwitch);
    return n >= 1 && n <= static_cast<int>(dta::kPrefixTexts) ? n : 0;
  }
  switch (subtype) {
    case 17: case 19: case 21: return command == 3 ? 14 : 9;
    case 18: case 20: case 22: return 10;
    case 14: case 15: case 25: return 5;
    case 16: case 26: return 6;
    case 9: return command == 3 ? 14 : 9;
    case 3:
      if (command == 4) return 4;
      if (command == 8) return 8;
      if (command == 10) return 12;
      return 3;
    case 12: return 8;
    case 27: return 11;
    // Subtypes above 16 that no row names take the prefix of their base
    // form, so that no text beyond the sixteenth is ever read.
    case 30: return 1;
    case 28: return 2;
    case 29: return 3;
    case 23: return 5;
    case 24: return 6;
    default: return subtype >= 1 && subtype <= 16 ? subtype : 0;
  }
}

std::string_view my_prefix(int number) {
  if (number == 0) return {};
  const auto field = DMDTA.bytes(dta::kPrefixTextsByte + dta::kPrefixTextBytes * static_cast<std::size_t>(number - 1),
                                 kPrefixChars);
  const char* s = reinterpret_cast<const char*>(field.data());
  const void* zero = std::memchr(s, '\0', kPrefixChars);
  return {s, zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - s) : kPrefixChars};
}

// A piece being built, with the room of its field in DMTXT.
template <int Room>
struct Piece {
  Piece() = default;
  Piece(const Piece&) = delete;
  Piece& operator=(const Piece&) = delete;
  std::array<char, Room> bytes{};
  qz::dm::TextOut out{bytes.data(), Room};
  std::string_view view() const { return {bytes.data(), static_cast<std::size_t>(out.length())}; }
  // The piece as one value text of the value-text service.
  void value(int mode, double v, int decimals) {
    int n = 0;
    std::array<char, qz::dm::kValueTextRoom> buf{};
    C_utdim_dimtxt(mode, v, decimals, buf.data(), &n);
    out.put(buf.data(), n);
  }
  void user_text(int which) {
    std::array<char, dta::kUserTextBytes> buf{};
    int n = 0;
    C_fkdm2_usrtxt(which, buf.data(), &n);
    out.put(buf.data(), n);
  }
  // The piece enclosed in "|", its bytes cut to leave room for both.
  void box() {
    std::array<char, Room> old = bytes;
    const int n = std::min(out.length(), Room - 2);
    out.clear();
    out.put(kBox);
    out.put(old.data(), n);
    out.put(kBox);
  }
};

// Writes a piece into its DMTXT field (cleared first) and length word.
void my_keep(std::size_t len_word, std::size_t byte, std::size_t room, std::string_view piece) {
  auto field = DMTXT.bytes(byte, room);
  std::fill(field.begin(), field.end(), 0);
  const std::size_t n = std::min(piece.size(), room);
  std::memcpy(field.data(), piece.data(), n);
  DMTXT.word(len_word) = static_cast<int>(n);
}

// Zero suppression of the part after the first "$" of a value in two
// units, as a value of its own.
template <int Room>
void my_suppress_lower(Piece<Room>& p) {
  const std::string_view v = p.view();
  const std::size_t dollar = v.find('$');
  if (dollar == std::string_view::npos) return;
  std::array<char, Room + 1> work{};
  work[0] = kMarker;
  const int tail = static_cast<int>(v.size() - dollar - 1);
  std::memcpy(work.data() + 1, v.data() + dollar + 1, static_cast<std::size_t>(tail));
  int n = tail + 1;
  C_utdim_dsply0(DMCM2.word(qz::dm::cm2::kZeroSuppression), &n, work.data());
  std::array<char, Room> head{};
  std::memcpy(head.data(), v.data(), dollar + 1);
  p.out.clear();
  p.out.put(head.data(), static_cast<int>(dollar + 1));
  p.out.put(work.data() + 1, n - 1);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_digits(int /*first*/, int subtype, double value, char* text, int* length) {
  if (text == nullptr || length == nullptr) return;
  std::memset(text, 0, 4);
  DMTXT.word(txt::kIndentWord) = 0;
  const int type = C_utdim_gtdimtyp();
  const bool boxed = C_utdim_gtboxtxt() != 0;

  const std::string_view prefix = my_prefix(my_prefix_number(type, subtype, DMDTA.word(dta::kMenuItem)));
  qz::dm::TextOut out(text, qz::dm::kComposedRoom);
  out.put(prefix);
  int kind = subtype;
  if (kind == 13 || kind == 14 || kind == 15 || kind == 25) kind = 5;
  if (kind == 16 || kind == 26) kind = 6;
  if (!prefix.empty()) DMTXT.word(txt::kIndentWord) = static_cast<int>(prefix.size());

  Piece<qz::dm::kValueTextRoom> main, dual, dual_suffix;
  Piece<qz::dm::kComposedRoom> suffix;
  if (kind == 7) {
    main.value(3, value, DMDTA.word(dta::kAngleDecimals));
    suffix.user_text(1);
  } else {
    const int decimals = DMDTA.word(dta::kLengthDecimals);
    main.value(1, value, decimals);
    if (!boxed) suffix.value(-1, value, decimals);
    suffix.user_text(1);
    if (type == 1 && kind == 5) suffix.out.put(" R");
    if (type == 1 && kind == 6) suffix.out.put(" DIA");
    if (DMDTA.word(dta::kSecondaryUnit) != 0) {
      const int dual_decimals = DMDTA.word(dta::kSecondaryDecimals);
      dual.value(2, value, dual_decimals);
      if (boxed) {
        dual.box();
      } else {
        dual_suffix.value(-2, value, dual_decimals);
      }
      dual_suffix.user_text(2);
    }
  }
  if (boxed) main.box();
  if (main.out.length() > 0) {
    my_suppress_lower(main);
    out.put(main.view());
  }
  out.put(suffix.view());
  if (dual.out.length() > 0 || dual_suffix.out.length() > 0) {
    const bool pair = DMDTA.word(dta::kSecondaryLayout) == 5550 || type == 5 || (type == 4 && kind != 9 && kind != 10);
    out.put(pair ? std::string_view("\x14\x13") : std::string_view("$"));
    out.blanks(static_cast<int>(prefix.size()));
    out.put(dual.view());
    out.put(dual_suffix.view());
  }
  my_keep(txt::kPrimaryLenWord, txt::kPrimaryByte, txt::kPrimaryBytes, main.view());
  my_keep(txt::kPrimaryTolLenWord, txt::kPrimaryTolByte, txt::kPrimaryTolBytes, suffix.view());
  my_keep(txt::kSecondaryLenWord, txt::kSecondaryByte, txt::kSecondaryBytes, dual.view());
  my_keep(txt::kSecondaryTolLenWord, txt::kSecondaryTolByte, txt::kSecondaryTolBytes, dual_suffix.view());
  *length = out.length();
}
