// A well-formedness check of the host program's SVG pictures for the tests:
// the document is parsed with expat, and its elements are collected with
// their id, their attributes and the id of the group they sit in; a text
// element's pieces (its tspans) with their class and characters.
//
// Workload: pictures of a few dozen elements.
#pragma once

#include <expat.h>

#include <map>
#include <string>
#include <vector>

namespace qz::test {

// One piece of a text element: the characters of one tspan (or those
// outside any), its class attribute and whether it starts a line (a tspan
// right inside the text element; the pieces of a line are tspans inside
// it).
struct SvgTextPiece {
  std::string cls, text;
  bool line_start = false;
};

struct Svg {
  bool ok = false;                       // well-formed
  std::string error;                     // the parser's message and line when not
  std::string root;                      // name of the root element
  std::vector<std::string> names;        // every element name, in document order
  std::map<std::string, std::string> tag_of;    // id -> element name
  std::map<std::string, std::string> group_of;  // id -> id of the innermost group holding it ("" none)
  std::map<std::string, std::string> text_of;   // id -> character data of a text element
  std::map<std::string, std::map<std::string, std::string>> attrs_of;  // id -> its attributes
  std::map<std::string, std::string> root_attrs;                       // attributes of the root
  std::map<std::string, std::vector<SvgTextPiece>> pieces_of;          // text id -> its pieces
  // The lines of a text element: the characters of its pieces, a new line at
  // each piece that starts one.
  std::vector<std::string> lines_of(const std::string& id) const {
    std::vector<std::string> lines;
    const auto it = pieces_of.find(id);
    if (it == pieces_of.end()) return lines;
    for (const auto& p : it->second) {
      if (p.line_start || lines.empty()) lines.emplace_back();
      lines.back() += p.text;
    }
    return lines;
  }
  // The characters of the pieces of class `cls` of a text element, joined.
  std::string pieces(const std::string& id, const std::string& cls) const {
    std::string s;
    const auto it = pieces_of.find(id);
    if (it == pieces_of.end()) return s;
    for (const auto& p : it->second) {
      if (p.cls == cls) s += p.text;
    }
    return s;
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& s : names) n += s == name;
    return n;
  }
};

inline Svg parse_svg(const std::string& doc) {
  struct State {
    Svg svg;
    std::vector<std::string> groups;  // ids of the open groups
    std::string text_id;              // id of the open text element
    int tspans = 0;                   // tspans open inside it
  } st;
  XML_Parser p = XML_ParserCreate("UTF-8");
  XML_SetUserData(p, &st);
  XML_SetElementHandler(
      p,
      [](void* data, const XML_Char* name, const XML_Char** attrs) {
        auto& s = *static_cast<State*>(data);
        std::string id, cls;
        std::map<std::string, std::string> all;
        for (int i = 0; attrs[i] != nullptr; i += 2) {
          all[attrs[i]] = attrs[i + 1];
          if (std::string(attrs[i]) == "id") id = attrs[i + 1];
          if (std::string(attrs[i]) == "class") cls = attrs[i + 1];
        }
        if (s.svg.names.empty()) {
          s.svg.root = name;
          s.svg.root_attrs = all;
        }
        s.svg.names.push_back(name);
        if (!s.text_id.empty() && std::string(name) == "tspan") {
          s.svg.pieces_of[s.text_id].push_back({cls, "", s.tspans++ == 0});
        }
        if (!id.empty()) {
          s.svg.tag_of[id] = name;
          s.svg.attrs_of[id] = all;
          s.svg.group_of[id] = "";
          for (auto it = s.groups.rbegin(); it != s.groups.rend(); ++it) {
            if (!it->empty()) {
              s.svg.group_of[id] = *it;
              break;
            }
          }
        }
        if (std::string(name) == "g") s.groups.push_back(id);
        if (std::string(name) == "text") {
          s.text_id = id;
          s.tspans = 0;
        }
      },
      [](void* data, const XML_Char* name) {
        auto& s = *static_cast<State*>(data);
        if (std::string(name) == "g" && !s.groups.empty()) s.groups.pop_back();
        if (std::string(name) == "text") s.text_id.clear();
        // Characters after a piece ends belong to a piece of their own.
        if (std::string(name) == "tspan" && !s.text_id.empty()) {
          s.svg.pieces_of[s.text_id].push_back({});
          --s.tspans;
        }
      });
  XML_SetCharacterDataHandler(p, [](void* data, const XML_Char* chars, int len) {
    auto& s = *static_cast<State*>(data);
    if (s.text_id.empty()) return;
    s.svg.text_of[s.text_id].append(chars, static_cast<std::size_t>(len));
    auto& pieces = s.svg.pieces_of[s.text_id];
    if (pieces.empty()) pieces.push_back({});
    pieces.back().text.append(chars, static_cast<std::size_t>(len));
  });
  if (XML_Parse(p, doc.data(), static_cast<int>(doc.size()), 1) == XML_STATUS_ERROR) {
    st.svg.error = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
                   std::to_string(XML_GetCurrentLineNumber(p));
  } else {
    st.svg.ok = true;
  }
  XML_ParserFree(p);
  return st.svg;
}

}  // namespace qz::test
