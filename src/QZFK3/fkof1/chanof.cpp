// The chain offset command of the offset function: the user picks the
// lines and arcs of a chain one by one, or indicates an end from which the
// chain builder follows the elements that meet end to end; the normal
// offset command then offsets the chain (OFCM2 chain list) as one joined
// sequence.
//
// Coincidence in the chain follow uses its own tolerance: 10 × the
// resolution, times 10 for each of at most three limits (10000, 100000,
// 1000000) that a coordinate or an arc radius passes. A pick after a follow
// meets the chain end within 1 × the resolution.
//
// Workload: chains of at most 100 elements; each follow step walks the
// lines and arcs of the active view twice.
#include <array>
#include <cmath>
#include <cstring>

#include "QZFK3/internal/fk3_commands.h"
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkof1.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzut3.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace {

namespace of2 = qz::corner::of2;

constexpr int kWalkSelected = 4;

// The chain tolerance: base factor over the resolution, first limit, steps.
constexpr double kBaseFactor = 10.0;
constexpr double kFirstLimit = 10000.0;
constexpr int kSteps = 3;
constexpr double kStepFactor = 10.0;

// Builder results.
constexpr int kGrewAndEnded = 0;
constexpr int kNothing = 1;
constexpr int kBranch = -1;
constexpr int kListFull = 2;

// The element just added to the chain (skipped by the second search), and
// the coincidence tolerance of the current search.
ElementPointer savptr{};
double toler = 0.0;

double base_tolerance() { return kBaseFactor * qz::geom::resolution(); }

// *tolerance := the chain tolerance for a magnitude x.
void C_chain_toler(double x, double* tolerance) {
  double t = base_tolerance();
  double limit = kFirstLimit;
  for (int k = 0; k < kSteps && std::fabs(x) > limit; ++k) {
    t *= kStepFactor;
    limit *= kStepFactor;
  }
  *tolerance = t;
}

// 1 when p and q coincide within the larger of toler and the tolerance for
// their largest coordinate.
int C_chain_connect(const double* p, const double* q) {
  const double m = std::fmax(std::fmax(std::fabs(p[0]), std::fabs(p[1])), std::fmax(std::fabs(q[0]), std::fabs(q[1])));
  double t = 0.0;
  C_chain_toler(m, &t);
  t = std::fmax(t, toler);
  return (std::fabs(p[0] - q[0]) < t && std::fabs(p[1] - q[1]) < t) ? 1 : 0;
}

int chain_count() { return OFCM2.word(of2::kChainCount); }
ElementPointer chain_entry(int k) {
  ElementPointer e{};
  std::memcpy(&e, OFCM2.bytes(of2::chain_byte(static_cast<std::size_t>(k)), sizeof e).data(), sizeof e);
  return e;
}
void set_chain_entry(int k, const ElementPointer& e) {
  std::memcpy(OFCM2.bytes(of2::chain_byte(static_cast<std::size_t>(k)), sizeof e).data(), &e, sizeof e);
}
bool in_chain(const ElementPointer& e) {
  for (int k = 1; k <= chain_count(); ++k)
    if (same(chain_entry(k), e)) return true;
  return false;
}
void append(const ElementPointer& e) {
  const int n = chain_count() + 1;
  set_chain_entry(n, e);
  OFCM2.word(of2::kChainCount) = n;
  C_disp_bright(2, &e);
}

bool line_or_arc(const ElementPointer& e) {
  int type = 0, subtype = 0, shown = 0, n = 0;
  if (C_mgqry_gethdr(&e, &type, &subtype, &shown, &n) != 0) return false;
  return type == kLine || type == kArc;
}

// The next element that continues the chain at `end` (contract in the
// header comment of the builder below).
int chain_elm(int mode, ElementPointer* element, double* end) {
  const double base = base_tolerance();
  toler = base;
  bool met = false;
  double other[2] = {0.0, 0.0};
  ElementPointer current{MD.current(), 0};
  for (;;) {
    ElementPointer next{}, owner{};
    int status = 0;
    C_mgqry_nextall(kWalkSelected, &current, &next, &owner, &status);
    if (next.index == 0) break;
    current = next;
    ElementPointer composite{};
    int in_composite = 0;
    C_meqry_cmpchk(&next, &composite, &in_composite);
    if (in_composite != 0) continue;
    int type = 0, subtype = 0, shown = 0, n = 0;
    if (C_mgqry_gethdr(&next, &type, &subtype, &shown, &n) != 0 || shown == 0) continue;
    if (type != kLine && type != kArc) continue;
    toler = base;
    if (type == kArc) {
      double r[5] = {};
      if (C_mgqry_retrve(&next, 5, 0, r) == 0) {
        double t = 0.0;
        C_chain_toler(r[2], &t);
        toler = std::fmax(toler, t);
      }
    }
    double s[2] = {0.0, 0.0}, e[2] = {0.0, 0.0};
    int st = 1;
    C_mgqry_ends(&next, s, e, &st);
    if (st != 0) continue;
    const double* far_end = nullptr;
    if (C_chain_connect(s, end) != 0) {
      far_end = e;
    } else if (C_chain_connect(e, end) != 0) {
      far_end = s;
    } else {
      continue;
    }
    if (in_chain(next)) continue;
    if (mode == 1 && same(next, savptr)) {
      met = true;
      other[0] = far_end[0];
      other[1] = far_end[1];
      continue;
    }
    *element = next;
    return 0;
  }
  if (mode == 1 && met) {
    end[0] = other[0];
    end[1] = other[1];
  }
  return 1;
}

}  // namespace

