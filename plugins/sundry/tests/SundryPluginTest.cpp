// The one-command plug-ins loaded through the program's external-command
// host: a scripted user in their dialog, the record each routes, the worker's
// flags (defaults stored before the dialog, the re-initialisation prompt,
// absent values), refused hosts and blocks, an automation error crossing
// the module by type, a hundred loads and frees, and a coolant command
// regenerated and posted through the shipped milling definition.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"
#include "camapp/OmbrixShell.h"
#include "core/DialogItems.h"
#include "core/HandleTable.h"
#include "core/MessageService.h"
#include "core/Module.h"
#include "core/Settings.h"
#include "gui/Dialog.h"
#include "core/TempFile.h"
#include "core/ModalDialogScript.h"
#include "model/CLdata.h"
#include "model/ClProgram.h"
#include "model/MachineTool.h"
#include "model/RunFlags.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "plugin/HostDrivers.h"
#include "post/PPRdata.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"
#include "toolpath/Geometry.h"

using namespace tessaly_plugin;

namespace {

// The user of every modal dialog: a function of the dialog; none leaves
// the dialog open.
class ScriptedUser : public CModalDialogScript {
 public:
  // The counters are updated before the script acts, so they hold even if the script is empty or
  // ends the dialog.
  void Run(CModalDialogRun& dialog) override {
    ++shown;
    lastTemplate = dialog.TemplateId();
    lastModule = dialog.ModulePath();
    if (act) act(dialog);
  }
  std::function<void(CModalDialogRun&)> act;
  // Counts over the whole test unless the test sets it back to 0.
  int shown = 0;
  UINT lastTemplate = 0;
  CString lastModule;
};

// Presses in the order given, without looking whether the dialog has ended, so the closing button
// belongs last.
void Press(CModalDialogRun& d, std::initializer_list<int> ids) {
  for (int id : ids) d.PressButton(id);
}

// Gives each test a headless program: temporary settings folder, recorded messages, scripted
// dialogs, a headless shell and an empty document. The plug-ins themselves are the real built
// modules, found through the ExternalCmds setting.
class SundryTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, so shell exists before SetOmbrixShell
  // receives its address, and the shell it returns is kept for the destructor.
  SundryTest() : folder("sundry"), messageScope(messages), script(user), previousShell(SetOmbrixShell(&shell)) {
    // Must come before anything is written to the settings, so that the values land in the
    // temporary folder.
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    // The key is made of the registry key and profile name set just above; change one and the
    // program no longer finds the modules.
    CSettingsStore().SetString("Software\\Corvane Tessaly\\CAM\\Folders", "ExternalCmds",
                               TESSALY_EXTERNAL_COMMANDS_DIR);
    RegisterOmbrixAutomationClasses();
    RegisterMacroMessages();
    doc.m_MachineTool.SetMachineType(1);
    // The program's application object, which the plug-ins' dialogs use.
    EXPECT_TRUE(EnsureWidgetApplication());
  }
  // Runs while the members are still alive, so the program lets go of shell and of the folder
  // before either is destroyed.
  ~SundryTest() override {
    SetOmbrixShell(previousShell);
    SetSettingsFolder(nullptr);
  }

  // Returns what Edit returns: 1 after OK, 2 after Cancel. The script stays in user.act
  // afterwards, so one that captures locals by reference must not be run by a later dialog once
  // those are gone.
  int EditWith(CNC_Macro& macro, BOOL isNew, std::function<void(CModalDialogRun&)> act) {
    user.act = std::move(act);
    int pick = 0, option = 0;
    return macro.Edit(&doc, pick, option, isNew);
  }
  std::vector<UINT> MessageIds() const {
    std::vector<UINT> ids;
    for (const auto& m : messages.Calls()) ids.push_back(m.id);
    return ids;
  }
  // Yields null when the list is empty or its head is another kind of command; a wrong count is
  // reported but does not stop the test.
  template <class Op>
  Op* OnlyCommand(CNC_Macro& macro) {
    EXPECT_EQ(macro.m_commandList.GetCount(), 1);
    return macro.m_commandList.IsEmpty() ? nullptr : dynamic_cast<Op*>(macro.m_commandList.GetHead());
  }

  // The order of these members matters: folder before its use in the constructor body, messages
  // before messageScope, user before script and shell before previousShell.
  CTempFolder folder;
  CHeadlessMessageService messages;
  CScopedMessageService messageScope;
  ScriptedUser user;
  CScopedModalDialogScript script;
  COmbrixApp app;
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
};

