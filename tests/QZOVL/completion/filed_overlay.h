// Fixture of the overlay completion and member service tests: an overlay
// drawing "OVL1" of MECH / ALICE and its member drawings filed on the native
// stand-in volume through the drawing writer (each member a new drawing with
// a view "PV" and the units given), called through the overlay-aware
// drawing call.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QZDRM1/life_fixture.h"
#include "qzcvt.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzovl.h"
#include "qzut2.h"
#include "qzvmi2.h"
#include "support/qz_overlay.h"

namespace qz::test {



inline OvMemberEntry& ovl_entry(int n) { return OVLY.member(static_cast<std::size_t>(n)); }

// One member of the filed list: its name, status and show flag.
struct Member {
  const char* name;
  int status;
  int show;
};

class OverlayCompletion : public LifeFixture {
 protected:
  void SetUp() override {
    LifeFixture::SetUp();
    C_ovut2_ovinitia();
    qz::ut2::set_symbol_mode(0);
  }
  void TearDown() override {
    C_ovut2_ovinitia();
    for (int m = 1; m <= 400; ++m)
      if (qz::mlt::is_open(m)) C_mltmi_miclos(m);
    LifeFixture::TearDown();
  }

  // Files a new drawing `name` with the units given through the drawing
  // writer: it has a model-header element and the view "PV". With
  // `overlay` it holds a member list of one member "X" and so is filed as
  // an overlay drawing.
  void file_member(const std::string& name, double units = 25.4, bool overlay = false) {
    std::filesystem::create_directories(user_dir());
    int32_t m = 0;
    ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", name.c_str(), 0x800, &m), 0);
    ASSERT_EQ(C_mltmi_miactv(m), 0);
    ASSERT_EQ(C_merpl_setupi(&units), 0);
    if (overlay) {
      OvMemberEntry e{};
      e.status = 1;
      e.priority = 1;
      e.show = 1;
      e.plot = 1;
      std::memcpy(e.name, drawing_name("X").data(), 20);
      std::int32_t words[13];
      std::memcpy(words, &e, sizeof e);
      ASSERT_EQ(C_merpl_putovly(1, words), 0);
    }
    char buffer[21] = {};
    std::memcpy(buffer, name.data(), std::min<std::size_t>(name.size(), 20));
    ASSERT_EQ(C_drm_flfile(m, kWin, "MECH", "ALICE", buffer, 0, file_callback), 0);
    C_drm_flclose(m);
  }

  // Stores member drawings and files the overlay drawing "OVL1" (attribute
  // 'O') with the given member list through the drawing writer.
  void file_overlay(const std::vector<Member>& members, const std::vector<std::string>& stored) {
    std::filesystem::create_directories(user_dir());
    for (const auto& s : stored) file_member(s);
    int32_t m = 0;
    ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "OVL1", 0x800, &m), 0);
    char field[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
    ASSERT_EQ(C_mltmi_drmatr(0, m, field, type, attributes, compat), 0);
    attributes[0] = 'O';
    ASSERT_EQ(C_mltmi_drmatr(1, m, field, type, attributes, compat), 0);
    C_mltmi_miactv(m);
    ASSERT_EQ(C_merpl_setupi(&kOverlayUnits), 0);
    std::vector<OvMemberEntry> list;
    int priority = 1;
    for (const auto& mb : members) {
      OvMemberEntry e{};
      e.status = static_cast<int16_t>(mb.status);
      e.priority = static_cast<int16_t>(priority);
      e.colour = static_cast<int16_t>(priority);
      ++priority;
      e.show = static_cast<int16_t>(mb.show);
      e.plot = 1;
      const auto n = qz::test::drawing_name(mb.name);
      std::memcpy(e.name, n.data(), 20);
      list.push_back(e);
    }
    C_mltmi_miactv(m);
    std::vector<int32_t> words(list.size() * 13);
    if (!list.empty()) std::memcpy(words.data(), list.data(), list.size() * sizeof(OvMemberEntry));
    ASSERT_EQ(C_merpl_putovly(static_cast<int>(list.size()), words.data()), 0);
    char name[21] = "OVL1";
    ASSERT_EQ(C_drm_flfile(m, kWin, "MECH", "ALICE", name, 0, file_callback), 0);
    C_drm_flclose(m);
    callback_log() = {};
  }

