// Internal frame of the overlay menu's member commands: what every command
// does on entry and on leaving (traversal saved and set, the member list
// window told whether several rows may be picked), the reading of a picked
// member (element pick, keyed number, list row), the erase and redraw of
// members and of the active member's grid, the active-member messages, and
// the wait that ends a command when memory ran out. The commands wait
// through C_ovut1_ovattn (qzovl.h), which handles the overlay menu's list
// and colour-mode lines and the member list window's own buttons.
// Hidden; not part of the library's interface.
//
// Workload: constant per call, loops over at most the 200 members.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#pragma GCC visibility push(hidden)
namespace qz::ovl::cmd {

// EventCodes of the attention protocol.
inline constexpr int kPick = 1;
inline constexpr int kKeyIn = 3;
inline constexpr int kConfirm = 4;
inline constexpr int kMenu = 5;
inline constexpr int kEnd = 6;
inline constexpr int kPopup = 10;

// EventMasks: pick, key-in, confirm; the model-full wait.
inline constexpr int kMaskPick = 0x1;
inline constexpr int kMaskKeyIn = 0x4;
inline constexpr int kMaskConfirm = 0x8;
inline constexpr int kMaskFull = 0x200000;

// The overlay function's menu and message block.
inline constexpr int kBlock = 23;
// Message 18: no such member; message box 126: out of memory.
inline constexpr int kNoSuchMember = 18;
inline constexpr int kOutOfMemoryBox = 126;

// Entry and exit of a member command. On entry: the model traversal saved
// (C_mltmi_mistrv(1)) and set (C_mltmi_mitrvs(2, 0, 1)), the element
// traversal saved (C_mgoper_rsttrv(1)) with every class admitted, message
// line 2 cleared and FKOVY3 word 211 := several (passed to the member list
// window). On leaving: the list highlight cleared when the list window is
// open, the overlay's drive released (C_drm_volcut), both traversals put
// back.
class CommandFrame {
 public:
  explicit CommandFrame(int several);
  ~CommandFrame();
  CommandFrame(const CommandFrame&) = delete;
  CommandFrame& operator=(const CommandFrame&) = delete;
  // FKOVY3 word 211 := several, passed to the list window (C_ovut1_setovlst).
  static void set_several(int several);
};

// The member a pick event names: event 1 the member whose model holds the
// picked element (last used + 1 when none does), event 3 the keyed number,
// event 10 the first highlighted row of the member list; 0 for another
// event or when nothing was given.
int picked_member(int event);
// The members of the highlighted rows of the member list, in row order
// (empty when none is highlighted).
std::vector<int> highlighted_members();
// C_ovut2_ovchkdrw(bits, member); reasons 1, 2 and 3 also show message 18.
// The reason.
int check_member(int bits, int member);

// True when the member list window is open (FKOVY2 word 6).
bool list_open();
// Clears the highlight of the member list window when it is open.
void clear_list_highlight();
// Scrolls member n's row into view when the list window is open.
void scroll_to(int member);

// Erases (erase = true) or draws the loaded, shown members among `members`
// through the traversal list of their models; nothing when none qualifies.
void show_members(std::span<const int> members, bool erase);
// Erases or draws the active member's grid element, when it has one.
void show_grid(bool erase);
// True when member n is loaded and shown.
bool visible(int member);
// Draws the loaded, shown members among `members` again after a colour
// change (SSR_ssr_TraverseSSR(1, 0, overlay model) over their models), and
// exposes the active member's model when it is among them.
void redraw_coloured(std::span<const int> members);
// The members of a plot or colour switch event: a picked or keyed member
// passing checks 7 (*single := that member), the active member on a
// confirm, the highlighted list rows; empty for a member refused. False
// for any other event.
bool switch_members(int event, std::vector<int>& members, int* single);

// One of the two switch commands (plot flag, colour on/off): the switch is
// line 1 of its menu, given to the members of each event until an event
// that is no member pick, keyed member, confirm or line-1 selection.
struct SwitchCommand {
  int menu;                                 // the menu of the switch
  int (*read)();                            // reads the switch, keeps it in entry 0
  std::array<int, 2> message;               // message for switch value 0 and 1
  void (*apply)(int count, const int* members, int value);
  int refresh_bits;                         // list columns written again
  bool redraw;                              // the members are drawn again
};
void run_switch_command(const SwitchCommand& c, int* event);
// Member n's 20-character name with a terminator.
std::array<char, 21> member_name(int member);

// Messages 19 (the overlay name) and 20 (the active member's name).
void show_names();
// After a change of the active member: messages 19 and 20 and the window
// manager's message line (DWM_mwh_SetMessage).
void announce_active();
// Waits with the model-full mask (menu selection or end only); *event := the
// event that ended the wait.
void wait_full(int* event);
// Message box 126, then the model-full wait.
void out_of_memory(int* event);

// The overlay's drive, group and subgroup as the life cycle takes them.
int drive();
const char* group();
const char* subgroup();
// The overlay's drive byte itself (FKOVY2 byte 832), as the selection
// dialogs take it.
unsigned char* drive_byte();
// Writable group and subgroup fields of FKOVY2.
char* group_field();
char* subgroup_field();
// The overlay drawing's name, 20 characters and a terminator.
const char* overlay_name();

// Takes the overlay's place from the user settings into FKOVY2: with the
// system flag 1 the drive of operating-system directories and its directory
// as the subgroup (the group kept), else the default drive, group and
// subgroup.
void take_location();

// The current drawing's 20-character name (of the active model) with a
// terminator.
std::array<char, 21> current_drawing_name();

// Gives the current drawing window the overlay drawing's name record and
// model (word 70) and marks it as an overlay window (word 72 = 1).
void window_to_overlay();

// The redisplay after an overlay was started or called: full redisplay,
// the overlay window's title, the active member exposed, the menu bar's
// overlay indicator.
void show_opened_overlay();
// True (after the window manager's report C_errut_mwherrut(50, 0, 103))
// when another window shows the drawing `name` of the overlay's place.
bool shown_elsewhere(const char* name);
// The text of the last key-in (up to 80 characters) into text; its length,
// 0 when none was keyed.
int keyed_text(std::array<char, 81>& text);
// C_drm_drmchk(20, ...) of drawing `name` at the overlay's place; *flags
// its existence flags (null allowed). 0 stored, 1 not stored, else a code.
int stored(const char* name, std::int32_t* flags = nullptr);

// The active member, 0 when none.
int active_member();

}  // namespace qz::ovl::cmd
#pragma GCC visibility pop
