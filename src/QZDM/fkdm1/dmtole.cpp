// The tolerance item of the edit menu for one dimension: in its tolerance
// mode the user keys a plus-minus value or a pair of deviations; its fits
// mode (column 2 item 2) writes a limits-and-fits class instead. The mode
// last used is the mode of the next use.
//
// Workload: one wait per prompt; one text rewrite per accepted key-in.
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/tolerance_text.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace {

namespace fits = qz::dm::fits;

constexpr int kModelFull = 100;

constexpr int kToleranceMode = 1;
constexpr int kFitsMode = 2;
// The mode of the item; it survives between uses.
int g_mode = kToleranceMode;

class Tolerance {
 public:
  Tolerance(const ElementPointer& dim, int& event)
      : dim_(dim),
        ev_(event),
        chamfer_(is_chamfer(C_mgqry_getsgt(&dim))),
        menu_(fits::item_menu(DMDTA.word(qz::dm::dta::kMenuItem), true)) {}

  void run() {
    DLM_menu_setid(menu_);
    if (g_mode == kFitsMode && fits()) return;
    if (g_mode != kFitsMode) DLM_menu_enabled(chamfer_ ? 0 : 1, menu_, 2, 2);
    for (;;) {
      // Tolerance mode.
      DLM_menu_change(menu_, 2, 1);
      DLM_menu_enabled(0, menu_, 3, 1);
      g_mode = kToleranceMode;
      if (tolerance()) return;
      g_mode = kFitsMode;
      if (fits()) return;
    }
  }

 private:
  static bool is_chamfer(int sgt) { return sgt == 11 || sgt == 27; }

  // The fits mode, until the item ends (true) or goes on in tolerance mode.
  bool fits() {
    for (;;) {
      if (chamfer_) {
        DLM_menu_enabled(0, menu_, 2, 2);
        return false;
      }
      const int r = C_fkdm1_dmfits(&dim_, &ev_);
      if (r == 1 || r == 2 || r == 3) {
        if (r == 1) DLM_msg_pcmsg(292);
        if (r == 2) DLM_msg_pcmsg(291);
        if (r == 3 && asked_) {
          DLM_msg_pcmsg(297);
          DLM_msg_pcmsg(298);
        }
        return false;
      }
      if (ev_ != fits::kSelectionEvent) return true;
      int column = 0, item = 0;
      DLM_attn_mnuslt(&column, &item);
      if (column == -1) return true;
      DLM_menu_enabled(chamfer_ ? 0 : 1, menu_, 2, 2);
      if (DLM_menu_query(2) != 2) return false;
      asked_ = true;
      g_mode = kFitsMode;
    }
  }

  // The tolerance mode, until the item ends (true) or switches to fits.
  bool tolerance() {
    for (;;) {
      DLM_msg_pcmsg(qz::dm::edit_change_mode != 0 ? 282 : 281);
      DLM_attn_attn(5, &ev_);
      DLM_msg_clrlin(3);
      switch (ev_) {
        case fits::kKeyInEvent: {
          qz::dm::ToleranceRecord rec{};
          const int count = qz::dm::read_tolerance(rec);
          if (count <= 0) continue;
          const int r = C_fkdm1_settole(&dim_, count, rec.data());
          if (r != 0 && r != kModelFull) DLM_msg_pcmsg(79);
          continue;
        }
        case fits::kSelectionEvent: {
          int column = 0, item = 0;
          DLM_attn_mnuslt(&column, &item);
          if (column == -1) return true;
          if (column != 2 || item != 2) continue;
          asked_ = true;
          if (chamfer_) {
            DLM_msg_pcmsg(294);
            DLM_msg_pcmsg(298);
            DLM_menu_change(menu_, 2, 1);
            continue;
          }
          return false;
        }
        case fits::kPickEvent: {
          const ElementPointer e = fits::picked_element();
          double v = 0.0;
          C_meqry_getsdt(&e, 1, 0, &v);
          if (v < 0.0) {
            DLM_msg_pcmsg(234);
            continue;
          }
          if (C_mgqry_getsgt(&e) == 7 && (C_mgqry_getgt(&e) == 3015 || C_mgqry_getgt(&e) == 3016)) {
            DLM_msg_pcmsg(275);
            continue;
          }
          return true;
        }
        default:
          return true;
      }
    }
  }

  const ElementPointer& dim_;
  int& ev_;
  bool chamfer_;
  int menu_;
  bool asked_ = false;  // the user asked for fits in this run of the item
};

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmtole(const ElementPointer* dim, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dim == nullptr) return;
  Tolerance(*dim, ev).run();
}