TEST_F(SundryTest, EachCommandRoutesItsRecord) {
  // The machine's current state, which a new command's dialog should offer as its starting values.
  doc.m_MachineTool.nSpindleDir = 1;
  doc.m_MachineTool.dblSpindleSpeed = 1200;
  doc.m_MachineTool.dblFeed = 300;
  doc.m_MachineTool.dblPlungeFeed = 80;
  doc.m_MachineTool.nFeedMode = 1;

  {  // the feed dialog opens with the program's feeds and both checks clear
    CNC_Macro macro("SundryRate.dll");
    // The machine's feed mode 1 shows as radio index 1. The script changes the feed to 450 and
    // picks 5001, index 0, so the record must hold 450 and mode 0 while the untouched plunge feed
    // stays 80.
    ASSERT_EQ(EditWith(macro, TRUE,
                       [](CModalDialogRun& d) {
                         CDialogItems& items = d.Items();
                         EXPECT_EQ(items.GetItemText(1020), "300. mm/min");
                         EXPECT_EQ(items.GetItemText(1021), "80. mm/min");
                         EXPECT_EQ(items.GetRadioIndex(5001), 1);
                         EXPECT_EQ(items.GetItemCheck(1007), 0);
                         EXPECT_EQ(items.GetItemCheck(1008), 0);
                         EXPECT_EQ(items.GetDialogCaption(), "Feedrate");
                         items.SetItemText(1020, "450");
                         Press(d, {1007, 5001, IDOK});
                       }),
              1);
    auto* feed = OnlyCommand<CNC_FeedrateEx1>(macro);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->dFeed, 450);
    EXPECT_EQ(feed->dPlungeFeed, 80);
    EXPECT_EQ(feed->nFeedMode, 0);
    long check = 0;
    // Parameter 0 reads 1 after button 1007 was pressed, so the choice is stored with the macro as
    // well as put into the record.
    EXPECT_TRUE(macro.GetInt(0, check));
    EXPECT_EQ(check, 1);
    EXPECT_EQ(macro.m_strDescription, "Feedrate commands");
    EXPECT_EQ(macro.m_nDataVersion, 1);
    EXPECT_FALSE(macro.m_bExecute);
  }
  {  // spindle: the program's direction and speed; speed 0 routes 1001
    CNC_Macro macro("SundryTurn.dll");
    // Direction 1 shows as index 1; pressing 5001 selects index 0, which the record holds as
    // nDirection 0.
    ASSERT_EQ(EditWith(macro, TRUE,
                       [](CModalDialogRun& d) {
                         EXPECT_EQ(d.Items().GetRadioIndex(5001), 1);
                         EXPECT_EQ(d.Items().GetItemText(1010), "1200. rpm");
                         d.Items().SetItemText(1010, "0");
                         Press(d, {5001, IDOK});
                       }),
              1);
    auto* spindle = OnlyCommand<CNC_Spindle>(macro);
    ASSERT_NE(spindle, nullptr);
    EXPECT_EQ(spindle->bOn, 1001);
    EXPECT_EQ(spindle->nDirection, 0);
    EXPECT_EQ(spindle->dSpeed, 0);
  }
  struct Case {
    const char* name;
    std::vector<int> presses;
    int code;  // what the operation holds
  };
  // For the stop command the code packs two flags, spindle in bit 0 and coolant in bit 1: pressing
  // both checks gives 1 + 2 = 3, the second alone 2, none 0.
  const Case cases[] = {
      {"SundryJump.dll", {5002, IDOK}, 1},          {"SundryJump.dll", {5001, IDOK}, 0},
      {"SundryChill.dll", {5002, IDOK}, 1},         {"SundryHalt.dll", {1006, 1007, IDOK}, 3},
      {"SundryHalt.dll", {IDOK}, 0},                {"SundryHalt.dll", {1007, IDOK}, 2},
  };
  for (const Case& c : cases) {
    CNC_Macro macro(c.name);
    ASSERT_EQ(EditWith(macro, TRUE, [&](CModalDialogRun& d) { for (int id : c.presses) d.PressButton(id); }), 1)
        << c.name;
    ASSERT_EQ(macro.m_commandList.GetCount(), 1) << c.name;
    CNC_Data* op = macro.m_commandList.GetHead();
    // The command's type decides which member is compared; an unexpected type fails by the
    // module's name. The test macros are built to sit in an if and else chain without braces.
    if (auto* skip = dynamic_cast<CNC_Skip*>(op)) EXPECT_EQ(skip->bSkip, c.code);
    else if (auto* coolant = dynamic_cast<CNC_Coolant*>(op)) EXPECT_EQ(coolant->nState, c.code);
    else if (auto* stop = dynamic_cast<CNC_Stop*>(op)) EXPECT_EQ(stop->bSpindleOff | stop->bCoolantOff << 1, c.code);
    else ADD_FAILURE() << c.name;
  }
  EXPECT_EQ(user.lastTemplate, 5001u);
  // The macro names a .dll, yet the dialog comes from a .so: the loader translates the name, so
  // stored programs can keep the old ending.
  EXPECT_NE(user.lastModule.Find("SundryHalt.so"), -1) << user.lastModule.GetString();
  EXPECT_TRUE(messages.Calls().empty());
  // Handles still in the table at this point would mean that a module did not release what it
  // opened.
  EXPECT_EQ(CHandleTable::Count(), 0u);
}

