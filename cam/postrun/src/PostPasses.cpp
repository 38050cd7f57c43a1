#include "postrun/PostPasses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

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

void CLookaheadTargets::Note(const std::string& line, size_t index) {
  Marks t;
  if (!IsTarget(line, t)) return;
  m_targets[MarkedNumber(line, t.open + 2, t.close)].emplace_back(index, line.substr(t.close + 2));
}

const std::string* CLookaheadTargets::Find(int number, size_t index) const {
  const auto found = m_targets.find(number);
  if (found == m_targets.end()) return nullptr;
  // The targets of one number are noted in the order of their lines.
  const auto& list = found->second;
  const auto below = std::upper_bound(list.begin(), list.end(), index,
                                      [](size_t i, const std::pair<size_t, std::string>& t) { return i < t.first; });
  return below == list.end() ? nullptr : &below->second;
}

bool ResolveLookaheadLine(std::string& line, size_t index, const CLookaheadTargets& targets) {
  Marks m;
  // A line may hold several requests: each is resolved in turn.
  for (int n = 0; n < kMaxRequestsPerLine && IsRequest(line, m); ++n) {
    const int target = MarkedNumber(line, m.open + 2, m.close);
    std::string head = line.substr(0, m.open);
    const std::string tail = line.substr(m.close + 2);
    if (const std::string* text = targets.Find(target, index)) {
      head += *text;
    } else {
      head += " Lookahead failed to find target " + std::to_string(target) + " ";
    }
    line = head + tail;
  }
  return !IsTarget(line, m);
}

std::vector<std::string> ResolveLookahead(const std::vector<std::string>& lines) {
  CLookaheadTargets targets;
  for (size_t i = 0; i < lines.size(); ++i) targets.Note(lines[i], i);
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (ResolveLookaheadLine(line, i, targets)) out.push_back(std::move(line));
  }
  return out;
}

CLineRenumberer::CLineRenumberer() = default;
CLineRenumberer::~CLineRenumberer() = default;

void CLineRenumberer::Apply(std::string& line) {
  const size_t a = line.find('\\');
  const size_t b = a == std::string::npos ? a : line.find('\\', a + 1);
  if (b == std::string::npos || line.find('\\', b + 1) != std::string::npos) return;
  // Consecutive lines nearly always share their number format: its word is
  // made once.
  const std::string_view format = std::string_view(line).substr(a + 1, b - a - 1);
  if (!m_word || format != m_format) {
    m_format.assign(format);
    const CString text(codepage::FromAnsi(m_format));
    m_word = std::make_unique<CPPRword>("local", text, text);
  }
  CString number;
  m_word->FormatValue(number, GetPostVariable(PPV_BLOCK), 1);
  line = line.substr(0, a) + codepage::ToAnsi(number.str()) + line.substr(b + 1);
  SetPostVariable(PPV_BLOCK, GetPostVariable(PPV_BLOCK) + GetPostVariable(PPV_INCR));
}

std::vector<std::string> RenumberLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out = lines;
  CLineRenumberer renumberer;
  for (std::string& line : out) renumberer.Apply(line);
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

namespace {

// Calls each(line) for every line of the file, read in blocks ('\n' ends a
// line, a '\r' before it is dropped, a last line may lack its '\n'). The
// line is one string filled again for each line: `each` may change it.
// `whole` is offered the complete lines of each block first, as they stand
// with their '\n's: where it takes them (true), `each` is not called for
// them.
template <class Each, class Whole>
void ForEachLine(CFile& file, Each each, Whole whole) {
  std::string pending;
  std::string line;
  char buffer[65536];
  const auto emit = [&](size_t from, size_t to) {
    if (to > from && pending[to - 1] == '\r') --to;
    line.assign(pending, from, to - from);
    each(line);
  };
  for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, n);
    size_t start = 0;
    const size_t last = pending.rfind('\n');
    if (last != std::string::npos && whole(std::string_view(pending.data(), last + 1))) {
      start = last + 1;
    } else {
      for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) emit(start, end);
    }
    pending.erase(0, start);
  }
  if (!pending.empty()) emit(0, pending.size());
}

template <class Each>
void ForEachLine(CFile& file, Each each) {
  ForEachLine(file, each, [](std::string_view) { return false; });
}

}  // namespace

bool RunOutputPasses(const CString& path, bool lookahead, bool renumber, int* cause) {
  return TryFileOperation(
      [&] {
        // The targets are found first, so that each line is resolved as it
        // is read again: the output is never held whole.
        CLookaheadTargets targets;
        if (lookahead) {
          CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
          size_t index = 0;
          ForEachLine(file, [&](const std::string& line) { targets.Note(line, index++); });
        }
        CLineRenumberer renumberer;
        SafeSave(path, [&](CFile& out) {
          CFile in(path, CFile::modeRead | CFile::shareDenyWrite);
          std::string text;
          size_t index = 0;
          const auto flush = [&] {
            if (text.size() >= 65536) {
              out.Write(text.data(), static_cast<UINT>(text.size()));
              text.clear();
            }
          };
          // Without look-ahead, lines that hold no backslash (nothing to
          // renumber) and no carriage return stay exactly as they are: a
          // block of them is copied at once.
          const auto plain = [&](std::string_view lines) {
            if (lookahead || std::memchr(lines.data(), '\\', lines.size()) != nullptr ||
                std::memchr(lines.data(), '\r', lines.size()) != nullptr)
              return false;
            text.append(lines);
            flush();
            return true;
          };
          ForEachLine(
              in,
              [&](std::string& line) {
                const size_t at = index++;
                if (lookahead && !ResolveLookaheadLine(line, at, targets)) return;
                if (renumber) renumberer.Apply(line);
                text += line;
                text += '\n';
                flush();
              },
              plain);
          if (!text.empty()) out.Write(text.data(), static_cast<UINT>(text.size()));
        });
      },
      cause);
}
