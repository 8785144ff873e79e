// The text of one dimension (item 6 of its edit menu): the user rewrites
// the text in the text entry, turns it by half a turn with a confirm, and,
// for the datum dimensions of the horizontal and vertical command, places
// it at an indicated point or at the text of another dimension with a
// preview of the placed text. Also the placement at a picked element and
// the datum angle of a placed text.
//
// Workload: one wait per pass of each loop; a text read and write per
// keyed text or turn; one copy of the dimension per cursor move while the
// placement previews.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/model_word.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/member_edit.h"
#include "QZDM/internal/preview_copy.h"
#include "QZDM/internal/text_turn.h"
#include "QZDM/internal/waits.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzpd1.h"
#include "qztin.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kNotAligned = 300;

// The dimension being placed, for the preview callback.
ElementPointer text_iptrdmx{0, 0};

bool datum_subtype(int s) { return s == 9 || s == 10 || s == 21 || s == 22; }

// The string of a text as stored, with its code set; false when it cannot
// be read.
bool read_string(const ElementPointer& text, std::array<char, kTextBuffer>& buf, int& length, int& kind) {
  int kinds[2] = {0, 0}, status = 1;
  length = 0;
  C_cptxt_brktxt(3, &text, kinds, nullptr, nullptr, &length, buf.data(), &status);
  if (status != 0) return false;
  length = std::clamp(length, 0, static_cast<int>(txt::kWholeBytes));
  kind = kinds[1];
  return true;
}

// An out-of-scale text loses its value markers in the model before it is
// edited: written back in the character set of KANJI word 7.
void clean_out_of_scale(const ElementPointer& text) {
  std::array<char, kTextBuffer> buf{};
  int length = 0, kind = 0;
  if (!read_string(text, buf, length, kind) || length == 0) return;
  const int before = length;
  C_tool1_delff(4, kind, &length, buf.data());
  if (length == before) return;
  KANJI.word(8) = KANJI.word(7);
  int status = 1;
  C_cptxt_modtxt(4, &text, nullptr, nullptr, nullptr, length, buf.data(), &status);
}

// The string of the text into DMTXT (word 192, bytes 772 on), without its
// value markers for an out-of-scale dimension.
void string_to_dmtxt(const ElementPointer& text, bool out_of_scale) {
  std::array<char, kTextBuffer> buf{};
  int length = 0, kind = 0;
  if (!read_string(text, buf, length, kind)) return;
  if (out_of_scale && length > 0) C_tool1_delff(4, kind, &length, buf.data());
  length = std::clamp(length, 0, static_cast<int>(txt::kWholeBytes));
  auto whole = DMTXT.bytes(txt::kWholeByte, txt::kWholeBytes);
  std::fill(whole.begin(), whole.end(), '\0');
  std::copy_n(buf.begin(), length, whole.begin());
  DMTXT.word(txt::kWholeLenWord) = length;
}

bool out_of_scale(const ElementPointer& dim) {
  double v = 0.0;
  C_fkdm1_dminfo(4, &dim, &v);
  return v < 0.0;
}

// What the text phase offers for the dimension.
enum class Offer { none, place, turn };
struct Prompt {
  int message;
  Offer offer;
};
Prompt prompt_for(const ElementPointer& dim, int code, bool locked) {
  const int type = C_mgqry_getgt(&dim), subtype = C_mgqry_getsgt(&dim);
  if (type != 3015 || subtype == 12 || (code == 3021 && (subtype == 25 || subtype == 26 || subtype == 7 || subtype == 8))) {
    return {locked ? 243 : 84, Offer::none};
  }
  const bool datum_edit = DMDTA.word(dta::kMenuItem) == 11 || DMDTA.word(dta::kDimensionType) == 3;
  if (code == 3015 && datum_subtype(subtype) && datum_edit) return {locked ? 232 : 206, Offer::place};
  if (subtype == 13) return {locked ? 243 : 207, Offer::none};
  return {locked ? 244 : 208, Offer::turn};
}

// The text phase's wait: only a menu selection or the end on a full model.
void text_wait(int mask, bool locked, int& event) {
  DLM_attn_attn(model_full() ? kFullMask : mask, &event);
  if (locked) DLM_msg_clrfld(243);
  if (event != kKeyIn) DLM_msg_clrlin(3);
}

