// The file and directory windows over a drive of the kernel stand-in: the
// one match selected at once, several waiting for a pick, ".." up to the
// drive root and no further, hidden entries never listed, the preview
// button kept for the next use, and every way out of the windows.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "QZDRM1/drm_fixture.h"
#include "QZDRM1/service_dialogue.h"
#include "qzpop1.h"
#include "support/dialogue_harness.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// The previews the callback was asked for ("" to clear).
std::vector<std::string> g_previews;
int record_preview(int window, int object, const char* path) {
  EXPECT_EQ(window, 15);
  EXPECT_EQ(object, 8);
  g_previews.push_back(path == nullptr ? "" : path);
  return 0;
}

// The rows a window's list got at its last filling, from the call log.
std::vector<std::string> listed_rows(const DialogueRun& run, int window, int list) {
  std::vector<std::string> out;
  for (const auto& c : run.calls) {
    if (c.name == "DLM_pop_DelListItem" && c.ints[0] == window && c.ints[1] == list && c.ints[2] == 0) out.clear();
    if (c.name == "DLM_pop_AddListItem" && c.ints[0] == window && c.ints[1] == list) out.push_back(c.text);
  }
  return out;
}

std::vector<std::string> labels(const DialogueRun& run, int window, int object) {
  std::vector<std::string> out;
  for (const auto& c : run.named("DLM_pop_SetLabel"))
    if (c.ints == std::vector<int>{window, object}) out.push_back(c.text);
  return out;
}

// Drive C: C:\A holds one.tif, two.tif, notes.txt, a hidden .old.tif, the
// directory B and a hidden directory .cache.
class FileWindows : public DrmFixture {
 protected:
  void SetUp() override {
    DrmFixture::SetUp();
    g_previews.clear();
    qzk::DriveConfig c;
    c.letter = 'C';
    c.root = (base / "c").string();
    qzk::map_drive(c);
    fs::create_directories(base / "c" / "A" / "B");
    fs::create_directories(base / "c" / "A" / ".cache");
    for (const char* f : {"one.tif", "two.tif", "notes.txt", ".old.tif"}) std::ofstream(base / "c" / "A" / f) << "x";
    qz::pop1::set_check_button(15, 12);
    set_preview(false);
  }
  void TearDown() override {
    EXPECT_FALSE(qz::pop1::is_open(15));
    EXPECT_FALSE(qz::pop1::is_open(16));
    set_preview(false);
    DrmFixture::TearDown();
  }
  int raster(const char* dir, const char* pattern, QzPreviewCallback cb = record_preview) {
    pattern_out.fill('?');
    path_out.fill('?');
    return C_flut_fsraster(dir, pattern, pattern_out.data(), path_out.data(), cb);
  }
  // The preview button's state as the next use starts with it.
  bool preview_on() {
    qz::dlm::reset();
    qz::pop1::set_check_button(15, 12);
    dlm::set_script({dlm::popup(15, 10, 4)});
    raster("C:\\A", "*.tif", nullptr);
    const auto set = dlm::calls_named("DLM_pop_SetButtonFlag");
    return !set.empty() && set[0].ints[2] != 0;
  }
  void set_preview(bool on) {
    if (preview_on() == on) return;
    dlm::set_script({dlm::popup(15, 12, 4), dlm::popup(15, 10, 4)});
    raster("C:\\A", "*.tif", nullptr);
    qz::dlm::reset();
    qz::pop1::set_check_button(15, 12);
  }
  std::array<char, 513> pattern_out{};
  std::array<char, QZ_DRM_PATH_MAX + 1> path_out{};
};

TEST_F(FileWindows, OneMatchIsSelectedAtOnce) {
  DialogueRun run = run_dialogue([&] { return raster("C:\\A", "one*"); }, {dlm::popup(15, 9, 4)}, service());
  EXPECT_EQ(run.returned, 0);
  EXPECT_STREQ(path_out.data(), "C:\\A\\one.tif");
  EXPECT_STREQ(pattern_out.data(), "one*");
  const auto enabled = run.named("DLM_pop_SetEnabledFlag");
  ASSERT_FALSE(enabled.empty());
  EXPECT_EQ(enabled.back().ints, (std::vector<int>{15, 9, 1}));
}

TEST_F(FileWindows, SeveralMatchesWaitForAPick) {
  DialogueRun run = run_dialogue([&] { return raster("c:\\A", "*.tif"); },
                                 {dlm::popup(15, 2, 1, 2), dlm::popup(15, 9, 4)}, service());
  EXPECT_EQ(run.returned, 0);
  const auto files = listed_rows(run, 15, 2);
  ASSERT_EQ(files.size(), 2u);  // the hidden one left out
  EXPECT_EQ(std::string(path_out.data()), "c:\\A\\" + files[1]);
  // confirm stayed disabled until the pick
  const auto enabled = run.named("DLM_pop_SetEnabledFlag");
  EXPECT_EQ(enabled.front().ints, (std::vector<int>{15, 9, 0}));
  EXPECT_EQ(enabled.back().ints, (std::vector<int>{15, 9, 1}));
  // the drive list has C highlighted
  const auto drives = listed_rows(run, 15, 7);
  EXPECT_NE(std::find(drives.begin(), drives.end(), "C"), drives.end());
  EXPECT_NE(std::find(drives.begin(), drives.end(), "D"), drives.end());
}