// Each dialog is a window of the program's: the program's window map knows
// it, the program's main window owns it, it takes the size of its skin
// (a picture beside the module) and its labels sit on the grey background.
// The pictures go to TESSALY_SHOT_DIR when it is set.
TEST_F(SundryTest, DialogsAreWindowsOfTheProgram) {
  CWnd mainWnd;
  ASSERT_TRUE(mainWnd.CreateEx(0, "Tessaly CAM", WS_CAPTION, 0, 0, 800, 600, nullptr, 0));
  // Set before any dialog opens, because the dialogs take their owner from it.
  AfxSetMainWnd(&mainWnd);
  // Windows closed earlier may still wait for deletion. Flushing them first keeps them out of the
  // count that the end of the test compares with.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const auto before = QApplication::topLevelWidgets().size();
  const char* shots = std::getenv("TESSALY_SHOT_DIR");
  const std::string folderPath = shots ? shots : folder.GetPath().GetString();
  struct Case {
    const char* module;
    int label;  // a label or check box on the grey background
  };
  const Case cases[] = {{"SundryRate", 1007}, {"SundryTurn", 1101}, {"SundryJump", 1100},
                        {"SundryChill", 1100}, {"SundryHalt", 1100}};
  for (const Case& c : cases) {
    CNC_Macro macro((std::string(c.module) + ".dll").c_str());
    bool seen = false;
    EXPECT_EQ(EditWith(macro, TRUE,
                       [&](CModalDialogRun& d) {
                         auto* dialog = dynamic_cast<CDialog*>(&d.Items());
                         ASSERT_NE(dialog, nullptr);
                         QWidget* w = dialog->GetSafeHwnd();
                         ASSERT_NE(w, nullptr);
                         seen = true;
                         // The lookup from widget to window must give back the very dialog object
                         // the plug-in made, which shows that program and module share one window
                         // map.
                         EXPECT_EQ(CWnd::FromWidget(w), dialog);
                         EXPECT_EQ(w->parentWidget(), mainWnd.GetSafeHwnd());
                         EXPECT_TRUE(QApplication::topLevelWidgets().contains(w));
                         EXPECT_EQ(w->size(), QSize(380, 250)) << c.module;
                         CWnd* label = dialog->GetDlgItem(c.label);
                         ASSERT_NE(label, nullptr);
                         const QWidget* shown = label->GetSafeHwnd();
                         EXPECT_EQ(shown->palette().color(shown->backgroundRole()), QColor(192, 192, 192));
                         w->show();
                         const QString file = QString::fromStdString(folderPath + "/pl1-" + c.module + ".png");
                         EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
                         d.PressButton(IDCANCEL);
                       }),
              2)
        << c.module;
    EXPECT_TRUE(seen) << c.module;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
  // The main window is a local of this test, so the program must forget it before it goes out of
  // scope.
  AfxSetMainWnd(nullptr);
}

TEST_F(SundryTest, StoppedSpindleOffersNoDirectionAndRefusesOkWithoutOne) {
  // Direction 2 matches neither radio, so the dialog opens without a selection, index -1.
  doc.m_MachineTool.nSpindleDir = 2;
  CNC_Macro macro("SundryTurn.dll");
  bool stillOpen = false;
  EXPECT_EQ(EditWith(macro, TRUE,
                     [&](CModalDialogRun& d) {
                       EXPECT_EQ(d.Items().GetRadioIndex(5001), -1);
                       d.PressButton(IDOK);
                       // Taken between the two presses: the refused OK must leave the dialog open,
                       // and the Cancel that follows is what ends it.
                       stillOpen = !d.IsEnded();
                       d.PressButton(IDCANCEL);
                     }),
            2);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{17100});
  EXPECT_TRUE(macro.m_commandList.IsEmpty());
}

