// The edit menu of one dimension: right after a creation command made it,
// or for a dimension the change command picked. The user moves it (with or
// without a preview of the move), reverses its arrows by picking it, keys a
// text in place of its value, or runs an edit item of the menu; the edit
// returns on a confirm, the end of the function, or a pick or menu choice
// that leaves it, with that EventCode.
//
// Workload: one wait per user action; each action changes one dimension.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/edit_menu.h"
#include "QZDM/internal/event_codes.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qznls.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kChangeMode = 2;   // a dimension picked by the change command
constexpr int kSecondForm = 11;  // the second form of the horizontal, radius and diameter commands
constexpr int kDimensionMenu = 1;
constexpr int kMenuOutside = -1;  // a selection outside the menus

// The key-in that stands for an empty text.
constexpr char kEmptyMark[] = "*[Z[D$@[";
constexpr int kEmptyMarkLength = 8;
// The frame byte on each side of a value in the dimension text.
constexpr char kFrame = static_cast<char>(255);

// Room of the pieces a keyed text replaces: after the first value up to 512
// bytes, after the second up to 78 (its field holds 80).
constexpr int kFirstKeyRoom = 512;
constexpr int kSecondKeyRoom = 78;

// Where the edit goes next.
enum class Step { start, menu, wait, event, item, selection, end };

class Edit {
 public:
  Edit(int mode, ElementPointer* set, int* event) : mode_(mode), set_(set), event_(*event) {}

  void run() {
    preview_ = mode_ == kChangeMode;
    edit_change_mode = mode_ == kChangeMode ? 1 : 0;
    event_ = 0;
    Step step = Step::start;
    while (step != Step::end) {
      switch (step) {
        case Step::start: step = start(); break;
        case Step::menu: step = menu(); break;
        case Step::wait: step = wait(); break;
        case Step::event: step = on_event(); break;
        case Step::item: step = run_item(); break;
        case Step::selection: step = selection(); break;
        case Step::end: break;
      }
      if (returned_) return;
    }
    finish();
  }

 private:
  bool menus() const { return mode_ == 1 || mode_ == kChangeMode || mode_ == kSecondForm; }
  int menu_id() const { return edit_menu_of(DMDTA.word(dta::kMenuItem)); }
  bool locked() const { return C_pdu_pdelm(set_, 1, 1, 1) != 0; }
  void set_states() { C_dmedit_setmenu(set_, menu_id(), kEditColumn, 2, 7, 8, 9, 10); }
  void clear_item() { DLM_menu_change(menu_id(), kEditColumn, 0); }
  bool datum() const { return datum_case(mode_, *set_); }

  // Leaves the edit at once (no end step): message 249, menu 1, event 1.
  void incomplete(bool pick_prompt) {
    DLM_msg_pcmsg(249);
    if (pick_prompt) DLM_msg_pcmsg(277);
    DLM_menu_setid(kDimensionMenu);
    event_ = kPick;
    returned_ = true;
  }

  // Step 2.
  Step start() {
    gt_ = C_mgqry_getgt(set_);
    sgt_ = C_mgqry_getsgt(set_);
    kind_ = C_utdim_gt5dimgt(set_);
    if (mode_ == kChangeMode) C_fkdm2_dmprim(set_);
    if (C_fkdm2_dmchck(set_) != 0) {
      incomplete(false);
      return Step::end;
    }
    if (mode_ == kChangeMode) C_sgtchk(set_);
    if (DMSPC.word(81) == 0) {
      // No text member: the dimension goes with all its members.
      C_meers_setutl(set_, 5);
      C_fkdm1_dmatn(0, &event_);
      returned_ = true;
      return Step::end;
    }
    C_meers_setutl(set_, 3);
    const int w = DMDTA.word(dta::kMenuItem);
    if (w < 1 || w > 11) {
      // No edit menu belongs to the item: the edit answers an end, so that
      // a command that calls the edit again on 0 cannot go round without
      // a wait.
      event_ = kEnd;
      return Step::end;
    }
    return Step::menu;
  }

