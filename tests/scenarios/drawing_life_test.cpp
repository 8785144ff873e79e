// The whole life of a drawing as a new user lives it, end to end: a drawing
// started in a page of the drawing windows with the privilege check and the
// user exits, elements added through the model layer, filed (a new drawing,
// verified), closed, picked again in the drawing selection window and
// called, called a second time into another model that is changed and filed
// first, the first model filed again past the duplicate-save and time-stamp
// windows, both closed. The user's answers come from drawing_life.script;
// the setting is a native volume whose privilege file the real qzprvgen
// writes from the sample definition, the user settings of ALICE, and a
// user-exit definition file whose six life-cycle exits run the exit program
// (it logs its arguments) with the information file in append mode, under a
// fixed clock, on a Traditional Chinese installation (its double-byte texts
// are stored in the common code).
//
// Checked: the stored file's bytes after each filing, the dimension set's
// codes, the texts, the exit log, the information file against its golden
// file, the transcript of the windows, and that nothing is left over.
// Variants: a vetoing file-check program, a new name keyed in the
// time-stamp window, and a write failing in the second filing.
//
// Workload: a few drawings of a handful of elements; each scenario takes a
// few seconds under the sanitizers, most of them in the qzprvgen runs and
// the dozen exit programs it starts.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "QZDRM1/life_fixture.h"
#include "qzdm.h"
#include "qzdwm.h"
#include "qzidm.h"
#include "qzincl.h"
#include "qzpop1.h"
#include "support/dialogue_harness.h"
#include "support/qz_model.h"
#include "sys.h"
#include "sysrt.h"

namespace qz::test {
namespace {

// The six life-cycle exits: kind, definition keyword, program name.
struct ExitProgram {
  int kind;
  const char* keyword;
  const char* program;
};
constexpr std::array<ExitProgram, 6> kExits = {{{2, "START_CHECK_SHELL", "SCHECK"},
                                                {3, "START_AFTER_SHELL", "SAFTER"},
                                                {5, "CALL_CHECK_SHELL", "CCHECK"},
                                                {6, "CALL_AFTER_SHELL", "CAFTER"},
                                                {7, "FILE_CHECK_SHELL", "FCHECK"},
                                                {8, "FILE_AFTER_SHELL", "FAFTER"}}};

constexpr int kStartOptions = 0x10000 | 0x80000;           // privilege check, start exits
constexpr int kCallOptions = 0x80000;                      // call exits
constexpr int kFileOptions = 0x10000 | 0x40000 | 0x80000;  // privileges, verification, file exits
// The call of the storage's files family that writes the header array in
// a filing of a plain drawing.
constexpr int kFailingWrite = 2;

// A text of two double-byte characters in the installation's code
// (Traditional Chinese), of the text subtype of that code.
const std::string kTwoByteText = "\xA2\xCF\xA4\x40";
constexpr int kTwoByteSubtype = 14;
// The same characters as the stored drawing holds them.
constexpr unsigned char kStoredText[4] = {0xC1, 0x42, 0x41, 0x45};

std::uint32_t be32_at(const Bytes& f, std::size_t at) {
  return (std::uint32_t{f[at]} << 24) | (std::uint32_t{f[at + 1]} << 16) | (std::uint32_t{f[at + 2]} << 8) |
         f[at + 3];
}
std::string text_at(const Bytes& f, std::size_t at, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(&f[at]), n);
}

// Where the parts of a plain stored drawing file are.
constexpr std::size_t kNameAt = 40;       // drawing name, 20 bytes
constexpr std::size_t kCreatedAt = 204;   // creation stamp: user, hhmm, yyyyddd
constexpr std::size_t kUpdatedAt = 224;   // update stamp
constexpr std::size_t kArraysAt = 424;    // header array, then data array

// Header word `index` (1-based) of a stored drawing, and its data array.
std::uint32_t stored_header_word(const Bytes& f, int index) {
  return be32_at(f, kArraysAt + 4 * static_cast<std::size_t>(index - 1));
}
std::vector<std::int32_t> stored_data(const Bytes& f) {
  const std::size_t header_words = be32_at(f, 8) - 1, data_words = be32_at(f, 12) - 1;
  std::vector<std::int32_t> out;
  for (std::size_t k = 0; k < data_words; ++k)
    out.push_back(static_cast<std::int32_t>(be32_at(f, kArraysAt + 4 * (header_words + k))));
  return out;
}
std::vector<std::int32_t> model_data(int m) {
  DrawingFileLayout s;
  take_model(s, m);
  return s.data;
}

DialogueOptions service() {
  DialogueOptions o;
  o.service = true;
  return o;
}

int close_nothing_changed(int, int, const char*, const char*, const char*) {
  ADD_FAILURE() << "the close offered a drawing that is not changed";
  return 0;
}

// The changed drawings a close offered; each is let go.
std::vector<int> g_offered;
int close_offered(int model, int, const char*, const char*, const char*) {
  g_offered.push_back(model);
  return 0;
}

class DrawingLife : public LifeFixture {
 protected:
  void SetUp() override {
    LifeFixture::SetUp();
    // A Traditional Chinese installation, whose texts are converted into
    // the common code for filing and back (the language is kept for the
    // process once known).
    qzk::set_code_pages(950, 1252);
    qzidm::reset();
    ASSERT_TRUE(qzidm::load_volume_file((base / "VOLUMES").string()));
    reset_user_exits();
    // The user settings of ALICE: her group and subgroup.
    C_drm_cfsgrp("MECH");
    C_drm_cfssgp("ALICE");
    fs::create_directories(user_dir());
    fs::create_directories(base / "d" / "OUT");
    set_clock(2024, 3, 15, 14, 30, 25);
    QZPF2.word(27) = 1;  // the installation verifies what filing wrote
    define_exits(0);
    window_model = open_window_model();
    ASSERT_GT(window_model, 0);
    g_offered.clear();
  }
  void TearDown() override {
    SYS_proc_wait();
    reset_user_exits();
    qz_sysrt_use_real_date();
    QZPF2.word(27) = 0;
    if (window_model != 0 && qz::mlt::is_open(window_model)) C_mltmi_miclos(window_model);
    LifeFixture::TearDown();
  }