// Chain builder: adds the elements that continue the chain at `end`.
extern "C" int C_fkof1_newchn(double* end) {
  C_mgoper_rstnexte(1);
  int result = kNothing;
  bool added = false;
  for (;;) {
    savptr = {};
    ElementPointer found{};
    if (chain_elm(0, &found, end) != 0) {
      result = added ? kGrewAndEnded : kNothing;
      break;
    }
    savptr = found;
    ElementPointer another{};
    if (chain_elm(1, &another, end) == 0) {
      result = kBranch;
      break;
    }
    if (chain_count() >= kChainMax) {
      result = kListFull;
      break;
    }
    append(savptr);
    added = true;
  }
  C_mgoper_rstnexte(2);
  return result;
}

namespace {

// Steps of the command.
enum class ChainStep {
  restart, prompt, first_pick, manual, manual_pick, follow, after_follow, pick_after, offset, menu, end
};

using namespace qz::fk3::event;

int chain_wait(int mask) {
  int event = 0;
  DLM_attn_attn(mask, &event);
  OFCM2.word(of2::kLastEvent) = event;
  return event;
}

ElementPointer select_pick() {
  ElementPointer e{}, second{};
  std::int32_t type[2] = {0, 0};
  std::int32_t fourth = 0;
  double at[2] = {0.0, 0.0};
  DLM_attn_select(&e, type, &second, &fourth, at);
  OFCM2.word(of2::kLastType) = type[0];
  OFCM2.word(of2::kLastSubtype) = type[1];
  std::memcpy(OFCM2.bytes(of2::kAlternativeByte, 8).data(), &second, 8);
  OFCM2.word(of2::kAlternativeFlag) = fourth;
  OFCM2.set_real(of2::kLastPickByte, at[0]);
  OFCM2.set_real(of2::kLastPickByte + 8, at[1]);
  return e;
}

// The last entry picked again: shown normally and removed. True when the
// chain became empty.
bool remove_last() {
  const ElementPointer last = chain_entry(chain_count());
  C_disp_bright(1, &last);
  set_chain_entry(chain_count(), ElementPointer{});
  OFCM2.word(of2::kChainCount) = chain_count() - 1;
  return chain_count() == 0;
}

// Where a wait of the chain phases leads: a confirm offsets the chain, a
// menu choice or the end leaves, a pick goes to `on_pick`; a position and
// a key-in stay at `here`.
ChainStep after_chain_wait(int event, ChainStep here, ChainStep on_pick) {
  switch (event) {
    case kPosition:
    case kKeyIn:
      return here;
    case kConfirm:
      return ChainStep::offset;
    case kMenu:
      return ChainStep::menu;
    case kEnd:
      return ChainStep::end;
    default:
      return on_pick;
  }
}

bool within_resolution(const double* p, const double* q) {
  const double r = qz::geom::resolution();
  return std::fabs(p[0] - q[0]) < r && std::fabs(p[1] - q[1]) < r;
}

}  // namespace

