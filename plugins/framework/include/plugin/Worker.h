// The worker of every plug-in: one lives on the stack of each export call.
// It wraps the host's object block in drivers, checks the host's interface
// version, keeps the plug-in's parameters in the host's macro command
// (a table of rows, one per parameter: index, kind, member and its
// millimetre and inch defaults), runs the plug-in's dialog and routes what
// the dialog's values describe.
//
// A plug-in derives from CWorkerClass, fills its rows and overrides the
// hooks; TESSALY_PLUGIN_EXPORTS makes the four entry points.
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/Module.h"
#include "plugin/HostDrivers.h"
#include "plugin/NumberFields.h"

class CDialogItems;

namespace tessaly_plugin {

// Messages every plug-in's table holds (PLUGIN_SHARED_TEXTS).
enum : UINT {
  IDS_PLUGIN_BACK = 17000,
  IDS_PLUGIN_NEXT = 17001,
  IDS_PLUGIN_HELP = 17003,
  IDS_PLUGIN_OK = 17004,
  IDS_PLUGIN_CANCEL = 17005,
  IDS_PLUGIN_OPTIONS = 17007,
  IDS_PLUGIN_HOST_TOO_OLD = 17008,
  IDS_PLUGIN_OTHER_VERSION = 17032,
};

struct ParamRow {
  enum Kind { kInt, kReal, kText };
  short index;
  Kind kind;
  void* member;  // int*, double* or CString* by kind
  double mmDefault = 0.0;
  double inchDefault = 0.0;
  const char* textDefault = "";
};

class CWorkerClass {
 public:
  CWorkerClass(int callKind, int storedVersion);
  virtual ~CWorkerClass();
  CWorkerClass(const CWorkerClass&) = delete;
  CWorkerClass& operator=(const CWorkerClass&) = delete;

  // FALSE (the export answers -1) for a missing or foreign callback, a
  // missing operation object, or a host older than the plug-in's minimum
  // (after message 17008).
  BOOL Attach(IDispatch** objects);
  // 1 done, 2 cancelled.
  virtual int Create();
  virtual int Edit();
  virtual int Execute();
  int ExchangeParameters(BOOL store);
  virtual int RouteCommands() = 0;

  BOOL IsCreating() const { return m_bCreating; }

  // The document's contours added to a combo or list box, the box's
  // strings kept in sorted order.
  void FillContourList(CDialogItems& items, int id);
  // The program's geometry editor on the named contour; returns when the
  // user has closed it.
  void EditContour(const char* name);
  BOOL IsReloading() const { return m_bReload; }
  BOOL IsInDialog() const { return m_bDialog; }

 protected:
  // The block entries the plug-in wraps (0 to count - 1); 7 by default.
  virtual int DriverCount() const { return 7; }
  virtual short MinimumHostVersion() const { return 256; }
  // FALSE for a plug-in that keeps no parameter version and no execute
  // flag: its parameters are read back without a version check.
  virtual BOOL StoresVersion() const { return TRUE; }
  // The message that the stored parameters are of another version.
  virtual UINT OtherVersionMessage() const { return IDS_PLUGIN_OTHER_VERSION; }
  // The parameters in store order.
  virtual std::vector<ParamRow> Parameters() = 0;
  // Sets the members to the rows' defaults for the host's display units;
  // plug-ins that ask the host for current values add that.
  virtual void SetDefaults();
  // Copies the parameters into the dialog, runs it and on OK copies them
  // back: IDOK, IDCANCEL or -1.
  virtual int RunDialog() = 0;

  CExternalCmdDriver& Host() { return *m_pHost; }
  // The milling plug-ins' end mill: the tools defined earlier go, then
  // unless an existing tool is used a new one is defined; 1, or 2 when the
  // host refuses it.
  int DefineEndMill(BOOL existing, int toolNumber, double diameter, double length, double cutDepth);
  // The tool selection of a milling command: the spindle clockwise, the
  // feed per minute and the Z feed as a percentage of it; the coolant on
  // or off (1 or 0) unless it is -1.
  void SelectMillingTool(int toolNumber, double spindleSpeed, double feed, double zFeed, int coolant = -1);
  // Block entry 6, the plug-in's operation object.
  IDispatch* Operation() const { return m_pObjects && DriverCount() > 6 ? m_pObjects[6] : nullptr; }

