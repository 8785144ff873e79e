// Window-queue service stand-in (see qzfl1.h).
#include "qzfl1.h"

#include "dwm_record.h"
#include "qzdwm.h"
#include "qzssr.h"

namespace {
std::vector<qz::fl1::OpenCall> g_calls;
// Zero means no refusal is armed, so only a non-zero code can make a call refuse.
int g_refusal = 0;
}  // namespace

extern "C" int C_queue_openwdw(int model, int count, const WindowQueueEntry* entries) {
  qz::display::record("C_queue_openwdw", {model, count}, nullptr);
  qz::fl1::OpenCall call;
  call.model = model;
  // Bad arguments are sorted out before the armed refusal is looked at, so such a call answers 1
  // and leaves the refusal armed for the next sound one.
  const bool sound = count >= 0 && count <= qz::dwm::kQueueMax && (entries != nullptr || count == 0);
  if (sound) call.entries.assign(entries, entries + count);
  if (!sound) {
    call.result = 1;
  } else if (g_refusal != 0) {
    call.result = g_refusal;
    g_refusal = 0;
  } else {
    qz::dwm::set_queue(model, call.entries);
    for (const WindowQueueEntry& e : call.entries) {
      // An entry with page 0 or below still joins the queue but gets no page.
      if (e.page <= 0) continue;
      DwmModelInfo r{};
      r.w[qz::dwm::kModelWord] = model;
      r.w[qz::dwm::kPageWord] = e.page;
      DWM_mwh_MakePage(r);
    }
  }
  // Refused calls are recorded too; after bad arguments the entries stay empty.
  g_calls.push_back(call);
  return call.result;
}

namespace qz::fl1 {
const std::vector<OpenCall>& open_calls() { return g_calls; }
void refuse_next(int code) { g_refusal = code; }
void reset() {
  g_calls.clear();
  g_refusal = 0;
}
}  // namespace qz::fl1
