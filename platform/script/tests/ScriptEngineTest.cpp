/*
 * Drives the script engine through its dispatch interface and compares what a script did with the
 * text that a recording drawing logged. The fixture builds an engine, a drawing and an event
 * counter before a test, and RunCases rebuilds them for each case it reads from a data file.
 * Failures are seen by two routes: AddCode turns the thrown exception into a number, while
 * ErrorLong and ErrorText read the engine's error object.
 */
#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "ScriptTestObjects.h"

namespace {

// Counts the events the engine raises.
class CEventCounter : public CCmdTarget {
 public:
  HRESULT Invoke(DISPID id, WORD, std::span<COleVariant>, COleVariant*, EXCEPINFO*) override {
    ++events[id];
    return S_OK;
  }
  std::map<DISPID, int> events;
};

struct Case {
  std::string name, script, log;
  bool expectError = false;
  LONG number = 0, line = 0, column = 0;
};

// A case is a "=== name" line, the script, then optional "--- log" and "--- error" parts. The file
// is read in binary and the headings must match exactly, so lines must end in a bare \n: with \r\n
// a "--- log\r" would be taken as script text. A file that fails to open gives an empty list,
// which RunCases reports.
std::vector<Case> LoadCases(const std::string& file) {
  std::ifstream in(std::string(TESSALY_TEST_DATA) + "/" + file, std::ios::binary);
  std::vector<Case> cases;
  std::string line;
  int section = 0;  // 0 script, 1 log, 2 error
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back({line.substr(4), "", ""});
      section = 0;
    } else if (cases.empty()) {
      continue;
    } else if (line == "--- log") {
      section = 1;
    } else if (line == "--- error") {
      section = 2;
    } else if (section == 0) {
      // Empty lines are kept here, unlike in the log part, so that error line numbers match the
      // script as written.
      cases.back().script += line + "\n";
    } else if (section == 1 && !line.empty()) {
      cases.back().log += line + "\n";
    } else if (section == 2 && !line.empty()) {
      std::istringstream fields(line);
      fields >> cases.back().number >> cases.back().line >> cases.back().column;
      cases.back().expectError = true;
    }
  }
  return cases;
}

class ScriptEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(COleObjectFactory::Register({&CTestSpanData::classInfo, &CTestSpanData::camSpans,
                                             &CTestSpanData::camTools, &CTestSpanData::cadSpans}));
    engine = new CScriptEngine;
    drawing = new CRecordingDrawing;
    sink = new CEventCounter;
    engine->SetEventSink(sink);
    Driver().InvokeHelper(1500, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_BSTR, "VBScript");
    // TRUE lets a script call the drawing's methods bare, as in "Redraw"; the second entry, with
    // FALSE, is reached through its name, as in "Doc.Child".
    Driver().InvokeHelper(2500, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_DISPATCH VTS_BOOL, "part.cnc",
                          static_cast<IDispatch*>(drawing), TRUE);
    Driver().InvokeHelper(2500, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_DISPATCH VTS_BOOL, "Doc",
                          static_cast<IDispatch*>(drawing), FALSE);
  }
  // Gives up the references that SetUp's new made, then revokes the four classes so that the next
  // SetUp can register them again.
  void TearDown() override {
    engine->Release();
    drawing->Release();
    sink->Release();
    for (const COleClassInfo* info : {&CTestSpanData::classInfo, &CTestSpanData::camSpans,
                                      &CTestSpanData::camTools, &CTestSpanData::cadSpans})
      COleObjectFactory::Revoke(*info);
  }
  // Attaches anew on each call because RunCases replaces the engine between cases. The false
  // leaves the engine's reference with the fixture, which releases it in TearDown.
  COleDispatchDriver& Driver() {
    driver.AttachDispatch(engine, false);
    return driver;
  }
  // AddCode through the dispatch interface; the error number, or 0.
  LONG AddCode(const std::string& code) {
    try {
      Driver().InvokeHelper(2000, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, CString(code));
      return 0;
    } catch (const COleDispatchException& e) {
      return e.m_wCode;
    } catch (const COleException&) {
      // An OLE failure without a script error number must not pass for success.
      return -1;
    }
  }
  std::string Log() const {
    std::string out;
    for (const std::string& line : drawing->m_log) out += line + "\n";
    return out;
  }
  // Fetches the error object afresh and reads one number from it. The tests use 201 for the error
  // number, 206 for the line, counted from 1, and -529 for the column, counted from 0.
  LONG ErrorLong(DISPID id) {
    IDispatch* error = nullptr;
    Driver().GetProperty(1507, VT_DISPATCH, &error);
    COleDispatchDriver e(error);
    LONG value = 0;
    e.GetProperty(id, VT_I4, &value);
    return value;
  }
  CString ErrorText(DISPID id) {
    IDispatch* error = nullptr;
    Driver().GetProperty(1507, VT_DISPATCH, &error);
    COleDispatchDriver e(error);
    CString value;
    e.GetProperty(id, VT_BSTR, &value);
    return value;
  }
  void RunCases(const std::string& file) {
    const std::vector<Case> cases = LoadCases(file);
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The framework has already run SetUp, so a round first tears that down; the last case's
      // objects are left to the framework's TearDown. Variables, Subs and event counts thus never
      // carry over between cases.
      TearDown();
      SetUp();
      const LONG number = AddCode(c.script);
      EXPECT_EQ(Log(), c.log);
      if (c.expectError) {
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(ErrorLong(201), c.number);
        EXPECT_EQ(ErrorLong(206), c.line);
        EXPECT_EQ(ErrorLong(-529), c.column);
        EXPECT_EQ(sink->events[CScriptEngine::kErrorEvent], 1);
      } else {
        EXPECT_EQ(number, 0) << ErrorText(203).str() << " at " << ErrorLong(206) << ":" << ErrorLong(-529);
        EXPECT_EQ(sink->events[CScriptEngine::kErrorEvent], 0);
      }
    }
  }

  CScriptEngine* engine = nullptr;
  CRecordingDrawing* drawing = nullptr;
  CEventCounter* sink = nullptr;
  COleDispatchDriver driver;
};

