// The frame shared by the member commands of the overlay menu (see
// commands.h).
#include "QZOVL/internal/commands.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "QZOVL/internal/member_list.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzmlsr.h"
#include "qzut3.h"
#include "qzut3_mnbar.h"

namespace qz::ovl::cmd {

namespace {
constexpr int kGridMode = 55;  // display mode of the grid element
}  // namespace

CommandFrame::CommandFrame(int several) {
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(2, 0, 1);
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 7, 8, 1);
  DLM_msg_clrlin(2);
  set_several(several);
}

// Runs on every way out of a command's loop, so a break needs no cleanup of its own. The calls
// with 2 answer the constructor's calls with 1 and must stay paired with them.
CommandFrame::~CommandFrame() {
  clear_list_highlight();
  C_drm_volcut(drive());
  C_mltmi_mistrv(2);
  C_mgoper_rsttrv(2);
}

void CommandFrame::set_several(int several) {
  FKOVY3.word(ovy3::kMultiSelect) = several;
  C_ovut1_setovlst(several);
}

// The number returned is not checked here: a keyed value comes back as typed, be it negative or
// too large, so callers pass it through check_member before they use it as a table index.
int picked_member(int event) {
  if (event == kPick) {
    ElementPointer element{}, second{};
    std::int32_t type[2] = {0, 0}, fourth = 0;
    double point[2] = {0.0, 0.0};
    if (DLM_attn_select(&element, type, &second, &fourth, point) != 0) return 0;
    const int last = last_used();
    for (int n = 1; n <= last; ++n) {
      // The test against 0 keeps a member without a model from matching an element whose model
      // word is 0.
      if (model_of(n) != 0 && model_of(n) == element.model) return n;
    }
    // With 12 as the last used member, an element of no member's model gives 13, which differs
    // from the 0 of a failed read and is left for check_member to judge.
    return last + 1;
  }
  if (event == kKeyIn) {
    int count = 0;
    std::int32_t value = 0;
    if (DLM_attn_keyint(1, &count, &value) != 0 || count < 1) return 0;
    return value;
  }
  if (event == kPopup) {
    int member = 0;
    C_ovut1_gethino(1, &member);
    return member;
  }
  return 0;
}

std::vector<int> highlighted_members() {
  int count = 0;
  DLM_pop_GetListHighlightCount2(list::kWindow, list::kList, &count);
  if (count <= 0) return {};
  // The count is cut to the table size before it sizes the buffer and limits the second call, so
  // the two agree.
  if (count > kMembers) count = kMembers;
  std::vector<int> members(static_cast<std::size_t>(count), 0);
  C_ovut1_gethino(count, members.data());
  return members;
}

// Callers treat any reason other than 0 as a refusal, though only 1, 2 and 3 are announced here.
int check_member(int bits, int member) {
  const int reason = C_ovut2_ovchkdrw(bits, member);
  if (reason == 1 || reason == 2 || reason == 3) DLM_msg_pcmsg(kNoSuchMember);
  return reason;
}

bool list_open() { return FKOVY2.word(ovy2::kListWindow) == 1; }

void clear_list_highlight() {
  if (!list_open()) return;
  int none[2] = {0, 0};
  DLM_pop_SetListHighlight(list::kWindow, list::kList, 5, none);
}

void scroll_to(int member) {
  if (list_open()) C_ovut1_setscrol(member, 0);
}

bool visible(int member) {
  // is_member comes first so that the short circuit keeps a number that is no member away from the
  // table lookups behind it.
  return is_member(member) && load_state_of(member) == kLoaded && model_of(member) != 0 && entry(member).show == 1;
}

// Members are filtered by visible for erasing as well, so an erase has to come while the show flag
// is still 1; a member already marked hidden is skipped and stays on the screen.
void show_members(std::span<const int> members, bool erase) {
  std::array<std::int32_t, kMembers> models{};
  int count = 0;
  for (int n : members) {
    if (visible(n) && count < kMembers) models[static_cast<std::size_t>(count++)] = model_of(n);
  }
  // Leaving before the traversal is saved keeps the calls with 1 and 2 below paired.
  if (count == 0) return;
  C_mltmi_mistrv(1);
  C_mltmi_mitrve(count, models.data());
  SSR_ssr_TraverseSSR(0, erase ? 1 : 0, model_of(0));
  C_mltmi_mistrv(2);
}

