/*
 * Builds stroke fonts from Hershey text files, stores them as ".strk" files and copies the shipped
 * ones into the user's folder. ReadHersheyFont joins the lines of each glyph record, has
 * ParseGlyph turn it into points, and derives the font's common measures once all glyphs are in.
 * WriteStrokeFont serialises a font into memory; its bytes, like those of an installed file, reach
 * the disk through WriteWhole. Failures come back as false or -1 with a message in the error
 * string.
 */
#include "quadrel/StrokeFontFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/Folders.h"

namespace quadrel {

namespace {

namespace fs = std::filesystem;

// Glyphs are numbered by their position in the file, starting at this code; the number field
// inside a record is not read.
constexpr int kFirstCode = 32;
// The sets hold the printable ASCII codes; a glyph after "~" is left out.
constexpr int kLastCode = 126;
// Hershey's baseline lies at +9 with y pointing down.
constexpr int kHersheyBaseline = 9;

// Columns 5 to 7 hold the count of character pairs, and the pairs start at column 8. The first
// pair gives the left and right bounds, the others are points, each coordinate being the distance
// of its character from 'R' ('M' is -5). Points are appended, so ch has to come in empty.
bool ParseGlyph(const std::string& record, CTessalyChar& ch, int& left, int& right) {
  if (record.size() < 10) return false;
  int pairs = 0;
  for (size_t i = 5; i < 8; ++i) {
    const char c = record[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') return false;
    pairs = pairs * 10 + (c - '0');
  }
  // The bounds count as a pair, so a count of 1 is a valid glyph without strokes, such as the
  // space.
  if (pairs < 1 || record.size() < 8 + 2 * static_cast<size_t>(pairs)) return false;
  const char* p = record.data() + 8;
  left = p[0] - 'R';
  right = p[1] - 'R';
  bool penUp = true;
  for (int i = 1; i < pairs; ++i) {
    const char cx = p[2 * i];
    const char cy = p[2 * i + 1];
    // The pair " R" lifts the pen and is no point itself; the next pair starts a new stroke.
    if (cx == ' ' && cy == 'R') {
      penUp = true;
      continue;
    }
    // Turns y to point up from the baseline: '[' lies 9 below 'R' and lands on 0, 'F' lies 12
    // above it and lands on 21.
    ch.m_points.push_back({penUp ? kStrokeMoveTo : kStrokeLineTo, cx - 'R', kHersheyBaseline - (cy - 'R')});
    penUp = false;
  }
  return true;
}

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

int FailCount(std::string& error, std::string message) {
  error = std::move(message);
  return -1;
}

}  // namespace

bool ReadHersheyFont(const char* path, CTessalyFont& font, std::string& error) {
  std::ifstream in(path ? path : "");
  if (!in) return Fail(error, std::string("Nie można otworzyć pliku ") + (path ? path : ""));
  CTessalyFont f;
  std::vector<int> gaps;
  int spaceAdvance = 0;
  int capTop = 0;
  std::string line, record;
  // Length the open record must reach; 0 means that the next line starts a new record.
  size_t want = 0;
  int code = kFirstCode;
  auto finish = [&]() -> bool {
    // Glyphs past the last code are accepted without being parsed, so a longer file still loads.
    if (code > kLastCode) return true;
    auto ch = std::make_unique<CTessalyChar>();
    ch->m_nChar = code;
    int left = 0, right = 0;
    if (!ParseGlyph(record, *ch, left, right)) return false;
    const RECT box = ch->ComputeExtent();
    const int advance = right - left;
    // Without points the box holds only its starting values, so box.left must not be used; just
    // the advance of the space is kept.
    if (ch->m_points.empty()) {
      if (code == ' ') spaceAdvance = advance;
    } else {
      // Ink from x 0 on; the rest of the advance is the gap between letters.
      for (auto& pt : ch->m_points) pt.x -= box.left;
      // Measured again because the right edge stored in the glyph has moved with the points.
      ch->ComputeExtent();
      // With bounds -8 and 8 and ink 12 wide, the advance is 16 and the gap 4.
      gaps.push_back(advance - ch->m_nWidth);
      if (code == 'H') capTop = box.top;
    }
    f.m_charList.push_back(std::move(ch));
    ++code;
    return true;
  };
  while (std::getline(in, line)) {
    // A carriage return left in place would count towards the record length and shift the pairs
    // that follow.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (want == 0) {
      if (line.empty()) continue;
      record = line;
      int pairs = 0;
      if (record.size() >= 8) {
        // stoi throws on a blank or non-numeric count; that becomes 0 and is refused below.
        try {
          pairs = std::stoi(record.substr(5, 3));
        } catch (const std::exception&) {
          pairs = 0;
        }
      }
      if (pairs < 1) return Fail(error, "Uszkodzony znak " + std::to_string(code) + " w pliku " + path);
      want = 8 + 2 * static_cast<size_t>(pairs);
    } else {
      // Long records run over several lines and are joined without a separator: 40 pairs need 88
      // characters.
      record += line;
    }
    if (record.size() >= want) {
      if (!finish()) return Fail(error, "Uszkodzony znak " + std::to_string(code) + " w pliku " + path);
      want = 0;
    }
  }
  if (want != 0) return Fail(error, std::string("Niepełny ostatni znak w pliku ") + path);
  if (f.m_charList.empty()) return Fail(error, std::string("Brak znaków w pliku ") + path);

