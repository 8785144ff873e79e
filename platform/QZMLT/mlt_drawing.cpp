// Table of open models stand-in: the drawing records of each open model over
// its parameter block, the size record, time stamp and password, array
// growth, the key lookup, the pv item and model copies.
//
// Workload: a few calls per drawing load or filing; miexp and the copies
// touch every word of the arrays they size or copy.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mlt_model_extras.h"
#include "qzincl.h"
#include "qzmlt.h"

namespace {

using qz::mlt::detail::ModelExtras;
using qz::mlt::detail::PvItem;

// Upper limit of one array: 2^24 words, 64 MiB of 32-bit words. miexp refuses a larger end before
// it allocates.
constexpr int kMaxArrayWords = 16777216;

// Copies n bytes between a block field and a caller's argument: mode 0 gets,
// mode 1 sets.
void move(int mode, unsigned char* field, void* arg, std::size_t n) {
  // Each mode but 0 writes to the field, so callers pass their mode through record() first.
  if (mode == 0) std::memcpy(arg, field, n);
  else std::memcpy(field, arg, n);
}

// The extras of m for a record call of `mode`, nullptr when it is refused.
ModelExtras* record(int mode, int m) {
  if (mode != 0 && mode != 1) return nullptr;
  return qz::mlt::detail::extras(m);
}

}  // namespace

// The three sizes move together in the order of ModelExtras::sizes; a null argument refuses the
// call before anything is moved.
extern "C" int C_mltmi_dwsiz(int mode, int m, int32_t* total, int32_t* parameters, int32_t* reserved) {
  ModelExtras* x = record(mode, m);
  if (x == nullptr || total == nullptr || parameters == nullptr || reserved == nullptr) return 1;
  int32_t* args[3] = {total, parameters, reserved};
  for (std::size_t i = 0; i < 3; ++i) {
    if (mode == 0) *args[i] = x->sizes[i];
    else x->sizes[i] = *args[i];
  }
  return 0;
}

// Works on bytes 65 and 8 to 15 of the parameter block only. The table's own password and security
// byte, set by mispwd and missec, stay as they are.
extern "C" int C_mltmi_drmsec(int mode, int m, char* security, char password[8]) {
  ModelExtras* x = record(mode, m);
  if (x == nullptr || security == nullptr || password == nullptr) return 1;
  move(mode, x->block.data() + 65, security, 1);
  move(mode, x->block.data() + 8, password, 8);
  return 0;
}

// Name, type, attributes and compat fill block bytes 20 to 83 except 64 and 65; drmsec moves byte
// 65. The last six bytes of compat (78 to 83) are also the log attributes of drmlog, so a set here
// replaces them and a later drmlog set changes compat.
extern "C" int C_mltmi_drmatr(int mode, int m, char name[40], char type[4], char attributes[2], char compat[16]) {
  ModelExtras* x = record(mode, m);
  if (x == nullptr || name == nullptr || type == nullptr || attributes == nullptr || compat == nullptr) return 1;
  move(mode, x->block.data() + 20, name, 40);
  move(mode, x->block.data() + 60, type, 4);
  move(mode, x->block.data() + 66, attributes, 2);
  move(mode, x->block.data() + 68, compat, 16);
  return 0;
}

// Moves all 100 raw bytes (84 to 183) and adds no zero byte, so a full field comes back
// unterminated.
extern "C" int C_mltmi_drmtxt(int mode, int m, char text[100]) {
  ModelExtras* x = record(mode, m);
  if (x == nullptr || text == nullptr) return 1;
  move(mode, x->block.data() + 84, text, 100);
  return 0;
}

