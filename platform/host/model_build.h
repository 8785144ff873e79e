// Element-building steps of a drawing model, through the model-interface
// stand-in: the model-header element, views, details, points, lines,
// circles, arcs, texts (with their parameters and subtype), multi-lines,
// sets, dimension sets, attributes, model-header tables, the work-station
// element with its saved windows and screens, and an element's header
// values (line style, width, colour, end marks); and raw access to an open
// model's arrays for the steps that the model interface has no call for
// (holder chains, list records).
//
// The host program builds the model of a scenario here and the tests' model
// builder is made of these steps, so that the two never build models
// differently. A step the model interface refuses is reported through the
// fault handler (the tests make it a test failure) and answers {model, 0}.
//
// Header-only, so that every test program that builds models has it without
// linking anything more. Workload: models of up to a few hundred elements,
// one interface call or two per step.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qztypes.h"
#include "qzvmi1.h"

namespace qz::host {

// Raw access to any open model's arrays (1-based). Reads outside the arrays
// answer 0 and writes there do nothing.
struct RawModel {
  int model;  // model number
  ModelSlot& slot() const { return *MD.slot(model); }
  WordBlock<64>& words() const { return *qz::mlt::model_words(model); }
  std::int32_t h(std::int64_t i) const {
    const ModelSlot& s = slot();
    return (s.header_block && i >= 1 && i <= static_cast<std::int64_t>(s.header_capacity)) ? s.header_block[i - 1] : 0;
  }
  std::int32_t d(std::int64_t i) const {
    const ModelSlot& s = slot();
    return (s.data_block && i >= 1 && i <= static_cast<std::int64_t>(s.data_capacity)) ? s.data_block[i - 1] : 0;
  }
  void set_d(std::int64_t i, std::int32_t v) const {
    ModelSlot& s = slot();
    if (s.data_block && i >= 1 && i <= static_cast<std::int64_t>(s.data_capacity)) s.data_block[i - 1] = v;
  }
  void set_h(std::int64_t i, std::int32_t v) const {
    ModelSlot& s = slot();
    if (s.header_block && i >= 1 && i <= static_cast<std::int64_t>(s.header_capacity)) s.header_block[i - 1] = v;
  }
  int type(std::int32_t e) const { return static_cast<std::int16_t>((static_cast<std::uint32_t>(h(e)) >> 16) & 0xFFFF); }
  std::int32_t header_end() const { return words().word(4); }
  std::int32_t data_end() const { return words().word(2); }
  bool live(std::int32_t e) const {
    return e >= 1 && (e - 1) % 12 == 0 && e < header_end() && type(e) != 0 && h(e + 7) != 0;
  }
  // Payload double r of the record at data index `rec` (words rec + 2 + 2r
  // and the next); writes outside the array do nothing.
  void set_real(std::int32_t rec, std::int64_t r, double v) const {
    std::int32_t w[2];
    std::memcpy(w, &v, sizeof v);
    set_d(rec + 2 + 2 * r, w[0]);
    set_d(rec + 3 + 2 * r, w[1]);
  }
  // Entries of a list record (count at payload word 0), within the record's
  // length and the data array: a damaged length word of millions reads no
  // word past the array's end.
  std::vector<std::int32_t> list(std::int32_t rec) const {
    std::vector<std::int32_t> out;
    if (rec < 1 || d(rec) < 3) return out;
    const std::int64_t in_array = static_cast<std::int64_t>(slot().data_capacity) - (std::int64_t{rec} + 2);
    const std::int32_t n = static_cast<std::int32_t>(
        std::min<std::int64_t>({d(rec + 2), std::int64_t{d(rec)} - 3, in_array}));
    for (std::int32_t k = 1; k <= n; ++k) out.push_back(d(rec + 2 + k));
    return out;
  }
  // Snapshot of both arrays and the MODEL words, to prove "nothing written".
  std::vector<std::int32_t> snapshot() const {
    std::vector<std::int32_t> s(words().w, words().w + 64);
    for (std::int32_t i = 1; i < header_end() + 12; ++i) s.push_back(h(i));
    for (std::int32_t i = 1; i < data_end() + 4; ++i) s.push_back(d(i));
    return s;
  }
};

// The header values of an element that a model description may set
// (ElementHeaderValues 3 to 7).
enum class HeaderField { style, width, colour, start_mark, end_mark };

// One viewport of a saved screen: the page shown (0 the main page, n detail
// page n, negative: left out on restore) and its window state.
struct Viewport {
  double page = 0.0, centre_x = 0.0, centre_y = 0.0, rotation = 0.0, scale = 1.0;
};

// Layout of the work-station element's data (type 3017): seven saved
// windows of four reals (centre x, centre y, rotation in radians, scale; a
// scale of 0 or less is undefined) from real 0, then four saved screens of
// 23 reals from real 28 (layout code, the two split fractions times 100,
// four viewports of five reals). 56 data words until a screen is saved,
// 240 after.
inline constexpr int kWorkStationType = 3017;
inline constexpr int kSavedWindows = 7;
inline constexpr int kSavedScreens = 4;
inline constexpr int kWindowReals = 4;
inline constexpr int kScreenFirstReal = 28;
inline constexpr int kScreenReals = 23;
inline constexpr int kScreenViewports = 4;
inline constexpr int kWindowsOnlyWords = 56;
inline constexpr int kWithScreensWords = 240;

// The line record of a line from (x1, y1) to (x2, y2), as stored lines
// run: the unit normal (nx, ny) to the left of the direction, so that the
// direction (ny, -nx) is the unit vector from the first point to the
// second; the distance c (nx x + ny y = c); the parameters t1 of the first
// point and t2 of the second (t = ny x - nx y), so t1 < t2. The points must
// be distinct (the caller checks).
inline std::array<double, 5> line_record(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  const double nx = -dy / len, ny = dx / len;
  return {nx, ny, nx * x1 + ny * y1, ny * x1 - nx * y1, ny * x2 - nx * y2};
}

// Layout of the text record the builder writes (the text services read the
// same): real 0, the height, at payload words 0-1; the packed integer
// parameters (integer 0 the angle in tenths of a degree, integer 5 the
// justification) at word 2; the position at words 3-6; real 1, the
// character width, at words 7-8; the packed word of integers 7 and 8 at
// word 9, whose byte 2 holds a vertical text's padding count; real 2, the
// character spacing, at words 10-11; the bytes from word 16.
inline constexpr int kTextHeadWords = 16;
inline constexpr std::size_t kTextMaxBytes = 516;
inline constexpr int kVerticalTextSubtype = 4;
inline constexpr int kTextPaddingShift = 16;  // the padding count: byte 2 of record word 9

// The text parameters a built text takes beside its position and bytes.
struct TextStyle {
  double height = 0.0;     // real 0, the height of capitals and digits
  double width = 0.0;      // real 1, the character width
  double spacing = 0.0;    // real 2, the spacing after each character
  int angle_tenths = 0;    // integer 0, the angle in tenths of a degree
  int justification = 0;   // integer 5: 0 starts, 1 centred, 4 ends at the position
  int subtype = 0;         // the element's subtype, its code set (4 a vertical text)
};

// Most points of a built multi-line: the working arrays of the functions
// that rebuild multi-lines hold 400.
inline constexpr std::size_t kMaxMultiLinePoints = 400;

// Builds a model through the model-interface stand-in. The model must be
// current; every element goes into the active view or detail.
class ElementBuilder {
 public:
  using FaultHandler = std::function<void(const std::string&)>;

