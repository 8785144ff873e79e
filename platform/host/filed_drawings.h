// The user's drawing place of a scenario and the drawings it files there
// (the place and file lines of scenario.h): a scratch volume made for the
// run and removed after it, and drawings filed on it through the drawing
// resource library's own start and filing, so that the functions a run
// calls read drawings as they are stored.
//
// The place: a new folder of the temporary folder (TMPDIR, else /tmp),
// owner-only, mapped as drive S; a volume table of one volume (id 1,
// display name "S", native on a drive-style host, access mode 2, path
// part "S:") written owner-only into the folder and loaded, on the host
// "QZPLACE" of the storage stand-in (drive style, its home drive S, where
// the privilege lookups of a volume without a privilege volume look);
// the privilege file S:\QZHOME\PRPRPRPR.PR4 in mode '1' (no logon) whose
// master record "QZHOST" grants GROUP / USER every privilege (the group's
// drawing names one part-number field of 20 characters, "PN"), written by
// the storage stand-in's writer (qznet::privilege_file_bytes); the user
// directory S:\QZHOME\GROUP\USER; and the user settings as a host leaves
// them after its login: user ID "QZHOST", no password, drawings of native
// volumes, the place's volume, group and user.
//
// The libraries are reached by name, as the runs reach their entries: the
// host's support library links no deliverable, so these functions are
// looked up in the process (qzhost links them); a process without them
// refuses the place with the name it missed.
//
// Removal: the destructor takes the drive, the volume table and the host
// away (the directory and storage stand-ins back to the environment's
// configuration) and removes the folder. A runner that a fault or signal ends without
// unwinding leaves the folder behind (named qzhost-place-XXXXXX).
//
// Workload: one place per scenario, a few dozen drawings of a few elements.
#pragma once

#include <filesystem>
#include <string>

#include "scenario.h"

namespace qz::host {

// The volume id, drive letter and user ID of the place.
inline constexpr int kPlaceVolume = 1;
inline constexpr char kPlaceDrive = 'S';
inline constexpr const char* kPlaceUser = "QZHOST";
inline constexpr const char* kPlaceHost = "QZPLACE";

class ScratchPlace {
 public:
  ScratchPlace() = default;
  ScratchPlace(const ScratchPlace&) = delete;
  ScratchPlace& operator=(const ScratchPlace&) = delete;
  ~ScratchPlace();

  // Makes the place of `p` as the opening comment says. "" when it is
  // ready; else what failed (nothing of it is left then).
  std::string make(const DrawingPlace& p);

  // Files drawing `d` at the place: a new drawing started by the library
  // (C_drm_flstart, keeping the parts model), its units set to `units`
  // when above 0, for an overlay the attribute 'O', the member list
  // (C_merpl_putovly: status 1 for the active member, else 0; priority and
  // colour the member's position, the colour taken modulo 16; show and
  // plot from its flags) and each status set (C_ovut2_rplsbov: a row per
  // member word, priority the row's position, flags status << 4, + 3
  // shown, + 4 plotted), then filed (C_drm_flfile) and closed. The models
  // current and active before are so again. "" when it was filed; else
  // what failed, with the library's code.
  // With d.model, the model `model` itself is filed (C_drm_flfile) and
  // stays open: it is drawing NAME from then on.
  std::string file(const FiledDrawing& d, double units, int model) const;

  bool made() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  void remove();

  std::filesystem::path folder_;
  DrawingPlace place_;
};

}  // namespace qz::host
