#include "plugin/Worker.h"

#include <cmath>
#include <new>
#include <vector>

#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "plugin/PluginDialog.h"

namespace tessaly_plugin {

namespace {

double DefaultOf(const ParamRow& row) { return GetDisplayUnits() == 1 ? row.inchDefault : row.mmDefault; }

}  // namespace

short ZFeedPercent(double feed, double zFeed) {
  if (feed > 0 && feed >= zFeed) return static_cast<short>(std::trunc(zFeed / feed * 100.0));
  return 100;
}

CWorkerClass::CWorkerClass(int callKind, int storedVersion) : m_nCallKind(callKind), m_nStoredVersion(storedVersion) {}

CWorkerClass::~CWorkerClass() = default;

BOOL CWorkerClass::Attach(IDispatch** objects) {
  m_pObjects = objects;
  if (!objects || !objects[0]) return FALSE;
  const int count = DriverCount();
  if (count > 6 && !objects[6]) return FALSE;
  // Entry 0 must be the host's callback, not some other object.
  DISPID id = 0;
  if (objects[0]->GetIDOfName("GetInterfaceVersion", id) != S_OK || id != CExternalCmdDriver::kGetInterfaceVersion)
    return FALSE;
  try {
    m_pHost = std::make_unique<CExternalCmdDriver>(objects[0]);
    m_pDocument = std::make_unique<COmbrixDocDriver>(objects[1]);
    m_pPoint = std::make_unique<COmbrixOlePointDriver>(objects[2]);
    m_pSpans = std::make_unique<COmbrixOleSpanDataDriver>(objects[3]);
    m_pSelectTool = std::make_unique<COmbrixOleSelectToolDriver>(objects[4]);
    m_pTool = std::make_unique<COmbrixOleToolDriver>(objects[5]);
    if (count > 6) m_pOperation = std::make_unique<CHostDriver>(objects[6]);
  } catch (const std::bad_alloc&) {
    AfxMessageBox(CMemoryException().GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (Host().GetInterfaceVersion() < MinimumHostVersion()) {
    AfxMessageBox(IDS_PLUGIN_HOST_TOO_OLD, MB_OK | MB_ICONEXCLAMATION, 0);
    return FALSE;
  }
  Host().SetDescription(m_strDescription);
  return TRUE;
}

void CWorkerClass::SetDefaults() {
  for (const ParamRow& row : Parameters()) {
    switch (row.kind) {
      case ParamRow::kInt: *static_cast<int*>(row.member) = static_cast<int>(DefaultOf(row)); break;
      case ParamRow::kReal: *static_cast<double*>(row.member) = DefaultOf(row); break;
      case ParamRow::kText: *static_cast<CString*>(row.member) = row.textDefault; break;
    }
  }
}

int CWorkerClass::Create() {
  m_bCreating = TRUE;
  SetDefaults();
  ExchangeParameters(TRUE);
  m_bReload = FALSE;
  if (m_bDialog) return 1;
  return Edit();
}

int CWorkerClass::Edit() {
  m_bDialog = TRUE;
  if (m_bReload && ExchangeParameters(FALSE) == 2) return 2;
  if (RunDialog() != IDOK) return 2;
  const int result = RouteCommands();
  if (result == 1) ExchangeParameters(TRUE);
  return result;
}

int CWorkerClass::Execute() {
  ExchangeParameters(FALSE);
  return 1;
}

int CWorkerClass::DefineEndMill(BOOL existing, int toolNumber, double diameter, double length, double cutDepth) {
  Host().DeleteTools();
  if (existing) return 1;
  COmbrixOleToolDriver& tool = *m_pTool;
  tool.CreateMill("EndMill", diameter, length, 0, 0);
  tool.SetCutdepth(cutDepth);
  tool.SetDescribe("End mill");
  tool.SetColor(0xFF8080);
  const short refused = Host().DefineTool(static_cast<short>(toolNumber), m_pObjects[5]);
  tool.Reset();
  return refused != 0 ? 2 : 1;
}

void CWorkerClass::SelectMillingTool(int toolNumber, double spindleSpeed, double feed, double zFeed, int coolant) {
  COmbrixOleSelectToolDriver& selection = *m_pSelectTool;
  selection.Reset();
  selection.SetSpindleSpeed(spindleSpeed);
  selection.SetSpindleDir("clw");
  selection.SetFeedPerMin(feed);
  selection.SetZfeedPerCent(ZFeedPercent(feed, zFeed));
  if (coolant >= 0) selection.SetCoolant(coolant);
  const auto tool = static_cast<short>(toolNumber);
  Host().SelectTool(tool, tool, tool, m_pObjects[4]);
}

int CWorkerClass::ExchangeParameters(BOOL store) {
  const std::vector<ParamRow> rows = Parameters();
  if (store) {
    for (const ParamRow& row : rows) {
      switch (row.kind) {
        case ParamRow::kInt: Host().SetInt(row.index, *static_cast<int*>(row.member)); break;
        case ParamRow::kReal: Host().SetReal(row.index, *static_cast<double*>(row.member)); break;
        case ParamRow::kText: Host().SetString(row.index, *static_cast<CString*>(row.member)); break;
      }
    }
    if (StoresVersion()) Host().SetVersion(static_cast<short>(m_nParamVersion));
    Host().SetDescription(m_strDescription);
    if (StoresVersion()) Host().SetExecute(0);
    return 1;
  }
  if (StoresVersion() && m_nStoredVersion != m_nParamVersion) {
    if (AfxMessageBox(OtherVersionMessage(), MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK) return 2;
    Create();
    m_nStoredVersion = m_nParamVersion;
  }
  // A value the host does not hold comes back as its absent value; the
  // parameter then keeps its default.
  for (const ParamRow& row : rows) {
    switch (row.kind) {
      case ParamRow::kInt: {
        const LONG v = Host().GetInt(row.index);
        *static_cast<int*>(row.member) = v == kAbsentInt ? static_cast<int>(DefaultOf(row)) : v;
        break;
      }
      case ParamRow::kReal: {
        const double v = Host().GetReal(row.index);
        *static_cast<double*>(row.member) = v == kAbsentReal ? DefaultOf(row) : v;
        break;
      }
      case ParamRow::kText: {
        const CString v = Host().GetString(row.index);
        *static_cast<CString*>(row.member) = v.IsEmpty() ? CString(row.textDefault) : v;
        break;
      }
    }
  }
  return 1;
}

void CWorkerClass::FillContourList(CDialogItems& items, int id) {
  std::vector<CString> names;
  for (CString name = Host().GetFirstGeometryName(2); !name.IsEmpty(); name = Host().GetNextGeometryName())
    names.push_back(name);
  AddSortedItemStrings(items, id, names);
}

void CWorkerClass::EditContour(const char* name) {
  if (m_pDocument) m_pDocument->EditGeometryDefinition(name, 2);
}

}  // namespace tessaly_plugin