  static void set_clock(int y, int mo, int d, int h, int mi, int s) {
    qz_sysrt_set_date(y, mo, d, h, mi, s);
    qz_sysrt_set_time(123456);
  }

  // Installs the six exit programs below D:\EXITS, logging to exit.log; the
  // file-check program ends with `file_check_code`, the others with 0.
  void define_exits(int file_check_code) {
    fs::create_directories(base / "d" / "EXITS");
    std::string def;
    for (const ExitProgram& e : kExits) {
      const fs::path exe = base / "d" / "EXITS" / e.program;
      fs::copy_file(QZ_UEXIT_PROG, exe, fs::copy_options::overwrite_existing);
      std::ofstream(exe.string() + ".cfg") << exit_log().string() << "\n0\n" << (e.kind == 7 ? file_check_code : 0) << "\n";
      def += std::string(e.keyword) + "=D:\\EXITS\\" + e.program + "\n";
    }
    def += "DATA=D:\\EXITS\\ITEMS\nOUTPUT=D:\\OUT\\INFO\nMODE=APPEND\n";
    std::ofstream(base / "d" / "EXITS" / "UEXIT.DEF", std::ios::binary) << def;
    std::ofstream(base / "d" / "EXITS" / "ITEMS", std::ios::binary) << "DWG_INFO\n";
    qz::qzfile::set_user_exit_path("D:\\EXITS\\UEXIT.DEF");
    reset_user_exits();
    ASSERT_EQ(C_uexit_uexitfl(), 0);
    ASSERT_EQ(C_uexit_outinffl(), 0);
  }

  fs::path exit_log() const { return base / "exit.log"; }
  fs::path drawing_file(const std::string& name) const { return user_dir() / (name + ".QZD"); }
  Bytes stored(const std::string& name = "PLAN") const { return read_file(drawing_file(name)); }

  // The exit log: each run as "kind argument..." with the program's path
  // replaced by the exit's kind, in the order run.
  std::vector<std::string> exit_runs() const {
    SYS_proc_wait();
    std::vector<std::string> out;
    std::ifstream in(exit_log());
    for (std::string l; std::getline(in, l);) {
      const std::string program = l.substr(0, l.find('\t'));
      std::string kind = "?";
      for (const ExitProgram& e : kExits)
        if (program == std::string("D:\\EXITS\\") + e.program) kind = std::to_string(e.kind);
      std::string rest = l.substr(program.size());
      for (char& c : rest)
        if (c == '\t') c = '|';
      out.push_back(kind + rest);
    }
    return out;
  }
  static std::string run_of(int kind, const std::string& name, bool info = false) {
    std::string s = std::to_string(kind) + "|ALICE   |D|MECH|ALICE|" + name;
    if (info) s += "|D:\\OUT\\INFO";
    return s;
  }

