// Raster library stand-in: the per-model work file and its deletion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qz2r01.h"
#include "support/scratch_folder.h"

namespace {

// Makes, finds and deletes per-model work files in a scratch folder. The raster library keeps its
// work directory and its list of deletions between calls, so the fixture resets it before and
// after a test, and a test must hand over the folder before it can make a file. A deletion answers
// 0 when the file went and 1 when nothing was deleted.
class RasterWorkFile : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::raster::reset();
    directory_ = qz::test::make_scratch_folder("qz_raster_");
  }
  void TearDown() override {
    qz::test::remove_scratch_folder(directory_);
    qz::raster::reset();
  }
  std::filesystem::path directory_;
};

TEST_F(RasterWorkFile, DeletesTheModelsFileOnly) {
  qz::raster::set_work_directory(directory_.string());
  ASSERT_TRUE(qz::raster::make_work_file(3, "image of model 3"));
  ASSERT_TRUE(qz::raster::make_work_file(4, "image of model 4"));
  const std::filesystem::path three = qz::raster::work_file(3), four = qz::raster::work_file(4);
  EXPECT_EQ(three.parent_path(), directory_);
  // The text is 16 characters long, so the file holds it with no terminator or line end added.
  EXPECT_EQ(std::filesystem::file_size(three), 16u);
  EXPECT_EQ(C_raster_delworkfile(3), 0);
  EXPECT_FALSE(std::filesystem::exists(three));
  EXPECT_TRUE(std::filesystem::exists(four));
  EXPECT_EQ(C_raster_delworkfile(3), 1) << "already gone";
  // One entry for two calls: the deletion that found no file is not recorded.
  EXPECT_EQ(qz::raster::deleted(), std::vector<int>{3});
}

TEST_F(RasterWorkFile, NoDirectoryOrNoModelMeansNoFile) {
  EXPECT_EQ(qz::raster::work_file(1), "");
  EXPECT_FALSE(qz::raster::make_work_file(1, "x"));
  EXPECT_EQ(C_raster_delworkfile(1), 1);
  qz::raster::set_work_directory(directory_.string());
  // The directory is set by now, so these refusals come from the model number alone.
  for (int bad : {0, -1, 1024, 1 << 30}) {
    EXPECT_EQ(qz::raster::work_file(bad), "") << bad;
    EXPECT_EQ(C_raster_delworkfile(bad), 1) << bad;
  }
  // A directory where the work file should be is not removed.
  std::filesystem::create_directories(qz::raster::work_file(5));
  EXPECT_EQ(C_raster_delworkfile(5), 1);
  EXPECT_TRUE(std::filesystem::is_directory(qz::raster::work_file(5)));
  EXPECT_TRUE(qz::raster::deleted().empty());
}

}  // namespace
