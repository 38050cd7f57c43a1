// A small local server for the automation tests and benchmark. Started with
// "/Automation" it serves "Tessaly.RemoteShape" until its last object is
// released. Started as "--client <ProgID> <pid>" it is a second client
// instead: it creates the class and exits 0 when the object lives in the
// server of that process id.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/Automation.h"
#include "core/AutomationServer.h"
#include "core/ClassRegistry.h"
#include "core/UiSeams.h"

namespace {

class CRemoteShapeObject : public CCmdTarget {
  DECLARE_DYNCREATE(CRemoteShapeObject)

 public:
  CRemoteShapeObject() { AfxOleLockApp(); }
  ~CRemoteShapeObject() override { AfxOleUnlockApp(); }

  LONG m_value = 7;
  double Sum4(double a, double b, double c, double d) { return a + b + c + d; }
  void Split(double value, double* whole, LONG* sign, CString* text) {
    *whole = static_cast<double>(static_cast<long long>(value));
    *sign = value < 0 ? -1 : 1;
    *text = *text + CString::Formatted("%g", value);
  }
  IDispatch* Child() {
    auto* child = new CRemoteShapeObject;
    child->m_value = m_value + 1;
    return child->GetIDispatch(false);
  }
  // The value of an object handed back, or -1 when it is not one of ours.
  LONG ValueOf(IDispatch* object) {
    auto* own = dynamic_cast<CRemoteShapeObject*>(CCmdTarget::FromIDispatch(object));
    return own ? own->m_value : -1;
  }
  void Fail() { AfxThrowOleDispatchException(1001, "Nie można wykonać polecenia."); }
  void Die() { raise(SIGKILL); }
  LONG Pid() { return static_cast<LONG>(getpid()); }

  DispatchMap GetDispatchMap() const override {
    static const CDispatchEntry kMap[] = {
        DispProperty<&CRemoteShapeObject::m_value>("Value", VT_I4),
        DispMethod<&CRemoteShapeObject::Sum4>("Sum4", VT_R8, VTS_R8 VTS_R8 VTS_R8 VTS_R8),
        DispMethod<&CRemoteShapeObject::Split>("Split", VT_EMPTY, VTS_R8 VTS_PR8 VTS_PI4 VTS_PBSTR),
        DispMethod<&CRemoteShapeObject::Child>("Child", VT_DISPATCH, VTS_NONE),
        DispMethod<&CRemoteShapeObject::ValueOf>("ValueOf", VT_I4, VTS_DISPATCH),
        DispMethod<&CRemoteShapeObject::Fail>("Fail", VT_EMPTY, VTS_NONE),
        DispMethod<&CRemoteShapeObject::Die>("Die", VT_EMPTY, VTS_NONE),
        DispMethod<&CRemoteShapeObject::Pid>("Pid", VT_I4, VTS_NONE),
    };
    return kMap;
  }
};
IMPLEMENT_DYNCREATE(CRemoteShapeObject, CCmdTarget)

const COleClassInfo kRemoteShapeClass = {"Tessaly.RemoteShape", "{5B3C2A10-8E41-4F6D-A0B2-3C4D5E6F7081}",
                                         RUNTIME_CLASS(CRemoteShapeObject)};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--client") == 0) {
    COleDispatchDriver shape;
    if (!shape.CreateDispatch(argv[2])) return 2;
    LONG pid = 0;
    shape.InvokeHelper(8, DISPATCH_METHOD, VT_I4, &pid, VTS_NONE);
    return pid == std::atol(argv[3]) ? 0 : 3;
  }
  bool automation = false;
  for (int i = 1; i < argc; ++i) automation = automation || COleLocalServer::IsAutomationOption(argv[i]);
  CHeadlessEventPump pump;
  CScopedEventPump scoped(pump);
  COleObjectFactory::Register({&kRemoteShapeClass});
  COleLocalServer server;
  if (!server.RegisterRunning(argv[0], automation)) return 1;
  server.Run();
  return 0;
}