  // The drawing's elements, added through the model layer in the model
  // the user works in (active and current): two lines, an arc, a text of
  // double-byte characters and a dimension set of type 3016 recorded as
  // 3020.
  void add_elements(int m) {
    C_mltmi_miactv(m);
    C_mltmi_micrnt(m);
    qz::host::ElementBuilder b(m);
    const ElementPointer a = b.line(0, 0, 100, 0);
    const ElementPointer c = b.line(100, 0, 100, 50);
    b.arc(50, 0, 25, 0.0, 3.141592653589793);
    text = b.text(10, 60, kTwoByteText, 3.5);
    const std::int32_t head = b.raw().h(text.index);
    b.raw().set_h(text.index, static_cast<std::int32_t>((static_cast<std::uint32_t>(head) & ~0xFF00u) | (kTwoByteSubtype << 8)));
    b.raw().set_h(text.index + 1, b.raw().h(text.index + 1) & 0x00FFFFFF);  // no language bound yet
    set = b.set(3016, 1, {a, c});
    C_utdim_st5dimgt(&set, 3020);
    C_mltmi_miattr(m, 8, 1);  // changed, as an edit leaves it
    data = model_data(m);
  }
  // The text's subtype in the open model `m`.
  int text_subtype(int m) const {
    return static_cast<int>((static_cast<std::uint32_t>(MD.slot(m)->header_block[text.index - 1]) >> 8) & 0xFF);
  }
  // The set's code as the open model `m` holds it.
  int set_code(int m) const {
    C_mltmi_micrnt(m);
    const ElementPointer e{m, set.index};
    return C_mgqry_getgt(&e);
  }
  // The stored drawing holds the set as 3020, and the model's texts in the
  // common code: its data array differs from the model's only in the
  // words of the text's record (the text back in the installation's code
  // in the model, which is otherwise as before the first filing).
  void expect_stored_form(const Bytes& f, int m, const char* when) const {
    SCOPED_TRACE(when);
    EXPECT_EQ(text_at(f, kNameAt, 20), name20("PLAN"));
    EXPECT_EQ(stored_header_word(f, set.index) >> 16, 3020u) << "the set stored with its specific code";
    EXPECT_EQ(set_code(m), 3016) << "the open model keeps the working code";
    EXPECT_EQ(model_data(m), data) << "the texts are back in the installation's code";
    EXPECT_EQ(text_subtype(m), kTwoByteSubtype);
    const std::vector<std::int32_t> on_file = stored_data(f);
    ASSERT_EQ(on_file.size(), data.size());
    C_mltmi_micrnt(m);
    const ElementPointer t{m, text.index};
    const int record = C_mgqry_getdtptr(&t);
    ASSERT_GT(record, 0);
    const int length = data.at(static_cast<std::size_t>(record - 1));
    int differ = 0;
    for (std::size_t k = 0; k < data.size(); ++k) {
      if (on_file[k] == data[k]) continue;
      ++differ;
      EXPECT_TRUE(static_cast<int>(k) + 1 >= record && static_cast<int>(k) + 1 < record + length)
          << "data word " << k + 1 << " differs outside the text's record at " << record;
    }
    EXPECT_GT(differ, 0) << "the double-byte text is stored converted";
    // the text's first word: the characters in the common code, each cell
    // with its bytes exchanged
    std::int32_t want = 0;
    std::memcpy(&want, kStoredText, 4);
    EXPECT_EQ(on_file.at(static_cast<std::size_t>(record - 1 + 2 + qz::host::kTextHeadWords)), want);
  }