  static constexpr int kModelHeaderType = 3000;  // type of element 1 in these models

  // `on_fault` is told of every refused step; empty: refusals are only
  // counted (faults()).
  explicit ElementBuilder(int model, FaultHandler on_fault = {}) : raw_{model}, on_fault_(std::move(on_fault)) {}

  // Element 1, the model-header element with its 36-word record.
  ElementPointer model_header() { return store_words({kModelHeaderType}, std::vector<std::int32_t>(36, 0)); }
  // A view (3005) with empty chains, made the active view.
  ElementPointer view() {
    ElementPointer v = holder(3005, 0);
    if (v.index != 0 && C_mgoper_activv(&v) != 0) fault("the view could not be made active");
    return v;
  }
  // A detail (3007) with empty chains; made active when `activate`.
  ElementPointer detail(bool activate = false) {
    ElementPointer d = holder(3007, 0);
    if (activate && d.index != 0 && C_mgoper_activd(1, &d) != 0) fault("the detail could not be made active");
    return d;
  }
  // A part instance (3410) with empty chains, a holder of elements that
  // another part owns: outside a part model they may not be changed
  // (C_parts_modelm gives 0). Not made active.
  ElementPointer part_instance() { return holder(3410, 0); }
  // Stores an element with these payload words into the holder (a part
  // instance or a detail) and makes the active detail what it was before.
  ElementPointer store_into(const ElementPointer& holder_element, std::initializer_list<int> head,
                            std::vector<std::int32_t> words) {
    int flag = 0;
    ElementPointer before{};
    C_meqry_getvdt(&flag, &before);
    if (C_mgoper_activd(1, &holder_element) != 0) {
      fault("the holder could not be made the active detail");
      return {raw_.model, 0};
    }
    ElementPointer e = store_words(head, std::move(words));
    if (flag == 1)
      C_mgoper_activd(1, &before);
    else
      C_mgoper_activd(0, &holder_element);
    return e;
  }
  // The same with the payload given as reals.
  ElementPointer store_reals_into(const ElementPointer& holder_element, std::initializer_list<int> head,
                                  const std::vector<double>& reals) {
    std::vector<std::int32_t> words(reals.size() * 2);
    if (!reals.empty()) std::memcpy(words.data(), reals.data(), reals.size() * sizeof(double));
    return store_into(holder_element, head, std::move(words));
  }
  ElementPointer point(double x, double y) { return store_reals({1}, {x, y}); }
  // Line from (x1, y1) to (x2, y2) (line_record). Two equal points make no
  // line (refused).
  ElementPointer line(double x1, double y1, double x2, double y2) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (!(len > 0.0) || !std::isfinite(len)) {
      fault("a line needs two distinct points");
      return {raw_.model, 0};
    }
    const std::array<double, 5> r = line_record(x1, y1, x2, y2);
    return store_reals({2}, std::vector<double>(r.begin(), r.end()));
  }
  ElementPointer circle(double cx, double cy, double r) { return store_reals({3}, {cx, cy, r, 0.0, 6.283185307179586}); }
  // Arc from angle a0 to a1 (radians, counter-clockwise).
  ElementPointer arc(double cx, double cy, double r, double a0, double a1) { return store_reals({3, 1}, {cx, cy, r, a0, a1}); }
  // Text at (x, y) with its height (real 0) and angle (tenths of a degree,
  // integer parameter 0); at most kTextMaxBytes bytes.
  ElementPointer text(double x, double y, const std::string& s, double height = 0.0, int angle_tenths = 0) {
    return text(x, y, s, TextStyle{.height = height, .angle_tenths = angle_tenths});
  }
  // Text at (x, y) with the parameters and subtype of `style`; at most
  // kTextMaxBytes bytes, the subtype 0 to 255. The bytes are filled up to a
  // whole word with zero bytes, but a vertical text's with blanks, their
  // number kept as its padding count (as the text services write it).
  ElementPointer text(double x, double y, const std::string& s, const TextStyle& style) {
    if (s.size() > kTextMaxBytes || style.subtype < 0 || style.subtype > 255) {
      fault("a text holds at most " + std::to_string(kTextMaxBytes) + " bytes and has a subtype of 0 to 255");
      return {raw_.model, 0};
    }
    std::vector<std::int32_t> w(kTextHeadWords + (s.size() + 3) / 4, 0);
    std::memcpy(&w[0], &style.height, 8);
    std::int32_t ints[7] = {style.angle_tenths, 0, 0, 0, 0, style.justification, 0};
    C_meqry_txtp2(0, ints, &w[2]);
    std::memcpy(&w[3], &x, 8);
    std::memcpy(&w[5], &y, 8);
    std::memcpy(&w[7], &style.width, 8);
    std::memcpy(&w[10], &style.spacing, 8);
    std::string bytes = s;
    if (style.subtype == kVerticalTextSubtype && s.size() % 4 != 0) {
      const std::size_t padding = 4 - s.size() % 4;
      bytes.append(padding, ' ');
      w[9] = static_cast<std::int32_t>(static_cast<std::uint32_t>(padding) << kTextPaddingShift);
    }
    if (!bytes.empty()) std::memcpy(&w[kTextHeadWords], bytes.data(), bytes.size());
    return store_words({1000, style.subtype}, w);
  }
  // A multi-line (type 21) through the points (x, y pairs): real 0 the
  // point count n, point k in reals 2k - 1 and 2k. Two to
  // kMaxMultiLinePoints points, no two following ones equal.
  ElementPointer multiline(std::span<const std::array<double, 2>> points) {
    bool distinct = true;
    for (std::size_t k = 1; k < points.size(); ++k) distinct = distinct && points[k] != points[k - 1];
    if (points.size() < 2 || points.size() > kMaxMultiLinePoints || !distinct) {
      fault("a multi-line needs 2 to " + std::to_string(kMaxMultiLinePoints) +
            " points, no two following ones equal");
      return {raw_.model, 0};
    }
    std::vector<double> reals{static_cast<double>(points.size())};
    for (const auto& p : points) reals.insert(reals.end(), {p[0], p[1]});
    return store_reals({21}, std::move(reals));
  }
  // A set of `type` with these members.
  ElementPointer set(int type, int subtype, std::initializer_list<ElementPointer> members) {
    return set(type, subtype, std::span<const ElementPointer>(members.begin(), members.size()));
  }
  ElementPointer set(int type, int subtype, std::span<const ElementPointer> members) {
    std::vector<ElementPointer> list(members.begin(), members.end());
    list.push_back({raw_.model, 0});
    ElementPointer s{};
    int status = -1;
    C_mecrt_makset(type, subtype, 1, list.data(), &s, &status);
    if (status != 0) return refused("makset " + std::to_string(type), status);
    return s;
  }
  // A dimension set (3015) whose first member is its sub-data element
  // (3009) holding `values`, then the given members.
  ElementPointer dimension(std::initializer_list<double> values, std::initializer_list<ElementPointer> members) {
    return dimension(std::span<const double>(values.begin(), values.size()),
                     std::span<const ElementPointer>(members.begin(), members.size()));
  }
  ElementPointer dimension(std::span<const double> values, std::span<const ElementPointer> members) {
    std::vector<double> v(values.begin(), values.end());
    ElementPointer sub{};
    int status = -1;
    const std::int32_t hv[QZ_HEADER_VALUES] = {3009, 0, 1};
    int work = 0;  // the store's work word, not read
    C_mgcrt_stoelm(hv, static_cast<int>(v.size()), payload_address(v), &work, &sub, &status);
    if (status != 0) return refused("the sub-data store", status);
    std::vector<ElementPointer> list{sub};
    list.insert(list.end(), members.begin(), members.end());
    list.push_back({raw_.model, 0});
    ElementPointer s{};
    C_mecrt_makset(3015, 1, 1, list.data(), &s, &status);
    if (status != 0) return refused("makset 3015", status);
    return s;
  }
  // An attribute element (3008) linked to `element` on both sides.
  ElementPointer attribute(const ElementPointer& element, std::initializer_list<std::int32_t> payload = {0}) {
    return attribute(element, std::vector<std::int32_t>(payload));
  }
  ElementPointer attribute(const ElementPointer& element, std::vector<std::int32_t> payload) {
    if (!raw_.live(element.index) || element.model != raw_.model) {
      fault("an attribute needs a stored element of the model");
      return {raw_.model, 0};
    }
    ElementPointer a = store_words({3008}, std::move(payload));
    if (a.index == 0) return a;
    link(element, a, 4);
    link(a, element, 4);
    return a;
  }
  // An element of type 2003 and `subtype` (twelve zero payload words) that
  // encloses the given elements, as the active-view walk of the model
  // interface reads it (qz::vmi1::enclose).
  ElementPointer enclosure(int subtype, std::initializer_list<ElementPointer> inside) {
    ElementPointer e = store_words({2003, subtype}, std::vector<std::int32_t>(12, 0));
    if (e.index == 0) return e;
    for (const ElementPointer& in : inside) {
      if (qz::vmi1::enclose(in, e) != 0) fault("the enclosure of element " + std::to_string(in.index) + " was refused");
    }
    return e;
  }
  // A model-header table of `type` recorded in word `word` of the
  // model-header record.
  ElementPointer table(int type, int word, std::vector<std::int32_t> payload) {
    ElementPointer t = store_words({type}, payload);
    const std::int32_t r = raw_.h(1 + 7);
    raw_.set_d(r + 2 + word, t.index);
    return t;
  }
  // Writes one header value of a stored element in place, in the header
  // layout the model interface reads: line width in the low byte of
  // halfword 2h - 1, the line-end marks in the high (start) and low (end)
  // byte of halfword 2h + 2, line style and colour in halfwords 2h + 3 and
  // 2h + 4. Widths and marks take 0 to 255, style and colour -32768 to
  // 32767; a dead element or a value out of range is refused.
  bool set_header_value(const ElementPointer& e, HeaderField field, int value) {
    const bool byte = field == HeaderField::width || field == HeaderField::start_mark || field == HeaderField::end_mark;
    if (e.model != raw_.model || !raw_.live(e.index) || (byte && (value < 0 || value > 255)) ||
        (!byte && (value < -32768 || value > 32767))) {
      fault("header value " + std::to_string(value) + " refused for element " + std::to_string(e.index));
      return false;
    }
    const auto u = static_cast<std::uint32_t>(value);
    const auto put = [&](std::int64_t word, std::uint32_t mask, std::uint32_t bits) {
      const auto w = static_cast<std::uint32_t>(raw_.h(word));
      raw_.set_h(word, static_cast<std::int32_t>((w & ~mask) | (bits & mask)));
    };
    switch (field) {
      case HeaderField::width: put(e.index, 0xFFu, u); break;
      case HeaderField::start_mark: put(e.index + 1, 0xFF000000u, u << 24); break;
      case HeaderField::end_mark: put(e.index + 1, 0x00FF0000u, u << 16); break;
      case HeaderField::style: put(e.index + 2, 0xFFFFu, u); break;
      case HeaderField::colour: put(e.index + 2, 0xFFFF0000u, u << 16); break;
    }
    return true;
  }
  // The model's work-station element, got through the model interface
  // (which makes one of 56 zero words, seven undefined windows, when the
  // model has none); {model, 0} when it cannot.
  ElementPointer workstation() {
    ElementPointer ws{};
    int status = -1;
    C_mecrt_getwst(&ws, &status);
    if (status != 0) return refused("the work-station element", status);
    return ws;
  }
  // Saved window n (1 to 7) of the work-station element: centre, rotation
  // in radians, scale.
  bool saved_window(int n, double centre_x, double centre_y, double rotation, double scale) {
    if (n < 1 || n > kSavedWindows) {
      fault("a saved window is numbered 1 to " + std::to_string(kSavedWindows));
      return false;
    }
    const std::int32_t rec = workstation_record(kWindowsOnlyWords);
    if (rec == 0) return false;
    const double v[kWindowReals] = {centre_x, centre_y, rotation, scale};
    for (int k = 0; k < kWindowReals; ++k) raw_.set_real(rec, kWindowReals * (n - 1) + k, v[k]);
    return true;
  }
  // Saved screen n (1 to 4): the layout code, the two split fractions
  // times 100 and up to four viewports; the viewports not given are page 0
  // with the window state (0, 0, 0, 1). An element of 56 words is first
  // expanded to 240, as the window functions do.
  bool saved_screen(int n, int layout, double first, double second, std::span<const Viewport> viewports) {
    if (n < 1 || n > kSavedScreens || viewports.size() > static_cast<std::size_t>(kScreenViewports)) {
      fault("a saved screen is numbered 1 to " + std::to_string(kSavedScreens) + " and has at most " +
            std::to_string(kScreenViewports) + " viewports");
      return false;
    }
    const std::int32_t rec = workstation_record(kWithScreensWords);
    if (rec == 0) return false;
    std::vector<double> v = {static_cast<double>(layout), first, second};
    for (int i = 0; i < kScreenViewports; ++i) {
      const Viewport p = i < static_cast<int>(viewports.size()) ? viewports[i] : Viewport{};
      v.insert(v.end(), {p.page, p.centre_x, p.centre_y, p.rotation, p.scale});
    }
    for (std::size_t k = 0; k < v.size(); ++k) {
      raw_.set_real(rec, kScreenFirstReal + kScreenReals * (n - 1) + static_cast<std::int64_t>(k), v[k]);
    }
    return true;
  }
  RawModel& raw() { return raw_; }
  // Number of refused steps so far.
  int faults() const { return faults_; }

