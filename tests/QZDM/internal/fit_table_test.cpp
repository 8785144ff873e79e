// Tests of the limits-and-fits table reader on small files of a test drive:
// the read results, keys, quoted and plain deviations, validation, repeated
// class names, comments, the 50-entry limits, the end of reading at a third
// block, line ends and over-long lines, and damaged files. The reader and
// its table are hidden in the library, so this program compiles them in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "QZDM/fits_drive.h"
#include "QZDM/internal/fit_table.h"
#include "qzincl_qzfile.h"
#include "winkrnl.h"

namespace {

namespace fits = qz::dm::fits;

// The block index s is 0 for the first DIM block of the file and 1 for the second; class index c
// and bound index k also count from 0. The accessors look into the one table that C_read_table
// fills, so they show the result of the latest read() only.
class FitTable : public ::testing::Test {
 protected:
  // Writes the file's bytes as T:\FITS.TBL and names it in QZFILE; reads.
  int read(const std::string& bytes) {
    drive_.write(bytes);
    return C_read_table();
  }
  static const fits::SubTable& sub(int s) { return fits::table().sub[static_cast<std::size_t>(s)]; }
  // The view ends at the first zero byte and points into the table itself, so take it after the
  // read it is meant to check; an entry without a value compares equal to "".
  static std::string_view name(int s, int c) { return sub(s).names[static_cast<std::size_t>(c)].data(); }
  static std::string_view bound(int s, int k) { return sub(s).bounds[static_cast<std::size_t>(k)].data(); }
  static std::string_view upper(int s, int c, int k) {
    return sub(s).cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)].upper.data();
  }
  static std::string_view lower(int s, int c, int k) {
    return sub(s).cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)].lower.data();
  }
  static int dims(int s) { return fits::table().dim_cnt[static_cast<std::size_t>(s)]; }
  // Unlike dim_cnt, which is a count, tol_cnt is the index of the last class: a block with one
  // class gives 0, one with fifty gives 49.
  static int last(int s) { return fits::table().tol_cnt[static_cast<std::size_t>(s)]; }
  qz::test::FitsDrive drive_;
};

// A shaft block that makes a file of one hole block complete.
const std::string kShafts = "DIM  /10\nh6  U/0\n    L/-9\n";

// The three results of the reader: 2 when the file cannot be found, 1 when it does not hold two
// blocks with classes, 0 when the table is complete.
TEST_F(FitTable, ResultsForMissingOneBlockAndTheSample) {
  qz::qzfile::set_fits_table_path("T:\\NONE.TBL");
  EXPECT_EQ(C_read_table(), 2);
  EXPECT_EQ(read("DIM  /10,20\nH7  U/+15,+21\n"), 1);
  EXPECT_EQ(read("DIM  /10\nH7  U/+15\nDIM  /10\n"), 1) << "a block without classes";

  // Binary mode hands the sample's line ends to the reader unchanged.
  std::ifstream in(QZ_FITS_SAMPLE, std::ios::binary);
  const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(sample.empty());
  ASSERT_EQ(read(sample), 0);
  EXPECT_EQ(dims(0), 6);
  EXPECT_EQ(last(0), 2);
  EXPECT_EQ(dims(1), 6);
  EXPECT_EQ(last(1), 2);
  EXPECT_EQ(bound(0, 4), "30");
  EXPECT_EQ(bound(0, 5), "50");
  EXPECT_EQ(name(0, 0), "H7");
  EXPECT_EQ(upper(0, 0, 5), "+25") << "upper continuation line";
  EXPECT_EQ(lower(0, 0, 5), "0");
  EXPECT_EQ(name(0, 2), "JS7");
  EXPECT_EQ(upper(0, 2, 5), "&12") << "comment after the data";
  EXPECT_EQ(lower(0, 2, 0), "");
  EXPECT_EQ(name(1, 0), "h6");
  EXPECT_EQ(lower(1, 0, 4), "-13") << "lower continuation line";
  // Quotes are stored as part of the deviation, not stripped.
  EXPECT_EQ(upper(1, 2, 0), "\"+3\"");
  EXPECT_EQ(upper(1, 2, 2), "&4.5");
}

TEST_F(FitTable, KeysAndTags) {
  // Of the six class lines only H7 and H8X are kept. H7ABC/+1 has no U or L tag before its slash,
  // 7H starts with a digit, X is no tag, and G6 has no slash after its U.
  ASSERT_EQ(read("DIM  /10\n H7 U/+15\nH7ABC/+1\nH8X U/+2\n7H  U/+3\nG7  X/+4\nG6  U+5\n" + kShafts), 0);
  EXPECT_EQ(last(0), 1);
  EXPECT_EQ(name(0, 0), "H7") << "leading blank skipped";
  EXPECT_EQ(upper(0, 0, 0), "+15");
  EXPECT_EQ(name(0, 1), "H8X");
  EXPECT_EQ(upper(0, 1, 0), "+2");
}