  // Step 3.
  Step menu() {
    locked_ = locked();
    if (menus()) {
      set_states();
      const int selected = DLM_menu_query(kEditColumn);
      if (selected == 0) {
        clear_item();
      } else if (selected != kMenuOutside) {
        item_ = selected;
        return Step::item;
      }
    }
    DLM_msg_pcmsg(prompt());
    return Step::wait;
  }

  // The edit prompt for the dimension in hand under its protection as last
  // read: every wait shows it, also one reached after an item that ran at
  // once or after another dimension was picked in the change mode.
  int prompt() const {
    if (mode_ == kSecondForm) return locked_ ? 56 : 60;
    if (locked_) return mode_ == kChangeMode ? 57 : 56;
    return mode_ == kChangeMode ? 61 : 60;
  }

  // Step 4.
  Step wait() {
    edit_ioptrb = mode_;
    edit_iptrdmx = *set_;
    const short mask = locked_ ? 0xB : 0xF;
    if (preview_) {
      C_fkdm1_dmatn_rb(3, &C_fkdm1_dmedit_rb, 0, mask, &event_);
    } else {
      C_fkdm1_dmatn(mask, &event_);
    }
    DLM_msg_pcmsg(prompt());
    C_fkdm2_dmprim(set_);
    DLM_msg_clrfld(99);
    return Step::event;
  }

  // Step 5.
  Step on_event() {
    locked_ = locked();
    switch (event_) {
      case kPick: return on_pick();
      case kIndicate: return on_indicate();
      case kKeyIn: return on_key_in();
      case kConfirm: return on_confirm();
      case kEnd: return Step::end;
      default: return Step::selection;
    }
  }

  // The item selected in the edit column, 0 none.
  int pending_item() const { return menus() ? DLM_menu_query(kEditColumn) : 0; }

  Step on_pick() {
    ElementPointer picked{}, second{};
    int tp[2] = {0, 0}, cls = 0;
    double point[2] = {0.0, 0.0};
    C_fkdm2_seldet(&picked, tp, &second, &cls, point);
    if (picked.model == set_->model && picked.index == set_->index) {
      const ElementPointer line = slot(kSlotLine);
      if (gt_ == 3015 && one_of(sgt_, {9, 10, 13, 17, 18, 19, 20, 21, 22}) && C_mgqry_gethidb(&line) != 0) {
        DLM_msg_pcmsg(258);
      } else {
        double record[4] = {point[0], point[1], 0.0, 0.0};
        int value[2] = {0, 0}, st = 0;
        C_fkdm1_chgdim(7, set_, record, value, &st);
        const int item = pending_item();
        if (item > 0) {
          item_ = item;
          return Step::item;
        }
      }
      return Step::wait;
    }
    if (mode_ == kChangeMode && (tp[0] == 3015 || tp[0] == 3016)) return take_other(picked);
    const bool point_element = tp[0] == 1 || cls == 1;
    if (!point_element) {
      if (mode_ != kChangeMode) return Step::end;
      clear_item();
      return Step::menu;
    }
    if (mode_ == 1 && (sgt_ < 5 || sgt_ > 8)) return Step::end;
    if (mode_ == kSecondForm && sgt_ != 7 && sgt_ != 8) return Step::end;
    if (mode_ != 1 && mode_ != kSecondForm && mode_ != kChangeMode) return Step::end;
    if (tp[0] == 1) C_mgqry_retrve(&picked, 2, 0, point);
    move_to(point);
    clear_item();
    preview_ = !preview_;
    return Step::menu;
  }

  // Mode 2: another dimension picked becomes the one in hand.
  Step take_other(const ElementPointer& picked) {
    if (C_parts_modelm(&picked) == 0) {
      event_ = kMenuPending;
      return Step::end;
    }
    C_disp_bright(1, set_);
    *set_ = picked;
    C_meers_setutl(set_, 3);
    C_fkdm2_dmprim(set_);
    gt_ = C_mgqry_getgt(set_);
    sgt_ = C_mgqry_getsgt(set_);
    kind_ = C_utdim_gt5dimgt(set_);
    DLM_msg_pcmsg(17);
    set_states();
    if (C_fkdm2_dmchck(set_) != 0) {
      incomplete(true);
      C_disp_bright(1, set_);
      return Step::end;
    }
    C_sgtchk(set_);
    preview_ = true;
    C_utdim_ckrdiadt(set_);
    item_ = pending_item();
    return Step::item;
  }