TEST_F(ScriptEngineTest, StatementForms) { RunCases("statements.cases"); }
TEST_F(ScriptEngineTest, Errors) { RunCases("errors.cases"); }
TEST_F(ScriptEngineTest, GeneratedMacroFamilies) { RunCases("generated.cases"); }

TEST_F(ScriptEngineTest, ErrorObjectDescribesTheFailureAndClears) {
  EXPECT_EQ(AddCode("Redraw\r\n  DrawCircleEx 1 * 2, 0, 1\r\n"), 1002);
  EXPECT_EQ(ErrorText(202), "VBScript compilation error");
  EXPECT_NE(ErrorText(203).Find("'*'"), -1);
  EXPECT_EQ(ErrorText(-517), "  DrawCircleEx 1 * 2, 0, 1");
  EXPECT_EQ(ErrorLong(206), 2);
  // The indent counts too: two spaces, the twelve letters of the name and " 1 " put the '*' at 17.
  EXPECT_EQ(ErrorLong(-529), 17);
  EXPECT_TRUE(drawing->m_log.empty());  // nothing ran

  EXPECT_EQ(AddCode("Fail"), 1234);
  EXPECT_EQ(ErrorText(202), "VBScript runtime error");
  EXPECT_EQ(ErrorText(203), "The drawing is locked");
  IDispatch* error = nullptr;
  Driver().GetProperty(1507, VT_DISPATCH, &error);
  COleDispatchDriver(error).InvokeHelper(208, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
  EXPECT_EQ(ErrorLong(201), 0);
  // One event for the compile error and one for the runtime error; clearing the error object adds
  // none.
  EXPECT_EQ(sink->events[CScriptEngine::kErrorEvent], 2);
  EXPECT_EQ(sink->events[CScriptEngine::kTimeoutEvent], 0);
}

TEST_F(ScriptEngineTest, EvalAndExecuteStatementOfASub) {
  ASSERT_EQ(AddCode("Dim w\nw = \"wide\"\nSub Draw_CreateDrawing\n  DrawCircleEx 0, 0, 5\nEnd Sub\n"), 0);
  CString text;
  Driver().InvokeHelper(2001, DISPATCH_METHOD, VT_BSTR, &text, VTS_BSTR, "w & \"-\" & GetParameter(\"P\")");
  EXPECT_EQ(text, "wide-0.25");
  double number = 0;
  Driver().InvokeHelper(2001, DISPATCH_METHOD, VT_R8, &number, VTS_BSTR, "-(2.5)");
  EXPECT_EQ(number, -2.5);
  // The name is found although its case differs from the declaration. AddCode only defined the
  // Sub, so its circle is logged after the GetParameter call above.
  Driver().InvokeHelper(2002, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, "draw_createdrawing");
  EXPECT_EQ(Log(), "GetParameter P\nDrawCircleEx 0, 0, 5\n");
  EXPECT_THROW(Driver().InvokeHelper(2001, DISPATCH_METHOD, VT_BSTR, &text, VTS_BSTR, "w = 1"),
               COleDispatchException);
}

TEST_F(ScriptEngineTest, ModulesWalkListsTheSubsInOrder) {
  ASSERT_EQ(AddCode("Sub B_One\nEnd Sub\nSub A_Two()\nEnd Sub\n"), 0);
  ASSERT_EQ(AddCode("Sub C_Three\nEnd Sub\n"), 0);
  IDispatch* modules = nullptr;
  Driver().GetProperty(1506, VT_DISPATCH, &modules);
  COleDispatchDriver list(modules);
  LONG count = 0;
  list.GetProperty(1, VT_I4, &count);
  ASSERT_EQ(count, 1);
  IDispatch* module = nullptr;
  list.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_DISPATCH, &module, VTS_I4, 1);
  COleDispatchDriver mod(module);
  CString name;
  mod.GetProperty(0, VT_BSTR, &name);
  EXPECT_EQ(name, "Global");
  IDispatch* procedures = nullptr;
  mod.GetProperty(1001, VT_DISPATCH, &procedures);
  COleDispatchDriver procs(procedures);
  procs.GetProperty(1, VT_I4, &count);
  ASSERT_EQ(count, 3);
  std::string names;
  for (int i = 1; i <= count; ++i) {
    IDispatch* p = nullptr;
    procs.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_DISPATCH, &p, VTS_I4, i);
    COleDispatchDriver proc(p);
    proc.GetProperty(0, VT_BSTR, &name);
    names += name.str() + ";";
  }
  // Source order across both AddCode calls, not alphabetical order: B_One stays ahead of A_Two.
  EXPECT_EQ(names, "B_One;A_Two;C_Three;");
  IDispatch* none = nullptr;
  EXPECT_THROW(procs.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_DISPATCH, &none, VTS_I4, 4), COleDispatchException);
}

