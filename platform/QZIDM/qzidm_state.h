// State of the directory-service stand-in, shared by its source files (not
// part of its interface).
#pragma once

#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "qzidm.h"
#include "qznet_store.h"

namespace qzidm::detail {

using Entry = std::vector<unsigned char>;

// The list held by one list memory.
struct List {
  int kind = 1;
  std::vector<Entry> entries;
};
// A walk over a list.
struct Walk {
  int32_t slot = 0;
  std::size_t at = 0;
};
// The drawing or file list between listm and listc.
struct ModelList {
  bool open = false;
  std::vector<Entry> entries;
};

struct State {
  std::map<int, Volume> volumes;
  std::map<int32_t, List> lists;
  int32_t next_slot = 0;
  std::map<int32_t, Walk> walks;
  int32_t next_walk = 0;
  ModelList models, cmodels;
  std::map<std::string, int32_t> connections;  // host -> connection number
  int32_t connection_count = 0;
  std::map<int, int> sockets;                  // counterpart volume -> open sockets
  std::deque<WindowAnswer> windows;
  std::vector<Call> log;
  std::map<Family, std::map<int, int>> faults;  // family -> call number -> answer
  std::map<Family, int> counts;                 // calls of the family so far
};
State& st();

void log(const char* name, std::initializer_list<std::string> args);
// The injected answer of the next call of a family, when one is due.
std::optional<int> injected(Family family);
const Volume* volume(int id);
// A zero-terminated text of at most `width` bytes at `offset` of a record.
std::string text_at(const void* record, std::size_t offset, std::size_t width);
// Writes a text zero-padded into a field of `width` bytes (cut to width - 1).
void put_text(void* record, std::size_t offset, std::size_t width, std::string_view text);
// Entries of stored drawings and files.
Entry native_entry(int vol, const std::string& group, const std::string& user,
                   const qznet::detail::Stored& s);
Entry directory_entry(int vol, const std::string& directory, const qznet::detail::Stored& s);

}  // namespace qzidm::detail
