// Fixture of the drawing life-cycle tests: the drawing-file fixture with
// privileges written by the real qzprvgen, a recording callback for calls
// and filings that answers from a script, drawings stored with a given
// security, password, attribute and units, the conversion front end
// started on the counterpart host JSRV, and its work drive L (a volume of
// id 'L' whose display name is the drive letter).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "QZDRM1/dwio_fixture.h"
#include "qz_outside.h"
#include "qzdftr.h"
#include "qzdwm.h"
#include "qzin.h"
#include "qzincl_qzfile.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "support/uexit_seam.h"

namespace qz::test {

// One callback the life cycle made.
struct Callback {
  int mode = 0;
  int model = 0;           // filing only
  int volume = 0;
  std::string group, user, name;
  int code = 0;            // code, or question flags in mode 0
  std::string password;    // the 8 bytes of the password field
};

// The recorded callbacks and the scripted answers (once the script is used
// up: 0 to the password question, 1, stop, to the existence question); a
// mode-0 answer may come with a new name for the buffer.
struct CallbackLog {
  std::vector<Callback> calls;
  std::deque<int> answers;
  std::deque<std::string> renames;  // mode 0: name written into the buffer ("" none)
  int reports() const {
    int n = 0;
    for (const auto& c : calls) n += c.mode == 1 ? 1 : 0;
    return n;
  }
  int next(int otherwise = 0) {
    if (answers.empty()) return otherwise;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
};
inline CallbackLog& callback_log() {
  static CallbackLog log;
  return log;
}

inline int call_callback(int mode, int volume, const char* group, const char* user, const char* name, int code,
                         char* password) {
  callback_log().calls.push_back(
      {mode, 0, volume, group ? group : "", user ? user : "", name ? name : "", code, std::string(password, 8)});
  return mode == 1 ? 0 : callback_log().next();
}

inline int file_callback(int mode, int model, int volume, const char* group, const char* user, char* name, int code,
                         char* password) {
  callback_log().calls.push_back(
      {mode, model, volume, group ? group : "", user ? user : "", name ? name : "", code, std::string(password, 8)});
  if (mode != 0) return 0;
  auto& log = callback_log();
  if (!log.renames.empty()) {
    const std::string n = log.renames.front();
    log.renames.pop_front();
    if (!n.empty()) {
      std::memset(name, 0, 21);
      std::memcpy(name, n.data(), std::min<std::size_t>(20, n.size()));
    }
  }
  return log.next(1);
}

// Volume id of the conversion work drive: QZFILE byte 14 holds the letter,
// and the volume of that id is named after it.
inline constexpr int kWorkDrive = 'L';

class LifeFixture : public DwioFixture {
 protected:
  void SetUp() override {
    DwioFixture::SetUp();
    callback_log() = {};
    qz::outside::reset();
    qz::dftr::reset();
    qz::vmi1::reset_view_axes();
    qz::in::reset();
    reset_user_exits();
    qz::display::reset();
    sample_privileges();
    login("ALICE", "ALICEPW");
    qzk::DriveConfig l;
    l.letter = 'L';
    l.root = (base / "l").string();
    fs::create_directories(base / "l" / "QZHOME");
    qzk::map_drive(l);
    qz::qzfile::set_conversion_drive(static_cast<std::uint8_t>(kWorkDrive));
    std::vector<qzidm::Volume> v = volumes();
    ASSERT_TRUE(qzidm::write_volume_file((base / "VOLUMES").string(), v));
    ASSERT_TRUE(qzidm::load_volume_file((base / "VOLUMES").string()));
    char host[] = "JSRV", port[] = "7001";
    C_drmdf_dfshost(host, port);
  }
  void TearDown() override {
    qz::dftr::reset();
    qz::qzfile::set_conversion_drive(0);
    for (int m = 1; m <= 8; ++m)
      if (qz::mlt::is_open(m)) C_mltmi_miclos(m);
    DwioFixture::TearDown();
  }

  // The drawing resource fixture's table and the work drive's volume.
  virtual std::vector<qzidm::Volume> volumes() {
    return {
        {kWin, 2, 0, 2, 0, "D", "WSRV", "D:", "", "", "", ""},
        {kWinDir, 2, 0, 4, 0, "E", "WSRV", "D:\\OSDIR", "", "", "", ""},
        {kJv, 16, 2, 0, 1, "JV", "JSRV", "", "JLOGIN", "JPASS", "DSGN", "KATO"},
        {kJvBare, 8, 0, 0, 0, "JB", "JSRV", "", "", "", "", ""},
        {kJvWrong, 16, 0, 0, 1, "JX", "JSRV", "", "INTRUDER", "GUESS", "DSGN", "KATO"},
        {kNoHost, 2, 0, 2, 0, "N", "", "D:", "", "", "", ""},
        {kWorkDrive, 2, 0, 2, 0, "L", "WSRV", "L:", "", "", "", ""},
    };
  }

