/*
 * Builds a CgFile from the description text, one statement per line, and gives the cells their
 * numeric ids as text. Each statement appends to the file being built, so a picture must be named
 * before a cell uses it, and a part belongs to the cell made last. The picture names, the cell
 * names and the mark for a default part live across lines. Errors are collected with their line
 * numbers instead of ending the run, and the result counts as built only if there are none.
 */
#include "tools/cgbuild/description.h"

#include <map>
#include <sstream>

namespace zorv::cgbuild {

namespace {

// The casts matter: the character functions are undefined for negative values, which a plain char
// outside ASCII may have.
bool isName(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Base 0 also takes hexadecimal and octal, so 0x10 is 16 and 010 is 8. stol throws on text without
// a number and on overflow, and the used check refuses trailing characters as in 12x; out keeps
// its value on failure.
bool toInt(const std::string& s, long lo, long hi, long& out) {
  try {
    size_t used = 0;
    long v = std::stol(s, &used, 0);
    if (used != s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// A wrong line is skipped after its error, so one run can report several; a later line that needs
// the skipped one then reports an error too.
Built buildFromDescription(const std::string& text, const PictureLoader& load) {
  Built out;
  std::map<std::string, uint32_t> pictures;  // name -> image index
  std::map<std::string, bool> cellNames;
  bool lastCellHasDefaultPart = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The cut comes before the split into words, so a # inside a file name also starts a comment.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto error = [&](const std::string& m) { out.errors.push_back(std::to_string(number) + ": " + m); };
    // Reads n words starting at word from into v. It returns false without reporting when a word
    // is missing or out of range, so the caller words the error.
    auto numbers = [&](size_t from, size_t n, long lo, long hi, std::vector<long>& v) {
      v.clear();
      for (size_t i = from; i < from + n; ++i) {
        long x;
        if (i >= w.size() || !toInt(w[i], lo, hi, x)) return false;
        v.push_back(x);
      }
      return true;
    };
    // The pointer returned is into the cells vector and holds only until the next cell is added.
    auto newCell = [&](const std::string& name, uint32_t image) -> CgCell* {
      if (!isName(name)) return error("'" + name + "' is not a name (letters, digits and _)"), nullptr;
      if (cellNames.count(name)) return error("cell '" + name + "' is defined twice"), nullptr;
      // equates puts the cell's index in the low 16 bits of its id, which leaves room for 65536.
      if (out.file.cells.size() >= 65536) return error("a CG file holds at most 65536 cells"), nullptr;
      cellNames[name] = true;
      // Each picture brings its own 256 palette entries, so the cells of image 2 start at entry
      // 512.
      out.file.cells.push_back({name, image, image * 256, {}});
      return &out.file.cells.back();
    };
    auto picture = [&](const std::string& name, uint32_t& image) {
      auto it = pictures.find(name);
      if (it == pictures.end()) return error("no picture named '" + name + "'"), false;
      image = it->second;
      return true;
    };
    const std::string& kw = w[0];
    std::vector<long> v;
    if (kw == "picture") {
      if (w.size() != 3) { error("picture takes a name and a file"); continue; }
      if (!isName(w[1]) || pictures.count(w[1])) { error("'" + w[1] + "' is not a new picture name"); continue; }
      std::string why;
      auto pic = load(w[2], &why);
      if (!pic) { error(w[2] + ": " + why); continue; }
      if (pic->image.width > 65535) { error(w[2] + ": wider than 65535 pixels"); continue; }
      pictures[w[1]] = static_cast<uint32_t>(out.file.images.size());
      out.file.images.push_back(std::move(pic->image));
      out.file.palette.insert(out.file.palette.end(), pic->palette.begin(), pic->palette.end());
      lastCellHasDefaultPart = false;
    } else if (kw == "cell") {
      // cell NAME PICTURE [opaque] [at DX DY]
      uint32_t image;
      if (w.size() < 3) { error("cell takes a name and a picture"); continue; }
      if (!picture(w[2], image)) continue;
      const CgImage& im = out.file.images[image];
      // The default part shows the whole picture centred on the cell's origin: 64x48 gives dx -32
      // and dy -24. The size is checked against 16 bits below, before the part is used.
      CgPart part{1, static_cast<int16_t>(-im.width / 2), static_cast<int16_t>(-im.height / 2),
                  static_cast<int16_t>(im.width), static_cast<int16_t>(im.height), 0, 0};
      size_t i = 3;
      bool bad = false;
      while (i < w.size() && !bad) {
        if (w[i] == "opaque") {
          part.type = 2, ++i;
        } else if (w[i] == "at" && numbers(i + 1, 2, -32768, 32767, v)) {
          // Steps over the word at and its two numbers. If a number is missing or out of range,
          // the condition fails and the option is reported as unknown.
          part.dx = static_cast<int16_t>(v[0]), part.dy = static_cast<int16_t>(v[1]), i += 3;
        } else {
          error("unknown cell option '" + w[i] + "' (opaque, at DX DY)");
          bad = true;
        }
      }
      if (bad) continue;
      if (im.width > 32767 || im.height > 32767) { error("the picture is too large for one part"); continue; }
      if (CgCell* c = newCell(w[1], image)) {
        c->parts.push_back(part);
        lastCellHasDefaultPart = true;
      }
    } else if (kw == "cells") {
      // cells NAME PICTURE W H [COUNT]: a grid, row by row, named NAME0, NAME1, ...
      uint32_t image;
      if (w.size() < 5 || w.size() > 6) { error("cells takes a name, a picture, a width, a height and an optional count"); continue; }
      if (!picture(w[2], image)) continue;
      if (!numbers(3, 2, 1, 32767, v)) { error("cell width and height are 1 to 32767"); continue; }
      long cw = v[0], ch = v[1];
      const CgImage& im = out.file.images[image];
      // Whole cells only: a 100x70 picture cut into 32x32 gives 3 across and 2 down, 6 cells, and
      // the strips left over are not used.
      long across = im.width / cw, down = im.height / ch, count = across * down;
      if (w.size() == 6) {
        long n;
        if (!toInt(w[5], 1, count, n)) { error("the picture holds " + std::to_string(count) + " such cells"); continue; }
        count = n;
      }
      if (count == 0) { error("the picture is smaller than one cell"); continue; }
      for (long k = 0; k < count; ++k) {
        CgCell* c = newCell(w[1] + std::to_string(k), image);
        // Stops at the first refused name, for one error instead of one per cell; the cells made
        // before it stay in the file.
        if (!c) break;
        // k counts along the rows: with 3 across and 32x32 cells, k = 4 is column 1, row 1, so its
        // source corner is (32, 32).
        c->parts.push_back({1, static_cast<int16_t>(-cw / 2), static_cast<int16_t>(-ch / 2), static_cast<int16_t>(cw),
                            static_cast<int16_t>(ch), static_cast<int16_t>(k % across * cw),
                            static_cast<int16_t>(k / across * ch)});
      }
      lastCellHasDefaultPart = false;
    } else if (kw == "part") {
      // part TYPE DX DY W H A B: added to the last cell (the first one replaces its whole-picture part)
      if (out.file.cells.empty()) { error("part before any cell"); continue; }
      if (!numbers(1, 7, -32768, 32767, v) || w.size() != 8) { error("part takes type, dx, dy, w, h, a and b"); continue; }
      CgCell& c = out.file.cells.back();
      const CgImage& im = out.file.images[c.image];
      if (v[0] != 1 && v[0] != 2) { error("a part's type is 1 (transparent) or 2 (opaque)"); continue; }
      // The sums are done in long, so they cannot overflow 16 bits; a part may end exactly at the
      // picture's edge.
      if (v[3] < 0 || v[4] < 0 || v[5] < 0 || v[6] < 0 || v[5] + v[3] > im.width || v[6] + v[4] > im.height) {
        error("the part's rectangle does not lie inside its picture");
        continue;
      }
      // Only the first part after a plain cell clears the list; later ones add to it, as does a
      // part after a grid, whose last cell keeps its own rectangle.
      if (lastCellHasDefaultPart) c.parts.clear(), lastCellHasDefaultPart = false;
      c.parts.push_back({static_cast<int16_t>(v[0]), static_cast<int16_t>(v[1]), static_cast<int16_t>(v[2]),
                         static_cast<int16_t>(v[3]), static_cast<int16_t>(v[4]), static_cast<int16_t>(v[5]),
                         static_cast<int16_t>(v[6])});
    } else {
      error("unknown statement '" + kw + "' (picture, cell, cells, part)");
    }
  }
  return out;
}

std::string equates(const CgFile& file, int bank) {
  std::string out = "; cell ids of bank " + std::to_string(bank) + ", written by cgbuild\n";
  // The id is the bank in the high half and the cell's position in the low half: cell 3 of bank 1
  // is 65536 + 3 = 65539. Inserting a cell therefore changes the ids of those after it.
  for (size_t i = 0; i < file.cells.size(); ++i)
    out += ".equ cell_" + file.cells[i].name + ", " + std::to_string((bank << 16) | static_cast<int>(i)) + "\n";
  return out;
}

}  // namespace zorv::cgbuild