// Entry 0 occupies block bytes 184 to 203 and entry 1 bytes 204 to 223, each as uid, time and
// date.
extern "C" int C_mltmi_drmlog(int mode, int m, int entry, char uid[8], char time[4], char date[8],
                              char attributes[3]) {
  ModelExtras* x = record(mode, m);
  if (x == nullptr || (entry != 0 && entry != 1) || uid == nullptr || time == nullptr || date == nullptr ||
      attributes == nullptr)
    return 1;
  unsigned char* b = x->block.data() + (entry == 0 ? 184 : 204);
  move(mode, b, uid, 8);
  move(mode, b + 8, time, 4);
  move(mode, b + 12, date, 8);
  // The log's attribute bytes live in the compatibility field (block 68).
  const std::size_t at[2][3] = {{10, 12, 13}, {11, 14, 15}};
  // Entry 0 uses block bytes 78, 80 and 81; entry 1 uses 79, 82 and 83.
  for (std::size_t i = 0; i < 3; ++i) move(mode, x->block.data() + 68 + at[entry][i], attributes + i, 1);
  return 0;
}

extern "C" int C_mltmi_mistim(int m, const int32_t stamp[6]) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr || stamp == nullptr) return 1;
  std::copy(stamp, stamp + 6, x->stamp.begin());
  return 0;
}

// A model that was never stamped answers six zeros with result 0.
extern "C" int C_mltmi_miqtim(int m, int32_t stamp[6]) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr || stamp == nullptr) return 1;
  std::copy(x->stamp.begin(), x->stamp.end(), stamp);
  return 0;
}

// Stores the password blank-padded to eight characters: "AB" and a zero byte become "AB" and six
// blanks. Reading stops at the first zero byte, so a shorter terminated text is accepted.
extern "C" int C_mltmi_mispwd(int m, const char password[8]) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr || password == nullptr) return 1;
  // An empty text (zero first byte) or eight blanks is no password.
  bool none = password[0] == '\0';
  if (!none) {
    // A shorter text made only of blanks also counts as no password.
    none = true;
    for (int i = 0; i < 8 && password[i] != '\0'; ++i) none = none && password[i] == ' ';
  }
  x->has_password = !none;
  x->password.fill(' ');
  for (int i = 0; !none && i < 8 && password[i] != '\0'; ++i) x->password[static_cast<std::size_t>(i)] = password[i];
  return 0;
}

// The eight characters are copied even when the result is 2 (they are then blanks), and no zero
// byte is added.
extern "C" int C_mltmi_miqpwd(int m, char password[8]) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr || password == nullptr) return 1;
  std::memcpy(password, x->password.data(), 8);
  return x->has_password ? 0 : 2;
}

extern "C" int C_mltmi_missec(int m, char security) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr) return 1;
  x->security = security;
  return 0;
}

namespace qz::mlt {
// A zero byte means either that the model is not open or that its security byte is zero.
char table_security(int m) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  return x == nullptr ? '\0' : x->security;
}
}  // namespace qz::mlt

// Makes array `which` (0 header, 1 data) hold at least `end` words and records end - 1 as its
// size. Capacity only grows: with capacity 64, end 101 reallocates to 101 words and sets word 18
// or 19 to 100; a later end 51 only sets that word to 50. Growth may move the array, so pointers
// into it must be fetched again.
extern "C" int C_mltmi_miexp(int m, int which, int end) {
  if (qz::mlt::detail::extras(m) == nullptr || (which != 0 && which != 1) || end < 1 || end > kMaxArrayWords)
    return 1;
  qz::ModelSlot& s = *MD.slot(m);
  std::uint32_t& capacity = which == 0 ? s.header_capacity : s.data_capacity;
  std::int32_t*& block = which == 0 ? s.header_block : s.data_block;
  const auto want = static_cast<std::uint32_t>(end);
  qz::WordBlock<64>& words = *qz::mlt::model_words(m);
  if (want > capacity) {
    // The result goes to a separate pointer because a failed realloc leaves the old block
    // allocated; slot and capacity then still describe it.
    void* grown = std::realloc(block, std::size_t{want} * sizeof(std::int32_t));
    if (grown == nullptr) return 1;
    block = static_cast<std::int32_t*>(grown);
    // realloc leaves the added words undefined, so they are zeroed from the old capacity on,
    // before capacity is updated.
    std::fill(block + capacity, block + want, 0);
    capacity = want;
    words.word(which == 0 ? 30 : 31) = static_cast<std::int32_t>(want);
  }
  // The array now holds end - 1 words: the size the readers' bound checks use.
  words.word(which == 0 ? 18 : 19) = end - 1;
  return 0;
}

