// Calling an overlay of 200 members of 1,000 elements each through the
// overlay-aware drawing call (the overlay drawing, then every shown member
// called as a model of its own, the active member kept and the member list
// written back), against calling the same 200 member drawings one by one
// through the drawing life cycle in the same rounds. Besides the time it
// reports the array memory of the models open after each (the overlay
// keeps every member loaded) and the process's peak resident size.
//
// Workload: the drawings are filed once per program run on a scratch
// native volume; every round loads 200 drawings of about 24,000 array words
// each, and everything is closed again outside the clock.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_model.h"
#include "floor.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzvmi2.h"
#include "support/scratch_folder.h"
#include "winkrnl.h"

namespace {

namespace fs = std::filesystem;
constexpr int kVolume = 1;
constexpr int kMembers = 200;
constexpr int kElements = 1000;
constexpr int kQuietOverlay = 0x200000;  // members called without messages
constexpr int kMemberOptions = 0x402000; // the options of the members' calls

std::string member_name(int n) { return "M" + std::to_string(n); }

int answer_existence(int mode, int, int, const char*, const char*, char*, int, char*) { return mode == 0 ? 2 : 0; }

// Files a new drawing of `elements` lines (with a member list of `members`
// entries when it is the overlay drawing) as `name`.
void file_drawing(const std::string& name, int elements, int members) {
  int32_t m = 0;
  if (C_drm_flstart(kVolume, "MECH", "ALICE", name.c_str(), 0x800, &m) != 0) return;
  C_mltmi_micrnt(m);
  C_mltmi_miactv(m);
  qz::bench::store_dimensions_and_lines(m, 0, elements, 1, {});
  if (members > 0) {
    std::vector<OvMemberEntry> list(static_cast<std::size_t>(members));
    for (int n = 1; n <= members; ++n) {
      OvMemberEntry& e = list[static_cast<std::size_t>(n - 1)];
      e = {};
      e.status = static_cast<std::int16_t>(n == 1 ? qz::ovl::kActive : qz::ovl::kInactive);
      e.priority = static_cast<std::int16_t>(n);
      e.colour = static_cast<std::int16_t>(n % 120 + 1);
      e.show = 1;
      e.plot = 1;
      std::memset(e.name, ' ', sizeof e.name);
      const std::string mn = member_name(n);
      std::memcpy(e.name, mn.data(), mn.size());
    }
    std::vector<std::int32_t> words(list.size() * 13);
    std::memcpy(words.data(), list.data(), list.size() * sizeof(OvMemberEntry));
    C_merpl_putovly(members, words.data());
  }
  char buffer[21] = {};
  std::memcpy(buffer, name.data(), name.size());
  C_drm_flfile(m, kVolume, "MECH", "ALICE", buffer, 0, answer_existence);
  C_drm_flclose(m);
}

// A scratch drive B of host WSRV holding the native place MECH / ALICE, a
// volume table naming it, the member drawings and the overlay drawing; its
// folder is in the temporary folder (TMPDIR, else /tmp), removed when the
// program exits.
bool prepare_store() {
  static const bool ready = [] {
    const fs::path root = qz::test::make_scratch_folder("qzovlbench_");
    fs::create_directories(root / "b" / "QZHOME" / "MECH" / "ALICE");
    qzk::DriveConfig d;
    d.letter = 'B';
    d.root = (root / "b").string();
    qzk::map_drive(d);
    qznet::HostConfig w;
    w.name = "WSRV";
    w.home_drive = 'B';
    qznet::set_host(w);
    const std::vector<qzidm::Volume> volumes = {{kVolume, 2, 0, 2, 0, "B", "WSRV", "B:", "", "", "", ""}};
    if (!qzidm::write_volume_file((root / "VOLUMES").string(), volumes)) return false;
    if (!qzidm::load_volume_file((root / "VOLUMES").string())) return false;
    C_drm_cfinit();
    C_drm_cfsuid("ALICE");
    for (int n = 1; n <= kMembers; ++n) file_drawing(member_name(n), kElements, 0);
    file_drawing("OVLB", 1, kMembers);
    return fs::exists(root / "b" / "QZHOME" / "MECH" / "ALICE" / "OVLB.QZD");
  }();
  return ready;
}

// Closes every open model and clears the overlay state and the dialogue
// and display stand-ins' logs, so that rounds do not pile up records (the
// storage stand-in records no calls unless asked to).
void close_all() {
  C_ovut2_ovinitia();
  for (int m = 1; m <= qz::kMaxModel; ++m)
    if (qz::mlt::is_open(m)) C_mltmi_miclos(m);
  qz::display::reset();
  qz::dlm::reset();
}

// Bytes of the arrays of the open models.
double open_model_bytes() {
  double bytes = 0.0;
  for (int m = 1; m <= qz::kMaxModel; ++m) {
    if (!qz::mlt::is_open(m)) continue;
    const qz::ModelSlot* s = MD.slot(m);
    bytes += 4.0 * (static_cast<double>(s->header_capacity) + static_cast<double>(s->data_capacity));
  }
  return bytes;
}

void BM_OverlayCall(benchmark::State& state) {
  if (!prepare_store()) {
    state.SkipWithError("the drawings could not be filed");
    return;
  }
  double overlay_bytes = 0.0, floor_bytes = 0.0;
  qz::bench::against_floor(
      state, "overlay", close_all,
      [&] {
        for (int n = 1; n <= kMembers; ++n) {
          int32_t m = 0;
          C_drm_flcall(kVolume, "MECH", "ALICE", member_name(n).c_str(), kMemberOptions, C_flut_passwd_only_cb,
                       &m);
        }
        floor_bytes = open_model_bytes();
      },
      [&]() -> std::string {
        int32_t m = 0, status = -1;
        const int r = C_dwgut_dwgcal(kVolume, "MECH", "ALICE", "OVLB", kQuietOverlay, C_flut_passwd_only_cb, &m,
                                     &status);
        if (r != 0 || status != 0) return "overlay call " + std::to_string(r) + ", status " + std::to_string(status);
        if (FKOVY2.word(qz::ovy2::kShownLoaded) != kMembers) return "not every member was loaded";
        overlay_bytes = open_model_bytes();
        return {};
      });
  close_all();
  state.counters["overlay_model_kB"] = overlay_bytes / 1024.0;
  state.counters["floor_model_kB"] = floor_bytes / 1024.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_OverlayCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
