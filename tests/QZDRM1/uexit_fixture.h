// Fixture of the user-exit tests: the drawing resource fixture with the
// user-exit stores back at their load state, a fixed clock, definition and
// item-list files written on drive D, the lines of a written text file, and
// a UserExitDrawing built from plain texts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "QZDRM1/drm_fixture.h"
#include "parts1_nesting.h"
#include "qzincl_qzfile.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "support/uexit_seam.h"
#include "sysrt.h"
#include "sysrt_files.h"

namespace qz::test {

class UexitFixture : public DrmFixture {
 protected:
  void SetUp() override {
    DrmFixture::SetUp();
    reset_user_exits();
    qz::parts1::reset_part_facts();
  }
  void TearDown() override {
    reset_user_exits();
    qz::parts1::reset_part_facts();
    qz_sysrt_use_real_date();
    DrmFixture::TearDown();
  }

  // Writes a text file below drive D ("D:\rel" with backslashes).
  std::string write_text(const std::string& rel, const std::string& text) {
    const fs::path p = base / "d" / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    std::string drive = "D:\\" + rel;
    for (char& c : drive)
      if (c == '/') c = '\\';
    return drive;
  }
  // Writes the definition file and names it in QZFILE.
  void definitions(const std::string& text) {
    qz::qzfile::set_user_exit_path(write_text("UEXIT.DEF", text));
  }
  // The lines of a host file below drive D.
  std::vector<std::string> lines_of(const std::string& rel) const {
    std::ifstream in(base / "d" / rel);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static std::string defined_text(int item) {
    char* t = nullptr;
    return C_uexit_common(2, item, nullptr, &t) == 1 ? std::string(t) : "<undefined>";
  }
  static int defined_mode(int* result = nullptr) {
    int mode = -1;
    const int r = C_uexit_common(2, 2, &mode, nullptr);
    if (result != nullptr) *result = r;
    return mode;
  }
  static std::vector<int> selected_items() {
    std::vector<int> out;
    for (int i = 1; i <= 48; ++i)
      if (C_uexit_common2(2, i) == 1) out.push_back(i);
    return out;
  }
  // 2024-03-15 14:30:25 and the time value 123456.
  static void fix_clock() {
    qz_sysrt_set_date(2024, 3, 15, 14, 30, 25);
    qz_sysrt_set_time(123456);
  }
  static UserExitDrawing drawing(int model, int volume, const std::string& group, const std::string& user,
                                 const std::string& name) {
    UserExitDrawing d{};
    d.model = model;
    d.volume = static_cast<char>(volume);
    std::strncpy(d.group, group.c_str(), sizeof d.group - 1);
    std::strncpy(d.user, user.c_str(), sizeof d.user - 1);
    std::string n = name;
    n.resize(20, ' ');
    std::memcpy(d.name, n.data(), 20);
    return d;
  }
};

}  // namespace qz::test
