// Fuzz target of the login list of a counterpart host (the storage
// stand-in's read_logins, through C_rpr_pnew and the login lookup
// C_rpr_fnuid): the logins it admits must be exactly those of a plain
// reading of the list, written here from the form the list is written in:
// one login a line ("\n" ends a line), "ID<tab>PASSWORD", the ID of 1 to 8
// characters and not blank alone, the password of at most 8, neither
// holding a tab or a carriage return; IDs and passwords compare
// blank-padded to 8. Any other line admits no one.
//
// Input: the login list and the query text, split as fuzz_input.h splits
// files; each query line is "ID<tab>PASSWORD" (at most 16 lines), and every
// login of the plain reading is asked as well.
//
// Workload: lists of a few hundred bytes; one read of the list per input.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "qznet.h"

namespace {

std::vector<std::string_view> lines_of(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t end = std::min(s.find('\n', at), s.size());
    out.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::string padded8(std::string_view s) {
  std::string p(s.substr(0, 8));
  p.resize(8, ' ');
  return p;
}

// The logins of the plain reading, blank-padded.
std::vector<std::pair<std::string, std::string>> plain_logins(std::string_view list) {
  std::vector<std::pair<std::string, std::string>> logins;
  for (std::string_view line : lines_of(list)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, tab), password = line.substr(tab + 1);
    if (id.empty() || id.size() > 8 || password.size() > 8) continue;
    if (id.find_first_not_of(' ') == std::string_view::npos) continue;
    if (line.substr(tab + 1).find_first_of("\t\r") != std::string_view::npos || id.find('\r') != std::string_view::npos)
      continue;
    logins.emplace_back(padded8(id), padded8(password));
  }
  return logins;
}

// A text as the lookup takes it from a C string: up to its zero byte, its
// first 8 characters, blank-padded.
std::string asked(std::string_view s) { return padded8(s.substr(0, s.find('\0'))); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    const std::string r = qz::fuzz::scratch_root() + "/jlist";
    std::filesystem::create_directories(r);
    qznet::HostConfig h;
    h.name = "JLIST";
    h.style = qznet::Style::counterpart;
    h.root = r;
    qznet::set_host(h);
    return r;
  }();
  const std::uint8_t* p = data;
  const auto files = qz::fuzz::split_files(p, data + size, 2);
  const std::string_view list(reinterpret_cast<const char*>(files[0].data()), files[0].size());
  const std::string_view queries(reinterpret_cast<const char*>(files[1].data()), files[1].size());
  if (std::FILE* f = std::fopen((root + "/LOGINS").c_str(), "wb")) {
    if (!list.empty()) std::fwrite(list.data(), 1, list.size(), f);
    std::fclose(f);
  } else {
    std::abort();
  }
  if (C_rpr_pnew("JLIST", "") != 0) qz::fuzz::finding("the login list was not read");
  const auto logins = plain_logins(list);

  std::vector<std::pair<std::string, std::string>> asks;
  for (std::string_view line : lines_of(queries)) {
    if (asks.size() >= 16) break;
    const std::size_t tab = line.find('\t');
    const std::string_view id = line.substr(0, tab);
    const std::string_view pw = tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
    asks.emplace_back(std::string(id.substr(0, id.find('\0'))), std::string(pw.substr(0, pw.find('\0'))));
  }
  for (std::size_t i = 0; i < logins.size() && i < 16; ++i) asks.push_back(logins[i]);

  for (const auto& [id, pw] : asks) {
    bool known = false;
    for (const auto& [lid, lpw] : logins) known = known || (lid == asked(id) && lpw == asked(pw));
    const int r = C_rpr_fnuid("JLIST", "", id.c_str(), pw.c_str(), "");
    if (r != (known ? 0 : 4))
      qz::fuzz::finding("login \"%s\": %d where the list's plain reading %s it", id.c_str(), r, known ? "admits" : "refuses");
  }
  qznet::clear_calls();
  return 0;
}