TEST_F(SundryTest, ChillCreatedOnEditedOffAndBackLeavesOneCommand) {
  CNC_Macro macro("SundryChill.dll");
  ASSERT_EQ(EditWith(macro, TRUE, [](CModalDialogRun& d) { Press(d, {5002, IDOK}); }), 1);
  // The first round finds the coolant on (index 1) and turns it off, the second finds it off
  // (index 0) and turns it on again. OnlyCommand checks in both that the edit replaced the command
  // and did not add a second one.
  for (int state : {0, 1}) {
    ASSERT_EQ(EditWith(macro, FALSE,
                       [&](CModalDialogRun& d) {
                         EXPECT_EQ(d.Items().GetRadioIndex(5001), 1 - state);  // the stored state shows
                         Press(d, {state ? 5002 : 5001, IDOK});
                       }),
              1);
    auto* coolant = OnlyCommand<CNC_Coolant>(macro);
    ASSERT_NE(coolant, nullptr);
    EXPECT_EQ(coolant->nState, state);
  }
  // A cancelled edit keeps the command as it was.
  ASSERT_EQ(EditWith(macro, FALSE, [](CModalDialogRun& d) { Press(d, {5001, IDCANCEL}); }), 2);
  ASSERT_EQ(OnlyCommand<CNC_Coolant>(macro)->nState, 1);
  // One creation, two edits and the cancelled edit make four dialogs.
  EXPECT_EQ(user.shown, 4);

  // Regenerated: the coolant record between the command's remarks, posted
  // through the shipped milling definition.
  g_ClOutputOn = 1;
  // Fills the document's record list, which happens while the output flag is set; the flag is
  // global, so it is cleared straight afterwards for the tests that follow.
  macro.Execute(&doc);
  g_ClOutputOn = 0;
  std::vector<std::string> kinds;
  // Reduces the list to readable names, with the text added for remarks, so one comparison checks
  // kinds, texts and order.
  for (CCLdata* record : doc.m_MachineTool.clList) {
    if (auto* remark = dynamic_cast<CCL_Remark*>(record)) kinds.push_back("remark " + std::string(remark->m_strText));
    else kinds.push_back(record->GetRuntimeClass()->m_lpszClassName);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"remark Coolant commands", "CCL_Coolant", "remark Coolant commands : Ends"}));

  RegisterClRecordClasses();
  PostRunSettings settings;
  settings.outputFile = folder.Child("chill.nc");
  settings.machineKind = 1;
  settings.partNumber = "CHILL";
  CPostProcessor pp;
  auto definition = LoadPostDefinition(TESSALY_MILLING_DEFINITION);
  ASSERT_TRUE(definition);
  ASSERT_TRUE(PostClList(pp, std::move(definition), doc.m_MachineTool.clList, settings));
  std::ifstream in(settings.outputFile.c_str());
  const std::string nc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The block numbers follow the line count: the remarks take 1 and 4 without printing them, which
  // leaves N2, N3 and N5. M08 is the coolant switched on by the last accepted edit.
  EXPECT_EQ(nc,
            "(Coolant commands)\n"
            "N2G17G21G40G49G80G90\n"
            "N3M08\n"
            "(Coolant commands : Ends)\n"
            "N5M30\n");
  // The list holds raw pointers that posting does not free, so they are released here.
  DeleteClList(doc.m_MachineTool.clList);
}