TEST_F(FitTable, FieldValues) {
  struct Case {
    std::string field;
    std::string stored;
  };
  // An unquoted value ends at the first blank and is cut to ten characters; a quoted one keeps its
  // blanks and has ten characters between the quotes. A wrong character or an open quote empties
  // the whole field, so "+1x" does not become "+1".
  const Case cases[] = {
      {"+15", "+15"},
      {"   -9", "-9"},
      {"+12 junk", "+12"},
      {"+1234567890123", "+123456789"},
      {"\"+3 -1\"", "\"+3 -1\""},
      {"\"+1234567890123\"", "\"+123456789\""},
      {"\"+12", ""},
      {"+1x", ""},
      {"\"abc\"", ""},
      {"&7.5", "&7.5"},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    // The tested field comes first, so the +7 behind it shows that even an open quote does not
    // swallow the comma.
    ASSERT_EQ(read("DIM  /10,20\nH7  U/" + c.field + ",+7\n" + kShafts), 0) << c.field;
    EXPECT_EQ(upper(0, 0, 0), c.stored) << c.field;
    EXPECT_EQ(upper(0, 0, 1), "+7") << "the next field stays in place after " << c.field;
  }
}

TEST_F(FitTable, RefusedBoundsKeepTheirPosition) {
  // Refused and empty bounds still count, which keeps deviations in their columns: +4 is the
  // fourth value and must stay at index 3, beside 10.5. The last bound is cut to ten characters.
  ASSERT_EQ(read("DIM  /3,x6,,10.5,12345678901234\nH7  U/a,b,c,+4\n" + kShafts), 0);
  EXPECT_EQ(dims(0), 5);
  EXPECT_EQ(bound(0, 0), "3");
  EXPECT_EQ(bound(0, 1), "");
  EXPECT_EQ(bound(0, 2), "");
  EXPECT_EQ(bound(0, 3), "10.5");
  EXPECT_EQ(bound(0, 4), "1234567890");
  EXPECT_EQ(upper(0, 0, 3), "+4");
}

TEST_F(FitTable, RepeatedNameIsIgnoredWithItsLowerLine) {
  // The second H7 must take its L/-99 line down with it; otherwise that line would overwrite the
  // first H7's lower deviation 0. A later H7 line tagged L is dropped in the same way.
  ASSERT_EQ(read("DIM  /10\nH7  U/+15\n    L/0\nH7  U/+99\n    L/-99\nH7  L/-5\n" + kShafts), 0);
  EXPECT_EQ(last(0), 0);
  EXPECT_EQ(upper(0, 0, 0), "+15");
  EXPECT_EQ(lower(0, 0, 0), "0");
  // The same name in the other block is a class of its own.
  ASSERT_EQ(read("DIM  /10\nH7  U/+15\nDIM  /10\nH7  L/-3\n"), 0);
  EXPECT_EQ(lower(1, 0, 0), "-3");
}

TEST_F(FitTable, CommentsAndLinesBeforeTheFirstBlock) {
  // H6 stands before any block and is dropped. A star ends the data wherever it stands, even
  // directly after a value, so neither ,30 nor +30 is read.
  ASSERT_EQ(read("H6  U/+1\n* DIM  /1\nDIM  /10,20 * ,30\n*H8  U/+2\nH7  U/+15,+21*,+30\n" + kShafts), 0);
  EXPECT_EQ(dims(0), 2);
  EXPECT_EQ(last(0), 0);
  EXPECT_EQ(name(0, 0), "H7");
  EXPECT_EQ(upper(0, 0, 1), "+21");
}

TEST_F(FitTable, FiftyBoundsAndClassesAtMost) {
  std::string bounds = "DIM  /1";
  for (int k = 2; k <= 40; ++k) bounds += "," + std::to_string(k);
  // The continuation line brings 41 to 51, so the limit of 50 is passed in the middle of a line
  // and only 51 is lost.
  bounds += "\n     /41";
  for (int k = 42; k <= 51; ++k) bounds += "," + std::to_string(k);
  std::string file = bounds + "\n";
  // The padding keeps the tag in the fifth column for names of two and three characters. The 51st
  // class, A50, finds no room.
  for (int c = 0; c < 51; ++c) file += "A" + std::to_string(c) + (c < 10 ? "  " : " ") + "U/+" + std::to_string(c) + "\n";
  ASSERT_EQ(read(file + kShafts), 0);
  EXPECT_EQ(dims(0), 50);
  EXPECT_EQ(bound(0, 49), "50");
  EXPECT_EQ(last(0), 49);
  EXPECT_EQ(name(0, 49), "A49");
}

