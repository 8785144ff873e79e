// A scratch drive T: for limits-and-fits table files: a folder of the
// process's own in the temporary folder, mapped as drive T by each write and
// removed with the drive, or at the process's exit when the drive is never
// destroyed (a test body re-executed in a fresh process ends it with
// std::exit); the table file is T:\FITS.TBL, named in QZFILE.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "qzincl_qzfile.h"
#include "support/scratch_folder.h"
#include "winkrnl.h"

namespace qz::test {

class FitsDrive {
 public:
  FitsDrive() = default;
  FitsDrive(const FitsDrive&) = delete;
  FitsDrive& operator=(const FitsDrive&) = delete;

  // Maps the drive (a process reset forgets it), writes the bytes as
  // T:\FITS.TBL and names it in QZFILE.
  void write(const std::string& bytes) const {
    qzk::DriveConfig d;
    d.letter = 'T';
    d.root = root_.path().string();
    qzk::map_drive(d);
    std::ofstream(root_.path() / "FITS.TBL", std::ios::binary) << bytes;
    qz::qzfile::set_fits_table_path("T:\\FITS.TBL");
  }

 private:
  ScratchFolder root_{"qzfits_"};  // the drive's folder
};

}  // namespace qz::test