TEST_F(ScriptEngineTest, ResetReleasesEveryObjectAndForgetsTheCode) {
  // Child returns the drawing itself with a new reference, so s holds the drawing in addition to
  // the entries SetUp added.
  ASSERT_EQ(AddCode("Dim s\nSet s = Doc.Child\nSub Keep\nEnd Sub\n"), 0);
  EXPECT_GT(drawing->GetRefCount(), 1u);
  Driver().InvokeHelper(2501, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
  EXPECT_EQ(drawing->GetRefCount(), 1u);
  EXPECT_TRUE(engine->ProcedureNames().empty());
  EXPECT_EQ(AddCode("Keep"), 13);  // no such Sub any more
}

TEST_F(ScriptEngineTest, AnyBytesGiveARunOrAnError) {
  std::mt19937 random(20261214);
  const std::string alphabet = "Sub End Call Set Dim \"()-&.,=' \n\r\t:DrawLineEx x 1 2.5e3 Nothing\x80\xff";
  // The rounds share one engine, so what an earlier text declared can still affect a later one.
  // The fixed seed makes the sequence repeatable.
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 80, '\0');
    for (char& c : text)
      c = (round % 2) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    const LONG number = AddCode(text);
    if (number != 0) {
      EXPECT_GE(ErrorLong(206), 1);
      EXPECT_GE(ErrorLong(-529), 0);
    }
  }
  // Nesting beyond the parser's depth and a large text.
  EXPECT_EQ(AddCode("x = " + std::string(100000, '(') + "1"), 28);
  EXPECT_EQ(AddCode("x = " + std::string(100000, '-') + "1"), 28);
  EXPECT_EQ(AddCode("\xEF\xBB\xBFRedraw\n"), 0);  // a UTF-8 text with its byte-order mark
  // The count below must see the big macro's calls alone, without Redraw's entry.
  drawing->m_log.clear();
  // A recursive Sub inside deep parentheses runs out of stack as an error.
  EXPECT_EQ(AddCode("Sub R\n  ShowText " + std::string(250, '(') + "R" + std::string(250, ')') + "\nEnd Sub\nR\n"), 28);
  // A 10 MB macro runs; the same with a bad last line runs nothing.
  std::string big;
  const std::string line = "DrawCircleEx 1, 2, 3  ' " + std::string(230, '=') + "\n";
  while (big.size() < 10'000'000) big += line;
  EXPECT_EQ(AddCode(big), 0);
  EXPECT_EQ(drawing->m_log.size(), big.size() / line.size());
  drawing->m_log.clear();
  EXPECT_EQ(AddCode(big + "\"unterminated"), 1033);
  EXPECT_TRUE(drawing->m_log.empty());
  EXPECT_EQ(ErrorLong(206), static_cast<LONG>(std::count(big.begin(), big.end(), '\n') + 1));
}

}  // namespace