// Returns the lowest-numbered open model whose attribute 1 equals key. Key 0 never matches, so 0
// can mean "not found".
extern "C" int C_mltmi_mifind(int key) {
  if (key == 0) return 0;
  for (int m = 1; m <= qz::kMaxModel; ++m) {
    if (qz::mlt::is_open(m) && C_mltmi_miqatr(m, 1) == key) return m;
  }
  return 0;
}

// The returned pointer leads into the model's own image and is valid only until the pv item is
// replaced. On nullptr the outputs are left untouched.
extern "C" unsigned char* C_mltmi_pviget(int m, int* a, int* b, int* c) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr || !x->pv) return nullptr;
  if (a != nullptr) *a = x->pv->a;
  if (b != nullptr) *b = x->pv->b;
  if (c != nullptr) *c = x->pv->c;
  return x->pv->image.data();
}

// Replaces an existing pv item, which ends earlier image pointers and resets d and the four
// settings to zero.
extern "C" unsigned char* C_mltmi_pviadd(int m, int a, int b, int c) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  const auto byte = [](int v) { return v >= 0 && v <= 255; };
  if (x == nullptr || !byte(a) || !byte(b) || !byte(c)) return nullptr;
  auto pv = std::make_unique<PvItem>();
  pv->a = a;
  pv->b = b;
  pv->c = c;
  pv->image.assign(static_cast<std::size_t>(qz::mlt::pv_image_bytes(a, b, c)), 0);
  x->pv = std::move(pv);
  return x->pv->image.data();
}

extern "C" int C_mltmi_pvgauto(int m, int* d, double settings[4]) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr || !x->pv || d == nullptr || settings == nullptr) return 1;
  *d = x->pv->d;
  std::copy(x->pv->settings.begin(), x->pv->settings.end(), settings);
  return 0;
}

extern "C" int C_mltmi_pvsauto(int m, int d, const double settings[4]) {
  ModelExtras* x = qz::mlt::detail::extras(m);
  if (x == nullptr || !x->pv || settings == nullptr) return 1;
  x->pv->d = d;
  std::copy(settings, settings + 4, x->pv->settings.begin());
  return 0;
}

namespace {

// Copies arrays, MODEL words and extras of open model `from` into open model
// `to`, whose arrays are first sized to hold them. false (nothing changed in
// `to` beyond a grown array) when memory runs out.
bool copy_model(int from, int to) {
  const qz::ModelSlot& fs = *MD.slot(from);
  // miexp refuses an end below 1, so an empty source array asks for one word. Afterwards each
  // target array is at least as large as its source.
  if (C_mltmi_miexp(to, 0, static_cast<int>(std::max<std::uint32_t>(fs.header_capacity, 1))) != 0 ||
      C_mltmi_miexp(to, 1, static_cast<int>(std::max<std::uint32_t>(fs.data_capacity, 1))) != 0)
    return false;
  qz::ModelSlot& ts = *MD.slot(to);
  std::copy(fs.header_block, fs.header_block + fs.header_capacity, ts.header_block);
  // Clears what the target held beyond the source's length: with 100 source words and 150 target
  // words, the last 50 become zero.
  std::fill(ts.header_block + fs.header_capacity, ts.header_block + ts.header_capacity, 0);
  std::copy(fs.data_block, fs.data_block + fs.data_capacity, ts.data_block);
  std::fill(ts.data_block + fs.data_capacity, ts.data_block + ts.data_capacity, 0);
  qz::WordBlock<64>& tw = *qz::mlt::model_words(to);
  // This also replaces the sizes miexp just put in words 18 and 19 with the source's. Words 30 and
  // 31 must then be set again, because the target's capacities may be larger than the source's.
  tw = *qz::mlt::model_words(from);
  tw.word(30) = static_cast<std::int32_t>(ts.header_capacity);
  tw.word(31) = static_cast<std::int32_t>(ts.data_capacity);
  ModelExtras& fx = *qz::mlt::detail::extras(from);
  ModelExtras& tx = *qz::mlt::detail::extras(to);
  tx.block = fx.block;
  tx.sizes = fx.sizes;
  tx.stamp = fx.stamp;
  // The pv item is cloned, so the two models share no image. The table password and security byte
  // are not copied; the target keeps its own.
  tx.pv = fx.pv ? std::make_unique<PvItem>(*fx.pv) : nullptr;
  return true;
}

}  // namespace

