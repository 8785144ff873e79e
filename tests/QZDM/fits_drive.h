// A scratch drive T: for limits-and-fits table files: a temporary directory
// named after the running test, mapped as drive T by each write and removed
// with the drive; the table file is T:\FITS.TBL, named in QZFILE.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qzincl_qzfile.h"
#include "winkrnl.h"

namespace qz::test {

class FitsDrive {
 public:
  FitsDrive() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("qzfits_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             (t != nullptr ? std::string(t->test_suite_name()) + "_" + t->name() : std::string("none")));
    std::filesystem::create_directories(root_);
  }
  ~FitsDrive() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  FitsDrive(const FitsDrive&) = delete;
  FitsDrive& operator=(const FitsDrive&) = delete;

  // Maps the drive (a process reset forgets it), writes the bytes as
  // T:\FITS.TBL and names it in QZFILE.
  void write(const std::string& bytes) const {
    qzk::DriveConfig d;
    d.letter = 'T';
    d.root = root_.string();
    qzk::map_drive(d);
    std::ofstream(root_ / "FITS.TBL", std::ios::binary) << bytes;
    qz::qzfile::set_fits_table_path("T:\\FITS.TBL");
  }

 private:
  std::filesystem::path root_;
};

}  // namespace qz::test