TEST_F(SundryTest, DefaultsAreStoredBeforeTheDialogAndOtherVersionsPrompt) {
  CNC_Macro macro("SundryChill.dll");
  // Cancel on a new command: 2, yet the defaults were stored first.
  ASSERT_EQ(EditWith(macro, TRUE, [](CModalDialogRun& d) { Press(d, {IDCANCEL}); }), 2);
  EXPECT_TRUE(messages.Calls().empty());

  // Stored under another version: Cancel on the prompt shows no dialog.
  macro.m_nDataVersion = 7;
  // Stores 1, the opposite of the default 0, so that the dialog's index tells stored values and
  // defaults apart.
  macro.SetInt(0, 1);
  user.shown = 0;
  // Answers are queued before the edit, since the prompt appears inside it.
  messages.QueueAnswer(IDCANCEL);
  // No script is needed, because the cancelled prompt has to end the edit before a dialog opens.
  EXPECT_EQ(EditWith(macro, FALSE, nullptr), 2);
  EXPECT_EQ(user.shown, 0);
  ASSERT_EQ(MessageIds(), std::vector<UINT>{17032});
  // MB_DEFBUTTON2 makes Cancel the default, so a hasty Enter does not discard the stored values.
  EXPECT_EQ(messages.Calls()[0].style, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2));

  // OK re-initialises: the dialog shows the defaults, not the stored 1.
  messages.Clear();
  messages.QueueAnswer(IDOK);
  // Starts at -2, which GetRadioIndex does not give for a group with or without a selection, so a
  // script that did not run cannot pass as index 0.
  int shownIndex = -2;
  EXPECT_EQ(EditWith(macro, FALSE,
                     [&](CModalDialogRun& d) {
                       shownIndex = d.Items().GetRadioIndex(5001);
                       Press(d, {IDOK});
                     }),
            1);
  EXPECT_EQ(shownIndex, 0);
  // The accepted edit stamps the command with the plug-in's version, so the edit below runs
  // without a prompt.
  EXPECT_EQ(macro.m_nDataVersion, 1);
  EXPECT_EQ(OnlyCommand<CNC_Coolant>(macro)->nState, 0);

  // A value the host does not hold takes its default.
  macro.ClearParameters();
  EXPECT_EQ(EditWith(macro, FALSE,
                     [&](CModalDialogRun& d) {
                       shownIndex = d.Items().GetRadioIndex(5001);
                       Press(d, {IDCANCEL});
                     }),
            2);
  EXPECT_EQ(shownIndex, 0);
}

TEST_F(SundryTest, GeometryComboListsTheDocumentsContours) {
  CNC_Macro macro("SundryChill.dll");
  // Wired by hand to the macro and the document, as the host does before it calls a module, so the
  // driver can be used without loading one.
  CExternalCmd callback;
  callback.m_pMacro = &macro;
  callback.m_pDoc = &doc;
  CExternalCmdDriver host(callback.GetIDispatch(false));
  DlgTemplate t;
  t.items.push_back({DlgItemKind::ComboList, 10, "", RECT{0, 0, 100, 20}});
  // A form that holds item state without a window, enough for filling a list.
  CFormState form(t);
  form.AddItemString(10, "kept");
  // With no contours in the document the list must stay as it is, including the entry already
  // there.
  FillGeometryCombo(host, form, 10);  // none: unchanged
  EXPECT_EQ(form.GetItemStringCount(10), 1);
  for (const char* name : {"Kontur_0", "Kontur_1"}) {
    auto* contour = new CGeometry;
    contour->m_strName = name;
    contour->m_nType = CGeometry::kContour;
    doc.m_GeometryList.AddTail(contour);
  }
  FillGeometryCombo(host, form, 10);
  // The contours are added after the existing entry: 1 + 2 = 3, with the second contour at index
  // 2.
  ASSERT_EQ(form.GetItemStringCount(10), 3);
  EXPECT_EQ(form.GetItemString(10, 2), "Kontur_1");
}

// The exports called as the host calls them, over a block the test makes.
class DirectCallTest : public SundryTest {
 protected:
  using Call = int (*)(IDispatch**, int, long);
  // The slot numbers are the calling convention of the exports. The pointers are borrowed without
  // adding a reference, so the objects must outlive the calls, which they do as members of the
  // fixture.
  void SetUp() override {
    callback.m_pMacro = &macro;
    callback.m_pDoc = &doc;
    block[0] = callback.GetIDispatch(false);
    block[1] = doc.GetIDispatch(false);
    block[2] = point.GetIDispatch(false);
    block[3] = spans.GetIDispatch(false);
    block[4] = selection.GetIDispatch(false);
    block[5] = tool.GetIDispatch(false);
    block[6] = command.GetIDispatch(false);
  }
  // Loads the module, calls the export and frees it again; an edit finds
  // the parameters under the plug-in's version.
  int CallExport(const char* module, const char* name) {
    HMODULE h = AfxLoadLibrary(TESSALY_EXTERNAL_COMMANDS_DIR, module);
    EXPECT_NE(h, nullptr) << AfxGetLastLibraryError().GetString();
    // -99 lies outside the results the exports give here (-1, 1 and 2), so a failed load cannot
    // pass for a refusal.
    if (!h) return -99;
    auto call = reinterpret_cast<Call>(GetProcAddress(h, name));
    int result = -99;
    try {
      // Edit is told stored version 1, the plug-in's own, which avoids the re-initialisation
      // prompt; the other exports get 0.
      result = call(block, 1, std::string(name) == "Edit" ? 1 : 0);
    } catch (...) {
      // The module is freed on the error path too, and the bare throw passes on the same exception
      // with its type intact.
      AfxFreeLibrary(h);
      throw;
    }
    EXPECT_TRUE(AfxFreeLibrary(h));
    // Whatever the module left for later would run its unloaded code now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return result;
  }

