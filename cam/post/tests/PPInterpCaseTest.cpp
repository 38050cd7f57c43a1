// Runs the rule-language case files in tests/data: each case is a rule text
// with the definition records, variables and texts it needs, and the exact
// NC output, messages, error place and parse result it must give. A failure
// names the case file and the line of the case.
//
// Case form:
//   == title
//   @word X "X"DDD.ddd [format 2]   @group NAME G00 G01   @macro NAME text
//   @rule NAME text                 @var X 12.5           @flag RAPID 2
//   @ppstring 3 ab                  @text current|part|post|tool|source ...
//   @selector 1                     @kind 1               @abort
//   rule text lines (the rule TEST)
//   -- output        the NC lines; a final '|' keeps trailing blanks
//   -- message       one message, its lines as shown; repeat per message
//   -- files         the file requests, one a line
//   -- place :TEST 2
//   -- result 1
// In @macro and @rule texts "\n" stands for a line break.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PPInterpTestSupport.h"
#include "core/CodePage.h"
#include "post/PPVariables.h"

namespace {

struct Case {
  std::string file;
  int line = 0;
  std::string title;
  std::vector<std::string> setup;
  std::string rule;
  std::string output;
  std::vector<std::string> messages;
  std::string files;
  std::string place;
  int result = 0;
};

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A line of an expected text: a final '|' marks where it ends.
std::string ExpectedLine(const std::string& line) {
  return !line.empty() && line.back() == '|' ? line.substr(0, line.size() - 1) : line;
}

std::vector<Case> ReadCases(const std::filesystem::path& path) {
  std::vector<Case> cases;
  std::ifstream in(path);
  std::string line;
  int number = 0;
  std::string section;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("== ", 0) == 0) {
      Case c;
      c.file = path.filename().string();
      c.line = number;
      c.title = line.substr(3);
      cases.push_back(c);
      section = "rule";
      continue;
    }
    if (cases.empty()) continue;  // the file's opening comment
    Case& c = cases.back();
    if (line.rfind("-- ", 0) == 0) {
      section = line.substr(3);
      if (section == "message") c.messages.emplace_back();
      if (section.rfind("place ", 0) == 0) c.place = section.substr(6);
      if (section.rfind("result ", 0) == 0) c.result = std::stoi(section.substr(7));
      continue;
    }
    if (section == "rule" && line.rfind("@", 0) == 0) {
      c.setup.push_back(line.substr(1));
    } else if (section == "rule") {
      c.rule += line + "\n";
    } else if (section == "output") {
      c.output += ExpectedLine(line) + "\n";
    } else if (section == "message") {
      std::string& m = c.messages.back();
      m += (m.empty() ? "" : "\n") + ExpectedLine(line);
    } else if (section == "files") {
      c.files += line + "\n";
    }
  }
  // Blank lines separate the cases.
  for (Case& c : cases) {
    for (std::string* text : {&c.output, &c.files}) {
      while (text->size() >= 2 && text->ends_with("\n\n")) text->pop_back();
      if (*text == "\n") text->clear();
    }
    for (std::string& m : c.messages) {
      while (m.ends_with("\n")) m.pop_back();
    }
  }
  return cases;
}

// Splits "name rest" at the first blank.
void Split(const std::string& text, std::string& head, std::string& rest) {
  const size_t blank = text.find(' ');
  head = text.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

void Setup(CPPTestRun& run, const std::string& directive) {
  std::string kind, args, name, rest;
  Split(directive, kind, args);
  Split(args, name, rest);
  if (kind == "word") {
    std::string format1, format2;
    Split(rest, format1, format2);
    run.AddWord(name.c_str(), format1.c_str(), (format2.empty() ? format1 : format2).c_str());
  } else if (kind == "group") {
    run.AddGroup(name.c_str(), rest.c_str());
  } else if (kind == "macro") {
    run.AddMacro(name.c_str(), Unescape(rest).c_str());
  } else if (kind == "rule") {
    run.AddRule(name.c_str(), Unescape(rest).c_str());
  } else if (kind == "var") {
    SetPostVariable(LookupPostVariable(name.c_str()), std::stod(rest));
  } else if (kind == "flag") {
    SetPostFlag(LookupPostFlag(name.c_str()), std::stoi(rest));
  } else if (kind == "ppstring") {
    run.host.ppStrings[std::stoi(name)] = rest;
  } else if (kind == "text") {
    const char* const names[] = {"current", "part", "post", "tool", "source"};
    for (int i = 0; i < 5; ++i) {
      if (name == names[i]) run.host.texts[i] = rest;
    }
  } else if (kind == "selector") {
    run.host.m_nFormatSelector = std::stoi(name);
  } else if (kind == "kind") {
    run.host.m_nMachineKind = std::stoi(name);
  } else if (kind == "abort") {
    g_AbortFlag = true;
  } else if (kind == "failresume") {
    run.host.failResume = true;
  } else {
    ADD_FAILURE() << "unknown directive @" << kind;
  }
}

std::string Joined(const std::vector<CString>& lines) {
  std::string out;
  for (const CString& line : lines) out += line.str() + "\n";
  return out;
}

// `indexed`: the definition's names are indexed first, as a post run
// does, so that the rule finds its words by their places in the definition
// and a word given its last value again reuses its text. `flat`: the kept
// rule runs from its flat form, else its trees are walked.
void RunCase(const Case& c, bool indexed, bool flat) {
  SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + ": " + c.title + (indexed ? " (indexed)" : "") +
               (flat ? " (flat)" : " (tree)"));
  CPPTestRun run;
  run.interp.SetFlatRules(flat);
  run.AddRule("TEST", c.rule.c_str());
  for (const std::string& directive : c.setup) Setup(run, directive);
  if (indexed) run.definition.IndexNames();
  const int result = run.Run("TEST");
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(run.Output().str(), c.output);
  std::vector<std::string> shown;
  for (const CString& m : run.host.messages) shown.push_back(m.str());
  EXPECT_EQ(shown, c.messages);
  EXPECT_EQ(Joined(run.host.files), c.files);
  const CPPParseStatus& place = run.interp.GetErrorPlace();
  EXPECT_EQ(place.Failed() ? place.GetName().str() + " " + std::to_string(place.GetLine()) : std::string(), c.place);
}

class PPCaseFile : public testing::TestWithParam<const char*> {};

TEST_P(PPCaseFile, EveryCaseGivesItsOutputAndMessages) {
  const std::filesystem::path path = std::filesystem::path(TESSALY_TEST_DATA) / GetParam();
  const std::vector<Case> cases = ReadCases(path);
  ASSERT_FALSE(cases.empty()) << path;
  for (const Case& c : cases) {
    RunCase(c, false, false);
    RunCase(c, false, true);
    RunCase(c, true, true);
  }
}

INSTANTIATE_TEST_SUITE_P(RuleLanguage, PPCaseFile,
                         testing::Values("PPScanner.cases", "PPGrammar.cases", "PPInterp.cases",
                                         "PPBlock.cases"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(2, name.find('.') - 2);
                         });

}  // namespace
