// The offset function entry: opens menu and message block 10, reads the two
// offset menus into OFCM1 and OFCM2 and runs the normal or the chain offset
// command until a command ends the function.
//
// Workload: one call per use of the offset function; each menu round reads
// eight menu columns.
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkof1.h"
#include "qzdlm.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzmlt.h"

namespace {

namespace of1 = qz::corner::of1;
namespace of2 = qz::corner::of2;

constexpr int kBlock = 10;
constexpr int kSettingsMenu = 1;
constexpr int kOffsetMenu = 2;
constexpr int kNormal = 1;
constexpr int kChain = 2;
// The similar-ellipse parameter: QZPF3 byte 44.
constexpr std::size_t kSimilarEllipseParameter = 11;
// Command results.
constexpr int kReadMenus = 0;

// Steps 3 and 4 of a round: the two menus into OFCM1 and OFCM2.
void read_menus() {
  DLM_msg_clrlin(kBlock);
  DLM_menu_setid(kSettingsMenu);
  int item = DLM_menu_query(1);
  if (item == 0) {
    DLM_menu_change(kSettingsMenu, 1, 1);
    item = 1;
  }
  OFCM2.word(of2::kMenu1Item) = item;
  DLM_menu_setid(kOffsetMenu);
  int kind = DLM_menu_query(1);
  if (kind != kNormal && kind != kChain) {
    // No offset kind chosen: the normal offset, as the menu's first item.
    DLM_menu_change(kOffsetMenu, 1, kNormal);
    kind = kNormal;
  }
  OFCM2.word(of2::kOffsetKind) = kind;
  OFCM2.word(of2::kBothSides) = DLM_menu_query(2);
  OFCM2.word(of2::kContinuous) = DLM_menu_query(3);
  OFCM1.word(of1::kInherit) = DLM_menu_query(4) == 2 ? 1 : 0;
  if (OFCM1.word(of1::kInherit) == 1) {
    DLM_menu_enabled(0, kOffsetMenu, 5, -2);
  } else {
    DLM_menu_enabled(1, kOffsetMenu, 5, -2);
    OFCM1.word(of1::kCopyAttributes) = DLM_menu_query(5) == 1 ? 1 : 0;
  }
}

void set_traversal() {
  C_mltmi_mitrvs(2, 0, 1);
  OFCM1.word(of1::kOffsetFunction) = 1;
  if (QZPF3.word(kSimilarEllipseParameter) != 0) ELPUTL.word(qz::corner::elp::kSimilarEllipse) = 1;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkof1_mainof(void) {
  DLM_menu_setblock(kBlock);
  DLM_msg_setblock(kBlock);
  set_traversal();
  for (;;) {
    read_menus();
    const int result = OFCM2.word(of2::kOffsetKind) == kChain ? C_fkof1_chanof() : C_fkof1_nrmoff();
    if (result == kReadMenus) continue;
    if (result != kMenuPending) break;
    int menu = 0, item = 0;
    DLM_attn_mnuslt(&menu, &item);
    if (menu == -1 || menu == 0) set_traversal();
  }
  ELPUTL.word(qz::corner::elp::kSimilarEllipse) = 0;
  OFCM1.word(of1::kOffsetFunction) = 0;
  DLM_menu_endblock(kBlock);
  DLM_msg_endblock(kBlock);
  return 1;
}
