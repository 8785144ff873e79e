// The process-wide state of the stroke fonts: the two font contexts, the
// readers behind them, the stroke code selection, the code tables and the
// pair tables. Filled by the initialisation, used by every stroke request.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "QZNLS/nls/font_readers.h"
#include "qznls.h"

namespace qz::nls::fonts {

// The reader of the user's font (context 1), one of three kinds.
struct UserFont {
  HeapBuffer indexed_buffer;                 // data files of the indexed font (409,600 bytes)
  NlsIxBlock* indexed = nullptr;             // the indexed file set
  std::unique_ptr<OffsetFont> offset;        // kind 3
  std::unique_ptr<SegmentedFont> segmented;  // kinds 4 and 5
  void reset();
  ~UserFont() { reset(); }
};

struct FontState {
  std::array<NlsFontContext, 2> context{};  // 0 system font, 1 user's font
  int current = 0;                          // the current context
  int code = 0;                             // selected conversion code
  int subtype = 0;                          // selected text subtype
  SystemFont system;
  UserFont user;
  SymbolFont symbol;
  std::array<CodeTable, 8> tables{};
  StrokePairs pairs;
  Bytes user_tables[2];                     // the user conversion tables
};

FontState& state();

// Opens a user font of type 1 to 5 into context 1 (made current); an empty
// path takes the type's default file. Result the type, or -1003 (type 1 or
// no type), -1001, -1002, -1006, -1007 or -3; a failure leaves the context
// closed (state -1).
int open_font(int type, const std::string& path);
// Closes the font of the current context (state -1). Result 0, or -1003 for
// kinds 1 and 2.
int close_font();
// Copies the switched stroke parameters of NLSSPM into the contexts.
void apply_parameters();
// The Shift-JIS character of a position row x 100 + cell, and back; 0 when
// the character or position is outside the Shift-JIS rows and cells.
int position_of(unsigned sjis);
unsigned sjis_of(int position);

}  // namespace qz::nls::fonts
