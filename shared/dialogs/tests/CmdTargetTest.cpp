// One command target in a process that loads the dialog library before the
// framework core (as this test program does: the library comes first on its
// link line): an automation object is found behind its dispatch interface
// and answers calls through it, the same object routes command ids, and a
// window is such a target too.
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <vector>

#include "core/Automation.h"
#include "gui/Wnd.h"

namespace {

constexpr UINT kProbeCommand = 32801;

class CProbeObject : public CCmdTarget {
 public:
  CProbeObject() {
    MapCommand(kProbeCommand, [this] { ++m_commands; });
    MapUpdateCommandUI(kProbeCommand, [](CCmdUI* ui) { ui->SetCheck(1); });
  }
  int m_commands = 0;
  double m_value = 0;
  DispatchMap GetDispatchMap() const override {
    static const CDispatchEntry kMap[] = {DispProperty<&CProbeObject::m_value>("Value", VT_R8)};
    return kMap;
  }
};

// The shared libraries of the process in the order in which symbols are
// looked up.
std::vector<std::string> LoadOrder() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name ? info->dlpi_name : "");
        return 0;
      },
      &names);
  return names;
}

int PositionOf(const std::vector<std::string>& names, const std::string& library) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].find(library) != std::string::npos) return static_cast<int>(i);
  return -1;
}

TEST(CmdTargetTest, DialogLibraryIsLookedUpBeforeTheCore) {
  const std::vector<std::string> order = LoadOrder();
  const int fennic = PositionOf(order, "/libFennic.so");
  const int core = PositionOf(order, "/libtessaly_core.so");
  ASSERT_GE(fennic, 0);
  ASSERT_GE(core, 0);
  EXPECT_LT(fennic, core);
}

TEST(CmdTargetTest, AutomationObjectIsFoundBehindItsInterface) {
  auto* object = new CProbeObject;
  IDispatch* dispatch = object->GetIDispatch(false);
  EXPECT_EQ(CCmdTarget::FromIDispatch(dispatch), object);

  COleDispatchDriver driver(object->GetIDispatch(true));
  driver.SetProperty(1, VT_R8, 2.5);
  double value = 0;
  driver.GetProperty(1, VT_R8, &value);
  EXPECT_EQ(value, 2.5);
  driver.ReleaseDispatch();
  EXPECT_EQ(object->GetRefCount(), 1u);
  object->Release();
}

TEST(CmdTargetTest, ObjectFoundBehindItsInterfaceRoutesCommands) {
  CProbeObject object;
  CCmdTarget* target = CCmdTarget::FromIDispatch(object.GetIDispatch(false));
  ASSERT_EQ(target, &object);
  EXPECT_TRUE(RouteCmdMsg({nullptr, target}, kProbeCommand, CN_COMMAND, nullptr));
  EXPECT_EQ(object.m_commands, 1);
  CCmdUI state(kProbeCommand);
  EXPECT_TRUE(RouteCmdMsg({target}, kProbeCommand, CN_UPDATE_COMMAND_UI, &state));
  EXPECT_EQ(state.m_nCheck, 1);
  EXPECT_FALSE(RouteCmdMsg({target}, kProbeCommand + 1, CN_PROBE_COMMAND, nullptr));
}

// A window handed to a client stays its owner's: the client's reference
// comes and goes without ending the window.
TEST(CmdTargetTest, WindowHandedToAClientOutlivesTheClientsReference) {
  class CProbeWnd : public CWnd {
   public:
    CProbeWnd() { MapCommand(kProbeCommand, [this] { ++m_commands; }); }
    int m_commands = 0;
  };
  CProbeWnd wnd;
  IDispatch* dispatch = wnd.GetIDispatch(true);
  EXPECT_EQ(wnd.GetRefCount(), 2u);
  auto* found = dynamic_cast<CWnd*>(CCmdTarget::FromIDispatch(dispatch));
  ASSERT_EQ(found, &wnd);
  EXPECT_TRUE(RouteCmdMsg({found}, kProbeCommand, CN_COMMAND, nullptr));
  EXPECT_EQ(wnd.m_commands, 1);
  dispatch->Release();
  EXPECT_EQ(wnd.GetRefCount(), 1u);
}

}  // namespace