  int start(int32_t* m) {
    *m = 0;
    const int r = C_dwgut_dwgstart(0x1, kWin, "MECH", "ALICE", "PLAN", kStartOptions, m);
    SYS_proc_wait();
    return r;
  }
  // Calls the drawing the selection window chose.
  int call(int32_t* m) {
    int32_t status = 0;
    *m = 0;
    const int r = C_dwgut_dwgcall(0x1, volume, group, user, name, kCallOptions, C_flut_call_cb, m, &status);
    SYS_proc_wait();
    return r;
  }
  int file(int m, QzFileCallback cb, const std::string& as = "PLAN") {
    char n[21] = {};
    std::strncpy(n, as.c_str(), 20);
    const int r = C_drm_flfile(m, kWin, "MECH", "ALICE", n, kFileOptions, cb);
    filed_as = n;
    SYS_proc_wait();  // the after exit has logged before the next step
    return r;
  }
  // Marks the model changed, as an edit does.
  static void change(int m) { C_mltmi_miattr(m, 8, 1); }

  // Steps 1 to 4: the drawing started, its elements added, filed as a new
  // drawing (no question), closed, chosen in the selection window and
  // called into *m.
  void first_life(int32_t* m) {
    ASSERT_EQ(start(m), 0);
    EXPECT_TRUE(qz::dwm::holds(*m)) << "shown in a page";
    add_elements(*m);
    ASSERT_EQ(file(*m, C_flut_file_cb), 0);
    EXPECT_EQ(C_mltmi_miqatr(*m, 8), 0) << "filed: unchanged";
    first_filing = stored();
    expect_stored_form(first_filing, *m, "first filing");
    EXPECT_EQ(C_dwgut_dwgclose_fl(1, *m, close_nothing_changed), 0);
    EXPECT_FALSE(qz::dwm::holds(*m));
    ASSERT_EQ(C_flut_mqzdmdl(1, &volume, group, user, name), 1);
    EXPECT_EQ(std::string(name), name20("PLAN"));
    ASSERT_EQ(call(m), 0);
    EXPECT_TRUE(qz::dwm::holds(*m));
    EXPECT_EQ(set_code(*m), 3016) << "called: the working code";
    EXPECT_EQ(model_data(*m), data) << "called: the texts in the installation's code";
    EXPECT_EQ(text_subtype(*m), kTwoByteSubtype);
  }

  // The drawing called again into a second model *m; the clock advanced,
  // the model changed.
  void second_model_changed(int32_t* m) {
    EXPECT_EQ(call(m), 0);
    set_clock(2024, 3, 15, 15, 45, 10);
    change(*m);
  }