// Saves m as another open model that is found by its key. An earlier copy under the key is closed
// first, so it is gone even when the result is 2.
extern "C" int C_mdlut_mdlsave(int m, int key) {
  if (!qz::mlt::is_open(m) || key == 0) return 1;
  const int old = C_mltmi_mifind(key);
  // The test against m keeps the model being saved from being closed when it carries the key
  // itself.
  if (old != 0 && old != m) C_mltmi_miclos(old);
  const int copy = C_mltmi_miopen(1, 1);
  if (copy == 0) return 2;
  if (!copy_model(m, copy)) {
    C_mltmi_miclos(copy);
    return 2;
  }
  // Set after copy_model, so nothing copied from m can replace the key.
  C_mltmi_miattr(copy, 1, key);
  return 0;
}

// A successful restore closes the saved copy, so a second restore needs a new save. With result 2
// the copy stays open under its key.
extern "C" int C_mdlut_mdlrstr(int m, int key) {
  const int copy = C_mltmi_mifind(key);
  if (!qz::mlt::is_open(m) || copy == 0 || copy == m) return 1;
  if (!copy_model(copy, m)) return 2;
  C_mltmi_miclos(copy);
  return 0;
}

// The new model gets no key here; the caller receives its number and has to close it. On failure
// *copy is 0.
extern "C" int C_mdlut_mdlcopy(int source, int32_t* copy) {
  if (copy == nullptr) return 1;
  *copy = 0;
  if (!qz::mlt::is_open(source)) return 1;
  const int made = C_mltmi_miopen(1, 1);
  if (made == 0) return 2;
  if (!copy_model(source, made)) {
    C_mltmi_miclos(made);
    return 2;
  }
  *copy = made;
  return 0;
}

namespace qz::mlt {
// Writes blank uid and attributes with the time as HHMM and the date as YYYYDDD and a blank: year
// 2024, day 60, 9:05 gives "0905" and "2024060 ". The result of drmlog is dropped, so a model that
// is not open or a wrong entry changes nothing.
void set_drawing_log(int m, int which, int year, int day_of_year, int hour, int minute) {
  char uid[8], attributes[3];
  std::memset(uid, ' ', sizeof uid);
  std::memset(attributes, ' ', sizeof attributes);
  char time[8] = {}, date[16] = {};
  std::snprintf(time, sizeof time, "%02d%02d", hour % 100, minute % 100);
  std::snprintf(date, sizeof date, "%04d%03d ", year % 10000, day_of_year % 1000);
  C_mltmi_drmlog(1, m, which, uid, time, date, attributes);
}
// Pads the text with zero bytes to 100 and cuts a longer one; null clears the field.
void set_drawing_text(int m, const char* text) {
  char field[100] = {};
  for (std::size_t i = 0; text != nullptr && i < sizeof field && text[i] != '\0'; ++i) field[i] = text[i];
  C_mltmi_drmtxt(1, m, field);
}
}  // namespace qz::mlt
