// Fixture of the drawing resource tests: the storage and directory
// stand-ins over a temporary folder (drive-style host WSRV on drive D,
// slash-style host USRV, counterpart host JSRV, privilege host PRV on drive
// Q), a volume table of every family, and the library's own process-wide
// state (user settings, caches, retained settings) put back before and
// after each test.
#pragma once

#include <string>
#include <vector>

#include "platform/QZNET/store_fixture.h"
#include "qzbar.h"
#include "qzcfu.h"
#include "qzdrm1.h"
#include "qzincl_qzfile.h"
#include "support/qzprvgen_run.h"

namespace qz::test {

// Volume ids of the table.
enum Vol : int {
  kWin = 1,        // native, drive style (kind 2, access 2), WSRV "D:"
  kUnix = 2,       // native, slash style (kind 1), USRV "vol1"
  kWinDir = 3,     // operating-system directory, drive style, WSRV "D:\OSDIR"
  kUnixDir = 4,    // operating-system directory, slash style, USRV "/osdir"
  kPrv = 5,        // native, the privilege host PRV "Q:"
  kDown = 6,       // native on a host that is not configured
  kWin4 = 7,       // native, kind 4, access 3, WSRV "D:"
  kJv = 9,         // counterpart kind 16, socket 2, login registered
  kJvBare = 10,    // counterpart kind 8, no socket, no login registered
  kJvDown = 11,    // counterpart kind 8 on an unreachable host, login registered
  kJvWrong = 12,   // counterpart kind 16, a login the host does not know
  kUndefined = 13, // kind 0
  kNoHost = 14     // native without a host text
};

// Clears the library's process-wide state.
inline void reset_drm_state() {
  C_drm_cfinit();
  C_drm_cfsext_os("");
  C_drm_chkprv1_term();
  C_drm_dirchk_term();
  C_flut_ptnflds_term();
  C_flut_wildterm();
  C_flut_optterm();
  C_flut_optterm_os();
  // the file options: drawing system flag and model type of drawings
  C_flut_cfssys(0);
  C_flut_chgmdtyp(0);
  qz::bar::reset();
  qz::mlt::reset_micsav();
}

class DrmFixture : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    reset_drm_state();
    qzk::DriveConfig q;
    q.letter = 'Q';
    q.root = (base / "q").string();
    qzk::map_drive(q);
    qznet::HostConfig prv;
    prv.name = "PRV";
    prv.home_drive = 'Q';
    qznet::set_host(prv);
    qznet::HostConfig jdown;
    jdown.name = "JDOWN";
    jdown.style = qznet::Style::counterpart;
    jdown.root = (base / "jd").string();
    jdown.reachable = false;
    qznet::set_host(jdown);
    std::vector<qzidm::Volume> v = {
        {kWin, 2, 0, 2, 0, "D", "WSRV", "D:", "", "", "", ""},
        {kUnix, 1, 0, 1, 0, "U", "USRV", "vol1", "", "", "", ""},
        {kWinDir, 2, 0, 4, 0, "E", "WSRV", "D:\\OSDIR", "", "", "", ""},
        {kUnixDir, 1, 0, 4, 0, "F", "USRV", "/osdir", "", "", "", ""},
        {kPrv, 2, 0, 2, 0, "P", "PRV", "Q:", "", "", "", ""},
        {kDown, 2, 0, 2, 0, "X", "NOWHERE", "D:", "", "", "", ""},
        {kWin4, 4, 0, 3, 0, "W", "WSRV", "D:", "", "", "", ""},
        {kJv, 16, 2, 0, 1, "JV", "JSRV", "", "JLOGIN", "JPASS", "DSGN", "KATO"},
        {kJvBare, 8, 0, 0, 0, "JB", "JSRV", "", "", "", "", ""},
        {kJvDown, 8, 0, 0, 1, "JD", "JDOWN", "", "JLOGIN", "JPASS", "DSGN", "KATO"},
        {kJvWrong, 16, 0, 0, 1, "JX", "JSRV", "", "INTRUDER", "GUESS", "DSGN", "KATO"},
        {kUndefined, 0, 0, 0, 0, "Z", "WSRV", "D:", "", "", "", ""},
        {kNoHost, 2, 0, 2, 0, "N", "", "D:", "", "", "", ""},
    };
    ASSERT_TRUE(qzidm::write_volume_file((base / "VOLUMES").string(), v));
    ASSERT_TRUE(qzidm::load_volume_file((base / "VOLUMES").string()));
    fs::create_directories(base / "u" / "vol1");
    fs::create_directories(base / "d" / "OSDIR");
    fs::create_directories(base / "u" / "osdir");
    fs::create_directories(base / "j" / "DSGN" / "KATO");
    fs::create_directories(base / "j" / "DSGN" / "SATO");
    ASSERT_TRUE(qznet::register_login("JSRV", "JLOGIN", "JPASS"));
  }
  void TearDown() override {
    reset_drm_state();
    StoreFixture::TearDown();
  }

  // The sample privilege file on WSRV (drive D), USRV ("/") and PRV (drive
  // Q), and the user directories of the sample's places on both native
  // stores.
  void sample_privileges() {
    const std::string def = sample_privilege_definition();
    ASSERT_TRUE(generate_privileges(base / "d", def));
    ASSERT_TRUE(generate_privileges(base / "u", def));
    ASSERT_TRUE(generate_privileges(base / "q", def));
  }
  // Logs in as the host does.
  void login(const char* uid, const char* password) {
    C_drm_cfinit();
    C_drm_cfsuid(uid);
    C_drm_cfspsw(password);
  }

  // The calls of the storage stand-in named `name` since the last clear.
  static int storage_calls(const std::string& name) {
    int n = 0;
    for (const auto& c : qznet::calls()) n += c.name == name ? 1 : 0;
    return n;
  }
  // Lookups of the privilege file (every C_rpr_ call).
  static int lookups() {
    int n = 0;
    for (const auto& c : qznet::calls()) n += c.name.rfind("C_rpr_", 0) == 0 ? 1 : 0;
    return n;
  }
};

}  // namespace qz::test
