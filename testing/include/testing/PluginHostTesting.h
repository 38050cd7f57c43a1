// The plug-in modules under test in the program's external-command host: a
// scripted user on their dialogs, the document with the program's settings
// and automation classes, and the readers of what a plug-in left behind (a
// contour's spans, the CL records, the posted NC text).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixShell.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/ModalDialogScript.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "gui/Dialog.h"
#include "gui/TabCtrl.h"
#include "model/CLdata.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "model/RunFlags.h"
#include "post/PPRdata.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"
#include "quadrel/C3dArc.h"
#include "toolpath/Geometry.h"

namespace plugin_testing {

using Action = std::function<void(CModalDialogRun&)>;

// The user: one action a dialog shown, in order; a dialog with no action
// left is cancelled.
class DialogUser : public CModalDialogScript {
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

using Fields = std::vector<std::pair<int, const char*>>;

// Fields typed, buttons pressed, then the closing button.
inline Action Type(Fields fields, std::vector<int> presses = {}, int button = IDOK) {
  return [fields = std::move(fields), presses = std::move(presses), button](CModalDialogRun& d) {
    for (const auto& [id, text] : fields) d.Items().SetItemText(id, text);
    for (int id : presses) d.PressButton(id);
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
    const ::C3dPoint end = span->GetEndPoint();
    if (const auto* arc = dynamic_cast<const ::C3dArc*>(span))
      out.push_back("A " + Fixed(arc->centre.x) + " " + Fixed(arc->centre.y) + " " + Fixed(end.x) + " " +
                    Fixed(end.y) + (arc->dir == quadrel::kArcCCW ? " A" : " C"));
    else
      out.push_back("L " + Fixed(end.x) + " " + Fixed(end.y));
  }
  return out;
}

// A window to PNG in the folder (made when missing), to look at.
inline void Screenshot(CWnd& wnd, const char* folder, const char* name) {
  if (QWidget* w = wnd.GetSafeHwnd()) {
    QDir().mkpath(QString::fromUtf8(folder));
    w->show();
    w->grab().save(QString::fromUtf8(folder) + "/" + name);
  }
}
#ifdef TESSALY_SCREENSHOTS
// A window to PNG among the build's screenshots, to look at.
inline void Grab(CWnd& wnd, const char* name) { Screenshot(wnd, TESSALY_SCREENSHOTS, name); }
#endif

// The tabs' captions, in order.
inline std::vector<std::string> Captions(CTabCtrl& tabs) {
  std::vector<std::string> out;
  for (int i = 0; i < tabs.GetItemCount(); ++i) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    tabs.GetItem(i, item);
    out.push_back(item.text.str());
  }
  return out;
}

#ifdef TESSALY_SCREENSHOTS
// The dialog shown to PNG among the build's screenshots.
inline void Grab(CModalDialogRun& d, const char* name) {
  if (auto* dialog = dynamic_cast<CDialog*>(&d.Items())) Grab(*dialog, name);
}
#endif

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

// The list posted through a milling definition, as text.
inline std::string PostToText(CCLdataList& list, const char* definitionFile, const CString& file, const char* part) {
  RegisterClRecordClasses();
  PostRunSettings settings;
  settings.outputFile = file;
  settings.machineKind = 1;
  settings.partNumber = part;
  CPostProcessor pp;
  auto definition = LoadPostDefinition(definitionFile);
  if (!definition || !PostClList(pp, std::move(definition), list, settings)) return "(not posted)";
  std::ifstream in(settings.outputFile.c_str());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each member a driver calls by position has that id on the program's
// automation object.
template <class Object, class Members>
inline void ExpectDriverIds(const Members& members) {
  RegisterOmbrixAutomationClasses();
  Object object;
  for (const auto& m : members) {
    DISPID id = -1;
    EXPECT_EQ(object.GetIDOfName(m.name, id), S_OK) << m.name;
    EXPECT_EQ(id, m.id) << m.name;
  }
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
  Fields fields;
  std::vector<std::string> outline;
};

// The program as it starts, with the plug-ins' folder: its settings, its
// automation classes (which bring the tool kinds' names and the machine's
// tool table a plug-in's tool needs), a milling document and the user.
class PluginHostTest : public ::testing::Test {
 protected:
  PluginHostTest(const char* folderName, const char* commandsFolder)
      : folder(folderName), messageScope(messages), script(user), previousShell(SetOmbrixShell(&shell)) {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    CSettingsStore().SetString("Software\\Corvane Tessaly\\CAM\\Folders", "ExternalCmds", commandsFolder);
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
  // The desktop's opener replaced by one that writes what it was asked to
  // open into a file of the test's folder.
  void RecordOpenedFiles() {
    CSettingsStore().SetString(process::kProgramTableKey, "Opener",
                               CString("/bin/sh -c \"printf %s \\\"$0\\\" > ") + Opened() + "\"");
  }
  // What the opener was asked to open; it runs on its own, so wait for it
  // a while.
  std::string OpenedFile() {
    std::string opened;
    for (int i = 0; i < 100 && opened.empty(); ++i) {
      std::ifstream in(Opened().GetString());
      opened.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (opened.empty()) usleep(50000);
    }
    return opened;
  }
  CString Opened() { return folder.Child("opened.txt"); }

  CTempFolder folder;
  CHeadlessMessageService messages;
  CScopedMessageService messageScope;
  DialogUser user;
  CScopedModalDialogScript script;
  COmbrixApp app;
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
};

}  // namespace plugin_testing
