// The attribute step shared by the offset service and the offset sequence:
// whether the store-mode bracket is opened around a store, and the
// attributes a new element then gets (none, the inherited ones, or the
// source's own header attributes with its user style and width), by the
// switches of OFCM1.
//
// Workload: one call per stored offset element.
#include <array>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkof1.h"
#include "qzfk3.h"
#include "qzincl_corner.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::fk3 {

namespace {
namespace of1 = qz::corner::of1;

constexpr int kFailedRead = 1;
constexpr int kFailedWrite = 3;

// The source's line style, width, colour and line-end marks (header values
// 3 to 7) written over the new element's, its type, subtype and show flag
// kept; then the user style (200 and up) and the table width (code 100).
int copy_attributes(const ElementPointer* source, const ElementPointer* made, int* raw) {
  qz::corner::HeaderValues from{}, to{};
  int length = 0;
  C_mgqry_retrvh(source, from.data(), &length);
  C_mgqry_retrvh(made, to.data(), &length);
  for (std::size_t k = qz::corner::kLineStyle; k <= qz::corner::kLineEnd2; ++k) to[k] = from[k];
  C_mgrpl_replch(made, to.data());
  int style = 0;
  std::int32_t extra[2] = {0, 0};
  C_styl2_getstyl(source, &style, extra);
  int code = 0, entry = 0, parameter = 0;
  double width = 0.0;
  const int read = C_mgqry_getwdth(source, &code, &entry, &parameter, &width);
  if (read != 0) {
    *raw = read;
    return kFailedRead;
  }
  if (style >= kUserStyle) {
    const int s = C_styl2_chgstyl(made, style, extra[0], extra[1]);
    if (s != 0) {
      *raw = s;
      return kFailedRead;
    }
  }
  if (code == kTableWidth) {
    const int s = C_styl2_chgwdth(made, code, width, parameter);
    if (s != 0) {
      *raw = s;
      return kFailedWrite;
    }
  }
  return 0;
}
}  // namespace

bool bracket_wanted() {
  const bool running = OFCM1.word(of1::kOffsetFunction) != 0;
  return !running || (OFCM1.word(of1::kInherit) == 0 && OFCM1.word(of1::kCopyAttributes) != 0);
}

int attribute_step(const ElementPointer* source, const ElementPointer* made, int status, bool opened,
                   int* raw) {
  int local = 0;
  int& failing = raw != nullptr ? *raw : local;
  failing = 0;
  if (opened) C_mgoper_modset(2, kStoreModeBracket);
  if (status != 0 || OFCM1.word(of1::kOffsetFunction) == 0) return status;
  if (OFCM1.word(of1::kInherit) != 0) {
    int s = 0;
    C_fkof1_cpinhert(source, made, &s);
    failing = s;
    return s != 0 ? kFailedWrite : 0;
  }
  if (OFCM1.word(of1::kCopyAttributes) != 0) return copy_attributes(source, made, &failing);
  return 0;
}

}  // namespace qz::fk3