  IDispatch** m_pObjects = nullptr;
  std::unique_ptr<CExternalCmdDriver> m_pHost;
  std::unique_ptr<COmbrixDocDriver> m_pDocument;
  std::unique_ptr<COmbrixOlePointDriver> m_pPoint;
  std::unique_ptr<COmbrixOleSpanDataDriver> m_pSpans;
  std::unique_ptr<COmbrixOleSelectToolDriver> m_pSelectTool;
  std::unique_ptr<COmbrixOleToolDriver> m_pTool;
  std::unique_ptr<CHostDriver> m_pOperation;
  int m_nCallKind;
  int m_nParamVersion = 1;
  int m_nStoredVersion;
  CString m_strDescription;
  BOOL m_bReload = TRUE;
  BOOL m_bCreating = FALSE;
  BOOL m_bDialog = FALSE;
};

// The Z feed as a percentage of the feed for a tool selection: 100 unless
// the feed is above 0 and not below the Z feed.
short ZFeedPercent(double feed, double zFeed);

// The body the three call exports share.
template <class Worker, class... Extra>
int RunWorker(IDispatch** objects, int callKind, long storedVersion, int (CWorkerClass::*call)(),
              Extra... extra) {
  Worker worker(extra..., callKind, static_cast<int>(storedVersion));
  int result = -1;
  if (worker.Attach(objects)) result = (worker.*call)();
  return result;
}

}  // namespace tessaly_plugin

// The text of the stored parameters of another version.
#define TESSALY_PLUGIN_OTHER_VERSION_TEXT                                                                   \
  "\"Dane przechowywane w programie nie są zgodne z danymi wymaganymi przez to makro.\\nJeśli "          \
  "wybierzesz OK, dane zostaną ponownie zainicjowane.\\nWybierz ANULUJ, jeśli nie chcesz zmieniać "        \
  "istniejących danych.\""

// The texts 17000 to 17032 every plug-in's string table starts with.
#define TESSALY_PLUGIN_SHARED_TEXTS                                                                         \
  "17000 \"< Wstecz\\nPowrót do poprzedniej strony\"\n"                                                     \
  "17001 \"Dalej > \\nPrzejdź do następnej strony\"\n"                                                        \
  "17003 \"Pomoc\\nWyświetl tekst pomocy dla tej strony\"\n"                                                  \
  "17004 \"OK\\nZapisz dane i wykonaj operację\"\n"                                                           \
  "17005 \"Anuluj\\nAnuluj operację, dane zostaną utracone\"\n"                                               \
  "17007 \"Opcje\\nZobacz więcej opcji\"\n"                                                                   \
  "17008 \"Ta czynność nie jest obsługiwana przez wersję Tessaly CAM, której używasz.\\nSkontaktuj się z "  \
  "dostawcą, aby uzyskać informacje na temat aktualizacji.\"\n"                                             \
  "17016 \"Wpisz liczbę z przedziału od %1 do %2.\"\n"                                                      \
  "17017 \"Nieprawidłowa wartość długości/odległości/szerokości\"\n"                                        \
  "17032 " TESSALY_PLUGIN_OTHER_VERSION_TEXT "\n"

// The four entry points of a plug-in whose worker is made as
// Worker(extra..., callKind, storedVersion). Each enters the module's own
// tables for its run.
#define TESSALY_PLUGIN_EXPORTS(Worker, ...)                                                                  \
  TESSALY_MODULE_EXPORT int Create(IDispatch** objects, int callKind, long storedVersion) {                 \
    CModuleStateScope state(&TessalyModuleInfo);                                                             \
    return tessaly_plugin::RunWorker<Worker>(objects, callKind, storedVersion,                               \
                                             &tessaly_plugin::CWorkerClass::Create __VA_OPT__(, ) __VA_ARGS__); \
  }                                                                                                          \
  TESSALY_MODULE_EXPORT int Edit(IDispatch** objects, int callKind, long storedVersion) {                   \
    CModuleStateScope state(&TessalyModuleInfo);                                                             \
    return tessaly_plugin::RunWorker<Worker>(objects, callKind, storedVersion,                               \
                                             &tessaly_plugin::CWorkerClass::Edit __VA_OPT__(, ) __VA_ARGS__); \
  }                                                                                                          \
  TESSALY_MODULE_EXPORT int Execute(IDispatch** objects, int callKind, long storedVersion) {                \
    CModuleStateScope state(&TessalyModuleInfo);                                                             \
    return tessaly_plugin::RunWorker<Worker>(objects, callKind, storedVersion,                               \
                                             &tessaly_plugin::CWorkerClass::Execute __VA_OPT__(, ) __VA_ARGS__); \
  }                                                                                                          \
  TESSALY_MODULE_EXPORT void SetDisplayParams(double scale, BOOL radius, int units, int lengthDecimals,      \
                                              const char* lengthUnit, int angleDecimals, const char* angleUnit, \
                                              int fprDecimals, const char* fprUnit, int fpmDecimals,         \
                                              const char* fpmUnit, int spindleDecimals, const char* spindleUnit, \
                                              int cssDecimals, const char* cssUnit) {                        \
    CModuleStateScope state(&TessalyModuleInfo);                                                             \
    tessaly_plugin::StoreDisplayParams(scale, radius, units, lengthDecimals, lengthUnit, angleDecimals,      \
                                       angleUnit, fprDecimals, fprUnit, fpmDecimals, fpmUnit,                \
                                       spindleDecimals, spindleUnit, cssDecimals, cssUnit);                  \
  }