  // A stored drawing of one element whose element 1 carries `units` in its
  // payload words 1 and 2, with the security byte, password and attribute
  // byte given.
  DrawingFileLayout drawing_layout(double units = 0.0, char security = '1', const std::string& password = "",
                               char attribute = ' ') {
    DrawingFileLayout s = one_element_layout();
    const std::int32_t record = s.header[7];  // header word 8: the record of element 1
    std::int32_t w[2];
    std::memcpy(w, &units, 8);
    s.data[static_cast<std::size_t>(record - 1 + 2 + 1)] = w[0];
    s.data[static_cast<std::size_t>(record - 1 + 2 + 2)] = w[1];
    s.block[65] = static_cast<unsigned char>(security);
    std::string pw = password;
    pw.resize(8, ' ');
    std::memcpy(&s.block[8], pw.data(), 8);
    s.block[66] = static_cast<unsigned char>(attribute);
    return s;
  }
  void store(const std::string& name, const DrawingFileLayout& s) { put(build_drawing_file(s), name); }

  // The counterpart drawing `name` of DSGN/KATO on JSRV, made of an older-
  // format file built from `s` (notes: data only the counterpart form carries).
  void store_counterpart(const std::string& name, DrawingFileLayout s, const std::string& notes = {}) {
    s.reserved = qz::cvt::kOlderFormatVersion;
    const DrawingFileImage img = build_drawing_file(s);
    const auto cp = qz::dftr::counterpart_of(img.file, notes);
    ASSERT_TRUE(cp.has_value());
    write_file(base / "j" / "DSGN" / "KATO" / name, *cp);
    C_dwg_lnew("JSRV", "", "DSGN", "KATO");
  }

  // Opens the host's own window model, current and active, held by the
  // window manager and shown in window 1 before any drawing; 0 when it
  // cannot be opened.
  static int open_window_model() {
    const int m = C_mltmi_miopen(64, 64);
    if (m <= 0) return 0;
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    DwmModelInfo r = qz::dwm::model_info();
    r.w[70] = m;
    qz::dwm::set_model_info(r);
    qz::dwm::hold(m, r);
    return m;
  }

  // Starts the front end as the host does.
  void start_front_end() { ASSERT_EQ(C_drmdf_dfinit(), 0); }

  // The files in the work directory "QZHOME" of drive L.
  std::vector<std::string> work_files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(base / "l" / "QZHOME")) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The work files other than the result and message lists.
  std::vector<std::string> stray_work_files() const {
    std::vector<std::string> out;
    for (const auto& f : work_files())
      if (f.size() < 4 || f.substr(f.size() - 4) != ".LST") out.push_back(f);
    return out;
  }

  // The place (1 = first) of the first call `name` (with `last`, of the
  // last one) among the storage stand-in's queries-family calls that `run`
  // makes; 0 when none. A fault armed with
  // qznet::fail_nth(qznet::Family::queries, place, code) before the same run
  // then hits that call.
  template <typename Run>
  static int queries_place(const std::string& name, Run run, bool last = false) {
    static const std::set<std::string> queries = {
        "C_dwg_list",   "C_dwg_list2", "C_dwg_c_list2", "C_dwg_time",  "C_dwg_c_time",
        "C_dwg_dwgcnt", "C_dwg_c_dwgcnt", "C_dwg_dspace", "C_gfl_dspace", "C_dwg_ckdir",
        "C_gfl_ckdir",  "C_dwg_mkdir", "C_gfl_mkdir",   "C_dwg_gtfnm", "C_dwg_sctlmd"};
    qznet::clear_calls();
    run();
    int n = 0, found = 0;
    for (const auto& c : qznet::calls()) {
      if (!queries.count(c.name)) continue;
      ++n;
      if (c.name != name) continue;
      found = n;
      if (!last) break;
    }
    return found;
  }

  // Names of the outside calls recorded since the last clear, in order.
  static std::vector<std::string> outside_calls() {
    std::vector<std::string> out;
    for (const auto& line : qz::display::log()) out.push_back(line.substr(0, line.find(' ')));
    return out;
  }
  static int count_of(const std::string& name) {
    int n = 0;
    for (const auto& c : outside_calls()) n += c == name ? 1 : 0;
    return n;
  }
};

}  // namespace qz::test
