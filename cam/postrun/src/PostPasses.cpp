#include "postrun/PostPasses.h"

#include <cstdio>

#include "core/CFile.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/SafeSave.h"
#include "post/PPRword.h"
#include "post/PPVariables.h"

namespace {

// The number between two markers, read as atoi reads it.
int MarkedNumber(const std::string& line, size_t from, size_t to) {
  return textnum::ToInt(std::string_view(line).substr(from, to - from));
}

struct Marks {
  size_t open = std::string::npos;   // first marker
  size_t close = std::string::npos;  // the other marker after it
};

// "first" then, after it, "second".
Marks FindPair(const std::string& line, const char* first, const char* second) {
  Marks m;
  const size_t a = line.find(first);
  if (a == std::string::npos) return m;
  const size_t b = line.find(second, a + 2);
  if (b == std::string::npos) return m;
  m.open = a;
  m.close = b;
  return m;
}

bool IsRequest(const std::string& line, Marks& m) {
  m = FindPair(line, "<<", ">>");
  return m.open != std::string::npos;
}

bool IsTarget(const std::string& line, Marks& m) {
  m = FindPair(line, ">>", "<<");
  return m.open != std::string::npos;
}

// Requests resolved on one line at most. A target whose own text holds a
// request for itself would otherwise grow the line for ever.
constexpr int kMaxRequestsPerLine = 256;

}  // namespace

std::vector<std::string> ResolveLookahead(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    Marks m;
    // A line may hold several requests: each is resolved in turn.
    for (int n = 0; n < kMaxRequestsPerLine && IsRequest(line, m); ++n) {
      const int target = MarkedNumber(line, m.open + 2, m.close);
      std::string head = line.substr(0, m.open);
      const std::string tail = line.substr(m.close + 2);
      bool found = false;
      for (size_t j = i + 1; j < lines.size() && !found; ++j) {
        Marks t;
        if (IsTarget(lines[j], t) && MarkedNumber(lines[j], t.open + 2, t.close) == target) {
          head += lines[j].substr(t.close + 2);
          found = true;
        }
      }
      if (!found) head += " Lookahead failed to find target " + std::to_string(target) + " ";
      line = head + tail;
    }
    if (IsTarget(line, m)) continue;
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::string> RenumberLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const std::string& line : lines) {
    const size_t a = line.find('\\');
    const size_t b = a == std::string::npos ? a : line.find('\\', a + 1);
    if (b == std::string::npos || line.find('\\', b + 1) != std::string::npos) {
      out.push_back(line);
      continue;
    }
    const CString format(codepage::FromAnsi(line.substr(a + 1, b - a - 1)));
    CPPRword word("local", format, format);
    CString number;
    word.FormatValue(number, GetPostVariable(PPV_BLOCK), 1);
    out.push_back(line.substr(0, a) + codepage::ToAnsi(number.str()) + line.substr(b + 1));
    SetPostVariable(PPV_BLOCK, GetPostVariable(PPV_BLOCK) + GetPostVariable(PPV_INCR));
  }
  return out;
}

namespace {

// Runs a file operation; false with the failure's cause when it throws.
template <class Operation>
bool TryFileOperation(Operation operation, int* cause) {
  try {
    operation();
    return true;
  } catch (CFileException& e) {
    if (cause) *cause = e.m_cause;
  } catch (CException&) {
    if (cause) *cause = CFileException::genericException;
  }
  return false;
}

}  // namespace

bool ReadTextLines(const CString& path, std::vector<std::string>& lines, int* cause) {
  lines.clear();
  return TryFileOperation(
      [&] {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        std::string text;
        char buffer[65536];
        for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        size_t start = 0;
        while (start < text.size()) {
          size_t end = text.find('\n', start);
          if (end == std::string::npos) end = text.size();
          size_t cut = end;
          if (cut > start && text[cut - 1] == '\r') --cut;
          lines.emplace_back(text, start, cut - start);
          start = end + 1;
        }
      },
      cause);
}

bool ReplaceTextLines(const CString& target, const std::vector<std::string>& lines, int* cause) {
  return TryFileOperation(
      [&] {
        SafeSave(target, [&](CFile& file) {
          std::string text;
          for (const std::string& line : lines) {
            text += line;
            text += '\n';
            if (text.size() >= 65536) {
              file.Write(text.data(), static_cast<UINT>(text.size()));
              text.clear();
            }
          }
          if (!text.empty()) file.Write(text.data(), static_cast<UINT>(text.size()));
        });
      },
      cause);
}
