// Shared fixture of the run-context tests: clean variable and flag tables,
// no current definition, a recording message service, a private folder for
// the run's files, and a definition built from (rule, text) pairs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "core/TempFile.h"
#include "model/CLdata.h"
#include "post/PPRdata.h"
#include "post/PPVariables.h"
#include "postrun/PostProcessor.h"

using RuleList = std::initializer_list<std::pair<const char*, const char*>>;

inline std::unique_ptr<CPPRdata> MakeDefinition(RuleList rules, int subroutinePlacement = 0,
                                                int toolFilePlacement = 0) {
  auto d = std::make_unique<CPPRdata>();
  for (const auto& [name, text] : rules) d->m_Rules.push_back(std::make_unique<CPPRrule>(name, text));
  d->m_nSubroutinePlacement = subroutinePlacement;
  d->m_nToolFilePlacement = toolFilePlacement;
  return d;
}

// The whole file as bytes; "<missing>" when it cannot be read.
inline std::string ReadWholeFile(const CString& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const CString& path, const std::string& bytes) {
  std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

class PostRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetPostTables();
    SetCurrentPostDefinition(nullptr);
    g_AbortFlag = false;
    m_previous = SetMessageService(&m_messages);
    RegisterClRecordClasses();
    ASSERT_TRUE(m_folder.IsValid());
  }
  void TearDown() override {
    pp.Finish();
    SetMessageService(m_previous);
    g_AbortFlag = false;
    ResetPostTables();
  }

  CString Path(const char* name) const { return m_folder.Child(name); }

  // Starts a run writing "prog.pun" in the folder.
  bool Start(std::unique_ptr<CPPRdata> definition, PostRunSettings settings = {}) {
    if (settings.outputFile.IsEmpty()) settings.outputFile = Path("prog.pun");
    return pp.StartRun(std::move(definition), settings);
  }

  size_t MessageCount() const { return m_messages.Calls().size(); }

  CTempFolder m_folder{"postrun"};
  CHeadlessMessageService m_messages;
  CMessageService* m_previous = nullptr;
  CPostProcessor pp;
};
