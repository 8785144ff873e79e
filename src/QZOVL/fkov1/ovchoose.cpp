// The choose command: the user picks the member to make active (by
// element, number or list row); confirm cycles the choose mode (0 file the
// old active member, 1 reload it without its changes, 2 neither).
//
// Workload: one member switch per pick, with its erase and redraw.
#include <array>
#include <optional>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzut3_mnbar.h"
#include "qz2r01.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;
namespace ovy3 = qz::ovy3;

namespace {

constexpr std::array<int, 3> kPrompt = {61, 62, 63};
constexpr std::array<int, 3> kModeText = {64, 65, 66};
constexpr std::array<int, 3> kDone = {67, 68, 69};
// Byte offset of the raster switch. QZRSTR is addressed in words, so the uses divide by 4: 2972 /
// 4 is word 743.
constexpr std::size_t kRasterSwitchByte = 2972;
constexpr int kRasterMode = 5;

int colour_mode() { return FKOVY2.word(qz::ovy2::kColourMode); }
std::int32_t& choose_mode() { return FKOVY3.word(ovy3::kChooseMode); }
// Keeps the stored word usable as an index into the three-element message tables: 0, 1 and 2 pass
// through, and a value such as 7 or -1 counts as mode 0. The stored word itself is not corrected
// here.
int mode_index() {
  const int m = choose_mode();
  return m >= 0 && m <= 2 ? m : 0;
}
bool refresh_on() { return QZPF3.word(0) == 1; }

// The raster image of the active member (the raster element the raster
// library names), when the raster switch is on and the member holds one.
std::optional<ElementPointer> raster_image() {
  // An empty result stands both for the switch being off and for no raster element being found;
  // callers treat the two alike.
  if (QZRSTR.word(kRasterSwitchByte / 4) == 0) return std::nullopt;
  ElementPointer raster{};
  if (C_raster_gtptr(&raster) != 0) return std::nullopt;
  return raster;
}
// Erases the raster image and draws it again with the raster switch off,
// then puts the switch back.
void erase_raster() {
  const auto raster = raster_image();
  if (!raster) return;
  std::int32_t work[4] = {};
  // The switch must be saved before it is zeroed, because raster_image reads the same word: left
  // at 0, later calls would find no raster.
  const std::int32_t saved = QZRSTR.word(kRasterSwitchByte / 4);
  SSR_ssr_ssr(kRasterMode, 1, &*raster, work);
  QZRSTR.word(kRasterSwitchByte / 4) = 0;
  SSR_ssr_ssr(kRasterMode, 0, &*raster, work);
  QZRSTR.word(kRasterSwitchByte / 4) = saved;
}
void draw_raster(const std::optional<ElementPointer>& raster) {
  if (!raster) return;
  std::int32_t work[4] = {};
  SSR_ssr_ssr(kRasterMode, 0, &*raster, work);
}

// True when member n's model and its drawing file carry different time
// stamps.
bool changed_on_file(int n) {
  // A member without a model, or one whose file time cannot be read, counts as unchanged, so it
  // causes no refresh.
  if (ovl::model_of(n) == 0) return false;
  std::int32_t model_time[6] = {}, file_time[6] = {};
  C_mltmi_miqtim(ovl::model_of(n), model_time);
  const auto name = ovl::name_of(n);
  if (C_drm_drmgtm(1, cmd::drive(), cmd::group(), cmd::subgroup(), name.data(), file_time) != 0) return false;
  // Three fields are packed into one number for a single comparison, for example 24, 3, 7 gives
  // 240307. The test is for difference only, so a file older than the model counts as changed too.
  auto date = [](const std::int32_t (&t)[6]) { return t[0] * 10000 + t[1] * 100 + t[2]; };
  auto time = [](const std::int32_t (&t)[6]) { return t[3] * 10000 + t[4] * 100 + t[5]; };
  return date(model_time) != date(file_time) || time(model_time) != time(file_time);
}

void show_one(int n, bool erase) {
  const std::array<int, 1> one = {n};
  cmd::show_members(one, erase);
}

// What became of one switch.
enum class After { next_member, end };

After switch_to(int n, int* event, int previous) {
  const int mode = mode_index();
  // The old member's number, the mode and the raster pointer are taken before C_ovut1_utchoose
  // runs, since the active member is a different one once it succeeds.
  const int old = cmd::active_member();
  const auto raster = raster_image();
  const bool present = raster.has_value();
  cmd::show_grid(true);
  erase_raster();
  // A second turn happens only after return code 20, when the user confirms and the directory
  // could be created.
  for (;;) {
    // The old member is redrawn when mode 1 drops its changes, or in a nonzero colour mode. It is
    // erased here, before the switch, while the display still matches its model.
    const bool old_changes = mode == 1 || colour_mode() != 0;
    if (old_changes) show_one(old, true);
    const bool refresh = refresh_on() && changed_on_file(n);
    if (cmd::visible(n) && (refresh || colour_mode() != 0)) show_one(n, true);
    int listed = 1;
    C_ovut2_ovchksho(n, &listed);
    // Visibility is noted before the switch so that a failure can restore what was on the display.
    const bool shown_before = cmd::visible(n);
    int o1 = 0, o2 = 0;
    const int rc = C_ovut1_utchoose(n, &o1, &o2);
    // The failure branch first undoes the erasing done above, so each exit below leaves the old
    // member, grid and raster drawn again.
    if (rc != 0) {
      draw_raster(raster);
      cmd::show_grid(false);
      if (old_changes) show_one(old, false);
      if (shown_before && (refresh_on() || colour_mode() != 0)) show_one(n, false);
      if (rc == 20) {
        DLM_msg_pcmsg(42);
        C_ovut1_ovattn(cmd::kMaskConfirm, event);
        if (*event != cmd::kConfirm) return After::end;
        if (C_drm_dircrt(cmd::drive(), cmd::group(), cmd::subgroup()) == 0) {
          // The grid and raster were just drawn back, so they are erased once more before the
          // retry; the members are erased again at the top of the loop.
          cmd::show_grid(true);
          erase_raster();
          continue;
        }
        DLM_msg_pcmsg(48);
        return After::next_member;
      }
      if (rc == 120) {
        DLM_msg_pcmsg(44);
        C_ovut1_ovattn(cmd::kMaskFull | cmd::kMaskConfirm, event);
        return *event == cmd::kEnd ? After::end : After::next_member;
      }
      if (rc == 200) {
        cmd::out_of_memory(event);
        return After::end;
      }
    }
    // Codes 0 and 80 stay silent; 10 shows box 124, 1 shows box 128, and other values show box
    // 125. This runs for failed switches too, before the return below.
    if (o2 != 0 && o2 != 80) DLM_msg_msgbox(o2 == 10 ? 124 : o2 == 1 ? 128 : 125, 4, 4);
    if (rc != 0) return After::next_member;
    // With a nonzero o1 the normal done message is replaced: mode 1 gives 113 and mode 0 gives 69,
    // the text mode 2 ends with. Mode 2 then shows nothing.
    if (o1 == 0) {
      DLM_msg_pcmsg(kDone[static_cast<std::size_t>(mode)]);
    } else if (mode == 1) {
      DLM_msg_pcmsg(113);
    } else if (mode == 0) {
      DLM_msg_pcmsg(69);
    }
    cmd::announce_active();
    if (old_changes) show_one(old, false);
    if (refresh || colour_mode() != 0 || listed == 0 || present) show_one(n, false);
    cmd::show_grid(false);
    if (cmd::list_open()) {
      C_ovut1_rplovlst(old, 18);
      // With list content 1 a member that was not shown before gets a new row; otherwise its
      // existing row is rewritten.
      if (FKOVY3.word(ovy3::kListContent) == 1 && listed == 0) {
        C_ovut1_addovlst(n);
      } else {
        C_ovut1_rplovlst(n, 22);
      }
      // A member picked in the list is already in view there, so only the highlight is removed;
      // for a pick or a keyed number the list is scrolled to it.
      if (previous == cmd::kPopup) {
        cmd::clear_list_highlight();
      } else {
        cmd::scroll_to(n);
      }
    }
    C_mnbar_chkorgn();
    return After::next_member;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovchoose(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(0);
  int previous = 0;
  for (;;) {
    // The default mode is set again on each turn, except right after a confirm; otherwise the mode
    // the user just cycled to would be overwritten before it could be used.
    if (FKOVY3.word(ovy3::kDefaultChooseSet) == 1 && previous != cmd::kConfirm)
      choose_mode() = FKOVY3.word(ovy3::kDefaultChoose);
    if (!cmd::list_open()) C_mnbar_chkovly();
    const auto m = static_cast<std::size_t>(mode_index());
    DLM_msg_pcmsg(kPrompt[m]);
    DLM_msg_pcmsg(kModeText[m]);
    cmd::clear_list_highlight();
    C_ovut1_ovattn(cmd::kMaskPick | cmd::kMaskKeyIn | cmd::kMaskConfirm, ev);
    DLM_msg_clrfld(kDone[m]);
    previous = *ev;
    if (*ev == cmd::kConfirm) {
      // Cycles 0, 1, 2 and back to 0. Going through mode_index means an out-of-range word is
      // treated as 0 and becomes 1.
      choose_mode() = (mode_index() + 1) % 3;
      continue;
    }
    if (*ev != cmd::kPick && *ev != cmd::kKeyIn && *ev != cmd::kPopup) {
      // Needed on leaving as well, because a confirm followed by leaving skips the reset at the
      // top of the loop.
      if (FKOVY3.word(ovy3::kKeepChoose) == 0 && FKOVY3.word(ovy3::kDefaultChooseSet) == 1)
        choose_mode() = FKOVY3.word(ovy3::kDefaultChoose);
      if (!cmd::list_open()) C_mnbar_chkovly();
      break;
    }
    const int n = cmd::picked_member(*ev);
    const int reason = cmd::check_member(15, n);
    // Reason 6 is let through along with 0; any other reason returns to the prompt.
    if (reason != 0 && reason != 6) continue;
    if (switch_to(n, ev, previous) == After::end) break;
  }
}
