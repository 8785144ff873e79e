// Showing, hiding, highlighting and unhighlighting the selection by code,
// and the large-selection test that decides between a full redraw and
// highlighting element by element.
#include <algorithm>

#include "QZUT1/group/bitmap.h"
#include "QZUT1/group/outside.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"

using namespace qz::group;

namespace {

// The large-selection rate, computed once per process.
double g_rate = -1.0;

constexpr int kUnchanged = -1;

struct CodeEffect {
  int show;     // new show bit, or kUnchanged
  int bright;   // new bright bit, or kUnchanged
};

// Maps a code to the header bits it changes. Codes 0 to 5 set both bits, codes 10 to 15 and 21
// touch only the bright bit, and an unlisted code changes nothing.
CodeEffect effect_of(int code) {
  switch (code) {
    case 0:
    case 5: return {0, 0};
    case 1:
    case 3: return {1, 0};
    case 2:
    case 4: return {1, 1};
    case 10:
    case 11:
    case 13:
    case 15:
    case 21: return {kUnchanged, 0};
    case 12:
    case 14: return {kUnchanged, 1};
    default: return {kUnchanged, kUnchanged};
  }
}

void apply(const ElementPointer& e, const CodeEffect& fx) {
  if (fx.show != kUnchanged) C_mgrpl_setshob(fx.show, &e);
  if (fx.bright != kUnchanged) C_mgrpl_setbrtb(fx.bright, &e);
}

void redraw_all() {
  const ElementPointer zero{0, 0};
  std::int32_t work[16] = {};
  SSR_ssr_ssr(1, 0, &zero, work);
}

}  // namespace

// Returns 1 when the selection reaches a set share of the model. The size is in header words, 12
// to an element, hence the division by 12: a setting of 6 gives a rate of 0.005, so a size of
// 12000 (1000 elements) is large from 60 selected elements on.
QZ_EXTERN_C QZ_API int C_group_cktmpcnt(void) {
  C_mltmi_micrnt(MD.active());
  if (g_rate < 0.0) g_rate = QZPF2.real(280) / 12.0 * 0.01;
  const int g = current_group();
  const int n = GPCOM2.word(kMode) == 1 ? (valid_group(g) ? GPCOM2.word(group_list(g).count) : 0)
                                        : GPCOM2.word(kTempCount);
  double size = MODEL.word(4);
  if (FKOVY2.word(3) != 0 && MODEL.word(6) == 0) {
    const int models = std::min(MD.word(0), qz::kMaxModel);
    for (int m = 1; m <= models; ++m) {
      // The active model is skipped because its size is already the starting value.
      if (m != MD.active() && C_mltmi_miqatr(m, 3) == 1) size += C_mltmi_miqatr(m, 6);
    }
  }
  return n >= size * g_rate ? 1 : 0;
}

QZ_EXTERN_C QZ_API void C_group_nshgrp(int code) {
  const bool display = code <= 2 || code == 21;
  if (display) {
    // A large selection clears the window here and is redrawn whole after the walk; a small one is
    // bracketed by C_disp_ssrtmp(-1) and C_disp_ssrtmp(0). The test is repeated after the walk and
    // has to give the same answer for the two halves to match.
    if (C_group_cktmpcnt() == 1) {
      C_disp_clrwdw();
    } else {
      C_disp_ssrtmp(-1);
    }
  }
  const CodeEffect fx = effect_of(code);
  const ElementPointer zero{0, 0};
  ElementPointer previous = zero, next{0, 0};
  for (;;) {
    C_group_nxttmp(&previous, &next);
    if (next.index == 0) break;
    std::int32_t values[QZ_HEADER_VALUES] = {};
    int length = 0;
    C_mgqry_rtrvhd(&next, values, &length);
    apply(next, fx);
    // From 3011 up, the element's members get the same bits as the element itself.
    if (values[0] >= 3011) {
      int type = 0, count = 0, parents = 0, attributes = 0;
      C_meqry_qryset(&next, &type, &count, &parents, &attributes);
      // Members are read ten at a time: 23 of them are fetched at offsets 0, 10 and 20. The buffer
      // is zeroed for each batch, so the first index 0 marks the end.
      for (int i = 0; i < count; i += 10) {
        ElementPointer members[10] = {};
        if (C_meqry_getmem(&next, 10, i, members) != 0) break;
        bool empty = false;
        for (const ElementPointer& m : members) {
          if (m.index == 0) {
            empty = true;
            break;
          }
          apply(m, fx);
        }
        if (empty) break;
      }
    }
    previous = next;
  }
  if (display) {
    if (C_group_cktmpcnt() == 1) {
      redraw_all();
    } else {
      C_disp_ssrtmp(0);
    }
  } else if (code == 11 || code == 12) {
    // Codes 11 and 12 have no opening display step but still finish with this call; the other
    // codes outside the display set only change header bits.
    C_disp_ssrtmp(0);
  }
  if (code == 0 && GREST.word(0) == 0) redraw_all();
}

QZ_EXTERN_C QZ_API void C_group_shogrp(void) {
  C_disp_clrwdw();
  C_disp_ssrtmp(0);
}
