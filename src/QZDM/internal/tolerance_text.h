// What the tolerance item of the edit menu and its fits mode share: the
// process-wide values of the fits command, the look-ups of the limits-and-
// fits table by size and class, the tolerance and deviation records, and
// the rewrite of a dimension text's suffix (the part after the closing
// value marker), through which both the tolerance and the fit are written.
//
// Workload: one text rewrite per keyed tolerance or chosen fit; table
// look-ups over at most 50 bounds and 50 classes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "qztypes.h"

namespace qz::dm::fits {

// The EventCodes the tolerance and fits commands act on.
inline constexpr int kPickEvent = 1;
inline constexpr int kKeyInEvent = 3;
inline constexpr int kConfirmEvent = 4;
inline constexpr int kSelectionEvent = 5;
inline constexpr int kEndEvent = 6;
inline constexpr int kPopupEvent = 10;

// The element of the pending pick (C_fkdm2_seldet).
ElementPointer picked_element();

// Process-wide values of the fits command; they live for the run, so the
// next use starts with the class text and the sub-table of the previous one.
struct CommandState {
  int mode = 0;               // sub-table in use: 0 hole (upper-case names), 1 shaft
  std::string keyin_txt;      // the class text keyed or chosen last (at most 512 bytes)
  std::string saved_txt;      // the class text before the last key-in
  int table_flg = 0;          // 1 while the pop-up fit table is in use
  int input_err_flg = 0;      // 1 after a refused class text (the pop-up highlights nothing)
  int nosho_flg = 0;          // 1 when the class text holds an at sign: no parentheses
  int read = 0;               // 1 after a successful read of the table file
  int highlighted_row = 0;    // 1-based row of the pop-up list to highlight, 0 none
  int last_size = -1;         // size range the pop-up list shows
};
CommandState& state();

// The pop-up fit table and its objects.
inline constexpr int kWindow = 116;
inline constexpr int kRangeLabel = 4;
inline constexpr int kList = 6;
inline constexpr int kSelectButton = 7;
inline constexpr int kCancelButton = 8;
inline constexpr int kRadioGroup = 10;
inline constexpr int kHoleButton = 11;
inline constexpr int kShaftButton = 12;

// Menu of the tolerance item by the creation item (DMDTA word 14): 1 59,
// 2 61, 3 62, 4 63, 5 64, 6 65, 8 67, 10 68, any other 70; `with_chamfer`
// adds 9 40 (the tolerance command's own table).
int item_menu(int item, bool with_chamfer);

// A size bound read as a decimal number (an empty bound reads 0.0).
double bound_value(int sub, int k);
// The largest size bound of a sub-table; a sub-table without bounds gives
// a value below every dimension value.
double largest_bound(int sub);
// True when the value v lies above the bound by more than the length
// resolution (UNITS byte 8). A value computed in doubles that exceeds a
// bound only by that noise (30.000000000000004 for a length drawn as 30,
// shown as "30") belongs to the bound's range, wherever a value meets a
// bound: the size range, the value beyond the table, the sub-table switch.
bool above_bound(double v, double bound);
// The size range of value v: the first k below the bound count whose bound
// v does not lie above (above_bound); -1 when v lies above every bound.
int size_index(int sub, double v);
// True when v lies above the largest bound of the sub-table (above_bound).
bool beyond_table(int sub, double v);
// The class of `name` in a sub-table (same length and characters), -1 none.
int find_class(int sub, std::string_view name);
// The name of class `cls` of a sub-table; empty outside the table.
std::string_view class_name(int sub, int cls);
// The sub-table a class text names: 0 for a first character A-Z, 1 for
// a-z, -1 otherwise.
int sub_of(std::string_view text);
// The class text without its at signs (the form compared with the names).
std::string without_at(std::string_view text);

// Checks of a picked dimension that the fits mode refuses: the message of
// the refusal (297 a value above the largest bound of `sub` when `sub` is
// 0 or 1, 234 a negative value, 275 an angle, 294 a chamfer), 0 accepted.
// Elements that are no dimension sets are accepted.
int refused_pick(const ElementPointer& picked, int sub);

}  // namespace qz::dm::fits

namespace qz::dm {

// A tolerance or deviation record: the upper (or single) value at offset 0
// and the lower value at offset 17, each zero-terminated, at most 16 bytes.
inline constexpr std::size_t kRecordField = 17;
inline constexpr std::size_t kRecordBytes = 2 * kRecordField;
using ToleranceRecord = std::array<char, kRecordBytes>;
ToleranceRecord make_record(std::string_view upper, std::string_view lower);
std::string_view record_upper(const char* record);
std::string_view record_lower(const char* record);

// Reads the keyed tolerance (at most 512 bytes): without a comma the text
// (cut to 16 bytes) is the single value, count 1; with one comma the parts
// before and after it (each cut to 16) are the upper and lower value, count
// 2. A double-byte lead byte or a second comma refuses it with message 79
// (count 0); a cancelled key-in gives -1, with no message.
int read_tolerance(ToleranceRecord& record);

// What the composer of a suffix knows of the dimension and its text.
struct SuffixContext {
  int type = 0, subtype = 0, specific = 0;  // the dimension set
  int h0 = 0;                               // tolerance text height mode of the plus-minus form
  int h1 = 0;                               // and of the pair form
  int text_subtype = 0;                     // the text's subtype as read
  bool two_byte = false;                    // the text is in the two-byte form
};
// Appends the new suffix to `text` (the text stripped back to its closing
// value marker; the composer may widen it first) and answers the code set
// the text is written with (KANJI word 8).
using SuffixComposer = std::function<int(const SuffixContext&, std::string& text)>;

// Rewrites the suffix of the dimension's text: loads the members, reads the
// text, strips it back to its closing value marker (a text without one
// keeps all its bytes), lets `compose` append, writes the text back off the
// screen and fits the dimension to it (the stretch by the change of its
// half width, or the text clearance). KANJI words 7 and 8 are put back on
// every return. Result 0 written; otherwise 100 and the old text kept: the
// write failed (the model is full or the text would exceed 512 bytes) and
// the old text was put back, or nothing was written because the dimension
// has no text (the blank text that loading its members adds found no room)
// or its text could not be read.
int write_suffix(const ElementPointer& set, const SuffixComposer& compose);

// The two suffix forms, each after `name` (a fit's class; empty for a
// tolerance), in parentheses when `parens`. Each answers the code set the
// text is written with.
// Plus-minus form: the text widened when it is one-byte, then the opening
// of height mode h0 (nothing for 1), the sign, the value and 0x16 (not for
// mode 1), all in the two-byte form.
int append_plus_minus(const SuffixContext& c, std::string& s, std::string_view value, std::string_view name = {},
                      bool parens = false);
// Pair form: the opening of height mode h1, upper, "$", lower, 0x16, in the
// text's own form.
int append_pair(const SuffixContext& c, std::string& s, std::string_view upper, std::string_view lower,
                std::string_view name = {}, bool parens = false);
// No suffix: the code set of the text's own form.
int removal_code_set(const SuffixContext& c);

}  // namespace qz::dm
