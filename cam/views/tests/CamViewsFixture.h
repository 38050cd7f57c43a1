// What the tests of the CAM views set up round a document: a private
// settings and clipboard folder, the application with its profile, a
// headless shell, recorded message boxes, the document; and helpers for
// programs of remarks and for files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/Clipboard.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "model/NcEditor.h"
#include "ncops/NcOperation.h"
#include "ncops/NcProgramControl.h"

class CamViewsTest : public ::testing::Test {
 protected:
  explicit CamViewsTest(const char* folderName)
      : folder(folderName), messages(messageService), previousShell(SetOmbrixShell(&shell)) {
    RegisterProgramFileClasses();
    SetSettingsFolder(folder.GetPath());
    CClipboard::SetFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    doc.SetMachineType(0);
  }
  ~CamViewsTest() override {
    SetOmbrixShell(previousShell);
    CClipboard::SetFolder(nullptr);
    SetSettingsFolder(nullptr);
  }

  // Remarks "a", "b", ... appended to the program.
  void AddRemarks(const char* texts) {
    for (const char* t = texts; *t; ++t) doc.m_ProgramList.AddTail(new CNC_Remark(CString(std::string(1, *t).c_str())));
  }
  // The program's remarks in program order.
  std::string Order() {
    std::string order;
    for (CNC_Data* op : doc.m_ProgramList) order += static_cast<CNC_Remark*>(op)->strText.str();
    return order;
  }
  CNC_Data* Op(int i) { return doc.m_ProgramList.GetAt(doc.m_ProgramList.FindIndex(i)); }
  static void Write(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  CTempFolder folder;
  CHeadlessMessageService messageService;
  CScopedMessageService messages;
  COmbrixApp app;
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
};

// Answers the dialogs of one fields kind: seen looks at the fields as the
// dialog opens, answer makes the user's change and OK; without an answer
// the dialog is cancelled.
template <class Fields>
class CAnsweringEditHost : public CNcEditHost {
 public:
  std::function<void(const Fields&)> seen;
  std::function<void(Fields&)> answer;
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    auto& f = dynamic_cast<Fields&>(fields);
    if (seen) seen(f);
    if (!answer) return NC_DIALOG_CANCEL;
    answer(f);
    return NC_DIALOG_OK;
  }
};
