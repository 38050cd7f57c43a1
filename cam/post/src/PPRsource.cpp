/*
 * Turns the text source of a post-processor definition into a CPPRdata and back, and compiles such
 * a source into a binary file. Reading goes line by line through Tokenize and SourceReader, which
 * fills the definition and notes in TextPlaces where each macro and rule text begins. RuleChecker
 * then parses the rules, and those places turn a position within a rule into a line of the source.
 * The writer and the reader must agree on quoting, escapes and the dot-ended text blocks, so a
 * change to one needs the matching change in the other.
 */
#include "post/PPRsource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "core/AbortFlag.h"
#include "post/PPGrammar.h"
#include "post/PPInterpMessages.h"
#include "post/PPRdata.h"
#include "post/PPScanner.h"
#include "post/PPSymbol.h"

namespace {

// ---- writing

bool IsBareName(const CString& text) {
  // An empty name has to be quoted: written bare it would leave no token at all, and the entry
  // would come up one value short when read.
  if (text.IsEmpty()) return false;
  for (char c : text.str()) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as name characters, so UTF-8 names stay bare. The unsigned copy is
    // needed because isalnum is undefined for a negative char.
    if (!(std::isalnum(u) || c == '_' || c == '-' || c == '.' || u >= 0x80)) return false;
  }
  return text[0] != '#' && text[0] != '.';
}