  std::sort(gaps.begin(), gaps.end());
  // The font has a single gap for all letters, so the median is taken; of 3, 4, 6, 9 it is 6, the
  // upper of the middle two.
  const int gap = gaps.empty() ? 0 : gaps[gaps.size() / 2];
  if (capTop <= 0) capTop = 21;
  // Complete: only now does the font change.
  font.RemoveAll();
  font.m_charList = std::move(f.m_charList);
  font.m_dBoxHeight = capTop;
  // Scales a capital to the font height: 21 units times 1/21 is 1.
  font.m_dUnitScale = 1.0 / capTop;
  font.m_dCharGap = gap;
  font.m_dSpaceAdvance = spaceAdvance > 0 ? spaceAdvance : capTop * 0.75;
  font.m_dMissingAdvance = font.m_dSpaceAdvance;
  font.m_dHeight = 1.0;
  // Has to follow the move of the list, since the table holds indexes into it.
  font.BuildCharTable();
  return true;
}

namespace {

// Writes bytes under a temporary name beside target and renames it into
// place; on failure nothing is left behind.
bool WriteWhole(const fs::path& target, const std::vector<BYTE>& bytes, std::string& error) {
  // The same folder keeps the rename within one file system, and the process id keeps two running
  // programs off each other's temporary file.
  const fs::path temp = target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(::getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so a late write error shows in the test below, as does a failed
    // open.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return Fail(error, "Nie można zapisać pliku " + target.string());
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return Fail(error, "Nie można zapisać pliku " + target.string());
  }
  return true;
}

bool IsStrokeFile(const fs::directory_entry& e) {
  if (!e.is_regular_file()) return false;
  std::string ext = e.path().extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".strk";
}

}  // namespace

bool WriteStrokeFont(CTessalyFont& font, const char* path, std::string& error) {
  std::vector<BYTE> bytes;
  try {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    font.Serialize(ar);
    ar.Close();
    // Taken after the archive is closed, when the whole record has been written.
    bytes = file.Detach();
  } catch (const CException&) {
    return Fail(error, std::string("Nie można zapisać pliku ") + path);
  }
  return WriteWhole(path, bytes, error);
}

// Returns the number of files copied, or -1 with error set. A single stroke file in the user's
// folder is enough to leave that folder alone and return 0.
int InstallStrokeFonts(const CString& userFontsFolder, const CString& shippedFolder, std::string& error) {
  const fs::path to(static_cast<const char*>(userFontsFolder));
  const fs::path from(static_cast<const char*>(shippedFolder));
  std::error_code ec;
  // A missing user folder is no error here; it is created further down, once there is something to
  // copy.
  if (fs::is_directory(to, ec)) {
    for (const auto& e : fs::directory_iterator(to, ec))
      if (IsStrokeFile(e)) return 0;
    if (ec) return FailCount(error, "Nie można odczytać folderu " + to.string());
  }
  std::vector<fs::path> shipped;
  for (const auto& e : fs::directory_iterator(from, ec))
    if (IsStrokeFile(e)) shipped.push_back(e.path());
  if (ec) return FailCount(error, "Nie można odczytać folderu " + from.string());
  // Directory order is unspecified; sorting fixes the order of copying.
  std::sort(shipped.begin(), shipped.end());
  if (shipped.empty()) return 0;
  if (!folders::CreateFolderPath(to.c_str())) return FailCount(error, "Nie można utworzyć folderu " + to.string());
  int copied = 0;
  for (const fs::path& src : shipped) {
    const fs::path target = to / src.filename();
    if (fs::exists(target, ec)) continue;
    std::ifstream in(src, std::ios::binary);
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open also yields no bytes, so is_open is checked lest an empty font be
    // installed.
    if (in.bad() || !in.is_open()) return FailCount(error, "Nie można odczytać pliku " + src.string());
    if (!WriteWhole(target, bytes, error)) return -1;
    ++copied;
  }
  return copied;
}

int InstallShippedStrokeFonts(std::string& error) {
  return InstallStrokeFonts(folders::GetUserFolder(folders::UserFolder::Fonts),
                            folders::JoinPath(folders::InstallFolder().str(), "fonts"), error);
}

}  // namespace quadrel
