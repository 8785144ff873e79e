// The settings dialog of the dimensioning menu: four pop-up windows in
// which the user sets how new dimensions look. Window 49 holds the primary
// settings and opens the others: 50 the secondary value, 51 the end marks of
// dimension lines and leaders (two picture menus), 52 the prefix texts.
// Each window is filled from the settings when it opens and writes its
// fields back only on its own OK; a menu pick or the end of the function
// while any window is open closes them all and hands the event back.
//
// Workload: one dialog per use of menu item 14; a few dozen pop-up calls per
// window, no allocation beyond small strings.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "QZDM/internal/event_codes.h"
#include "common/model_range.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzdrm1.h"
#include "qzincl_dim.h"
#include "qzpop1.h"
#include "qzut3.h"
#include "qzvmi1.h"

namespace {

namespace dta = qz::dm::dta;
namespace cm2 = qz::dm::cm2;
namespace qzprf = qz::dm::qzprf;

// Windows.
constexpr int kPrimary = 49;
constexpr int kSecondary = 50;
constexpr int kEndMarks = 51;
constexpr int kInsert = 52;

// The EventCode of a pop-up window, and its event types.
constexpr int kPopupEvent = 10;
constexpr int kWindowFailed = 212;
constexpr int kPressed = 4;
constexpr int kPicturePick = 11;

// Waits: window 49, and the windows opened from it.
constexpr int kPrimaryMask = 0x44;
constexpr int kSubMask = 0x45;

// The settings item: menu 1, column 2, item 14.
constexpr int kMenu = 1;
constexpr int kItemColumn = 2;
constexpr int kItem = 14;

// Window 49 objects.
constexpr int kToleranceGroup = 6;
constexpr int kUnitGroup = 2;        // buttons 32-39
constexpr int kFormGroup = 4;        // buttons 40, 41, 42, 64
constexpr int kZeroGroup = 10;       // buttons 49-52
constexpr int kFitHeightGroup = 12;  // buttons 55-57
constexpr int kDevHeightGroup = 13;  // buttons 58-60
constexpr int kWitnessGroup = 15;    // buttons 61-63
constexpr int kValueOnly = 40;
constexpr int kBoxed = 64;
constexpr int kUpperTolText = 44;
constexpr int kLowerTolText = 46;
constexpr int kUserText = 48;
constexpr int kTextHeight = 17;
constexpr int kOvershoot = 20;
constexpr int kDecimals = 23;
constexpr int kAngleDecimals = 25;
constexpr int kSecondaryOn = 66;
constexpr int kOpenSecondary = 29;
constexpr int kOpenEndMarks = 27;
constexpr int kOpenInsert = 28;
constexpr int kPrimaryOk = 30;
constexpr int kPrimaryCancel = 31;

// Window 50 objects.
constexpr int kSecUnitGroup = 2;   // buttons 3-10
constexpr int kSecFormGroup = 12;  // buttons 13, 14, 15, 33 (the display form group)
constexpr int kSecBoxed = 33;
constexpr int kSecToleranceGroup = 17;
constexpr int kSecUpperTolText = 19;
constexpr int kSecLowerTolText = 21;
constexpr int kSecUserText = 25;
constexpr int kSecDecimals = 28;
constexpr int kSecOk = 29;
constexpr int kSecCancel = 30;
constexpr int kSecDefault = 32;

// Window 51: picture menus in drawing areas 2 (dimension lines, set 3) and
// 4 (leaders, set 4); OK and cancel.
constexpr std::array<int, 2> kAreas{2, 4};
constexpr std::array<int, 2> kPictureSets{3, 4};
constexpr int kEndOk = 5;
constexpr int kEndCancel = 6;
// The end mark code of each picture entry 1 to 10.
constexpr std::array<int, 10> kMarkCodes{0, 3, 14, 15, 13, 1, 9, 11, 31, 17};

// Window 52: the key-in text of each prefix text 1 to 16, and the buttons.
constexpr std::array<int, 16> kPrefixKeyins{15, 17, 19, 21, 22, 24, 25, 26, 16, 18, 27, 28, 23, 20, 20, 20};
constexpr int kDefaultTexts = 14;  // QZPF3 holds defaults for prefix texts 1 to 14
constexpr int kFillText = 29;
constexpr int kFillAll = 30;
constexpr int kInsertOk = 31;
constexpr int kInsertCancel = 32;
constexpr int kInsertDefaults = 33;
constexpr int kFirstPrefixKeyin = 15;
constexpr int kLastPrefixKeyin = 28;
constexpr std::size_t kHostPrefixByte = 92;  // QZPF3: eleven-byte default prefix texts
constexpr std::size_t kPrefixChars = dta::kPrefixTextBytes - 1;

// Key-in value formats: lengths, decimals codes, the angle decimals default.
constexpr int kLengthWidth = 5, kLengthDecimals = 3;
constexpr int kCodeWidth = 5;
constexpr int kAngleWidth = 2;

// The secondary unit chosen last in window 50 (0: none since the library
// was loaded); the proposal while the secondary value is off.
int last_secondary_unit = 0;

bool ends_dialog(int event) { return event == qz::dm::kMenuPending || event == qz::dm::kEnd; }

// The text of a key-in field: a zeroed 513-byte buffer, as the field gives
// at most 512 bytes and a zero byte.
std::string keyin_text(int window, int object) {
  std::array<char, 513> buffer{};
  DLM_pop_GetKeyinText(window, object, buffer.data());
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

// A blank-padded 16-byte text of DMDTA as a field shows it: empty when it is
// blank, else without its trailing blanks.
std::string padded_text(std::size_t byte) {
  const auto raw = DMDTA.bytes(byte, dta::kUserTextBytes);
  std::string s(reinterpret_cast<const char*>(raw.data()), strnlen(reinterpret_cast<const char*>(raw.data()), raw.size()));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void show_padded(int window, int object, std::size_t byte) {
  const std::string s = padded_text(byte);
  if (!s.empty()) DLM_pop_SetKeyinText(window, object, s.c_str());
}

// Stores a field's text, cut to 16 bytes and blank-padded, at `byte`.
void store_padded(std::size_t byte, const std::string& text) {
  auto out = DMDTA.bytes(byte, dta::kUserTextBytes);
  std::memset(out.data(), ' ', out.size());
  std::memcpy(out.data(), text.data(), std::min(text.size(), out.size()));
}

// A tolerance text and the deviation it begins with (0.0 when it does not
// begin with a number).
void store_tolerance(int window, int object, std::size_t text_byte, std::size_t dev_byte) {
  const std::string text = keyin_text(window, object);
  store_padded(text_byte, text);
  DMDTA.set_real(dev_byte, std::atof(text.c_str()));
}

// A key-in value truncated to an integer; false when the field holds no
// number or one no integer code can be.
bool keyed_code(int window, int object, int& n) {
  double v = 0.0;
  if (DLM_pop_GetKeyinValue(window, object, &v) != 0 || !std::isfinite(v)) return false;
  v = std::trunc(v);
  if (v < -1.0e9 || v > 1.0e9) return false;
  n = static_cast<int>(v);
  return true;
}

bool decimals_code(int n) { return (n >= -9999 && n <= 8) || (n >= 102 && n <= 10100); }

constexpr int kLayoutOn = 5550;   // typed as decimals: the secondary value on its own line
constexpr int kLayoutOff = 5560;  // typed as decimals: back on the value's line

bool layout_code(int n) {
  if (n == kLayoutOn) DMDTA.word(dta::kSecondaryLayout) = kLayoutOn;
  if (n == kLayoutOff) DMDTA.word(dta::kSecondaryLayout) = 0;
  return n == kLayoutOn || n == kLayoutOff;
}

void set_value(int window, int object, double v, int width, int decimals) {
  DLM_pop_SetKeyinValue(window, object, v, width, decimals);
}

// Waits (mask 0x45) for the next pop-up event in a sub-window: false when
// the user picked a menu item or ended the function; other events, and
// pop-up events of other windows, wait again.
bool next_event_in(int window, int* event, int& object, int& type) {
  for (;;) {
    DLM_attn_attn(kSubMask, event);
    if (ends_dialog(*event)) return false;
    if (*event != kPopupEvent) continue;
    int w = 0;
    DLM_pop_QryEventType(&w, &object, &type);
    if (w == window) return true;
  }
}

// ---------------------------------------------------------------- window 49

void C_fkdm2_dmspec_primary_init() {
  const int unit = DMDTA.word(dta::kPrimaryUnit);
  DLM_pop_SetButtonFlag(kPrimary, unit >= 1 && unit <= 7 ? 31 + unit : 39, 1);

  C_utdim_stboxtxt(0);
  const int form = DMDTA.word(dta::kPrimaryForm);
  if (form >= 0 && form <= 2) {
    DLM_pop_SetButtonFlag(kPrimary, kValueOnly + form, 1);
  } else {
    DLM_pop_SetButtonFlag(kPrimary, kBoxed, 1);
    C_utdim_stboxtxt(1);
  }
  show_padded(kPrimary, kUpperTolText, dta::kPrimaryUpperTolByte);
  show_padded(kPrimary, kLowerTolText, dta::kPrimaryLowerTolByte);
  show_padded(kPrimary, kUserText, dta::kPrimaryUserTextByte);
  DLM_pop_SetEnabledFlag(kPrimary, kToleranceGroup, form == 1 || form == 2 ? 1 : 0);

  const int zero = DMCM2.word(cm2::kZeroSuppression);
  DLM_pop_SetButtonFlag(kPrimary, zero >= 0 && zero <= 2 ? 49 + zero : 52, 1);
  const int fit = DMDTA.word(dta::kFitTolHeight);
  DLM_pop_SetButtonFlag(kPrimary, fit == 1 ? 55 : fit == 2 ? 56 : 57, 1);
  const int dev = DMDTA.word(dta::kDevTolHeight);
  DLM_pop_SetButtonFlag(kPrimary, dev == 1 ? 58 : dev == 2 ? 59 : 60, 1);
  const int mark = DMDTA.word(dta::kWitnessEndMark);
  DLM_pop_SetButtonFlag(kPrimary, mark == 4 ? 61 : mark == 5 ? 62 : 63, 1);

  set_value(kPrimary, kTextHeight, DMDTA.real(dta::kTextHeightByte), kLengthWidth, kLengthDecimals);
  set_value(kPrimary, kOvershoot, DMDTA.real(dta::kOvershootByte), kLengthWidth, kLengthDecimals);
  set_value(kPrimary, kDecimals, DMDTA.word(dta::kLengthDecimals), kCodeWidth, 0);
  set_value(kPrimary, kAngleDecimals, DMDTA.word(dta::kAngleDecimals), kCodeWidth, 0);

  const int on = DMDTA.word(dta::kSecondaryUnit) != 0 ? 1 : 0;
  DLM_pop_SetButtonFlag(kPrimary, kSecondaryOn, on);
  DLM_pop_SetEnabledFlag(kPrimary, kOpenSecondary, on);
}

void C_fkdm2_dmspec_primary_ok() {
  const int unit_button = DLM_pop_QryRadioButton(kPrimary, kUnitGroup);
  DMDTA.word(dta::kPrimaryUnit) = unit_button >= 32 && unit_button <= 38 ? unit_button - 31 : 8;

  if (DLM_pop_GetButtonFlag(kPrimary, kSecondaryOn) == 0) {
    DMDTA.word(dta::kSecondaryUnit) = 0;
  } else if (DMDTA.word(dta::kSecondaryUnit) == 0) {
    DMDTA.word(dta::kSecondaryUnit) = DMDTA.word(dta::kPrimaryUnit);
  }

  C_utdim_stboxtxt(0);
  const int form_button = DLM_pop_QryRadioButton(kPrimary, kFormGroup);
  int form = 3;
  if (form_button >= kValueOnly && form_button <= kValueOnly + 2) {
    form = form_button - kValueOnly;
  } else {
    C_utdim_stboxtxt(1);
  }
  DMDTA.word(dta::kPrimaryForm) = form;
  if (form == 1 || form == 2) {
    store_tolerance(kPrimary, kUpperTolText, dta::kPrimaryUpperTolByte, dta::kPrimaryUpperDevByte);
    store_tolerance(kPrimary, kLowerTolText, dta::kPrimaryLowerTolByte, dta::kPrimaryLowerDevByte);
  }
  store_padded(dta::kPrimaryUserTextByte, keyin_text(kPrimary, kUserText));

  const int zero = DLM_pop_QryRadioButton(kPrimary, kZeroGroup);
  DMCM2.word(cm2::kZeroSuppression) = zero >= 49 && zero <= 51 ? zero - 49 : 3;
  const int fit = DLM_pop_QryRadioButton(kPrimary, kFitHeightGroup);
  C_utdim_sttoleht(0, fit == 55 ? 1 : fit == 56 ? 2 : 3);
  const int dev = DLM_pop_QryRadioButton(kPrimary, kDevHeightGroup);
  C_utdim_sttoleht(1, dev == 58 ? 1 : dev == 59 ? 2 : 3);
  const int mark = DLM_pop_QryRadioButton(kPrimary, kWitnessGroup);
  DMDTA.word(dta::kWitnessEndMark) = mark == 61 ? 4 : mark == 62 ? 5 : 6;

  // The text height and the overshoot size every later dimension: a value
  // the model cannot hold (no number, or beyond its range) leaves the kept
  // one as it was.
  double v = 0.0;
  if (DLM_pop_GetKeyinValue(kPrimary, kTextHeight, &v) == 0 && v > 0.0 && qz::model::within_model(v)) {
    DMDTA.set_real(dta::kTextHeightByte, v);
  }
  if (DLM_pop_GetKeyinValue(kPrimary, kOvershoot, &v) == 0 && qz::model::within_model(v)) {
    DMDTA.set_real(dta::kOvershootByte, v);
  }

  int n = 0;
  if (keyed_code(kPrimary, kDecimals, n) && !layout_code(n) && decimals_code(n)) {
    DMDTA.word(dta::kLengthDecimals) = n;
  }
  if (keyed_code(kPrimary, kAngleDecimals, n) && n >= -3 && n <= 3) DMDTA.word(dta::kAngleDecimals) = n;
}

// ---------------------------------------------------------------- window 50

void C_fkdm2_dmspec_secondary_init() {
  const int unit = DMDTA.word(dta::kSecondaryUnit);
  int button = 10;
  if (unit >= 1 && unit <= 8) {
    button = 2 + unit;
  } else if (last_secondary_unit != 0) {
    if (last_secondary_unit >= 1 && last_secondary_unit <= 7) button = 2 + last_secondary_unit;
  } else {
    const int primary = DLM_pop_QryRadioButton(kPrimary, kUnitGroup);
    if (primary >= 32 && primary <= 38) button = primary - 29;
  }
  DLM_pop_SetButtonFlag(kSecondary, button, 1);

  int form_button = 13;
  if (DLM_pop_GetButtonFlag(kPrimary, kBoxed) != 0) {
    form_button = kSecBoxed;
  } else {
    const int form = DMDTA.word(dta::kSecondaryForm);
    if (form >= 0 && form <= 2) form_button = 13 + form;
  }
  DLM_pop_SetButtonFlag(kSecondary, form_button, 1);

  show_padded(kSecondary, kSecUpperTolText, dta::kSecondaryUpperTolByte);
  show_padded(kSecondary, kSecLowerTolText, dta::kSecondaryLowerTolByte);
  DLM_pop_SetEnabledFlag(kSecondary, kSecToleranceGroup, form_button == 14 || form_button == 15 ? 1 : 0);
  show_padded(kSecondary, kSecUserText, dta::kSecondaryUserTextByte);
  set_value(kSecondary, kSecDecimals, DMDTA.word(dta::kSecondaryDecimals), kCodeWidth, 0);
}

void C_fkdm2_dmspec_secondary_ok() {
  const int unit_button = DLM_pop_QryRadioButton(kSecondary, kSecUnitGroup);
  const int unit = unit_button >= 3 && unit_button <= 9 ? unit_button - 2 : 8;
  DMDTA.word(dta::kSecondaryUnit) = unit;
  last_secondary_unit = unit;

  C_utdim_stboxtxt(0);
  const int form_button = DLM_pop_QryRadioButton(kSecondary, kSecFormGroup);
  int form = 3;
  if (form_button >= 13 && form_button <= 15) {
    form = form_button - 13;
  } else {
    C_utdim_stboxtxt(1);
  }
  DMDTA.word(dta::kSecondaryForm) = form;
  if (form == 1 || form == 2) {
    store_tolerance(kSecondary, kSecUpperTolText, dta::kSecondaryUpperTolByte, dta::kSecondaryUpperDevByte);
    store_tolerance(kSecondary, kSecLowerTolText, dta::kSecondaryLowerTolByte, dta::kSecondaryLowerDevByte);
  }
  store_padded(dta::kSecondaryUserTextByte, keyin_text(kSecondary, kSecUserText));

  int n = 0;
  if (keyed_code(kSecondary, kSecDecimals, n)) {
    if (decimals_code(n)) {
      DMDTA.word(dta::kSecondaryDecimals) = n;
    } else {
      layout_code(n);
    }
  }

  // The boxed form is one for both values: window 49 follows.
  const bool boxed = C_utdim_gtboxtxt() != 0;
  const bool primary_boxed = DLM_pop_GetButtonFlag(kPrimary, kBoxed) != 0;
  if (boxed && !primary_boxed) {
    DMDTA.word(dta::kPrimaryForm) = 3;
    DLM_pop_SetButtonFlag(kPrimary, kBoxed, 1);
    DLM_pop_SetEnabledFlag(kPrimary, kToleranceGroup, 0);
  } else if (!boxed && primary_boxed) {
    DMDTA.word(dta::kPrimaryForm) = 0;
    DLM_pop_SetButtonFlag(kPrimary, kValueOnly, 1);
    DLM_pop_SetEnabledFlag(kPrimary, kToleranceGroup, 0);
  }
}

int C_fkdm2_dmspec_secondary(int* event) {
  if (const int r = DLM_pop_MakeWindow(kSecondary); r != 0) return r;
  C_fkdm2_dmspec_secondary_init();
  C_dwgut_DisplayWindow(kSecondary);
  int object = 0, type = 0;
  while (next_event_in(kSecondary, event, object, type)) {
    if (type != kPressed) continue;
    if (object == kSecOk) {
      C_fkdm2_dmspec_secondary_ok();
      break;
    }
    if (object == kSecCancel) break;
    if (object == kSecDefault) {
      set_value(kSecondary, kSecDecimals, DMDEF.word(dta::kSecondaryDecimals), kCodeWidth, 0);
    } else if (object >= 3 && object <= 10) {
      for (const int o : {kSecFormGroup, 23, 26}) DLM_pop_SetEnabledFlag(kSecondary, o, 1);
      if (DMDTA.word(dta::kSecondaryForm) != 0) DLM_pop_SetEnabledFlag(kSecondary, kSecToleranceGroup, 1);
    } else if (object == 13 || object == kSecBoxed) {
      DLM_pop_SetEnabledFlag(kSecondary, kSecToleranceGroup, 0);
    } else if (object == 14 || object == 15) {
      DLM_pop_SetEnabledFlag(kSecondary, kSecToleranceGroup, 1);
    }
  }
  DLM_pop_CloseWindow(kSecondary);
  return 0;
}

// ---------------------------------------------------------------- window 51

int entry_of_code(int code) {
  for (std::size_t i = 0; i < kMarkCodes.size(); ++i) {
    if (kMarkCodes[i] == code) return static_cast<int>(i) + 1;
  }
  return 1;
}

int code_of_entry(int entry) {
  return entry >= 1 && entry <= static_cast<int>(kMarkCodes.size()) ? kMarkCodes[static_cast<std::size_t>(entry - 1)]
                                                                    : 0;
}

// Highlights (mode 2) or shows normally (mode 1) a picture of an area.
void brighten(int area, int mode, const ElementPointer& element) {
  if (element.index == 0) return;
  DLM_pop_ChgDrawActive(kEndMarks, area);
  C_disp_bright(mode, &element);
  DLM_pop_ChgDrawActive(0, 0);
}

int C_fkdm2_dmspec_endcon(int* event) {
  if (const int r = DLM_pop_MakeWindow(kEndMarks); r != 0) return r;
  for (std::size_t i = 0; i < kAreas.size(); ++i) {
    if (const int r = DLM_pop_VisualMenuAllocate(kEndMarks, kAreas[i], kPictureSets[i]); r != 0) {
      for (std::size_t j = 0; j < i; ++j) DLM_pop_FreeDrawArea(kEndMarks, kAreas[j]);
      DLM_pop_CloseWindow(kEndMarks);
      return r;
    }
  }
  C_dwgut_DisplayWindow(kEndMarks);

  // The entry chosen in each area and the picture that shows it.
  std::array<int, 2> chosen{entry_of_code(DMDTA.word(dta::kDimLineEndMark)),
                            entry_of_code(DMCM2.word(cm2::kLeaderEndMark))};
  std::array<ElementPointer, 2> picture{};
  for (std::size_t i = 0; i < kAreas.size(); ++i) {
    if (DLM_pop_VisualMenuGetPtr(kEndMarks, kAreas[i], chosen[i], &picture[i]) != 0) picture[i] = {0, 0};
    brighten(kAreas[i], 2, picture[i]);
  }
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(2, 5, 0, 0, 0, 0, 0, 0, 0);

  int object = 0, type = 0;
  while (next_event_in(kEndMarks, event, object, type)) {
    if (type == kPressed && object == kEndOk) {
      DMDTA.word(dta::kDimLineEndMark) = code_of_entry(chosen[0]);
      DMCM2.word(cm2::kLeaderEndMark) = code_of_entry(chosen[1]);
      break;
    }
    if (type == kPressed && object == kEndCancel) break;
    if (type != kPicturePick || (object != kAreas[0] && object != kAreas[1])) continue;
    const std::size_t i = object == kAreas[0] ? 0 : 1;
    ElementPointer picked{0, 0};
    int aux = 0;
    if (DLM_pop_VisualMenuSelect(&picked, &aux) != 0) continue;
    int entry = 0;
    if (DLM_pop_VisualMenuGetNo(kEndMarks, kAreas[i], &picked, &entry) != 0) continue;
    brighten(kAreas[i], 1, picture[i]);
    brighten(kAreas[i], 2, picked);
    picture[i] = picked;
    chosen[i] = entry;
  }

  C_mgoper_rsttrv(2);
  for (std::size_t i = 0; i < kAreas.size(); ++i) brighten(kAreas[i], 1, picture[i]);
  for (const int area : kAreas) DLM_pop_FreeDrawArea(kEndMarks, area);
  DLM_pop_CloseWindow(kEndMarks);
  return 0;
}

// ---------------------------------------------------------------- window 52

// A text of at most 10 characters from an eleven-byte field.
std::string prefix_field(std::span<const unsigned char> field) {
  const char* p = reinterpret_cast<const char*>(field.data());
  return std::string(p, strnlen(p, kPrefixChars));
}

std::string prefix_text(int k) {
  return prefix_field(DMDTA.bytes(dta::kPrefixTextsByte + dta::kPrefixTextBytes * static_cast<std::size_t>(k - 1),
                                  dta::kPrefixTextBytes));
}

std::string default_prefix_text(int k) {
  return prefix_field(
      QZPF3.bytes(kHostPrefixByte + dta::kPrefixTextBytes * static_cast<std::size_t>(k - 1), dta::kPrefixTextBytes));
}

int prefix_keyin(int k) { return kPrefixKeyins[static_cast<std::size_t>(k - 1)]; }

void C_fkdm2_dmspec_insertc_init() {
  // Texts 14 to 16 share one field: the last of them that is not empty shows.
  for (int k = 1; k <= static_cast<int>(dta::kPrefixTexts); ++k) {
    const std::string s = prefix_text(k);
    if (!s.empty()) DLM_pop_SetKeyinText(kInsert, prefix_keyin(k), s.c_str());
  }
}

void C_fkdm2_dmspec_insertc_ok() {
  for (int k = 1; k <= static_cast<int>(dta::kPrefixTexts); ++k) {
    const std::string s = keyin_text(kInsert, prefix_keyin(k)).substr(0, kPrefixChars);
    auto out = DMDTA.bytes(dta::kPrefixTextsByte + dta::kPrefixTextBytes * static_cast<std::size_t>(k - 1),
                           dta::kPrefixTextBytes);
    std::memset(out.data(), 0, out.size());
    std::memcpy(out.data(), s.data(), s.size());
  }
}

int C_fkdm2_dmspec_insertc(int* event) {
  if (const int r = DLM_pop_MakeWindow(kInsert); r != 0) return r;
  C_fkdm2_dmspec_insertc_init();
  C_dwgut_DisplayWindow(kInsert);
  int object = 0, type = 0;
  while (next_event_in(kInsert, event, object, type)) {
    if (type != kPressed) continue;
    if (object == kInsertOk) {
      C_fkdm2_dmspec_insertc_ok();
      break;
    }
    if (object == kInsertCancel) break;
    if (object == kInsertDefaults) {
      for (int k = 1; k <= kDefaultTexts; ++k) {
        DLM_pop_SetKeyinText(kInsert, prefix_keyin(k), default_prefix_text(k).c_str());
      }
      DLM_pop_SetKeyinText(kInsert, kFillText, "");
    } else if (object == kFillAll) {
      const std::string s = keyin_text(kInsert, kFillText).substr(0, kPrefixChars);
      for (int o = kFirstPrefixKeyin; o <= kLastPrefixKeyin; ++o) DLM_pop_SetKeyinText(kInsert, o, s.c_str());
      DLM_pop_SetKeyinText(kInsert, kFillText, "");
    }
  }
  DLM_pop_CloseWindow(kInsert);
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmspec(int* event) {
  if (DLM_pop_MakeWindow(kPrimary) != 0) {
    *event = kWindowFailed;
    return;
  }
  DLM_menu_enabled(0, kMenu, kItemColumn, kItem);
  C_fkdm2_dmspec_primary_init();
  C_dwgut_DisplayWindow(kPrimary);

  int failed = 0;
  for (;;) {
    DLM_attn_attn(kPrimaryMask, event);
    if (ends_dialog(*event)) break;
    if (*event != kPopupEvent) continue;
    int window = 0, object = 0, type = 0;
    DLM_pop_QryEventType(&window, &object, &type);
    bool leave = false;
    if (window == kPrimary && type == kPressed) {
      switch (object) {
        case kPrimaryOk:
          C_fkdm2_dmspec_primary_ok();
          leave = true;
          break;
        case kPrimaryCancel:
          leave = true;
          break;
        case kOpenEndMarks:
          failed = C_fkdm2_dmspec_endcon(event);
          break;
        case kOpenInsert:
          failed = C_fkdm2_dmspec_insertc(event);
          break;
        case kOpenSecondary:
          DLM_pop_SetEnabledFlag(kPrimary, kSecondaryOn, 0);
          failed = C_fkdm2_dmspec_secondary(event);
          DLM_pop_SetEnabledFlag(kPrimary, kSecondaryOn, 1);
          break;
        case 18:
          set_value(kPrimary, kTextHeight, DMDEF.real(dta::kTextHeightByte), kLengthWidth, kLengthDecimals);
          break;
        case 21:
          set_value(kPrimary, kOvershoot, DMDEF.real(dta::kOvershootByte), kLengthWidth, kLengthDecimals);
          break;
        case 26:
          set_value(kPrimary, kDecimals, QZPRF.half(qzprf::kLengthDecimalsByte), kCodeWidth, 0);
          break;
        case 65:
          set_value(kPrimary, kAngleDecimals, QZPRF.half(qzprf::kAngleDecimalsByte), kAngleWidth, 0);
          break;
        case kValueOnly:
        case kBoxed:
          DLM_pop_SetEnabledFlag(kPrimary, kToleranceGroup, 0);
          break;
        case 41:
        case 42:
          DLM_pop_SetEnabledFlag(kPrimary, kToleranceGroup, 1);
          break;
        case kSecondaryOn:
          DLM_pop_SetEnabledFlag(kPrimary, kOpenSecondary, DLM_pop_GetButtonFlag(kPrimary, kSecondaryOn) != 0 ? 1 : 0);
          break;
        default:
          break;
      }
    }
    if (failed != 0 || leave) break;
    // A sub-window left by a menu pick or the end of the function.
    if (ends_dialog(*event)) {
      for (const int w : {kEndMarks, kInsert, kSecondary}) DLM_pop_CloseWindow(w);
      break;
    }
  }
  DLM_pop_CloseWindow(kPrimary);
  if (failed != 0) *event = kWindowFailed;
  DLM_menu_enabled(1, kMenu, kItemColumn, kItem);
}