  void move_to(const double* point) {
    double at[2] = {point[0], point[1]};
    int st = 0;
    C_fkdm2_movdim(1, set_, at, edit_tcloc.data(), &st);
  }

  Step on_indicate() {
    preview_ = !preview_;
    DLM_attn_ind(edit_u1.data());
    move_to(edit_u1.data());
    if (datum()) redraw_datum_line();
    return Step::wait;
  }

  // The datum witness line follows the moved dimension.
  void redraw_datum_line() {
    C_fkdm2_dmprim(set_);
    std::array<double, 2> end{};
    if (!datum_end(end)) return;
    double rec[5] = {};
    int st = 1;
    C_geom_ptlpt(DM_pnt.data(), end.data(), rec, &st);
    if (st != 0) return;
    C_fkdm2_dmssr1(&DM_prptr);
    C_mgrpl_replce(&DM_witptr, 5, 0, rec);
    C_fkdm2_dmssr0(&DM_prptr);
  }

  Step on_key_in() {
    double v = 0.0;
    C_meqry_getsdt(set_, 1, 0, &v);
    if (v < 0.0) {
      DLM_msg_pcmsg(99);
      return Step::menu;
    }
    const ElementPointer text = slot(kSlotText);
    std::int32_t header[QZ_HEADER_VALUES] = {};
    int n = 0;
    C_mgqry_retrvh(&text, header, &n);
    const bool cells = NLS_code_aspstxdm(header[1]) == 11;
    C_fkdm1_dmbrkt(1, &text);
    const int whole = DMTXT.word(txt::kWholeLenWord);
    int frames = 0;
    if (whole > 0) {
      for (std::uint8_t b : DMTXT.bytes(txt::kWholeByte, static_cast<std::size_t>(whole))) frames += b == 255 ? 1 : 0;
    }
    if (frames != 2 && frames != 4) {
      // No value to take the keyed text's place: the key-in is refused and
      // the edit goes on (it leaves with a pick only when one was made).
      DLM_msg_pcmsg(249);
      return Step::menu;
    }
    const bool first = frames == 2;
    // A text of two-byte cells takes each keyed byte as a cell: half as
    // many bytes fit.
    int room = first ? kFirstKeyRoom : kSecondKeyRoom;
    if (cells) room /= 2;
    std::array<char, 2 * kFirstKeyRoom + 1> keyed{};
    int length = 0;
    DLM_attn_keytext(room, &length, keyed.data());
    if (length == -1) {
      DLM_msg_pcmsg(96);
      return Step::menu;
    }
    length = std::clamp(length, 0, room);
    if (length >= kEmptyMarkLength) {
      const auto* at = std::search(keyed.begin(), keyed.begin() + length, kEmptyMark, kEmptyMark + kEmptyMarkLength);
      if (at != keyed.begin() + length) length = 0;
    }
    // A keyed byte 255 would read as a frame byte of the value: dropped.
    length = static_cast<int>(std::remove(keyed.begin(), keyed.begin() + length, kFrame) - keyed.begin());
    if (cells && length > 0) C_func1_kjchng(0, keyed.data(), &length);
    const std::size_t len_word = first ? txt::kPrimaryTolLenWord : txt::kSecondaryTolLenWord;
    const std::size_t byte = first ? txt::kPrimaryTolByte : txt::kSecondaryTolByte;
    if (length > 0) std::memcpy(DMTXT.bytes(byte, static_cast<std::size_t>(length)).data(), keyed.data(), static_cast<std::size_t>(length));
    DMTXT.word(len_word) = length;
    // The value gives way to the keyed text, but its two frame bytes stay,
    // so that the next key-in finds the place again.
    const std::size_t value_byte = first ? txt::kPrimaryByte : txt::kSecondaryByte;
    std::memset(DMTXT.bytes(value_byte, 2).data(), kFrame, 2);
    DMTXT.word(first ? txt::kPrimaryLenWord : txt::kSecondaryLenWord) = 2;
    int st = 0;
    C_fkdm1_chgtxt(1, set_, 0, 0, &st);
    return Step::wait;
  }