extern "C" int C_fkof1_chanof(void) {
  ChainStep step = ChainStep::restart;
  bool repeat = false;
  double chain_end[2] = {0.0, 0.0};
  ElementPointer picked{};
  for (;;) {
    switch (step) {
      case ChainStep::restart:
        OFCM2.word(of2::kChainCount) = 0;
        C_mgoper_sttrvs(kLine, kArc, 0, 0, 0, 0, 0, 0, 0);
        repeat = OFCM2.word(of2::kContinuous) == 2;
        step = ChainStep::prompt;
        break;
      case ChainStep::prompt: {
        int event = 0;
        if (repeat) {
          DLM_msg_pcmsg(qz::fk3::measure_switch() == 1 ? 2 : 3);
          event = chain_wait(9);
        } else {
          DLM_msg_pcmsg(1);
          event = chain_wait(1);
        }
        if (event == kPick) {
          step = ChainStep::first_pick;
        } else if (event == kPosition || event == kKeyIn) {
        } else if (event == kMenu) {
          step = ChainStep::menu;
        } else if (event == kEnd) {
          step = ChainStep::end;
        } else {
          qz::fk3::toggle_measure_switch();
        }
        break;
      }
      case ChainStep::first_pick:
        DLM_msg_clrlin(3);
        picked = select_pick();
        if (!line_or_arc(picked)) {
          step = ChainStep::prompt;
          break;
        }
        OFCM2.word(of2::kChainCount) = 0;
        append(picked);
        step = ChainStep::manual;
        break;
      case ChainStep::manual: {
        DLM_msg_pcmsg(22);
        const int event = chain_wait(11);
        if (event == kPosition) {
          double p[2] = {0.0, 0.0};
          DLM_attn_ind(p);
          const ElementPointer last = chain_entry(chain_count());
          double s[2] = {0.0, 0.0}, e[2] = {0.0, 0.0};
          int st = 1;
          C_mgqry_ends(&last, s, e, &st);
          int k = 1;
          C_geom_nearpt(s, e, p, &k);
          chain_end[0] = k == 1 ? e[0] : s[0];
          chain_end[1] = k == 1 ? e[1] : s[1];
          step = ChainStep::follow;
        } else {
          step = after_chain_wait(event, step, ChainStep::manual_pick);
        }
        break;
      }
      case ChainStep::manual_pick: {
        DLM_msg_clrlin(3);
        picked = select_pick();
        step = ChainStep::manual;
        if (!line_or_arc(picked)) break;
        if (same(picked, chain_entry(chain_count()))) {
          if (remove_last()) step = ChainStep::restart;
        } else if (in_chain(picked)) {
          DLM_msg_pcmsg(21);
        } else if (chain_count() >= kChainMax) {
          DLM_msg_pcmsg(34);
          step = ChainStep::offset;
        } else {
          append(picked);
        }
        break;
      }
      case ChainStep::follow: {
        const int r = C_fkof1_newchn(chain_end);
        if (r == kListFull) {
          DLM_msg_pcmsg(34);
          step = ChainStep::offset;
          break;
        }
        if (r == kBranch) DLM_msg_pcmsg(32);
        step = ChainStep::after_follow;
        break;
      }
      case ChainStep::after_follow: {
        DLM_msg_pcmsg(20);
        const int event = chain_wait(9);
        DLM_msg_clrlin(3);
        step = after_chain_wait(event, step, ChainStep::pick_after);
        break;
      }
      case ChainStep::pick_after: {
        picked = select_pick();
        step = ChainStep::after_follow;
        if (!line_or_arc(picked)) break;
        if (same(picked, chain_entry(chain_count()))) {
          if (remove_last()) step = ChainStep::restart;
          break;
        }
        if (in_chain(picked)) {
          DLM_msg_pcmsg(21);
          break;
        }
        double s[2] = {0.0, 0.0}, e[2] = {0.0, 0.0};
        int st = 1;
        C_mgqry_ends(&picked, s, e, &st);
        const bool meets_start = st == 0 && within_resolution(s, chain_end);
        const bool meets_end = st == 0 && !meets_start && within_resolution(e, chain_end);
        if (chain_count() >= kChainMax) {
          DLM_msg_pcmsg(34);
          step = ChainStep::offset;
          break;
        }
        append(picked);
        if (meets_start || meets_end) {
          const double* far_end = meets_start ? e : s;
          chain_end[0] = far_end[0];
          chain_end[1] = far_end[1];
          step = ChainStep::follow;
        } else {
          step = ChainStep::manual;
        }
        break;
      }
      case ChainStep::offset: {
        const int r = C_fkof1_nrmoff();
        if (r == 1) {
          OFCM2.word(of2::kChainCount) = 0;
          C_mgoper_sttrvs(kLine, kArc, 0, 0, 0, 0, 0, 0, 0);
          step = ChainStep::first_pick;
          break;
        }
        const int event = OFCM2.word(of2::kLastEvent);
        if (event == kMenu) return 0;
        if (event == kEnd) return 1;
        step = ChainStep::restart;
        break;
      }
      case ChainStep::menu:
      case ChainStep::end: {
        const int n = chain_count();
        if (n != 0) {
          std::array<ElementPointer, kChainMax> list{};
          for (int k = 1; k <= n; ++k) list[static_cast<std::size_t>(k - 1)] = chain_entry(k);
          C_fkof1_brt(1, list.data(), n);
        }
        return step == ChainStep::menu ? 5 : 1;
      }
    }
  }
}