// A text in quotes: single quotes when that needs no escape (so that word
// formats keep their double quotes readable), else double quotes.
std::string Quote(const CString& text) {
  const std::string& s = text.str();
  bool plain = true;
  // Tokenize undoes backslash escapes in both kinds of quotes, so a backslash also rules out the
  // single-quoted form. A line break does too, since the source is cut into lines before quotes
  // are looked at.
  for (char c : s)
    if (c == '\'' || c == '\\' || c == '\n' || c == '\r' || c == '\t') plain = false;
  if (plain) return "'" + s + "'";
  std::string out = "\"";
  for (char c : s) {
    // These escapes must stay within the set Tokenize accepts; it refuses an unknown one.
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string Name(const CString& name) { return IsBareName(name) ? name.str() : Quote(name); }

std::string Number(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A text as lines ended by ".", a line starting with '.' doubled.
void WriteBody(std::string& out, const CString& text) {
  // The text "a\n.b" is written as the lines "a", "..b" and ".". A text that ends in a line break
  // gets an empty line before the closing ".", which is how Body gets that last break back.
  const std::string& s = text.str();
  size_t start = 0;
  while (true) {
    const size_t end = s.find('\n', start);
    const std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line[0] == '.') out += '.';
    out += line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  out += ".\n";
}

// Indexed by cycle number and written only as a trailing '#' comment, so the reader never sees
// these names. The list must grow with kPPRCycleModes: entries left out would be null, and
// appending a null pointer to a string is undefined.
const char* const kCycleNames[kPPRCycleModes] = {
    "drill",          "drill with dwell", "(none)",      "deep drill",       "(none)",
    "peck drill",     "ream",             "bore",        "tap",              "tap, no reversal",
    "tap, spindle anticlockwise",         "tap, spindle anticlockwise, no reversal",
    "arc in one plane",                   "helical arc", "groove",           "trepan",
    "internal thread",                    "external thread",                 "turn",
    "face",           "box turn",         "box face",    "rectangular pocket",
    "circular pocket",                    "face mill",   "thread mill"};

// ---- reading

CString Upper(CString text) { return text.MakeUpper(); }

// Tokens are stored without quotes and with escapes undone, so later code cannot tell 'drill' from
// drill. When ok is false, fault holds the reason and the tokens are incomplete.
struct Line {
  std::vector<std::string> tokens;
  bool ok = true;
  CString fault;
};

// Splits an entry line into bare words and quoted texts; a '#' outside
// quotes starts a comment.
Line Tokenize(const std::string& text) {
  Line line;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"' || c == '\'') {
      std::string token;
      size_t j = i + 1;
      bool closed = false;
      while (j < text.size()) {
        const char d = text[j++];
        // Only the kind of quote that opened the text closes it; the other kind is an ordinary
        // character inside.
        if (d == c) {
          closed = true;
          break;
        }
        if (d != '\\') {
          token += d;
          continue;
        }
        // A backslash as the last character leaves the text unclosed and is reported as such.
        if (j >= text.size()) break;
        const char e = text[j++];
        switch (e) {
          case 'n': token += '\n'; break;
          case 'r': token += '\r'; break;
          case 't': token += '\t'; break;
          case '"':
          case '\'':
          case '\\': token += e; break;
          default:
            line.ok = false;
            line.fault = CString::Formatted("unknown escape \"\\%c\" in a quoted text", e);
            return line;
        }
      }
      if (!closed) {
        line.ok = false;
        line.fault = "a quoted text is not closed";
        return line;
      }
      // An empty quoted text still becomes a token, so title 'A' '' has its two values.
      line.tokens.push_back(token);
      i = j;
    } else {
      // A quote inside a bare word does not end it: ab'c' is one token, quotes included. After a
      // closing quote a new token starts even without a space, so 'a'b gives two.
      size_t j = i;
      while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r' && text[j] != '#') ++j;
      line.tokens.push_back(text.substr(i, j - i));
      i = j;
    }
  }
  return line;
}

// The whole text must be a number: "", "+5", "12x" and anything beyond 32 bits fail. After a
// failure value may still have changed, as "12x" stores 12 first.
bool ToInt(const std::string& text, int32_t& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// from_chars also accepts "inf" and "nan", hence the separate test for a finite value.
bool ToDouble(const std::string& text, double& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

// Where each rule and macro text starts in the source, for the rule check.
struct TextPlaces {
  // Keys are upper-case names, and values are the 1-based source line of the text's first line,
  // not of the entry above it.
  std::map<CString, int> rules;
  std::map<CString, int> macros;
};

// m_n is the one cursor: Read steps it, Body moves it across a text, and Fail reports it as the
// line of the fault. The definition, error and places are held by reference and must outlive the
// reader.
class SourceReader {
 public:
  SourceReader(const std::string& text, CPPRdata& d, PPRSourceError& error, TextPlaces& places)
      : m_d(d), m_error(error), m_places(places) {
    size_t start = 0;
    // Empty lines are kept so that an index in m_lines plus 1 is the source line number. A line
    // break at the very end adds no extra line.
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      m_lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }

  // Starts from the defaults, so an entry missing from the source keeps its default. Reading stops
  // at the first fault, with the entries before it already stored in the definition.
  bool Read() {
    m_d.ResetDefaults();
    for (m_n = 0; m_n < m_lines.size(); ++m_n) {
      const Line line = Tokenize(m_lines[m_n]);
      if (!line.ok) return Fail(line.fault);
      if (line.tokens.empty()) continue;
      if (!Entry(line.tokens)) return false;
    }
    return true;
  }

 private:
  // Returns false so that callers can write "return Fail(...)". Line breaks are flattened because
  // some messages, such as the one from ParseFormat, span several lines.
  bool Fail(const CString& message) {
    m_error.line = static_cast<int>(m_n) + 1;
    m_error.message = message;
    m_error.message.Replace("\n", " ");
    return false;
  }

  // n includes the key itself: n = 3 asks for two values.
  bool Count(const std::vector<std::string>& t, size_t n) {
    if (t.size() == n) return true;
    return Fail(CString::Formatted("\"%s\" takes %d value%s", t[0].c_str(), static_cast<int>(n - 1),
                                   n == 2 ? "" : "s"));
  }

  bool Int(const std::vector<std::string>& t, int32_t& field) {
    if (!Count(t, 2)) return false;
    if (!ToInt(t[1], field)) return Fail(CString::Formatted("\"%s\" is not a whole number", t[1].c_str()));
    return true;
  }

  // The text lines up to the closing ".".
  bool Body(CString& text) {
    // Keeps the entry's own line, so that a missing closing "." is reported there and not at the
    // end of the source.
    const size_t first = m_n;
    std::string body;
    bool any = false;
    for (++m_n; m_n < m_lines.size(); ++m_n) {
      std::string line = m_lines[m_n];
      // m_n stays on the closing line, and the loop in Read steps past it. The ".\r" form allows
      // for sources with CRLF line ends.
      if (line == "." || line == ".\r") return text = CString(body), true;
      if (!line.empty() && line[0] == '.') line.erase(0, 1);
      // The flag, not an empty body, decides on the line break, because the first line may itself
      // be empty: "", "x" and "." give "\nx".
      if (any) body += '\n';
      body += line;
      any = true;
    }
    m_n = first;
    return Fail("the text has no closing line \".\"");
  }

  template <class Record>
  bool Named(const std::vector<std::string>& t, std::vector<std::unique_ptr<Record>>& list,
             std::map<CString, int>& places, const char* kind) {
    if (!Count(t, 2)) return false;
    const CString name(t[1]);
    for (const auto& record : list)
      if (record->m_strName.CompareNoCase(name) == 0)
        return Fail(CString::Formatted("%s \"%s\" is defined twice", kind, name.c_str()));
    const int textLine = static_cast<int>(m_n) + 2;
    CString text;
    if (!Body(text)) return false;
    list.push_back(std::make_unique<Record>(name, text));
    places[Upper(name)] = textLine;
    return true;
  }

  // Needs at least one token, which Read ensures. Keys match by exact case. Titles and groups may
  // repeat and are added in order, while a second word, macro or rule of the same name, whatever
  // its case, is refused.
  bool Entry(const std::vector<std::string>& t) {
    const std::string& key = t[0];
    if (key == "title") {
      if (!Count(t, 3)) return false;
      m_d.m_Titles.push_back(std::make_unique<CPPRtitle>(t[1].c_str(), t[2].c_str()));
      return true;
    }
    if (key == "scale") {
      if (!Count(t, 4)) return false;
      // Values go straight into the definition before they are tested, so a refused scale leaves
      // its field changed.
      double* fields[] = {&m_d.m_dScaleX, &m_d.m_dScaleY, &m_d.m_dScaleZ};
      for (int i = 0; i < 3; ++i) {
        if (!ToDouble(t[i + 1], *fields[i]) || *fields[i] == 0.0)
          return Fail(CString::Formatted("scale \"%s\" is not a number other than 0", t[i + 1].c_str()));
      }
      return true;
    }
    if (key == "origin-xy") return Int(t, m_d.m_bApplyXYOrigin);
    if (key == "origin-z") return Int(t, m_d.m_bApplyZOrigin);
    if (key == "output-units") return Int(t, m_d.m_nOutputUnits);
    if (key == "lathe-offsets") return Int(t, m_d.m_nLatheOffsetMode);
    if (key == "subroutines") return Int(t, m_d.m_nSubroutinePlacement);
    if (key == "tool-file") return Int(t, m_d.m_nToolFilePlacement);
    if (key == "setting-a") return Int(t, m_d.m_nSettingA);
    if (key == "setting-b") return Int(t, m_d.m_nSettingB);
    if (key == "cycle") {
      if (!Count(t, 3)) return false;
      int32_t index = 0, mode = 0;
      if (!ToInt(t[1], index) || index < 0 || index >= kPPRCycleModes)
        return Fail(CString::Formatted("cycle index \"%s\" is not 0 to %d", t[1].c_str(), kPPRCycleModes - 1));
      if (!ToInt(t[2], mode)) return Fail(CString::Formatted("\"%s\" is not a whole number", t[2].c_str()));
      // A later line for the same index replaces the earlier one.
      m_d.m_nCycleModes[index] = mode;
      return true;
    }
    if (key == "word") {
      if (!Count(t, 4)) return false;
      for (const auto& word : m_d.m_Words)
        if (word->m_strName.CompareNoCase(t[1].c_str()) == 0)
          return Fail(CString::Formatted("word \"%s\" is defined twice", t[1].c_str()));
      auto word = std::make_unique<CPPRword>(t[1].c_str(), t[2].c_str(), t[3].c_str());
      // The constructor parses both formats but returns no result, so they are parsed once more
      // into a scratch descriptor to find a fault and its message.
      CPPRformat check;
      for (const std::string& format : {t[2], t[3]})
        if (!word->ParseFormat(check, format.c_str()))
          return Fail(CString::Formatted("word \"%s\": %s", t[1].c_str(), word->m_strFormatError.c_str()));
      m_d.m_Words.push_back(std::move(word));
      return true;
    }
    if (key == "group") {
      if (!Count(t, 3)) return false;
      m_d.m_Groups.push_back(std::make_unique<CPPRgroup>(t[1].c_str(), t[2].c_str()));
      return true;
    }
    if (key == "macro") return Named(t, m_d.m_Macros, m_places.macros, "macro");
    if (key == "rule") return Named(t, m_d.m_Rules, m_places.rules, "rule");
    return Fail(CString::Formatted("unknown entry \"%s\"", key.c_str()));
  }

  CPPRdata& m_d;
  PPRSourceError& m_error;
  TextPlaces& m_places;
  std::vector<std::string> m_lines;
  size_t m_n = 0;
};

// Parses each rule, with the macros it includes, and runs none of it.
class RuleChecker : public CPPStatementRunner, public CPPMessageSink {
 public:
  explicit RuleChecker(const CPPRdata& d) : m_d(d) { m_symbols.Prepare(); }

  bool RunStatement(const CPPNode*) override { return false; }
  bool IncludeMacroByName(const CString& name) override {
    const CPPRmacro* macro = m_d.FindMacro(name);
    if (!macro) {
      // ShowMessage keeps the first message only, so this one, which names the macro, must come
      // before the scanner's general error.
      ShowMessage(PPMessage{PPMSG_UNDEFINED_MACRO, name, CString()});
      m_pScanner->ReportError("Syntax error");
      return false;
    }
    if (!m_pScanner->IncludeMacro(macro->m_strText, macro->m_strName)) {
      m_pScanner->ReportError("Macro includes itself");
      return false;
    }
    return true;
  }
  void ShowMessage(const PPMessage& message) override {
    if (m_strMessage.IsEmpty()) m_strMessage = FormatPPMessage(message);
  }

  // The parse of one rule; false with the scanner's place and the first
  // message.
  bool Check(const CPPRrule& rule, int bufferSize) {
    CPostScan scanner(bufferSize, m_symbols, this);
    scanner.SetRule(rule.m_strText, rule.m_strName);
    // The scanner lives on the stack, so the pointer that IncludeMacroByName uses is valid only
    // during the parse and is cleared afterwards.
    m_pScanner = &scanner;
    // The global abort flag is lowered for the parse and then put back, so an abort already
    // pending is neither seen by the check nor lost to the caller.
    const bool savedAbort = g_AbortFlag;
    g_AbortFlag = false;
    const CPPParseStatus status = PPParse(scanner, *this);
    g_AbortFlag = savedAbort;
    m_pScanner = nullptr;
    if (!status.Failed()) return true;
    m_status = status;
    return false;
  }

  // Set only when Check has returned false.
  const CPPParseStatus& Status() const { return m_status; }
  const CString& Message() const { return m_strMessage; }

 private:
  const CPPRdata& m_d;
  CPPSymbolTable m_symbols;
  CPostScan* m_pScanner = nullptr;
  CPPParseStatus m_status;
  CString m_strMessage;
};

// Room for the longest rule together with the longest macro: rules of 100 and 250 characters with
// macros of 40 and 80 give 250 + 80 + 24 = 354.
int ScannerBufferSize(const CPPRdata& d) {
  int rule = 0, macro = 0;
  for (const auto& r : d.m_Rules) rule = std::max(rule, r->m_strText.GetLength());
  for (const auto& m : d.m_Macros) macro = std::max(macro, m->m_strText.GetLength());
  return rule + macro + 24;
}

// Stops at the first rule that fails. Macros are parsed only where a rule includes them. Without
// places the error line stays 0.
bool CheckRules(const CPPRdata& d, const TextPlaces* places, PPRSourceError& error) {
  const int bufferSize = ScannerBufferSize(d);
  for (const auto& rule : d.m_Rules) {
    // A new checker for each rule keeps symbols and messages of one rule from reaching the next.
    RuleChecker checker(d);
    if (checker.Check(*rule, bufferSize)) continue;
    const CPPParseStatus& status = checker.Status();
    const CString& place = status.GetName();
    // A place name carries one leading character, '#' for a macro. It selects the table and is
    // dropped before the lookup, which uses upper case as Named stored it.
    const bool inMacro = !place.IsEmpty() && place[0] == '#';
    error.line = 0;
    if (places) {
      const auto& table = inMacro ? places->macros : places->rules;
      const auto it = table.find(Upper(place.GetLength() > 0 ? place.Mid(1) : place));
      if (it != table.end()) error.line = it->second + std::max(status.GetLine(), 1) - 1;
    }
    error.message = checker.Message().IsEmpty() ? CString("Syntax error") : checker.Message();
    error.message.Replace("\n", " ");
    return false;
  }
  return true;
}

}  // namespace

// Reads the entries without parsing the rules; CheckPostDefinitionRules does that. After false the
// definition is only partly filled.
bool ReadPostDefinitionSource(const std::string& text, CPPRdata& definition, PPRSourceError& error) {
  TextPlaces places;
  SourceReader reader(text, definition, error, places);
  return reader.Read();
}

std::string WritePostDefinitionSource(const CPPRdata& d) {
  std::string out = "# Post-processor definition source: compiled into a \".ppx\" of the same name.\n";
  for (const auto& title : d.m_Titles) out += "title " + Quote(title->m_strFirst) + " " + Quote(title->m_strSecond) + "\n";
  out += "\n";
  out += "scale " + Number(d.m_dScaleX) + " " + Number(d.m_dScaleY) + " " + Number(d.m_dScaleZ) + "\n";
  out += "origin-xy " + std::to_string(d.m_bApplyXYOrigin) + "\n";
  out += "origin-z " + std::to_string(d.m_bApplyZOrigin) + "\n";
  out += "output-units " + std::to_string(d.m_nOutputUnits) + "\n";
  out += "lathe-offsets " + std::to_string(d.m_nLatheOffsetMode) + "\n";
  out += "subroutines " + std::to_string(d.m_nSubroutinePlacement) + "\n";
  out += "tool-file " + std::to_string(d.m_nToolFilePlacement) + "\n";
  out += "setting-a " + std::to_string(d.m_nSettingA) + "\n";
  out += "setting-b " + std::to_string(d.m_nSettingB) + "\n\n";
  for (int i = 0; i < kPPRCycleModes; ++i)
    out += "cycle " + std::to_string(i) + " " + std::to_string(d.m_nCycleModes[i]) + "  # " + kCycleNames[i] + "\n";
  out += "\n";
  // Formats are always quoted, since they can hold spaces and double quotes of their own.
  for (const auto& word : d.m_Words)
    out += "word " + Name(word->m_strName) + " " + Quote(word->m_strFormat1) + " " + Quote(word->m_strFormat2) + "\n";
  out += "\n";
  for (const auto& group : d.m_Groups) out += "group " + Name(group->m_strName) + " " + Quote(group->m_strMembers) + "\n";
  for (const auto& macro : d.m_Macros) {
    out += "\nmacro " + Name(macro->m_strName) + "\n";
    WriteBody(out, macro->m_strText);
  }
  for (const auto& rule : d.m_Rules) {
    out += "\nrule " + Name(rule->m_strName) + "\n";
    WriteBody(out, rule->m_strText);
  }
  return out;
}

bool CheckPostDefinitionRules(const CPPRdata& definition, PPRSourceError& error) {
  return CheckRules(definition, nullptr, error);
}

bool CompilePostDefinitionSource(const char* pprPath, CString& error) {
  const std::string path(pprPath);
  // Binary mode keeps the bytes as they are, so line ends reach the reader unconverted.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = CString::Formatted("%s: cannot be read", pprPath);
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = CString::Formatted("%s: cannot be read", pprPath);
    return false;
  }
  CPPRdata definition;
  PPRSourceError fault;
  TextPlaces places;
  SourceReader reader(text, definition, fault, places);
  // Rules are checked only once the whole source has been read, since a rule may include a macro
  // defined further down. Nothing is saved before both steps succeed, so a faulty source leaves an
  // earlier compiled file as it was.
  if (!reader.Read() || !CheckRules(definition, &places, fault)) {
    error = CString::Formatted("%s(%d): %s", pprPath, fault.line, fault.message.c_str());
    return false;
  }
  CString target(pprPath);
  const int slash = target.ReverseFind('/');
  const int dot = target.ReverseFind('.');
  // Only a dot after the last slash starts an extension: "a/post.ppr" becomes "a/post.ppx", while
  // "a.b/post" becomes "a.b/post.ppx". With neither character both positions are -1 and nothing is
  // cut.
  if (dot > slash) target = target.Left(dot);
  target += ".ppx";
  if (!definition.Save(target)) {
    error = CString::Formatted("%s: the compiled definition cannot be written", target.c_str());
    return false;
  }
  return true;
}