TEST_F(FitTable, DeviationsBeyondTheBoundsAreDropped) {
  // With two bounds, both the third value on a line and the continuation line after a full row
  // have no column to go to.
  ASSERT_EQ(read("DIM  /10,20\nH7  U/+1,+2,+3\n     /+4\n    L/-1,-2,-3\n" + kShafts), 0);
  EXPECT_EQ(upper(0, 0, 1), "+2");
  EXPECT_EQ(lower(0, 0, 1), "-2");
  EXPECT_EQ(upper(0, 1, 0), "") << "nothing spills into the next class row";
}

TEST_F(FitTable, ThirdBlockEndsTheReading) {
  // The third DIM line stops the reader without an error; k6 must not be added to the shaft block.
  ASSERT_EQ(read("DIM  /10\nH7  U/+15\n" + kShafts + "DIM  /5\nk6  U/+9\n"), 0);
  EXPECT_EQ(dims(1), 1);
  EXPECT_EQ(last(1), 0);
  EXPECT_EQ(name(1, 0), "h6");
}

TEST_F(FitTable, CrlfReadsLikeLf) {
  std::string lf = "DIM  /10,20\nH7  U/+15,\"+2 \"\n    L/0,0\n" + kShafts;
  std::string crlf;
  // A carriage return left on the line would show up in the last value, as "0\r" for the lower
  // deviation.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_EQ(read(crlf), 0);
  EXPECT_EQ(upper(0, 0, 1), "\"+2 \"");
  EXPECT_EQ(lower(0, 0, 1), "0");
  EXPECT_EQ(dims(1), 1);
}

TEST_F(FitTable, LongLineIsCutAndItsTailNotReadAsALine) {
  // A 700-byte line: its first 639 bytes are a class line, and the tail
  // from byte 640 on would be a class line of its own if it were read.
  std::string line = "H7  U/+15";
  // Blanks fill the class line to exactly 639 bytes, so G7 starts at the first byte that is cut
  // off.
  line.resize(639, ' ');
  std::string tail = "G7  U/+1";
  tail.resize(700 - 639, ' ');
  ASSERT_EQ(read("DIM  /10\n" + line + tail + "\n" + kShafts), 0);
  EXPECT_EQ(last(0), 0);
  EXPECT_EQ(upper(0, 0, 0), "+15");
}

TEST_F(FitTable, DamagedFilesAreSurvived) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded zero bytes; a plain literal would end at the first one.
  const std::string cases[] = {
      std::string(),
      "DIM  /10\nH7  U/+1"s,  // cut inside a line
      "DIM  /1\0\0,2\nH\0  U/+1\n"s,
      std::string(5000, ','),
      "DIM  /" + std::string(3000, ',') + "\nH7  U/" + std::string(3000, ',') + "\n",
      "\xff\xfe\x80/\"\"\"\n     /\"\n    L/\"\n"s,
  };
  for (const std::string& c : cases) {
    EXPECT_EQ(read(c), 1) << c.size();
    // The 3000 commas would push the count far past the table if each were counted. The class
    // limit is one lower because last() is an index.
    EXPECT_LE(dims(0), fits::kSizes);
    EXPECT_LE(last(0), fits::kClasses - 1);
  }
}

TEST(FitCheck, Kinds) {
  struct Case {
    int kind;
    const char* text;
    int result;
  };
  // Result 0 accepts the text. An empty name passes while a null pointer is refused, bounds allow
  // neither sign nor exponent, and an unknown kind such as 4 refuses everything it is given here.
  const Case cases[] = {
      {1, "H7", 0},  {1, "js6", 0}, {1, "7H", 1},   {1, "H-7", 1}, {1, "", 0},     {2, "10.5", 0},
      {2, "1e3", 1}, {2, "-3", 1},  {3, "+1 -2", 0}, {3, "&\".", 0}, {3, "+1a", 1}, {4, "1", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(C_check_string(c.kind, c.text), c.result) << c.kind << " " << c.text;
  EXPECT_EQ(C_check_string(1, nullptr), 1);
}

TEST(FitPath, FieldWithoutZeroByteEndsAtItsLastByte) {
  // Sixty characters fill the 50-byte field completely and leave no zero byte, so reading the path
  // back must stop at the field's length or it would run on into the flag.
  qz::qzfile::set_fits_table_path(std::string(60, 'A'));
  EXPECT_EQ(qz::qzfile::fits_table_path(), std::string(50, 'A'));
  EXPECT_EQ(QZFILE.bytes(qz::qzfile::kSystemFlagByte, 1)[0], 0) << "the flag after the field is untouched";
}

}  // namespace
