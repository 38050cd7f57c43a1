// The external-command plug-ins run through the CAM program's host with a
// scripted user on their dialogs: the user, the fixture (an application
// with its automation classes and an external-commands folder, a document
// with a milling machine) and the readers of what a run made (a contour's
// spans, CL keywords, the NC text of the shipped milling definition).
//
// A test that includes this links the CAM program's application and
// post-run libraries and defines TESSALY_EXTERNAL_COMMANDS_DIR and
// TESSALY_MILLING_DEFINITION.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixShell.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/ModalDialogScript.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "gui/Dialog.h"
#include "model/CLdata.h"
#include "model/ClMotion.h"
#include "model/RunFlags.h"
#include "post/PPRdata.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"
#include "quadrel/C3dArc.h"
#include "toolpath/Geometry.h"

namespace plugin_test {

using Action = std::function<void(CModalDialogRun&)>;

// The user: one action a dialog shown, in order; a dialog with no action
// left is cancelled.
class PageUser : public CModalDialogScript {
 public:
  void Run(CModalDialogRun& dialog) override {
    templates.push_back(dialog.TemplateId());
    if (actions.empty()) {
      dialog.PressButton(IDCANCEL);
      return;
    }
    Action act = std::move(actions.front());
    actions.pop_front();
    act(dialog);
  }
  std::deque<Action> actions;
  std::vector<UINT> templates;
};

// Fields typed on a page, then a button pressed.
inline Action Type(std::vector<std::pair<int, const char*>> fields, int button = IDOK) {
  return [fields = std::move(fields), button](CModalDialogRun& d) {
    for (const auto& [id, text] : fields) d.Items().SetItemText(id, text);
    d.PressButton(button);
  };
}

inline std::string Fixed(double v) {
  if (std::fabs(v) < 5e-7) v = 0;
  CString s = CString::Formatted("%.6f", v);
  while (s.Right(1) == "0") s = s.Left(s.GetLength() - 1);
  if (s.Right(1) == ".") s = s.Left(s.GetLength() - 1);
  return s.str();
}

// The contour's spans as "L x y" and "A cx cy x y dir", after a move to
// the start "M x y".
inline std::vector<std::string> Outline(const CGeometry& g) {
  std::vector<std::string> out;
  bool first = true;
  for (POSITION pos = g.GetHeadPosition(); pos;) {
    const C3dBase* span = g.GetNext(pos);
    if (first) out.push_back("M " + Fixed(span->GetStartPoint().x) + " " + Fixed(span->GetStartPoint().y));
    first = false;
    const C3dPoint end = span->GetEndPoint();
    if (const auto* arc = dynamic_cast<const C3dArc*>(span))
      out.push_back("A " + Fixed(arc->centre.x) + " " + Fixed(arc->centre.y) + " " + Fixed(end.x) + " " +
                    Fixed(end.y) + (arc->dir == quadrel::kArcCCW ? " A" : " C"));
    else
      out.push_back("L " + Fixed(end.x) + " " + Fixed(end.y));
  }
  return out;
}

// A CL record's keyword, a GOCIRC's with its centre and radius.
inline std::string Keyword(CCLdata* record) {
  std::string k = record->GetKeyword();
  if (const auto* arc = dynamic_cast<const CCL_Gocirc*>(record))
    k += " " + Fixed(arc->m_Arc.centre.x) + " " + Fixed(arc->m_Arc.centre.y) + " r" +
         Fixed(arc->m_Arc.start.Distance(arc->m_Arc.centre));
  return k;
}

inline std::vector<std::string> Keywords(const CCLdataList& list) {
  std::vector<std::string> out;
  for (CCLdata* record : list) out.push_back(Keyword(record));
  return out;
}

// The CL list posted through the shipped milling definition.
inline std::string PostToText(CCLdataList& list, const CString& file, const char* partNumber) {
  RegisterClRecordClasses();
  PostRunSettings settings;
  settings.outputFile = file;
  settings.machineKind = 1;
  settings.partNumber = partNumber;
  CPostProcessor pp;
  auto definition = LoadPostDefinition(TESSALY_MILLING_DEFINITION);
  if (!definition || !PostClList(pp, std::move(definition), list, settings)) return "(not posted)";
  std::ifstream in(settings.outputFile.c_str());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The dialog's window to PNG under /tmp, to look at.
inline void Grab(CModalDialogRun& d, const char* name) {
  auto* dialog = dynamic_cast<CDialog*>(&d.Items());
  if (!dialog || !dialog->GetSafeHwnd()) return;
  QWidget* w = dialog->GetSafeHwnd();
  w->show();
  w->grab().save(QString("/tmp/") + name);
}

// The macro's operations run as a regeneration runs them, into the
// document's CL list.
inline CCLdataList& Regenerate(CNC_Macro& macro, COmbrixDoc& document) {
  g_ClOutputOn = 1;
  g_Running = 1;
  macro.Execute(&document);
  g_Running = 0;
  g_ClOutputOn = 0;
  return document.m_MachineTool.clList;
}

// A first run of the module with the fields typed and OK, and the
// contour's outline it made.
struct OutlineCase {
  const char* module;
  std::vector<std::pair<int, const char*>> fields;
  std::vector<std::string> outline;
};

class PluginHostTest : public ::testing::Test {
 protected:
  explicit PluginHostTest(const char* folderName)
      : folder(folderName), messageScope(messages), script(user), previousShell(SetOmbrixShell(&shell)) {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    CSettingsStore().SetString("Software\\Corvane Tessaly\\CAM\\Folders", "ExternalCmds",
                               TESSALY_EXTERNAL_COMMANDS_DIR);
    // As the program starts: its automation classes (which bring the tool
    // kinds' names and the machine's tool table a plug-in's tool needs).
    RegisterOmbrixAutomationClasses();
    RegisterMacroMessages();
    EnsureDataExchangeStrings();
    doc.m_MachineTool.SetMachineType(1);
    EXPECT_TRUE(EnsureWidgetApplication());
  }
  ~PluginHostTest() override {
    SetOmbrixShell(previousShell);
    SetSettingsFolder(nullptr);
  }

  int Run(CNC_Macro& macro, BOOL isNew, std::vector<Action> actions) {
    user.actions.assign(actions.begin(), actions.end());
    int pick = 0, option = 0;
    return macro.Edit(&doc, pick, option, isNew);
  }
  std::vector<UINT> MessageIds() const {
    std::vector<UINT> ids;
    for (const auto& m : messages.Calls()) ids.push_back(m.id);
    return ids;
  }
  CGeometry* Contour(const char* name = "Kontur_0") { return doc.FindGeometry(name, CGeometry::kContour); }
  // Each case's outline, 12.5 deep, removed again with its command's
  // geometry; no message shown.
  void ExpectOutlines(const std::vector<OutlineCase>& cases) {
    for (const OutlineCase& c : cases) {
      SCOPED_TRACE(c.module);
      CNC_Macro macro(c.module);
      ASSERT_EQ(Run(macro, TRUE, {Type(c.fields)}), 1) << ::testing::PrintToString(MessageIds());
      CGeometry* contour = Contour();
      ASSERT_NE(contour, nullptr);
      EXPECT_EQ(Outline(*contour), c.outline);
      EXPECT_EQ(contour->m_dDepth, 12.5);
      macro.DeleteGeometryFrom(doc);
      EXPECT_EQ(Contour(), nullptr);
    }
    EXPECT_TRUE(messages.Calls().empty());
  }

  CTempFolder folder;
  CHeadlessMessageService messages;
  CScopedMessageService messageScope;
  PageUser user;
  CScopedModalDialogScript script;
  COmbrixApp app;
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
};

}  // namespace plugin_test
