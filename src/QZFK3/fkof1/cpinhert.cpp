// Inherited attributes of an element made from another (an offset copy, a
// joint of an offset sequence, a corner element): colour, line style, line
// width and attribute links, each from the source or from the current
// settings by its inheritance switch.
//
// Workload: one call per new element while the inherit flag is set.
#include <array>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkof1.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
namespace of1 = qz::corner::of1;

// The inheritance switches of C_styl2_gtinhert.
constexpr int kInheritStyle = 0;
constexpr int kInheritWidth = 1;
constexpr int kInheritTableWidth = 2;
constexpr int kInheritColour = 3;
constexpr int kInheritLinks = 4;

// A style whose elements take no current width.
constexpr int kNoWidthStyle = 8;

// MODAL words 0 and 1; LWLS2 words 0, 1, 2 and the real at byte 16.
constexpr std::size_t kModalColour = 0;
constexpr std::size_t kModalStyle = 1;
constexpr std::size_t kCurrentStyle = 0;
constexpr std::size_t kCurrentWidthCode = 1;
constexpr std::size_t kCurrentWidthParameter = 2;
constexpr std::size_t kCurrentWidthByte = 16;

// Types that take the current style and width: lines, arcs, multi-lines
// and curves.
bool takes_current_line(int type) { return type == 2 || type == 3 || type == 21 || type == 15; }

// The current line style setting: above 0 the style, -1 style 0, else the
// modal style.
int current_style() {
  const int s = LWLS2.word(kCurrentStyle);
  if (s > 0) return s;
  if (s == -1) return 0;
  return MODAL.word(kModalStyle);
}

int give(const ElementPointer* source, const ElementPointer* made) {
  qz::corner::HeaderValues from{};
  int length = 0;
  C_mgqry_retrvh(source, from.data(), &length);
  const int type = C_mgqry_getgt(made);
  if (OFCM1.word(of1::kOffsetFunction) == 0) {
    C_mgrpl_chghend1(made, from[qz::corner::kLineEnd1]);
    C_mgrpl_chghend2(made, from[qz::corner::kLineEnd2]);
  }
  C_mgrpl_chghcolr(made, C_styl2_gtinhert(kInheritColour) != 0 ? from[qz::corner::kColour]
                                                                 : MODAL.word(kModalColour));
  int style = 0;
  std::int32_t extra[2] = {0, 0};
  if (C_styl2_gtinhert(kInheritStyle) != 0) {
    C_styl2_getstyl(source, &style, extra);
  } else {
    style = takes_current_line(type) ? current_style() : 0;
  }
  if (const int s = C_styl2_chgstyl(made, style, extra[0], extra[1]); s != 0) return s;

  int code = 0, entry = 0, parameter = 0;
  double width = 0.0;
  C_mgqry_getwdth(source, &code, &entry, &parameter, &width);
  const bool keep = code == kTableWidth ? C_styl2_gtinhert(kInheritTableWidth) != 0
                                        : C_styl2_gtinhert(kInheritWidth) != 0;
  if (!keep) {
    code = 0;
    width = 0.0;
    parameter = 0;
    if (takes_current_line(type) && style != kNoWidthStyle) {
      code = LWLS2.word(kCurrentWidthCode);
      width = LWLS2.real(kCurrentWidthByte);
      parameter = LWLS2.word(kCurrentWidthParameter);
    }
  }
  if (const int s = C_styl2_chgwdth(made, code, width, parameter); s != 0) return s;

  if (C_styl2_gtinhert(kInheritLinks) != 0 && source->model == made->model) {
    int s = 0;
    C_mecrt_cpyatr(source, made, &s);
    if (s != 0) return s;
  }
  return 0;
}
}  // namespace

QZ_EXTERN_C QZ_API void C_fkof1_cpinhert(const ElementPointer* source, const ElementPointer* made, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = 0;
  if (source == nullptr || made == nullptr) {
    st = 1;
    return;
  }
  st = give(source, made);
  if (st != 0) {
    int erased = 0;
    C_mgers_erasee(made, &erased);
  }
}
