// The scratch drawing place of a scenario and the drawings filed there (see
// filed_drawings.h).
//
// Workload: one place per process; a filing a few library calls.
#include "filed_drawings.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

#include "qzdrm1.h"
#include "qzidm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzovl.h"
#include "qztypes.h"
#include "qzvmi2.h"
#include "winkrnl.h"

// The function types of the library calls the place and the filing make,
// from the libraries' own declarations; decltype names no function, so
// nothing here links them.
namespace {
using PlaceInit = decltype(&C_drm_cfinit);
using PlaceText = decltype(&C_drm_cfsuid);
using PlaceNumber = decltype(&C_drm_cfsdrv);
using DrawingStart = decltype(&C_drm_flstart);
using DrawingFile = decltype(&C_drm_flfile);
using DrawingClose = decltype(&C_drm_flclose);
using SetUnits = decltype(&C_merpl_setupi);
using PutMembers = decltype(&C_merpl_putovly);
using PutStatusSet = decltype(&C_ovut2_rplsbov);
}  // namespace

namespace qz::host {
namespace {

// A function of the process by its name, or null.
template <class F>
F function_named(const char* name) {
  // The cast to F is unchecked, so a caller has to pair each name with the decltype of that same
  // function. The search covers the libraries already loaded in the process and loads none.
  dlerror();
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// The filing's questions (a stored drawing of the name, its password) are
// answered "stop": the place is new, so a question means a name filed over.
int place_file_callback(int mode, int, int, const char*, const char*, char*, int, char*) { return mode == 0 ? 1 : 0; }

// Takes TMPDIR only when it is an absolute path: unset, empty or relative (say "scratch") gives
// /tmp, so the drive's root does not depend on the working directory.
std::string temporary_folder() {
  const char* t = std::getenv("TMPDIR");
  return t != nullptr && t[0] == '/' ? t : "/tmp";
}

// The models current and active at its making are so again at its end.
class KeptModels {
 public:
  KeptModels() : current_(MD.current()), active_(MD.active()) {}
  ~KeptModels() {
    // A model that was closed in the meantime is not selected again; the open check is made for
    // each of the two separately.
    if (qz::mlt::is_open(current_)) C_mltmi_micrnt(current_);
    if (qz::mlt::is_open(active_)) C_mltmi_miactv(active_);
  }
  KeptModels(const KeptModels&) = delete;
  KeptModels& operator=(const KeptModels&) = delete;

 private:
  int current_, active_;
};

}  // namespace

ScratchPlace::~ScratchPlace() { remove(); }

// A non-empty folder_ is the sign that there is something to undo, so this serves a half-made
// place as well as a finished one, and a second call does nothing. The error_code form of
// remove_all reports a failed deletion without throwing a filesystem error, which matters because
// the destructor runs this.
void ScratchPlace::remove() {
  if (folder_.empty()) return;
  qzk::unmap_drive(kPlaceDrive);
  qzidm::reset();
  qznet::reset();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
  folder_.clear();
}

// Works from what needs no undoing to what does: the library functions are looked up first, then
// the folder, privilege file, drive, host and volume table are made, and the user settings come
// last. Each failure after the folder exists goes through remove() before its message is returned.
std::string ScratchPlace::make(const DrawingPlace& p) {
  const auto init = function_named<PlaceInit>("C_drm_cfinit");
  const auto uid = function_named<PlaceText>("C_drm_cfsuid");
  const auto password = function_named<PlaceText>("C_drm_cfspsw");
  const auto system = function_named<PlaceNumber>("C_drm_cfssys");
  const auto volume = function_named<PlaceNumber>("C_drm_cfsdrv");
  const auto group = function_named<PlaceText>("C_drm_cfsgrp");
  const auto user = function_named<PlaceText>("C_drm_cfssgp");
  // The pointers differ in type, so each is reduced to a bool beside its name; the first one
  // missing in this order is the one reported.
  for (const auto& [f, name] : {std::pair<bool, const char*>{init != nullptr, "C_drm_cfinit"},
                                {uid != nullptr, "C_drm_cfsuid"},
                                {password != nullptr, "C_drm_cfspsw"},
                                {system != nullptr, "C_drm_cfssys"},
                                {volume != nullptr, "C_drm_cfsdrv"},
                                {group != nullptr, "C_drm_cfsgrp"},
                                {user != nullptr, "C_drm_cfssgp"}}) {
    if (!f) return std::string("no loaded library exports ") + name + ", which sets the user's place";
  }
  std::string folder = temporary_folder() + "/qzhost-place-XXXXXX";
  // mkdtemp writes the chosen name over the six X's in place, hence the writable data(), and
  // creates the folder for its owner only.
  if (mkdtemp(folder.data()) == nullptr) {
    return "no scratch folder could be made in " + temporary_folder() + " (" + std::strerror(errno) + ")";
  }
  // Set before any further step, because remove() returns at once while folder_ is empty and would
  // leave the new folder behind.
  folder_ = folder;
  place_ = p;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path home = folder_ / "drive" / "QZHOME";
  fs::create_directories(home / p.group / p.user, ec);
  if (ec) {
    remove();
    return "the place's folders could not be made in " + folder + " (" + ec.message() + ")";
  }
  qznet::PrivilegeTable t;
  t.mode = '1';
  t.master.uid = kPlaceUser;
  t.master.kind = 'A';
  qznet::PrivilegeGroup g;
  g.name = p.group;
  // The drawing names of the group are one field of 20 characters, so that
  // a name keyed whole is the drawing's name.
  g.lengths[0] = 20;
  g.codes[0] = 'P';
  g.codes[1] = 'N';
  g.users.push_back({p.user, 0xFFFFFF00u});
  t.master.groups.push_back(std::move(g));
  const auto bytes = qznet::privilege_file_bytes(t);
  const std::string privileges = (home / "PRPRPRPR.PR4").string();
  // When the table could not be turned into bytes, fd stays -1 and the case ends in the same
  // failure as a file that could not be opened. O_EXCL refuses a file that already exists.
  const int fd = bytes ? ::open(privileges.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
  bool written = fd >= 0;
  // A write may take only part of the bytes: of 300, a first write of 100 moves `at` to 100 and
  // the next offers the remaining 200. A result of 0 or -1 ends the loop as a failure.
  for (std::size_t at = 0; written && at < bytes->size();) {
    const ssize_t n = ::write(fd, bytes->data() + at, bytes->size() - at);
    written = n > 0;
    if (written) at += static_cast<std::size_t>(n);
  }
  // The file is closed even after a failed write, and a failing close counts too, since some file
  // systems report a write error only then.
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    remove();
    return "the place's privilege file could not be written in " + folder;
  }
  qzk::DriveConfig drive;
  drive.letter = kPlaceDrive;
  drive.root = (folder_ / "drive").string();
  qzk::map_drive(drive);
  // The host of the volume: drive style, its privilege file on drive S.
  qznet::HostConfig host;
  host.name = kPlaceHost;
  host.home_drive = kPlaceDrive;
  qznet::set_host(host);
  qzidm::Volume v;
  v.id = kPlaceVolume;
  v.kind = 2;
  v.access = 2;
  v.display = std::string(1, kPlaceDrive);
  // Has to be the same name as the host configured above; it is what ties the volume to that host.
  v.host = kPlaceHost;
  v.path = std::string(1, kPlaceDrive) + ":";
  const std::string volumes = (folder_ / "VOLUMES").string();
  // The load is tried only once the file is written. The table lies beside the "drive" folder, not
  // in it, so it does not show up on drive S.
  if (!qzidm::write_volume_file(volumes, {v}) || !qzidm::load_volume_file(volumes)) {
    remove();
    return "the place's volume table could not be written in " + folder;
  }
  // No step from here on can make the place fail, so a refused place leaves these user settings as
  // they were.
  init();
  uid(kPlaceUser);
  password("");
  system(0);
  volume(kPlaceVolume);
  group(p.group.c_str());
  user(p.user.c_str());
  return {};
}

// Either files the caller's open model as it is, or starts a new drawing, fills it, files it and
// closes it. In the second case every failure after the start closes the new model through `fail`.
std::string ScratchPlace::file(const FiledDrawing& d, double units, int model) const {
  const auto start = function_named<DrawingStart>("C_drm_flstart");
  const auto file = function_named<DrawingFile>("C_drm_flfile");
  const auto close = function_named<DrawingClose>("C_drm_flclose");
  const auto set_units = function_named<SetUnits>("C_merpl_setupi");
  const auto put_members = function_named<PutMembers>("C_merpl_putovly");
  const auto put_set = function_named<PutStatusSet>("C_ovut2_rplsbov");
  // The last two entries pass when the drawing has no use for the function: a plain drawing needs
  // no C_merpl_putovly, and one without status sets no C_ovut2_rplsbov.
  for (const auto& [f, name] : {std::pair<bool, const char*>{start != nullptr, "C_drm_flstart"},
                                {file != nullptr, "C_drm_flfile"},
                                {close != nullptr, "C_drm_flclose"},
                                {set_units != nullptr, "C_merpl_setupi"},
                                {!d.overlay || put_members != nullptr, "C_merpl_putovly"},
                                {d.sets.empty() || put_set != nullptr, "C_ovut2_rplsbov"}}) {
    if (!f) return std::string("no loaded library exports ") + name + ", which files drawings";
  }
  if (folder_.empty()) return "there is no place to file at";
  // Made before any model is started or activated, so its destructor runs on each return below,
  // after the new model has been closed.
  const KeptModels kept;
  std::int32_t m = 0;
  const char* g = place_.group.c_str();
  const char* u = place_.user.c_str();
  // On this path units, members and status sets are not applied, and the model is not closed.
  if (d.model) {
    char name[21] = {};
    // At most 20 characters are copied into 21 zeroed bytes, so the name stays terminated; one of
    // 25 characters is filed under its first 20.
    std::memcpy(name, d.name.data(), std::min<std::size_t>(d.name.size(), 20));
    if (const int r = file(model, kPlaceVolume, g, u, name, 0, place_file_callback); r != 0) {
      return "the filing of the scenario's model as " + d.name + " failed with " + std::to_string(r);
    }
    return {};
  }
  // A start that reports 0 but gives no positive model number is also a failure. Nothing is closed
  // here, as there is no model yet.
  if (const int r = start(kPlaceVolume, g, u, d.name.c_str(), 0x800, &m); r != 0 || m <= 0) {
    return "the drawing start of " + d.name + " failed with " + std::to_string(r);
  }
  const auto fail = [&](const std::string& what, int r) {
    close(m);
    return what + " of " + d.name + " failed with " + std::to_string(r);
  };
  // The calls for units, member list and status sets are given no model number, so the new model
  // has to be the active one before them.
  C_mltmi_miactv(m);
  if (units > 0.0) {
    if (const int r = set_units(&units); r != 0) return fail("setting the units", r);
  }
  if (d.overlay) {
    char field[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
    // Mode 0 reads the attributes and mode 1 writes them back, so only the first attribute
    // character changes and the other fields keep what the start gave them.
    if (const int r = C_mltmi_drmatr(0, m, field, type, attributes, compat); r != 0) {
      return fail("reading the drawing attributes", r);
    }
    attributes[0] = 'O';
    if (const int r = C_mltmi_drmatr(1, m, field, type, attributes, compat); r != 0) {
      return fail("marking the overlay drawing", r);
    }
    std::vector<OvMemberEntry> list(d.members.size());
    for (std::size_t k = 0; k < d.members.size(); ++k) {
      const OverlayMember& member = d.members[k];
      OvMemberEntry& e = list[k];
      e = {};
      e.status = static_cast<std::int16_t>(member.active ? 1 : 0);
      // Positions count from 1 and the colour wraps: the 16th member gets priority 16 and colour
      // 0, the 17th priority 17 and colour 1.
      e.priority = static_cast<std::int16_t>(k + 1);
      e.colour = static_cast<std::int16_t>((k + 1) % 16);
      e.show = static_cast<std::int16_t>(member.shown ? 1 : 0);
      e.plot = static_cast<std::int16_t>(member.plotted ? 1 : 0);
      // The name field is padded with blanks and has no terminator when full; a longer name is cut
      // to the field.
      std::memset(e.name, ' ', sizeof e.name);
      std::memcpy(e.name, member.name.data(), std::min(member.name.size(), sizeof e.name));
    }
    static_assert(sizeof(OvMemberEntry) == 13 * sizeof(std::int32_t), "a member entry is 13 words");
    // The call takes plain 32-bit words, so the entries are copied into such an array, 13 words
    // each: two members make 26.
    std::vector<std::int32_t> words(list.size() * 13);
    std::memcpy(words.data(), list.data(), list.size() * sizeof(OvMemberEntry));
    if (const int r = put_members(static_cast<int>(list.size()), words.data()); r != 0) {
      return fail("storing the member list", r);
    }
    for (const StatusSetLine& line : d.sets) {
      OvStatusSet set{};
      set.count = static_cast<std::int16_t>(line.rows.size());
      for (std::size_t k = 0; k < line.rows.size(); ++k) {
        const OverlayMember& row = line.rows[k];
        const auto at = std::find_if(d.members.begin(), d.members.end(), [&](const auto& o) { return o.name == row.name; });
        OvStatusRow& r = set.rows[k];
        // The member's 1-based position in the drawing's member list, found by name, whereas the
        // priority below follows the order of the rows. A set that lists the third member first
        // gives it member 3, priority 1.
        r.member = static_cast<std::int16_t>(at - d.members.begin() + 1);
        r.priority = static_cast<std::int16_t>(k + 1);
        // Active adds 16, shown 3 and plotted 4: a row with all three has 23, one only shown has
        // 3, and one active and plotted but not shown has 20.
        r.flags = static_cast<std::int16_t>(((row.active ? 1 : 0) << 4) + (row.shown ? 3 : 0) + (row.plotted ? 4 : 0));
        r.zero = 0;
      }
      if (const int r = put_set(line.number, &set); r != 0) {
        return fail("storing status set " + std::to_string(line.number), r);
      }
    }
  }
  char name[21] = {};
  std::memcpy(name, d.name.data(), std::min<std::size_t>(d.name.size(), 20));
  if (const int r = file(m, kPlaceVolume, g, u, name, 0, place_file_callback); r != 0) return fail("the filing", r);
  close(m);
  return {};
}

}  // namespace qz::host
