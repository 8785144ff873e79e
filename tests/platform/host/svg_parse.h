// A well-formedness check of the host program's SVG pictures for the tests:
// the document is parsed with expat, and its elements are collected with
// their id and the id of the group they sit in.
//
// Workload: pictures of a few dozen elements.
#pragma once

#include <expat.h>

#include <map>
#include <string>
#include <vector>

namespace qz::test {

struct Svg {
  bool ok = false;                       // well-formed
  std::string error;                     // the parser's message and line when not
  std::string root;                      // name of the root element
  std::vector<std::string> names;        // every element name, in document order
  std::map<std::string, std::string> tag_of;    // id -> element name
  std::map<std::string, std::string> group_of;  // id -> id of the innermost group holding it ("" none)
  std::map<std::string, std::string> text_of;   // id -> character data of a text element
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
  } st;
  XML_Parser p = XML_ParserCreate("UTF-8");
  XML_SetUserData(p, &st);
  XML_SetElementHandler(
      p,
      [](void* data, const XML_Char* name, const XML_Char** attrs) {
        auto& s = *static_cast<State*>(data);
        std::string id;
        for (int i = 0; attrs[i] != nullptr; i += 2) {
          if (std::string(attrs[i]) == "id") id = attrs[i + 1];
        }
        if (s.svg.names.empty()) s.svg.root = name;
        s.svg.names.push_back(name);
        if (!id.empty()) {
          s.svg.tag_of[id] = name;
          s.svg.group_of[id] = "";
          for (auto it = s.groups.rbegin(); it != s.groups.rend(); ++it) {
            if (!it->empty()) {
              s.svg.group_of[id] = *it;
              break;
            }
          }
        }
        if (std::string(name) == "g") s.groups.push_back(id);
        if (std::string(name) == "text") s.text_id = id;
      },
      [](void* data, const XML_Char* name) {
        auto& s = *static_cast<State*>(data);
        if (std::string(name) == "g" && !s.groups.empty()) s.groups.pop_back();
        if (std::string(name) == "text") s.text_id.clear();
      });
  XML_SetCharacterDataHandler(p, [](void* data, const XML_Char* chars, int len) {
    auto& s = *static_cast<State*>(data);
    if (!s.text_id.empty()) s.svg.text_of[s.text_id].append(chars, static_cast<std::size_t>(len));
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
