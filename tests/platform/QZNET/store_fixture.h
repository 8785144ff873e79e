// Fixture of the storage and directory stand-in tests: a fresh temporary
// folder holding drive D (a drive-style host "WSRV" through the drive map),
// the "/" of a slash-style host "USRV" and the store of a counterpart host
// "JSRV"; helpers that make drawing files in the stored layout and store
// them through the storage calls.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qznet.h"
#include "support/qz_fixture.h"
#include "support/scratch_folder.h"
#include "winkrnl.h"

namespace qz::test {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

// What a drawing file's parameter block says.
struct DrawingFacts {
  char security = '1';
  char attribute = ' ';
  char raster = ' ';
  char plot = 'N';
  std::string password = "        ";
  std::string text = "A TEST DRAWING";
  std::string updater = "ALICE   ";
  int payload_words = 8;  // header and data words after the block
};

// A drawing file in the stored layout (big-endian).
inline Bytes drawing_bytes(const DrawingFacts& f = {}) {
  const int words = f.payload_words;
  const uint32_t total = 424 + 4u * static_cast<uint32_t>(words);
  Bytes b(total, 0);
  auto be = [&](std::size_t at, uint32_t v) {
    b[at] = static_cast<unsigned char>(v >> 24);
    b[at + 1] = static_cast<unsigned char>(v >> 16);
    b[at + 2] = static_cast<unsigned char>(v >> 8);
    b[at + 3] = static_cast<unsigned char>(v);
  };
  be(0, total);
  be(4, 400);
  be(8, static_cast<uint32_t>(words / 2 + 1));
  be(12, static_cast<uint32_t>(words - words / 2 + 1));
  unsigned char* block = b.data() + 20;
  std::memset(block + 84, ' ', 100);
  std::memcpy(block + 8, f.password.data(), 8);
  block[64] = static_cast<unsigned char>(f.plot);
  block[65] = static_cast<unsigned char>(f.security);
  block[66] = static_cast<unsigned char>(f.attribute);
  block[67] = static_cast<unsigned char>(f.raster);
  std::memcpy(block + 84, f.text.data(), std::min<std::size_t>(f.text.size(), 100));
  std::memcpy(block + 204, f.updater.data(), 8);
  for (int i = 0; i < words; ++i) be(424 + 4u * static_cast<std::size_t>(i), 0x01020300u + static_cast<uint32_t>(i));
  return b;
}

// A drawing file whose block carries the given security byte, attribute
// byte, the byte after it and password; the rest as DrawingFacts has it.
inline Bytes flagged_drawing(char security, char attribute = ' ', char raster = ' ',
                             const char* password = "        ") {
  DrawingFacts f;
  f.security = security;
  f.attribute = attribute;
  f.raster = raster;
  f.password = password;
  return drawing_bytes(f);
}

inline Bytes read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const fs::path& p, const Bytes& b) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A 20-byte blank-padded drawing name.
inline std::string name20(const std::string& n) {
  std::string s = n;
  s.resize(20, ' ');
  return s;
}

class StoreFixture : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    std::string tmpl = qz::test::scratch_template("qznet");
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    base = tmpl;
    fs::create_directories(base / "d");
    fs::create_directories(base / "u");
    fs::create_directories(base / "j");
    qzk::DriveConfig d;
    d.letter = 'D';
    d.root = (base / "d").string();
    qzk::map_drive(d);
    qznet::HostConfig w;
    w.name = "WSRV";
    w.home_drive = 'D';
    qznet::set_host(w);
    qznet::HostConfig u;
    u.name = "USRV";
    u.style = qznet::Style::slash;
    u.root = (base / "u").string();
    qznet::set_host(u);
    qznet::HostConfig j;
    j.name = "JSRV";
    j.style = qznet::Style::counterpart;
    j.root = (base / "j").string();
    qznet::set_host(j);
    qznet::start_calls();  // the storage tests read the call log
  }
  void TearDown() override {
    CleanState::TearDown();
    fs::remove_all(base);
  }

  // Stores whole bytes as a drawing; the close's result.
  int store(const char* host, const char* path, const char* group, const char* user,
            const std::string& name, const Bytes& bytes) {
    char attrs[10] = {'N', '1', ' ', ' ', '.', '.', '.', '.', '.', '.'};
    int32_t h = 0;
    const int r = C_dwg_open(host, path, group, user, name20(name).c_str(), 1, attrs, 1,
                             static_cast<int>(bytes.size()), &h);
    if (r != 0) return r;
    int32_t written = 0;
    C_dwg_write(h, bytes.data(), static_cast<int>(bytes.size()), &written);
    return C_dwg_close(h);
  }

  // Reads a stored drawing whole (empty when it cannot be opened).
  Bytes load(const char* host, const char* path, const char* group, const char* user,
             const std::string& name) {
    char attrs[10] = {};
    int32_t h = 0;
    if (C_dwg_open(host, path, group, user, name20(name).c_str(), 2, attrs, 2, 1, &h) != 0) return {};
    int32_t size = 0;
    C_dwg_seek(h, 2, 0, &size);
    C_dwg_seek(h, 0, 0, &size);
    int32_t end = 0;
    C_dwg_seek(h, 2, 0, &end);
    C_dwg_seek(h, 0, 0, &size);
    Bytes b(static_cast<std::size_t>(end));
    int32_t got = 0;
    EXPECT_EQ(C_dwg_read(h, b.data(), end, &got), 0);
    EXPECT_EQ(C_dwg_close(h), 0);
    return b;
  }

  fs::path base;
};

}  // namespace qz::test