// The placement phase: each indicated point or pick places the text; a
// placement that succeeds takes the leader away and turns the text to its
// datum angle. Returns the event that ended it.
int place(const ElementPointer& dim) {
  DLM_msg_clrlin(2);
  DLM_msg_pcmsg(209);
  C_mgoper_sttrvs(1, 5, 0, 0, 0, 0, 0, 0, 0);
  int event = 0;
  for (;;) {
    text_iptrdmx = dim;
    C_fkdm1_dmatn_rb(3, &C_fkdm2_dmtext_rb, 0, 3, &event);
    C_fkdm2_dmprim(&dim);
    int result = 0;
    if (event == kIndicate) {
      double at[2] = {0.0, 0.0};
      DLM_attn_ind(at);
      result = C_fkdm2_dmtxtm(&dim, at);
    } else if (event == kPick) {
      result = C_fkdm2_dmtxtm2(&dim);
    } else {
      return event;
    }
    if (result != 0) continue;
    C_fkdm2_dmprim(&dim);
    remove_member(&dim, kSlotLeader1);
    remove_member(&dim, kSlotLeader2);
    C_fkdm2_dmtext_datum_angle(&dim);
  }
}

// The dimension line of a set as its normal and offset, and the place of
// its text from the line's second end. False when a member cannot be read.
struct LinePlace {
  std::array<double, 3> line{};
  std::array<double, 2> text_from_end{};
};
bool line_place(const ElementPointer& set, LinePlace& out) {
  ElementPointer line{0, 0}, text{0, 0}, leader{0, 0};
  C_fkdm2_dmprix(&set, &line, &text, &leader);
  if (line.index == 0 || text.index == 0) return false;
  if (C_mgqry_retrve(&line, 3, 0, out.line.data()) != 0) return false;
  double start[2] = {0.0, 0.0}, end[2] = {0.0, 0.0}, at[2] = {0.0, 0.0};
  int status = 1;
  C_mgqry_endpts(&line, start, end, qz::vmi::Direction{}, qz::vmi::Direction{}, &status);
  if (status != 0) return false;
  std::int32_t words[4] = {};
  if (C_mgqry_retrve_l(&text, 4, 3, words) != 0) return false;
  std::memcpy(at, words, sizeof at);
  out.text_from_end = {at[0] - end[0], at[1] - end[1]};
  return true;
}

// Two dimension lines on one line whose texts stand at the same place from
// the lines' second ends.
bool aligned(const LinePlace& a, const LinePlace& b) {
  const double cross = C_geom_v2cros(a.line.data(), b.line.data());
  if (!(std::fabs(cross) < UNITS.real(24))) return false;
  const double dot = C_geom_v2dot(a.line.data(), b.line.data());
  const double gap = dot < 0.0 ? a.line[2] + b.line[2] : a.line[2] - b.line[2];
  if (!qz::geom::negligible_length(gap)) return false;
  return qz::geom::negligible_length(a.text_from_end[0] - b.text_from_end[0]) &&
         qz::geom::negligible_length(a.text_from_end[1] - b.text_from_end[1]);
}

// True when the key-in just answered was cancelled by the user.
bool key_in_cancelled() {
  char keyed[2] = {};
  int length = 0;
  return DLM_attn_keytext(1, &length, keyed) == 0 && length < 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmtext(const ElementPointer* dim, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dim == nullptr) return;
  const bool locked = C_pdu_pdelm(dim, 1, 1, 1) != 0;
  bool entry_open = !locked && DLM_tin_start() == 0;
  C_mgoper_rsttrv(1);
  const int code = C_utdim_gt5dimgt(dim);
  for (;;) {
    C_fkdm2_dmprim(dim);
    const ElementPointer text = slot(kSlotText);
    const bool scaled_out = out_of_scale(*dim);
    if (entry_open) {
      if (scaled_out) clean_out_of_scale(text);
      DLM_tin_putelm(dim, 0);
    }
    const Prompt p = prompt_for(*dim, code, locked);
    DLM_msg_pcmsg(p.message);
    string_to_dmtxt(text, scaled_out);
    const bool confirm = p.offer != Offer::none;
    text_wait(confirm ? (locked ? 9 : 13) : (locked ? 1 : 5), locked, ev);
    if (ev == kKeyIn && entry_open) {
      // A cancelled key-in leaves the text as it stood: nothing is taken
      // back from the entry, and the prompt comes again.
      if (!key_in_cancelled()) DLM_tin_getelm();
      continue;
    }
    if (ev == kConfirm && p.offer == Offer::place) {
      if (entry_open) DLM_tin_end();
      entry_open = false;
      ev = place(*dim);
      break;
    }
    if (ev == kConfirm && p.offer == Offer::turn) {
      if (entry_open) DLM_tin_reselm();
      const int subtype = C_mgqry_getsgt(dim);
      half_turn_text(subtype == 17 || subtype == 18 || subtype == 9 || subtype == 10);
      continue;
    }
    break;
  }
  if (ev == kMenuPending) {
    int column = 0, item = 0;
    DLM_attn_mnuslt(&column, &item);
  }
  KANJI.word(8) = 0;
  C_mgoper_rsttrv(2);
  if (entry_open) DLM_tin_end();
}