TEST_F(FileWindows, HiddenEntriesAreNeverListed) {
  DialogueRun run = run_dialogue([&] { return raster("C:\\A", "*"); }, {dlm::popup(15, 10, 4)}, service());
  EXPECT_EQ(run.returned, -1);
  for (const auto& r : listed_rows(run, 15, 2)) EXPECT_NE(r.front(), '.') << r;
  const auto dirs = listed_rows(run, 15, 5);
  EXPECT_EQ(dirs, (std::vector<std::string>{".", "..", "B"}));
  EXPECT_EQ(listed_rows(run, 15, 2).size(), 3u);
}

TEST_F(FileWindows, DotDotGoesUpToTheDriveRootAndNoFurther) {
  // C:\A\B -> C:\A -> C:\ (where no ".." is listed), then the drive list
  DialogueRun run = run_dialogue([&] { return C_flut_fsaccess("C:\\A\\B", path_out.data()); },
                                 {dlm::popup(16, 3, 1, 2), dlm::popup(16, 3, 1, 2), dlm::popup(16, 6, 4)}, service());
  EXPECT_EQ(run.returned, 0);
  EXPECT_STREQ(path_out.data(), "C:\\");
  EXPECT_EQ(labels(run, 16, 2), (std::vector<std::string>{"C:\\A\\B", "C:\\A", "C:\\"}));
  const auto root = listed_rows(run, 16, 3);
  EXPECT_EQ(std::find(root.begin(), root.end(), ".."), root.end());
  // the file window goes down into B and back, and a drive change lands on its root
  dlm::Step drive = dlm::popup(15, 7, 1);
  drive.text = "C";
  DialogueRun down = run_dialogue([&] { return raster("C:\\A", "*.tif"); },
                                  {dlm::popup(15, 5, 1, 3), dlm::popup(15, 5, 1, 2), drive, dlm::popup(15, 9, 4)},
                                  service());
  EXPECT_EQ(down.returned, -2);
  EXPECT_EQ(labels(down, 15, 4), (std::vector<std::string>{"C:\\A", "C:\\A\\B", "C:\\A", "C:\\"}));
  EXPECT_STREQ(path_out.data(), "C:\\");
  // each change cleared the preview (nothing selected after it)
  EXPECT_EQ(g_previews, (std::vector<std::string>{"", "", ""}));
}

TEST_F(FileWindows, ThePreviewButtonIsKeptForTheNextUse) {
  EXPECT_FALSE(preview_on());
  qz::dlm::reset();
  qz::pop1::set_check_button(15, 12);
  DialogueRun first = run_dialogue([&] { return raster("C:\\A", "one*"); },
                                   {dlm::popup(15, 12, 4), dlm::popup(15, 10, 4)}, service());
  EXPECT_EQ(first.returned, -1);
  EXPECT_EQ(g_previews, (std::vector<std::string>{"C:\\A\\one.tif"}));
  g_previews.clear();
  qz::pop1::set_check_button(15, 12);
  DialogueRun second = run_dialogue([&] { return raster("C:\\A", "one*"); },
                                    {dlm::popup(15, 8, 14), dlm::popup(15, 9, 4)}, service());
  EXPECT_EQ(second.returned, 0);
  EXPECT_EQ(second.named("DLM_pop_SetButtonFlag").at(0).ints, (std::vector<int>{15, 12, 1}));
  // previewed at once, and again for the preview area's event
  EXPECT_EQ(g_previews, (std::vector<std::string>{"C:\\A\\one.tif", "C:\\A\\one.tif"}));
}

TEST_F(FileWindows, EveryWayOut) {
  struct {
    const char* what;
    qz::dlm::Script script;
    int result;
    bool written;
  } cases[] = {
      {"confirmed without a file", {dlm::popup(15, 9, 4)}, -2, true},
      {"cancelled", {dlm::popup(15, 10, 4)}, -1, false},
      {"menu selection", {dlm::menu(1, 2)}, 5, false},
      {"end", {dlm::end()}, 6, false},
      {"other windows ignored", {dlm::popup(16, 9, 4), dlm::popup(15, 10, 4)}, -1, false},
  };
  for (auto& c : cases) {
    DLM_pop_MakeWindow(16);
    DialogueRun run = run_dialogue([&] { return raster("C:\\A", "*.tif"); }, c.script, service());
    DLM_pop_CloseWindow(16);
    EXPECT_EQ(run.returned, c.result) << c.what;
    if (c.written) {
      EXPECT_STREQ(path_out.data(), "C:\\A\\") << c.what;
      EXPECT_STREQ(pattern_out.data(), "*.tif") << c.what;
    } else {
      EXPECT_EQ(path_out[0], '?') << c.what;
    }
  }
  // a pattern keyed anew lists again
  dlm::Step pattern = dlm::popup(15, 1, 3);
  pattern.text = "two*";
  DialogueRun run = run_dialogue([&] { return raster("C:\\A", "*.tif"); }, {pattern, dlm::popup(15, 9, 4)}, service());
  EXPECT_EQ(run.returned, 0);
  EXPECT_STREQ(path_out.data(), "C:\\A\\two.tif");
  EXPECT_STREQ(pattern_out.data(), "two*");
  // the directory window's ways out
  EXPECT_EQ(run_dialogue([&] { return C_flut_fsaccess("C:\\A", path_out.data()); }, {dlm::popup(16, 7, 4)}, service())
                .returned,
            -1);
  EXPECT_EQ(run_dialogue([&] { return C_flut_fsaccess("C:\\A", path_out.data()); }, {dlm::end()}, service()).returned,
            6);
}

}  // namespace
}  // namespace qz::test