  // Nothing left over: only the host's window model open, no list memory,
  // walk, socket, file handle, selection answer or work file.
  void expect_nothing_left() const {
    EXPECT_EQ(MD.open_models(), 1);
    EXPECT_TRUE(qz::mlt::is_open(window_model));
    EXPECT_EQ(qzidm::lists_held(), 0);
    EXPECT_EQ(qzidm::walks_open(), 0);
    EXPECT_EQ(qzidm::open_sockets(), 0);
    EXPECT_EQ(qzidm::windows_left(), 0u);
    EXPECT_EQ(qznet::open_handles(), 0);
    EXPECT_TRUE(stray_work_files().empty());
    EXPECT_FALSE(qz::pop1::is_open(22));
    EXPECT_FALSE(qz::pop1::is_open(14));
    EXPECT_TRUE(qz::dlm::blocks_balanced());
  }
  // The filing reports made since the display log held `from` lines.
  static std::vector<std::string> reports_since(std::size_t from) {
    std::vector<std::string> out;
    const auto& log = qz::display::log();
    for (std::size_t k = from; k < log.size(); ++k)
      if (log[k].rfind("C_errut_dwgio_errut", 0) == 0) out.push_back(log[k]);
    return out;
  }
  // The drawings of ALICE's place.
  std::vector<std::string> drawings() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(user_dir())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The pop-up windows made in a run, in order.
  static std::vector<int> windows_made(const DialogueRun& run) {
    std::vector<int> out;
    for (const auto& c : run.named("DLM_pop_MakeWindow")) out.push_back(c.ints.at(0));
    return out;
  }
  std::string information_file() const {
    std::ifstream in(base / "d" / "OUT" / "INFO", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // With QZ_SCENARIO_SHOW set, the exit log and the information file go to
  // standard output.
  void show() const {
    if (std::getenv("QZ_SCENARIO_SHOW") == nullptr) return;
    std::cout << "---- exit log (kind|arguments)\n";
    for (const auto& r : exit_runs()) std::cout << r << "\n";
    std::cout << "---- information file D:\\OUT\\INFO\n" << information_file();
  }
  static std::string script(const char* file) { return std::string(QZ_SCENARIOS) + "/" + file; }

  int window_model = 0;
  ElementPointer text{}, set{};
  std::vector<std::int32_t> data;  // the model's data array before the first filing
  Bytes first_filing;
  std::string filed_as;
  // The selection window's fields.
  char volume = static_cast<char>(kWin);
  char group[5] = "MECH";
  char user[256] = "ALICE";
  char name[21] = "";
};

TEST_F(DrawingLife, StartFileCallFileAgainClose) {
  int32_t first = 0, second = 0;
  Bytes second_filing, third_filing;
  const DialogueRun run = run_dialogue_file(
      [&] {
        first_life(&first);
        // 5. the same drawing into a second model; later, that model
        // changed and filed: its stamp is current, no window
        second_model_changed(&second);
        EXPECT_NE(second, first);
        EXPECT_EQ(file(second, C_flut_file_cb2), 0);
        second_filing = stored();
        expect_stored_form(second_filing, second, "second filing");
        // 6. the first model changed and filed over it: the duplicate-save
        // window (name kept), the time-stamp window (confirmed), overwrite
        change(first);
        EXPECT_EQ(file(first, C_flut_file_cb), 0);
        EXPECT_EQ(filed_as, "PLAN");
        third_filing = stored();
        expect_stored_form(third_filing, first, "third filing");
        // 7. both closed: nothing changed, nothing offered
        EXPECT_EQ(C_dwgut_dwgclose_fl(1, second, close_nothing_changed), 0);
        EXPECT_EQ(C_dwgut_dwgclose_fl(1, first, close_nothing_changed), 0);
        return 1;
      },
      script("drawing_life.script"), service());
  EXPECT_EQ(run.returned, 1);
  show();

  // The stamps: created at the first filing, updated by the second.
  const std::string created = "ALICE   14302024075 ", updated = "ALICE   15452024075 ";
  EXPECT_EQ(text_at(first_filing, kCreatedAt, 20), created);
  EXPECT_EQ(text_at(first_filing, kUpdatedAt, 20), created);
  EXPECT_EQ(text_at(second_filing, kCreatedAt, 20), created) << "the creation stamp is kept";
  EXPECT_EQ(text_at(second_filing, kUpdatedAt, 20), updated);
  EXPECT_EQ(text_at(third_filing, kCreatedAt, 20), created);
  EXPECT_EQ(text_at(third_filing, kUpdatedAt, 20), updated);

  // Every exit in the order run: the check and after exits of the start,
  // of each call and of each filing, each with the drawing name of the
  // exit record (20 characters, blank-filled); the information file last
  // for kind 8.
  const std::string plan = name20("PLAN");
  const std::vector<std::string> exits = {
      run_of(2, plan), run_of(3, plan), run_of(7, plan), run_of(8, plan, true),
      run_of(5, plan), run_of(6, plan), run_of(5, plan), run_of(6, plan),
      run_of(7, plan), run_of(8, plan, true), run_of(7, plan), run_of(8, plan, true)};
  EXPECT_EQ(exit_runs(), exits);

  std::ifstream golden(script("drawing_life.info"), std::ios::binary);
  EXPECT_EQ(information_file(), std::string(std::istreambuf_iterator<char>(golden), {}));

  // The transcript: each window once, in turn.
  EXPECT_EQ(windows_made(run), (std::vector<int>{22, 14}));
  EXPECT_EQ(drawings(), std::vector<std::string>{"PLAN.QZD"});
  expect_nothing_left();
}

// The file-check program answers 1 at the second filing: after the
// duplicate-save question a veto (81), the stored drawing unchanged, no
// after exit; the model still changed, offered at its close.
TEST_F(DrawingLife, FileCheckVetoLeavesTheStoredDrawing) {
  int32_t m = 0;
  const DialogueRun run = run_dialogue_file(
      [&] {
        first_life(&m);
        define_exits(1);
        change(m);
        EXPECT_EQ(file(m, C_flut_file_cb), 81);
        EXPECT_EQ(C_mltmi_miqatr(m, 8), 1) << "still changed";
        EXPECT_EQ(model_data(m), data);
        EXPECT_EQ(C_dwgut_dwgclose_fl(1, m, close_offered), 0);
        return 1;
      },
      script("drawing_life_veto.script"), service());
  EXPECT_EQ(run.returned, 1);
  EXPECT_TRUE(stored() == first_filing) << "the stored drawing is unchanged";
  EXPECT_EQ(g_offered, std::vector<int>{m});
  EXPECT_EQ(windows_made(run), std::vector<int>{22});
  const std::vector<std::string> runs = exit_runs();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back(), run_of(7, name20("PLAN"))) << "the check ran, no after exit";
  EXPECT_EQ(drawings(), std::vector<std::string>{"PLAN.QZD"});
  expect_nothing_left();
}

// A new name keyed in the time-stamp window (the second model closed
// first: a drawing another window shows is not renamed): filed under it,
// the drawing of the old name as the second filing left it.
TEST_F(DrawingLife, NewNameInTheTimeStampWindow) {
  int32_t first = 0, second = 0;
  Bytes second_filing;
  const DialogueRun run = run_dialogue_file(
      [&] {
        first_life(&first);
        second_model_changed(&second);
        EXPECT_EQ(file(second, C_flut_file_cb2), 0);
        second_filing = stored();
        // no other window may show the drawing that is renamed
        EXPECT_EQ(C_dwgut_dwgclose_fl(1, second, close_nothing_changed), 0);
        change(first);
        EXPECT_EQ(file(first, C_flut_file_cb), 0);
        EXPECT_EQ(filed_as, name20("PLAN2")) << "the new name is copied back";
        EXPECT_EQ(C_mltmi_miqatr(first, 8), 0);
        EXPECT_EQ(C_dwgut_dwgclose_fl(1, first, close_nothing_changed), 0);
        return 1;
      },
      script("drawing_life_rename.script"), service());
  EXPECT_EQ(run.returned, 1);
  EXPECT_TRUE(stored() == second_filing) << "the old drawing is untouched";
  const Bytes renamed = stored("PLAN2");
  ASSERT_FALSE(renamed.empty());
  EXPECT_EQ(text_at(renamed, kNameAt, 20), name20("PLAN2"));
  EXPECT_EQ(stored_header_word(renamed, set.index) >> 16, 3020u);
  EXPECT_EQ(windows_made(run), (std::vector<int>{22, 14}));
  EXPECT_EQ(drawings(), (std::vector<std::string>{"PLAN.QZD", "PLAN2.QZD"}));
  const std::vector<std::string> runs = exit_runs();
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[runs.size() - 2], run_of(7, name20("PLAN2")));
  EXPECT_EQ(runs.back(), run_of(8, name20("PLAN2"), true));
  expect_nothing_left();
}

// A write failing in the second filing: the failure reported, the drawing
// of the first filing byte-identical, the model as it was and still
// changed (offered at its close).
TEST_F(DrawingLife, WriteFailingInTheSecondFiling) {
  int32_t first = 0, second = 0;
  int result = -1;
  std::vector<std::string> reports;
  const DialogueRun run = run_dialogue_file(
      [&] {
        first_life(&first);
        second_model_changed(&second);
        qznet::fail_nth(qznet::Family::files, kFailingWrite, 65);
        const std::size_t logged = qz::display::log().size();
        result = file(second, C_flut_file_cb2);
        reports = reports_since(logged);
        EXPECT_EQ(C_mltmi_miqatr(second, 8), 1) << "still changed";
        EXPECT_EQ(model_data(second), data) << "the model is intact, its texts back";
        EXPECT_EQ(text_subtype(second), kTwoByteSubtype);
        EXPECT_EQ(set_code(second), 3016);
        EXPECT_EQ(C_dwgut_dwgclose_fl(1, second, close_offered), 0);
        EXPECT_EQ(C_dwgut_dwgclose_fl(1, first, close_nothing_changed), 0);
        return 1;
      },
      script("drawing_life_write_fails.script"), service());
  EXPECT_EQ(run.returned, 1);
  EXPECT_EQ(result, 65);
  EXPECT_TRUE(stored() == first_filing) << "the previous drawing is byte-identical";
  EXPECT_EQ(g_offered, std::vector<int>{second});
  EXPECT_EQ(reports, std::vector<std::string>{"C_errut_dwgio_errut 3 0 4 4 1 65"}) << "the failure is reported";
  const std::vector<std::string> runs = exit_runs();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back(), run_of(7, name20("PLAN"))) << "no after exit for a failed filing";
  expect_nothing_left();
}

}  // namespace
}  // namespace qz::test