QZ_EXTERN_C QZ_API int C_fkdm2_dmtext_rb(int event, void* data, ElementPointer* out) {
  (void)data;
  if (out == nullptr || (event != kPick && event != kIndicate)) return kPreviewNone;
  double at[2] = {0.0, 0.0};
  DLM_attn_ind(at);
  const ElementPointer dim = text_iptrdmx;
  ElementPointer copy{0, 0};
  const int made = copy_for_preview(dim, {}, out, copy);
  if (made != kPreviewMade) return made;
  C_fkdm2_dmprim(&copy);
  out[0] = copy;
  // A refused move shows nothing (the copy goes again); a full model is
  // answered as a failed store, the copy named for erasing.
  const int moved = C_fkdm2_dmtxtm(&copy, at);
  if (moved == kStoreFull) return kPreviewCopyFailed;
  if (moved != 0) {
    drop_preview(copy);
    return kPreviewNone;
  }
  C_fkdm2_dmtext_datum_angle(&copy);
  C_meers_setutl(&dim, 3);
  return kPreviewMade;
}

QZ_EXTERN_C QZ_API int C_fkdm2_dmtxtm2(const ElementPointer* dim) {
  if (dim == nullptr) return kNotAligned;
  ElementPointer picked{0, 0}, second{0, 0};
  std::int32_t kind[2] = {0, 0}, flag = 0;
  double where[2] = {0.0, 0.0};
  if (DLM_attn_select(&picked, kind, &second, &flag, where) != 0) return kNotAligned;
  double at[2] = {0.0, 0.0};
  const int type = C_mgqry_getgt(&picked);
  if (flag == 1) {
    if (C_mgqry_retrve(&second, 2, 0, at) != 0) return kNotAligned;
  } else if (is_dimension_type(type)) {
    ElementPointer line{0, 0}, text{0, 0}, leader{0, 0};
    C_fkdm2_dmprix(&picked, &line, &text, &leader);
    std::int32_t words[4] = {};
    if (text.index == 0 || C_mgqry_retrve_l(&text, 4, 3, words) != 0) return kNotAligned;
    std::memcpy(at, words, sizeof at);
  } else {
    return kNotAligned;
  }
  const int result = C_fkdm2_dmtxtm(dim, at);
  if (result != 0) return result;
  const int picked_subtype = C_mgqry_getsgt(&picked);
  if (type != 3015 || (picked_subtype != 9 && picked_subtype != 10)) return result;
  LinePlace mine, theirs;
  if (!line_place(*dim, mine) || !line_place(picked, theirs) || !aligned(mine, theirs)) return kNotAligned;
  const int subtype = C_mgqry_getsgt(dim);
  if (subtype == 21) C_mgrpl_chgsgt(dim, 9);
  if (subtype == 22) C_mgrpl_chgsgt(dim, 10);
  return result;
}

QZ_EXTERN_C QZ_API void C_fkdm2_dmtext_datum_angle(const ElementPointer* dim) {
  if (dim == nullptr || C_mgqry_getgt(dim) != 3015) return;
  const int subtype = C_mgqry_getsgt(dim);
  if (!datum_subtype(subtype)) return;
  C_fkdm2_dmprim(dim);
  const ElementPointer text = slot(kSlotText), line = slot(kSlotLine);
  TextParameters p{};
  int kinds[2] = {0, 0}, status = 1;
  if (C_cptxt_brktxt(2, &text, kinds, nullptr, &p, nullptr, nullptr, &status) != 0 || status != 0) return;
  double r[5] = {};
  if (C_mgqry_retrve(&line, 5, 0, r) != 0) return;
  double a = r[0], b = r[1];
  if (std::fabs(r[4] - r[3]) < qz::geom::resolution()) {
    // A line without length has no direction: a horizontal datum (9, 21)
    // reads along the view's x axis and a vertical one (10, 22) along its y
    // axis. C_fkdm2_txtang takes a line's normal, so it is handed the normal
    // of a line along that axis: the y axis (-s, c) or the x axis (c, s).
    double axis[5] = {};
    C_fkdm1_dmaxis(axis);
    const double c = axis[2], s = axis[3];
    const bool horizontal = subtype == 9 || subtype == 21;
    a = horizontal ? -s : c;
    b = horizontal ? c : s;
  }
  int angle = 0, just = 0;
  C_fkdm2_txtang(a, b, &angle, &just);
  p.ints[0] = angle;
  p.ints[5] = 2;
  const bool screen = DMDTA.word(dta::kRubberBandWait) != 1;
  if (screen) C_fkdm2_dmssr1(&text);
  C_cptxt_modtxt(2, &text, nullptr, nullptr, &p, 0, nullptr, &status);
  if (screen) C_fkdm2_dmssr0(&text);
}