  // Serves as the host's record for any module called here; CallExport loads the module by its own
  // argument, so the name in the macro does not limit it.
  CNC_Macro macro{"SundryChill.dll"};
  CExternalCmd callback;
  COmbrixOlePoint point;
  COmbrixOleSpanData spans;
  COmbrixOleSelectTool selection;
  COmbrixOleTool tool;
  COmbrixOleMiscCommand command;
  IDispatch* block[kMacroBlockSize] = {};
};

TEST_F(DirectCallTest, OldHostsAndBadBlocksAreRefused) {
  struct Case {
    const char* module;
    short host;
    int result;
  };
  // Pairs on either side of a limit: the coolant module refuses host 255 and accepts 256, the
  // block skip module refuses 260 and accepts 261. An accepted host reaches the dialog, where the
  // script's Cancel gives 2.
  const Case cases[] = {
      {"SundryChill.dll", 255, -1}, {"SundryChill.dll", 256, 2}, {"SundryTurn.dll", 260, -1},
      {"SundryJump.dll", 260, -1},  {"SundryJump.dll", 261, 2},  {"SundryRate.dll", 256, 2},
  };
  user.act = [](CModalDialogRun& d) { d.PressButton(IDCANCEL); };
  for (const Case& c : cases) {
    messages.Clear();
    callback.m_nInterfaceVersion = c.host;
    EXPECT_EQ(CallExport(c.module, "Create"), c.result) << c.module << " " << c.host;
    // A host that is too old is refused with exactly one message; an accepted one causes none.
    EXPECT_EQ(MessageIds(), c.result == -1 ? std::vector<UINT>{17008} : std::vector<UINT>{}) << c.module;
  }
  messages.Clear();
  callback.m_nInterfaceVersion = 262;
  // From here the host version is high enough, so the refusals come from the block alone: a wrong
  // object in slot 0, nothing in slot 0, then nothing in slot 6.
  block[0] = point.GetIDispatch(false);  // not the callback
  EXPECT_EQ(CallExport("SundryHalt.dll", "Edit"), -1);
  block[0] = nullptr;
  EXPECT_EQ(CallExport("SundryHalt.dll", "Create"), -1);
  block[0] = callback.GetIDispatch(false);
  block[6] = nullptr;
  EXPECT_EQ(CallExport("SundryHalt.dll", "Execute"), -1);
  EXPECT_EQ(CallExport("SundryHalt.dll", "Create"), -1);
  // A bad block is refused silently, unlike an old host.
  EXPECT_TRUE(messages.Calls().empty());
  // The three accepted hosts above each showed a dialog; no call with a bad block got that far.
  EXPECT_EQ(user.shown, 3);
}

TEST_F(DirectCallTest, AutomationErrorsReachTheHostByType) {
  block[6] = callback.GetIDispatch(false);  // no lpData to put
  // OK is needed to get past the dialog to the step that writes into the command object.
  user.act = [](CModalDialogRun& d) { d.PressButton(IDOK); };
  EXPECT_THROW(CallExport("SundryChill.dll", "Create"), COleException);
  // The error unwinds through the module, and its handles must still have been released on the
  // way.
  EXPECT_EQ(CHandleTable::Count(), 0u);
}

