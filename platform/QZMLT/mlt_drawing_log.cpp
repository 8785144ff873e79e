// Table of open models stand-in: the drawing log (creation and last
// update) and the drawing text that the table keeps for each model, as the
// drawing call leaves them.
//
// Workload: a few reads per drawing information file.
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "qzmlt.h"

namespace {
struct LogEntry {
  std::array<char, 8> date{};  // YYYYDDD and a zero
  std::array<char, 5> time{};  // HHMM and a zero
};
std::map<std::pair<int, int>, LogEntry> g_log;  // by (model, which)
std::map<int, std::string> g_text;             // by model
}  // namespace

extern "C" int C_mltmi_drmlog(int mode, int m, int which, char* work, char* time, char* date, char* work2) {
  if (date != nullptr) date[0] = '\0';
  if (time != nullptr) time[0] = '\0';
  if (work != nullptr) std::memset(work, 0, 8);
  if (work2 != nullptr && work2 != work) std::memset(work2, 0, 8);
  if (mode != 0 || (which != 0 && which != 1) || !qz::mlt::is_open(m)) return 1;
  const auto it = g_log.find({m, which});
  if (it == g_log.end()) return 1;
  if (date != nullptr) std::memcpy(date, it->second.date.data(), it->second.date.size());
  if (time != nullptr) std::memcpy(time, it->second.time.data(), it->second.time.size());
  return 0;
}

extern "C" int C_mltmi_drmtxt(int mode, int m, char* text) {
  if (text == nullptr) return 1;
  text[0] = '\0';
  if (mode != 0 || !qz::mlt::is_open(m)) return 1;
  const auto it = g_text.find(m);
  if (it != g_text.end()) std::snprintf(text, 100, "%s", it->second.c_str());
  return 0;
}

namespace qz::mlt {
void set_drawing_log(int m, int which, int year, int day_of_year, int hour, int minute) {
  LogEntry e;
  std::snprintf(e.date.data(), e.date.size(), "%04d%03d", year % 10000, day_of_year % 1000);
  std::snprintf(e.time.data(), e.time.size(), "%02d%02d", hour % 100, minute % 100);
  g_log[{m, which}] = e;
}
void set_drawing_text(int m, const char* text) { g_text[m] = std::string(text != nullptr ? text : "").substr(0, 99); }
void reset_drawing_log() {
  g_log.clear();
  g_text.clear();
}
}  // namespace qz::mlt