  Step on_confirm() {
    if (mode_ != kChangeMode) return Step::end;
    for (int round = 0; round < 2; ++round) {
      C_fkdm2_mvdim2(set_, &event_, round);
      if (event_ == kConfirm) continue;
      DLM_msg_clrlin(2);
      DLM_msg_pcmsg(17);
      if (event_ == kPick) {
        preview_ = !preview_;
        return Step::start;
      }
      DLM_msg_clrlin(3);
      DLM_msg_pcmsg(locked_ ? 57 : 61);
      return Step::event;
    }
    if (!locked_) return Step::end;
    C_fkdm1_dmpdelm(&event_);
    return Step::event;
  }

  // Step 6.
  Step run_item() {
    DLM_msg_clrlin(3);
    if (mode_ == kChangeMode) {
      DLM_msg_pcmsg(from_dimension_menu_ ? 17 : 277);
    } else {
      DLM_msg_pcmsg(item_ == 0 ? 95 : 94);
    }
    double v = 0.0;
    C_meqry_getsdt(set_, 1, 0, &v);
    // The protection is read for the dimension in hand: a dimension picked
    // in mode 2 runs the pending item before the next wait reads it.
    locked_ = locked();
    const EditContext context{*set_, mode_, sgt_, kind_, v, locked_};
    switch (run_edit_item(item_, context, &event_)) {
      case ItemOutcome::cleared:
        clear_item();
        return Step::menu;
      case ItemOutcome::refused:
        return Step::event;
      case ItemOutcome::ran:
        break;
    }
    return after_item();
  }

  // Step 7, after an item ran.
  Step after_item() {
    switch (event_) {
      case kMenuPending: {
        int m = 0, i = 0;
        DLM_attn_mnuslt(&m, &i);
        if (m == kMenuOutside && one_of(item_, {1, 2, 7})) {
          DLM_msg_pcmsg(mode_ == kChangeMode ? 17 : 95);
          return Step::start;
        }
        if (m == kMenuOutside) {
          if (item_ == 9) DLM_menu_setid(menu_id());
          clear_item();
        }
        if (mode_ == kChangeMode) DLM_msg_pcmsg(m == kDimensionMenu ? 17 : 277);
        return dispatch(m, i);
      }
      case kEnd:
        clear_item();
        return Step::end;
      case 0:
        return Step::wait;
      default:
        if (mode_ == kChangeMode) DLM_msg_pcmsg(17);
        return Step::event;
    }
  }

  // Step 7: a menu selection.
  Step selection() {
    if (!menus()) return Step::end;
    int m = 0, i = 0;
    DLM_attn_mnuslt(&m, &i);
    return dispatch(m, i);
  }

  Step dispatch(int m, int i) {
    from_dimension_menu_ = m == kDimensionMenu;
    if (m == kDimensionMenu) {
      clear_item();
      if (mode_ != kChangeMode) DLM_msg_pcmsg(95);
      return Step::menu;
    }
    if (m == kMenuOutside) return Step::end;
    item_ = i;
    return Step::item;
  }

  // Step 8.
  void finish() {
    DLM_msg_clrlin(3);
    if (event_ == kConfirm && mode_ != kChangeMode) {
      const ElementPointer list_start{set_->model, 0};
      ElementPointer first{set_->model, 0};
      C_mgqry_lst2nx(&list_start, &first);
      C_mgrpl_sho(2, &list_start);
      if (first.index != 0) C_fkdm2_dmssr1(&first);
    }
    if (event_ != kConfirm) {
      C_disp_bright(1, set_);
      if (datum()) C_disp_bright(1, &DM_prptr);
    }
  }

  const int mode_;
  ElementPointer* set_;
  int& event_;
  bool preview_ = false;
  bool returned_ = false;  // left without the end step
  bool locked_ = false;
  bool from_dimension_menu_ = false;
  int gt_ = 0, sgt_ = 0, kind_ = 0;
  int item_ = 0;
};

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmedit(int mode, ElementPointer* set, int* event) {
  int scratch = 0;
  if (set == nullptr) return;
  Edit(mode, set, event != nullptr ? event : &scratch).run();
}