void redraw_coloured(std::span<const int> members) {
  std::array<std::int32_t, kMembers> models{};
  int count = 0;
  bool active_among = false;
  const int act = active_member();
  for (int n : members) {
    if (!visible(n) || count >= kMembers) continue;
    models[static_cast<std::size_t>(count++)] = model_of(n);
    // The active member counts only after passing the filter above, so a hidden active member is
    // not exposed at the end.
    if (n == act) active_among = true;
  }
  if (count == 0) return;
  C_mltmi_mistrv(1);
  C_mltmi_mitrve(count, models.data());
  SSR_ssr_TraverseSSR(1, 0, model_of(0));
  C_mltmi_mistrv(2);
  if (active_among) SSR_mlsr_ModelExpose(model_of(act), 12);
}

// True with an empty list means that the event was handled but gave no member, and
// run_switch_command waits again; false ends the command. The list is cleared first, so nothing
// from the previous event is left in it.
bool switch_members(int event, std::vector<int>& members, int* single) {
  members.clear();
  *single = 0;
  if (event == kPick || event == kKeyIn) {
    const int n = picked_member(event);
    if (check_member(7, n) != 0) return true;
    members.push_back(n);
    *single = n;
  } else if (event == kConfirm) {
    if (active_member() != 0) members.push_back(active_member());
  } else if (event == kPopup) {
    members = highlighted_members();
  } else {
    return false;
  }
  return true;
}

void run_switch_command(const SwitchCommand& c, int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  CommandFrame frame(1);
  DLM_menu_setid(c.menu);
  int value = c.read();
  std::vector<int> members;
  for (;;) {
    DLM_msg_pcmsg(27);
    CommandFrame::set_several(1);
    C_ovut1_ovattn(kMaskPick | kMaskKeyIn | kMaskConfirm, ev);
    if (*ev == kMenu) {
      int line = 0, chosen = 0;
      DLM_attn_mnuslt(&line, &chosen);
      // Another menu line ends the command with the event word still at kMenu, so a caller that
      // passed its own event can see what ended it.
      if (line != 1) break;
      value = c.read();
      continue;
    }
    int single = 0;
    if (!switch_members(*ev, members, &single)) break;
    if (members.empty()) continue;
    if (single != 0) {
      const std::int32_t number = single;
      // Only a switch value of 1 selects the second message; 0 and any other value select the
      // first, which keeps the index within the two entries.
      DLM_msg_pcmsgi(c.message[value == 1 ? 1 : 0], 1, &number);
    }
    // The switch is applied before the redraw and the row refresh, since both are to show the new
    // state.
    c.apply(static_cast<int>(members.size()), members.data(), value);
    if (c.redraw) redraw_coloured(members);
    if (list_open()) {
      // The rows are refreshed; then the first member is scrolled into
      // view, or, when the members came from the list, its highlight goes.
      for (int n : members) C_ovut1_rplovlst(n, c.refresh_bits);
      if (*ev == kPopup) {
        clear_list_highlight();
      } else {
        scroll_to(members.front());
      }
    }
  }
}

std::array<char, 21> member_name(int member) {
  // The zero fill supplies the terminator at index 20 and makes the result an empty string for a
  // number that is no member.
  std::array<char, 21> name{};
  if (qz::ovl::is_member(member)) std::memcpy(name.data(), entry(member).name, 20);
  return name;
}

void show_grid(bool erase) {
  ElementPointer grid{};
  C_meqry_grdptr(2, &grid);
  if (grid.index == 0) return;
  std::int32_t work[4] = {};
  SSR_ssr_ssr(kGridMode, erase ? 1 : 0, &grid, work);
}

void show_names() {
  DLM_msg_pcmsgc(19, 1, overlay_name());
  const int act = active_member();
  const auto name = act != 0 ? name_of(act) : std::array<char, kNameBytes + 1>{};
  DLM_msg_pcmsgc(20, 1, name.data());
}

void announce_active() {
  show_names();
  DWM_mwh_SetMessage();
}

// This wait calls DLM_attn_attn directly, not C_ovut1_ovattn as the command loops do, so the list
// and colour-mode lines are not handled during it.
void wait_full(int* event) { DLM_attn_attn(kMaskFull, event); }

void out_of_memory(int* event) {
  DLM_msg_msgbox(kOutOfMemoryBox, 4, 4);
  wait_full(event);
}