  // Files the overlay "OVLJ" of DSGN / KATO with the members M1 (active),
  // M2 and M3, all shown, and the three member drawings on the counterpart
  // volume, which takes the older model type only; then ends the session
  // with that volume's host.
  void file_counterpart_overlay() {
    qz::cvt::set_model_type(2);
    for (const char* n : {"M1", "M2", "M3"}) {
      int32_t m = 0;
      ASSERT_EQ(C_drm_flstart(kJv, "DSGN", "KATO", n, 0x800, &m), 0);
      char name[21] = {};
      std::strncpy(name, n, 20);
      ASSERT_EQ(C_drm_flfile(m, kJv, "DSGN", "KATO", name, 0, file_callback), 0);
      C_drm_flclose(m);
    }
    int32_t m = 0;
    ASSERT_EQ(C_drm_flstart(kJv, "DSGN", "KATO", "OVLJ", 0x800, &m), 0);
    char field[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
    ASSERT_EQ(C_mltmi_drmatr(0, m, field, type, attributes, compat), 0);
    attributes[0] = 'O';
    ASSERT_EQ(C_mltmi_drmatr(1, m, field, type, attributes, compat), 0);
    std::vector<OvMemberEntry> list(3);
    for (int k = 0; k < 3; ++k) {
      OvMemberEntry& e = list[static_cast<std::size_t>(k)];
      e = {};
      e.status = static_cast<int16_t>(k == 0 ? qz::ovl::kActive : qz::ovl::kInactive);
      e.priority = static_cast<int16_t>(k + 1);
      e.colour = static_cast<int16_t>(k + 1);
      e.show = 1;
      e.plot = 1;
      const auto nm = drawing_name("M" + std::to_string(k + 1));
      std::memcpy(e.name, nm.data(), 20);
    }
    C_mltmi_miactv(m);
    std::vector<int32_t> words(list.size() * 13);
    std::memcpy(words.data(), list.data(), list.size() * sizeof(OvMemberEntry));
    ASSERT_EQ(C_merpl_putovly(3, words.data()), 0);
    char name[21] = "OVLJ";
    ASSERT_EQ(C_drm_flfile(m, kJv, "DSGN", "KATO", name, 0, file_callback), 0);
    C_drm_flclose(m);
    qz::cvt::clear_model_type();
    C_dwg_lnew("JSRV", "", "DSGN", "KATO");
  }

  // Calls "OVL1" through the overlay-aware call; the call's code.
  int call_overlay(int32_t* status, int options = 0) {
    overlay = 0;
    return C_dwgut_dwgcal(kWin, "MECH", "ALICE", "OVL1", options, call_callback, &overlay, status);
  }

  static std::string name_of(int n) { return std::string(ovl_entry(n).name, 20); }
  static int word(std::size_t w) { return FKOVY2.word(w); }
  // The model of member n, the active member's number, and a name as the
  // member list holds it (20 bytes, blank-padded).
  static int model(int n) { return FKOVY2.word(qz::ovy2::member_model(n)); }
  static int active() {
    int a = 0;
    C_ovut2_getact(&a);
    return a;
  }
  static std::string padded(const std::string& s) { return std::string(drawing_name(s).data(), 20); }
  static int open_models() {
    int n = 0;
    for (int m = 1; m <= 400; ++m) n += qz::mlt::is_open(m) ? 1 : 0;
    return n;
  }

  int32_t overlay = 0;
  // Units of the filed overlay drawing (its members have 25.4).
  static constexpr double kOverlayUnits = 12.7;
};

}  // namespace qz::test

// The short names the tests of this folder write the fixture, its helpers
// and the volume ids with, declared once here for all of them.
using qz::test::build_drawing_file;
using qz::test::call_callback;
using qz::test::kJv;
using qz::test::kWin;
using qz::test::kWinDir;
using qz::test::Member;
using qz::test::OverlayCompletion;
using qz::test::ovl_entry;
using qz::test::write_file;