TEST_F(DirectCallTest, HundredRunsLeaveNothingBehind) {
  user.act = [](CModalDialogRun& d) { d.PressButton(IDOK); };
  // The sum is enough to show a leaked or an extra released reference on these four objects.
  const ULONG refs = callback.GetRefCount() + point.GetRefCount() + command.GetRefCount() + tool.GetRefCount();
  ASSERT_EQ(CallExport("SundryHalt.dll", "Create"), 1);  // the application object made before counting
  const auto windows = QApplication::topLevelWidgets().size();
  for (int i = 0; i < 100; ++i) {
    // The two remainders mix modules and exports: rounds 0 to 3 already cover coolant edit, stop
    // create, coolant create and stop edit.
    ASSERT_EQ(CallExport(i % 2 ? "SundryHalt.dll" : "SundryChill.dll", i % 3 ? "Create" : "Edit"), 1) << i;
    ASSERT_EQ(CallExport("SundryJump.dll", "Execute"), 1) << i;
  }
  EXPECT_EQ(callback.GetRefCount() + point.GetRefCount() + command.GetRefCount() + tool.GetRefCount(), refs);
  EXPECT_EQ(CHandleTable::Count(), 0u);
  EXPECT_EQ(macro.m_commandList.GetCount(), 1);
  // The first call and the hundred rounds show one dialog each; Execute shows none, or the count
  // would be higher.
  EXPECT_EQ(user.shown, 101);
  // Compared with the count taken after the first call, so a dialog left over from any round would
  // show.
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

// Every member a driver calls has that dispatch id on the program's object.
TEST(HostDriverIds, MatchTheProgramsObjects) {
  // There is no fixture here, so the classes are registered by the test itself before names are
  // looked up.
  RegisterOmbrixAutomationClasses();
  CExternalCmd callback;
  COmbrixOlePoint point;
  COmbrixOleSpanData spans;
  COmbrixOleSelectTool selection;
  COmbrixOleTool tool;
  COmbrixOleMiscCommand misc;
  COmbrixOleGoto go;
  // Pairs a program object with the member table of the driver that calls it. A driver calls by
  // number, so a mismatch would reach the wrong member without an error of its own.
  struct Row {
    CCmdTarget* object;
    std::span<const DriverMember> members;
  };
  const Row rows[] = {
      {&callback, CExternalCmdDriver::kMembers},      {&point, COmbrixOlePointDriver::kMembers},
      {&spans, COmbrixOleSpanDataDriver::kMembers},   {&selection, COmbrixOleSelectToolDriver::kMembers},
      {&tool, COmbrixOleToolDriver::kMembers},        {&misc, COmbrixOleMiscCommandDriver::kMembers},
      {&go, COmbrixOleGotoDriver::kMembers},
  };
  for (const Row& row : rows)
    for (const DriverMember& m : row.members) {
      // Reset for each member, so a failed lookup cannot pass with the number found before it.
      DISPID id = -1;
      EXPECT_EQ(row.object->GetIDOfName(m.name, id), S_OK) << m.name;
      EXPECT_EQ(id, m.id) << m.name;
    }
  EXPECT_EQ(CExternalCmdDriver::kMembers.size(), 27u);  // all but CreateProfile
}

TEST(HostDriverMarshalling, AbsentValuesEmptyTextsAndColours) {
  CNC_Macro macro("SundryChill.dll");
  CExternalCmd callback;
  callback.m_pMacro = &macro;
  CExternalCmdDriver host(callback.GetIDispatch(false));
  // Slot 40 was not set. Numbers come back as the agreed absent values, which lets a worker fall
  // back to its default, while an absent text is simply empty.
  EXPECT_EQ(host.GetInt(40), kAbsentInt);
  EXPECT_EQ(host.GetReal(40), kAbsentReal);
  EXPECT_EQ(host.GetString(40), "");
  host.SetDescription("");
  EXPECT_EQ(callback.m_strDescription, "");
  // An empty text must count as stored and not as absent.
  EXPECT_TRUE(host.SetString(3, ""));
  // Starts with a letter, so the empty result below shows that the call really wrote to it.
  CString text = "x";
  EXPECT_TRUE(macro.GetString(3, text));
  EXPECT_EQ(text, "");
  COmbrixOleTool tool;
  // The driver is a temporary and gives up its reference at the end of this statement, which the
  // count of 1 below confirms.
  COmbrixOleToolDriver(tool.GetIDispatch(false)).SetColor(0xFF8080);
  // The same number in decimal: 255 × 65536 + 128 × 256 + 128 = 16744576, so the colour passes
  // without its bytes being swapped.
  EXPECT_EQ(tool.Color, 16744576);
  EXPECT_EQ(tool.GetRefCount(), 1u);
}

}  // namespace
