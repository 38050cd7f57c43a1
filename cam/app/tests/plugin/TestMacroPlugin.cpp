// An external command for the host tests. It behaves as parameter 99 says:
//   0 (or none)  names itself, asks to run at regeneration, keeps a value,
//                routes its slot object twice and accepts
//   1            cancels without touching anything
//   2            throws
//   3            deletes its earlier commands, routes a new one and cancels
// Every call counts the filled block entries into parameter 97; Execute
// counts its calls into parameter 98.
#include <stdexcept>
#include <vector>

#include "core/CmdTarget.h"
#include "core/Module.h"
#include "core/Variant.h"

TESSALY_MODULE_INFO(nullptr, nullptr, 0)

namespace {

// Callback members by dispatch id.
enum : DISPID {
  kSetDescription = 1, kSetVersion = 2, kGetInt = 3, kSetInt = 6, kSetReal = 7, kDeleteCommands = 17,
  kRouteCommand = 18, kSetExecute = 19
};

COleVariant Call(IDispatch* target, DISPID id, std::vector<COleVariant> args = {}) {
  COleVariant result;
  target->Invoke(id, DISPATCH_METHOD, args, &result, nullptr);
  return result;
}

int CountEntries(IDispatch** block) {
  int n = 0;
  for (int i = 0; i < 9; ++i) n += block[i] != nullptr;
  return n;
}

int Run(IDispatch** block) {
  IDispatch* host = block[0];
  Call(host, kSetInt, {COleVariant(SHORT{97}), COleVariant(LONG{CountEntries(block)})});
  const LONG mode = Call(host, kGetInt, {COleVariant(SHORT{99})}).GetLong();
  switch (mode) {
    case 1:
      return 2;
    case 2:
      throw std::runtime_error("plug-in failure");
    case 3:
      Call(host, kDeleteCommands);
      Call(host, kRouteCommand, {COleVariant(block[6])});
      return 2;
    default:
      Call(host, kSetDescription, {COleVariant(CString("Rowek prosty"))});
      Call(host, kSetVersion, {COleVariant(SHORT{3})});
      Call(host, kSetExecute, {COleVariant(SHORT{1})});
      Call(host, kSetReal, {COleVariant(SHORT{1}), COleVariant(2.5)});
      if (block[6]) {
        Call(host, kRouteCommand, {COleVariant(block[6])});
        Call(host, kRouteCommand, {COleVariant(block[6])});
      }
      return 1;
  }
}

}  // namespace

TESSALY_MODULE_EXPORT int Create(IDispatch** block, int, long) { return Run(block); }
TESSALY_MODULE_EXPORT int Edit(IDispatch** block, int, long) { return Run(block); }
TESSALY_MODULE_EXPORT void Execute(IDispatch** block, int, long) {
  IDispatch* host = block[0];
  const LONG calls = Call(host, kGetInt, {COleVariant(SHORT{98})}).GetLong();
  Call(host, kSetInt, {COleVariant(SHORT{98}), COleVariant(LONG{calls == 2147483647 ? 1 : calls + 1})});
}