 private:
  void fault(const std::string& what) {
    ++faults_;
    if (on_fault_) on_fault_(what);
  }
  ElementPointer refused(const std::string& what, int status) {
    fault(what + " was refused (status " + std::to_string(status) + ")");
    return {raw_.model, 0};
  }
  // The data index of the work-station element's record, expanded to
  // `words` payload words when it holds fewer (56 -> 240 at word 56); 0
  // when there is no element or it cannot grow.
  std::int32_t workstation_record(int words) {
    const ElementPointer ws = workstation();
    if (ws.index == 0) return 0;
    const int have = C_mgqry_getdleng(&ws);
    if (have < words) {
      std::int32_t idx = 0;
      const int status = C_mgcrt_expdata(2, &ws, words - have, have, &idx);
      if (status != 0) {
        refused("the work-station element's expansion", status);
        return 0;
      }
    }
    return raw_.h(ws.index + 7);
  }
  ElementPointer holder(int type, int subtype) {
    ElementPointer e = store_words({type, subtype}, std::vector<std::int32_t>(30, 0));
    if (e.index == 0) return e;
    const std::int32_t r = raw_.h(e.index + 7);
    for (int k = 0; k < 24; ++k) raw_.set_d(r + 2 + k, e.index);
    return e;
  }
  static void header_values(std::initializer_list<int> head, std::int32_t* v) {
    std::fill(v, v + QZ_HEADER_VALUES, 0);
    int k = 0;
    for (int x : head) v[k++] = x;
    v[2] = 1;  // shown
  }
  // The address of a payload's first value for a store: the model interface
  // takes an address even for an empty payload (an empty vector has none).
  template <class T>
  static const T* payload_address(const std::vector<T>& data) {
    static const T none{};
    return data.empty() ? &none : data.data();
  }
  ElementPointer store_reals(std::initializer_list<int> head, std::vector<double> data) {
    std::int32_t v[QZ_HEADER_VALUES];
    header_values(head, v);
    ElementPointer e{};
    int status = -1;
    int work = 0;  // the store's work word, not read
    C_mgcrt_stoelm(v, static_cast<int>(data.size()), payload_address(data), &work, &e, &status);
    if (status != 0) return refused("the store of a type-" + std::to_string(v[0]) + " element", status);
    return e;
  }
  ElementPointer store_words(std::initializer_list<int> head, std::vector<std::int32_t> data) {
    std::int32_t v[QZ_HEADER_VALUES];
    header_values(head, v);
    ElementPointer e{};
    int status = -1;
    int work = 0;  // the store's work word, not read
    C_mgcrt_stoelm_l(v, static_cast<int>(data.size()), payload_address(data), &work, &e, &status);
    if (status != 0) return refused("the store of a type-" + std::to_string(v[0]) + " element", status);
    return e;
  }
  // Appends `to` to the list of `kind` (3 set list, 4 attribute list) of `from`.
  void link(const ElementPointer& from, const ElementPointer& to, int kind) {
    const int word = kind == 3 ? 8 : 9;
    std::int32_t r = raw_.h(from.index + word);
    const std::int32_t count = r ? raw_.d(r + 2) : 0;
    std::int32_t idx = 0;
    const int status = C_mgcrt_expdata(kind, &from, r ? 1 : 2, r ? raw_.d(r) : 0, &idx);
    if (status != 0) {
      refused("the list expansion", status);
      return;
    }
    raw_.set_d(idx + 2, count + 1);
    raw_.set_d(idx + 3 + count, to.index);
  }

  RawModel raw_;
  FaultHandler on_fault_;
  int faults_ = 0;
};

}  // namespace qz::host