int drive() { return overlay_volume(); }
const char* group() { return overlay_group(); }
const char* subgroup() { return overlay_user(); }
unsigned char* drive_byte() { return FKOVY2.bytes(ovy2::kDriveByte, 1).data(); }
char* group_field() { return reinterpret_cast<char*>(FKOVY2.bytes(ovy2::kGroupByte, ovy2::kGroupBytes).data()); }
char* subgroup_field() {
  return reinterpret_cast<char*>(FKOVY2.bytes(ovy2::kSubgroupByte, ovy2::kSubgroupBytes).data());
}
const char* overlay_name() {
  return reinterpret_cast<const char*>(FKOVY2.bytes(ovy2::kOverlayNameByte, ovy2::kOverlayNameBytes).data());
}

namespace {
void copy_text(std::span<unsigned char> field, const char* text) {
  std::fill(field.begin(), field.end(), 0);
  // At most size - 1 bytes are copied, so the last zero of the fill survives: a 10-character text
  // in an 8-byte field keeps 7 characters. The field must hold at least one byte, and a null text
  // leaves it empty.
  if (text != nullptr) std::memcpy(field.data(), text, std::min(std::strlen(text), field.size() - 1));
}
}  // namespace

void take_location() {
  auto g = FKOVY2.bytes(ovy2::kGroupByte, ovy2::kGroupBytes);
  auto u = FKOVY2.bytes(ovy2::kSubgroupByte, ovy2::kSubgroupBytes);
  if (C_drm_cfgsys() == 1) {
    drive_byte()[0] = static_cast<unsigned char>(C_drm_cfgdrv_os());
    copy_text(u, C_drm_cfgdir_os());
    return;
  }
  drive_byte()[0] = static_cast<unsigned char>(C_drm_cfgdrv());
  copy_text(g, C_drm_cfggrp());
  copy_text(u, C_drm_cfgsgp());
}

std::array<char, 21> current_drawing_name() {
  char field[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
  std::array<char, 21> name{};
  // When the query below fails, the name stays 20 blanks rather than empty, so C_fkov1_ovstart can
  // still compare all 20 characters.
  std::memset(name.data(), ' ', kNameBytes);
  if (C_mltmi_drmatr(0, MD.active(), field, type, attributes, compat) == 0) std::memcpy(name.data(), field, kNameBytes);
  return name;
}

// Gives the window of the current drawing the overlay drawing's name and
// model and marks it as an overlay window.
void window_to_overlay() {
  DwmModelInfo info{};
  // Reading the window's record first keeps the words that are not replaced below.
  DWM_mwh_QueryModelInfo(&info);
  DwmDrawName name{};
  DWM_mwh_MakeDrawName(&name, drive(), group(), subgroup(), overlay_name());
  std::memcpy(info.w, name.b, sizeof name.b);
  info.w[70] = model_of(0);
  info.w[72] = 1;
  DWM_mwh_SetModelInfo(info);
}

void show_opened_overlay() {
  constexpr int kExposeAll = 12;
  C_ovut2_ovdisp();
  DWM_mwh_TitleString(model_of(0));
  int active = 0;
  C_ovut2_ovactmno(&active);
  SSR_mlsr_ModelExpose(active, kExposeAll);
  C_mnbar_chkovly();
}

// The user has already been told when this returns true, so a caller need only drop the name and
// ask again.
bool shown_elsewhere(const char* name) {
  DwmModelInfo info{};
  DwmDrawName record{};
  DWM_mwh_MakeDrawName(&record, drive(), group(), subgroup(), name);
  std::memcpy(info.w, record.b, sizeof record.b);
  info.w[70] = 0;
  if (DWM_mwh_CheckDrawName(info) == 0) return false;
  C_errut_mwherrut(50, 0, 103);
  return true;
}

int keyed_text(std::array<char, 81>& text) {
  text.fill(0);
  int length = 0;
  if (DLM_attn_keychar(80, &length, text.data()) != 0 || length <= 0) return 0;
  // The length is held to 80, so index 80 of the zero-filled buffer remains free for the
  // terminator. A failed read and an empty key-in both give 0.
  return length > 80 ? 80 : length;
}

int stored(const char* name, std::int32_t* flags) {
  std::int32_t local = 0;
  char password[9] = {};
  return C_drm_drmchk(20, drive(), group(), subgroup(), name, flags != nullptr ? flags : &local, password);
}

int active_member() {
  // Starting from 0 gives "none" if the call leaves the number unset.
  int act = 0;
  C_ovut2_getact(&act);
  return act;
}

}  // namespace qz::ovl::cmd
