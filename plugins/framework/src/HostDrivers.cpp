#include "plugin/HostDrivers.h"

#include "core/DialogItems.h"

namespace tessaly_plugin {

namespace {

using E = CExternalCmdDriver;
constexpr DriverMember kExternalCmd[] = {
    {"SetDescription", E::kSetDescription}, {"SetVersion", E::kSetVersion},
    {"GetInt", E::kGetInt}, {"GetReal", E::kGetReal}, {"GetString", E::kGetString},
    {"SetInt", E::kSetInt}, {"SetReal", E::kSetReal}, {"SetString", E::kSetString},
    {"CreateContour", E::kCreateContour}, {"CreatePattern", E::kCreatePattern},
    {"DeleteGeometry", E::kDeleteGeometry}, {"GetUniqueName", E::kGetUniqueName},
    {"DefineTool", E::kDefineTool}, {"DeleteTools", E::kDeleteTools}, {"SelectTool", E::kSelectTool},
    {"DeleteCommands", E::kDeleteCommands}, {"RouteCommand", E::kRouteCommand},
    {"SetExecute", E::kSetExecute}, {"GetEmptyToolSlot", E::kGetEmptyToolSlot},
    {"GetFirstGeometryName", E::kGetFirstGeometryName}, {"GetNextGeometryName", E::kGetNextGeometryName},
    {"EnumSpans", E::kEnumSpans}, {"GetSpan", E::kGetSpan}, {"GetInterfaceVersion", E::kGetInterfaceVersion},
    {"SetPrivateGeometry", E::kSetPrivateGeometry}, {"ResetDisplayParams", E::kResetDisplayParams},
    {"GetTessalyFolder", E::kGetTessalyFolder},
};
using D = COmbrixDocDriver;
constexpr DriverMember kDocument[] = {
    {"EditGeometryDefinition", D::kEditGeometryDefinition},
    {"GetSetupData", D::kGetSetupData},     {"SetSetupData", D::kSetSetupData},
    {"GetSetupExtra", D::kGetSetupExtra},   {"SetSetupExtra", D::kSetSetupExtra},
    {"GetSetupPartno", D::kGetSetupPartno}, {"SetSetupPartno", D::kSetSetupPartno},
    {"GetSetupTailstockDwg", D::kGetSetupTailstockDwg}, {"SetSetupTailstockDwg", D::kSetSetupTailstockDwg},
};
constexpr DriverMember kPoint[] = {{"x", COmbrixOlePointDriver::kX}, {"y", COmbrixOlePointDriver::kY}};
using SD = COmbrixOleSpanDataDriver;
constexpr DriverMember kSpanData[] = {{"MoveTo", SD::kMoveTo}, {"MoveToEx", SD::kMoveToEx},
                                      {"LineToEx", SD::kLineToEx}, {"ArcToEx", SD::kArcToEx},
                                      {"Rotate", SD::kRotate}};
using ST = COmbrixOleSelectToolDriver;
constexpr DriverMember kSelectTool[] = {{"SpindleSpeed", ST::kSpindleSpeed}, {"SpindleDir", ST::kSpindleDir},
                                        {"FeedPerRev", ST::kFeedPerRev},     {"FeedPerMin", ST::kFeedPerMin},
                                        {"ZfeedPerCent", ST::kZfeedPerCent}, {"Coolant", ST::kCoolant},
                                        {"Reset", ST::kReset}};
using T = COmbrixOleToolDriver;
constexpr DriverMember kTool[] = {{"Color", T::kColor},           {"Cutdepth", T::kCutdepth},
                                  {"Describe", T::kDescribe},     {"CreateMill", T::kCreateMill},
                                  {"Reset", T::kReset}};
constexpr DriverMember kMisc[] = {{"lpData", COmbrixOleMiscCommandDriver::klpData}};
constexpr DriverMember kGoto[] = {{"Gohome", COmbrixOleGotoDriver::kGohome}};
using GR = COmbrixOleGoroundDriver;
constexpr DriverMember kGoround[] = {
    {"strContourName", GR::kstrContourName}, {"dblWorkSurface", GR::kdblWorkSurface}, {"dblDepth", GR::kdblDepth},
    {"nPeck", GR::knPeck}, {"dblXYfinish", GR::kdblXYfinish}, {"dblZfinish", GR::kdblZfinish},
    {"nOffset", GR::knOffset}, {"nDirection", GR::knDirection}, {"dblLeadinDist", GR::kdblLeadinDist},
    {"dlbLeadinWidth", GR::kdlbLeadinWidth}, {"dblLeadinRad", GR::kdblLeadinRad},
    {"dblLeadoutDist", GR::kdblLeadoutDist}, {"dblLeadoutWidth", GR::kdblLeadoutWidth},
    {"dblLeadoutRad", GR::kdblLeadoutRad}, {"nApproach", GR::knApproach}, {"nRunoff", GR::knRunoff},
    {"nStartSpan", GR::knStartSpan}, {"nEndSpan", GR::knEndSpan}, {"dblStartPos", GR::kdblStartPos},
    {"dblEndPos", GR::kdblEndPos}, {"dblStartDist", GR::kdblStartDist}, {"dblEndDist", GR::kdblEndDist},
    {"bFinishCut", GR::kbFinishCut}, {"bFinishReverse", GR::kbFinishReverse},
    {"bFinishIgnoreCutdepth", GR::kbFinishIgnoreCutdepth}, {"dblCutDepth", GR::kdblCutDepth},
    {"dblLeadinWidth", GR::kdblLeadinWidth}, {"dblRplane", GR::kdblRplane},
};
using AC = COmbrixOleAreaClearDriver;
constexpr DriverMember kAreaClear[] = {
    {"strContourName", AC::kstrContourName}, {"strIslandName", AC::kstrIslandName},
    {"dblWorkSurface", AC::kdblWorkSurface}, {"dblDepth", AC::kdblDepth}, {"dblRplane", AC::kdblRplane},
    {"dblXYfinish", AC::kdblXYfinish}, {"dblZfinish", AC::kdblZfinish}, {"dblCutAngle", AC::kdblCutAngle},
    {"dblCutDepth", AC::kdblCutDepth}, {"nSwathe", AC::knSwathe}, {"bRetract", AC::kbRetract},
    {"bMachineOut", AC::kbMachineOut}, {"bInitialGoround", AC::kbInitialGoround}, {"bRoll", AC::kbRoll},
    {"bFinishCut", AC::kbFinishCut}, {"bFinishReverse", AC::kbFinishReverse},
    {"bFinishIgnoreCutdepth", AC::kbFinishIgnoreCutdepth}, {"nAclearStyle", AC::knAclearStyle},
    {"bClimbMill", AC::kbClimbMill},
};
using SK = COmbrixOleSkimcutDriver;
constexpr DriverMember kSkimcut[] = {
    {"dInitialWorkSurface", SK::kdInitialWorkSurface}, {"dFinalWorkSurface", SK::kdFinalWorkSurface},
    {"nCuts", SK::knCuts}, {"dRplane", SK::kdRplane}, {"dXmin", SK::kdXmin}, {"dYmin", SK::kdYmin},
    {"dXmax", SK::kdXmax}, {"dYmax", SK::kdYmax}, {"nSwathe", SK::knSwathe},
    {"strContourName", SK::kstrContourName}, {"bUseContour", SK::kbUseContour}, {"bCutXaxis", SK::kbCutXaxis},
    {"bBiDirectional", SK::kbBiDirectional},
};

}  // namespace

const std::span<const DriverMember> COmbrixDocDriver::kMembers = kDocument;
const std::span<const DriverMember> COmbrixOleAreaClearDriver::kMembers = kAreaClear;
const std::span<const DriverMember> COmbrixOleSkimcutDriver::kMembers = kSkimcut;
const std::span<const DriverMember> CExternalCmdDriver::kMembers = kExternalCmd;
const std::span<const DriverMember> COmbrixOlePointDriver::kMembers = kPoint;
const std::span<const DriverMember> COmbrixOleSpanDataDriver::kMembers = kSpanData;
const std::span<const DriverMember> COmbrixOleSelectToolDriver::kMembers = kSelectTool;
const std::span<const DriverMember> COmbrixOleToolDriver::kMembers = kTool;
const std::span<const DriverMember> COmbrixOleMiscCommandDriver::kMembers = kMisc;
const std::span<const DriverMember> COmbrixOleGotoDriver::kMembers = kGoto;
const std::span<const DriverMember> COmbrixOleGoroundDriver::kMembers = kGoround;

// ---- The callback ----

void CExternalCmdDriver::SetDescription(const char* text) {
  InvokeHelper(kSetDescription, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, text ? text : "");
}
void CExternalCmdDriver::SetVersion(short version) {
  InvokeHelper(kSetVersion, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2, SHORT{version});
}
LONG CExternalCmdDriver::GetInt(short index) {
  LONG result = 0;
  InvokeHelper(kGetInt, DISPATCH_METHOD, VT_I4, &result, VTS_I2, SHORT{index});
  return result;
}
double CExternalCmdDriver::GetReal(short index) {
  double result = 0;
  InvokeHelper(kGetReal, DISPATCH_METHOD, VT_R8, &result, VTS_I2, SHORT{index});
  return result;
}
CString CExternalCmdDriver::GetString(short index) {
  CString result;
  InvokeHelper(kGetString, DISPATCH_METHOD, VT_BSTR, &result, VTS_I2, SHORT{index});
  return result;
}
BOOL CExternalCmdDriver::SetInt(short index, LONG value) {
  BOOL result = FALSE;
  InvokeHelper(kSetInt, DISPATCH_METHOD, VT_BOOL, &result, VTS_I2 VTS_I4, SHORT{index}, static_cast<int>(value));
  return result;
}
BOOL CExternalCmdDriver::SetReal(short index, double value) {
  BOOL result = FALSE;
  InvokeHelper(kSetReal, DISPATCH_METHOD, VT_BOOL, &result, VTS_I2 VTS_R8, SHORT{index}, value);
  return result;
}
BOOL CExternalCmdDriver::SetString(short index, const char* text) {
  BOOL result = FALSE;
  InvokeHelper(kSetString, DISPATCH_METHOD, VT_BOOL, &result, VTS_I2 VTS_BSTR, SHORT{index}, text ? text : "");
  return result;
}
short CExternalCmdDriver::CreateContour(IDispatch* point, IDispatch* spans, const char* name, double workSurface,
                                        double depth) {
  SHORT result = 0;
  InvokeHelper(kCreateContour, DISPATCH_METHOD, VT_I2, &result, VTS_DISPATCH VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8,
               point, spans, name ? name : "", workSurface, depth);
  return result;
}
short CExternalCmdDriver::CreatePattern(IDispatch* point, IDispatch* spans, const char* name, double workSurface,
                                        double depth) {
  SHORT result = 0;
  InvokeHelper(kCreatePattern, DISPATCH_METHOD, VT_I2, &result, VTS_DISPATCH VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8,
               point, spans, name ? name : "", workSurface, depth);
  return result;
}
void CExternalCmdDriver::DeleteGeometry() { InvokeHelper(kDeleteGeometry, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
CString CExternalCmdDriver::GetUniqueName(short kind) {
  CString result;
  InvokeHelper(kGetUniqueName, DISPATCH_METHOD, VT_BSTR, &result, VTS_I2, SHORT{kind});
  return result;
}
short CExternalCmdDriver::DefineTool(short number, IDispatch* tool) {
  SHORT result = 0;
  InvokeHelper(kDefineTool, DISPATCH_METHOD, VT_I2, &result, VTS_I2 VTS_DISPATCH, SHORT{number}, tool);
  return result;
}
void CExternalCmdDriver::DeleteTools() { InvokeHelper(kDeleteTools, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
short CExternalCmdDriver::SelectTool(short number, short second, short third, IDispatch* selection) {
  SHORT result = 0;
  InvokeHelper(kSelectTool, DISPATCH_METHOD, VT_I2, &result, VTS_I2 VTS_I2 VTS_I2 VTS_DISPATCH, SHORT{number},
               SHORT{second}, SHORT{third}, selection);
  return result;
}
void CExternalCmdDriver::DeleteCommands() {
  InvokeHelper(kDeleteCommands, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}
short CExternalCmdDriver::RouteCommand(IDispatch* command) {
  SHORT result = 0;
  InvokeHelper(kRouteCommand, DISPATCH_METHOD, VT_I2, &result, VTS_DISPATCH, command);
  return result;
}
void CExternalCmdDriver::SetExecute(short execute) {
  InvokeHelper(kSetExecute, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2, SHORT{execute});
}
short CExternalCmdDriver::GetEmptyToolSlot() {
  SHORT result = 0;
  InvokeHelper(kGetEmptyToolSlot, DISPATCH_METHOD, VT_I2, &result, VTS_NONE);
  return result;
}
CString CExternalCmdDriver::GetFirstGeometryName(short kindMask) {
  CString result;
  InvokeHelper(kGetFirstGeometryName, DISPATCH_METHOD, VT_BSTR, &result, VTS_I2, SHORT{kindMask});
  return result;
}
CString CExternalCmdDriver::GetNextGeometryName() {
  CString result;
  InvokeHelper(kGetNextGeometryName, DISPATCH_METHOD, VT_BSTR, &result, VTS_NONE);
  return result;
}
short CExternalCmdDriver::EnumSpans(const char* name, short kindMask) {
  SHORT result = 0;
  InvokeHelper(kEnumSpans, DISPATCH_METHOD, VT_I2, &result, VTS_BSTR VTS_I2, name ? name : "", SHORT{kindMask});
  return result;
}
BOOL CExternalCmdDriver::GetSpan(short* type, double* x1, double* y1, double* x2, double* y2, double* x3, double* y3,
                                 short* direction) {
  BOOL result = FALSE;
  InvokeHelper(kGetSpan, DISPATCH_METHOD, VT_BOOL, &result,
               VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PI2, type, x1, y1, x2, y2, x3, y3,
               direction);
  return result;
}
short CExternalCmdDriver::GetInterfaceVersion() {
  SHORT result = 0;
  InvokeHelper(kGetInterfaceVersion, DISPATCH_METHOD, VT_I2, &result, VTS_NONE);
  return result;
}
void CExternalCmdDriver::SetPrivateGeometry(short value) {
  InvokeHelper(kSetPrivateGeometry, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2, SHORT{value});
}
void CExternalCmdDriver::ResetDisplayParams(short units) {
  InvokeHelper(kResetDisplayParams, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2, SHORT{units});
}
CString CExternalCmdDriver::GetTessalyFolder(short group, short folder) {
  CString result;
  InvokeHelper(kGetTessalyFolder, DISPATCH_METHOD, VT_BSTR, &result, VTS_I2 VTS_I2, SHORT{group}, SHORT{folder});
  return result;
}

// ---- The other objects ----

void COmbrixOlePointDriver::SetX(double x) { SetProperty(kX, VT_R8, x); }
void COmbrixOlePointDriver::SetY(double y) { SetProperty(kY, VT_R8, y); }

BOOL COmbrixOleSpanDataDriver::MoveTo(IDispatch* point) {
  BOOL result = FALSE;
  InvokeHelper(kMoveTo, DISPATCH_METHOD, VT_BOOL, &result, VTS_DISPATCH, point);
  return result;
}
BOOL COmbrixOleSpanDataDriver::MoveToEx(double x, double y) {
  BOOL result = FALSE;
  InvokeHelper(kMoveToEx, DISPATCH_METHOD, VT_BOOL, &result, VTS_R8 VTS_R8, x, y);
  return result;
}
BOOL COmbrixOleSpanDataDriver::LineToEx(double x, double y) {
  BOOL result = FALSE;
  InvokeHelper(kLineToEx, DISPATCH_METHOD, VT_BOOL, &result, VTS_R8 VTS_R8, x, y);
  return result;
}
BOOL COmbrixOleSpanDataDriver::ArcToEx(double cx, double cy, double x, double y, const char* direction) {
  BOOL result = FALSE;
  InvokeHelper(kArcToEx, DISPATCH_METHOD, VT_BOOL, &result, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, cx, cy, x, y,
               direction ? direction : "");
  return result;
}
void COmbrixOleSpanDataDriver::Rotate(IDispatch* centre, double angle) {
  InvokeHelper(kRotate, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_DISPATCH VTS_R8, centre, angle);
}

void COmbrixOleSelectToolDriver::Reset() { InvokeHelper(kReset, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
void COmbrixOleSelectToolDriver::SetSpindleSpeed(double speed) { SetProperty(kSpindleSpeed, VT_R8, speed); }
void COmbrixOleSelectToolDriver::SetSpindleDir(const char* direction) {
  SetProperty(kSpindleDir, VT_BSTR, direction ? direction : "");
}
void COmbrixOleSelectToolDriver::SetFeedPerRev(double feed) { SetProperty(kFeedPerRev, VT_R8, feed); }
void COmbrixOleSelectToolDriver::SetFeedPerMin(double feed) { SetProperty(kFeedPerMin, VT_R8, feed); }
void COmbrixOleSelectToolDriver::SetZfeedPerCent(short percent) { SetProperty(kZfeedPerCent, VT_I2, SHORT{percent}); }
void COmbrixOleSelectToolDriver::SetCoolant(BOOL on) { SetProperty(kCoolant, VT_BOOL, on ? TRUE : FALSE); }

void COmbrixOleToolDriver::Reset() { InvokeHelper(kReset, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
BOOL COmbrixOleToolDriver::CreateMill(const char* name, double diameter, double cornerRadius, double length,
                                      double angle) {
  BOOL result = FALSE;
  InvokeHelper(kCreateMill, DISPATCH_METHOD, VT_BOOL, &result, VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_R8,
               name ? name : "", diameter, cornerRadius, length, angle);
  return result;
}
void COmbrixOleToolDriver::SetColor(ULONG colour) { SetProperty(kColor, VT_UI4, static_cast<unsigned>(colour)); }
void COmbrixOleToolDriver::SetCutdepth(double depth) { SetProperty(kCutdepth, VT_R8, depth); }
void COmbrixOleToolDriver::SetDescribe(const char* text) { SetProperty(kDescribe, VT_BSTR, text ? text : ""); }

void COmbrixOleMiscCommandDriver::SetlpData(LONG handle) { SetProperty(klpData, VT_I4, static_cast<int>(handle)); }

void CCommandPropertyDriver::Call(DISPID id) { InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }

void CHostDriver::PutText(DISPID id, const char* text) { SetProperty(id, VT_BSTR, text ? text : ""); }
void CHostDriver::PutReal(DISPID id, double value) { SetProperty(id, VT_R8, value); }
void CHostDriver::PutShort(DISPID id, short value) { SetProperty(id, VT_I2, SHORT{value}); }
void CHostDriver::PutBool(DISPID id, BOOL value) { SetProperty(id, VT_BOOL, value); }

// ---- The document ----

void COmbrixDocDriver::EditGeometryDefinition(const char* name, short kindMask) {
  InvokeHelper(kEditGeometryDefinition, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I2, name ? name : "",
               SHORT{kindMask});
}
short COmbrixDocDriver::GetSetupData(LONG handle) {
  short result = 0;
  InvokeHelper(kGetSetupData, DISPATCH_METHOD, VT_I2, &result, VTS_I4, static_cast<int>(handle));
  return result;
}
void COmbrixDocDriver::SetSetupData(LONG handle) {
  InvokeHelper(kSetSetupData, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, static_cast<int>(handle));
}
CString COmbrixDocDriver::GetText(DISPID id) {
  CString result;
  InvokeHelper(id, DISPATCH_METHOD, VT_BSTR, &result, VTS_NONE);
  return result;
}
void COmbrixDocDriver::SetText(DISPID id, const char* text) {
  InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, text ? text : "");
}
CString COmbrixDocDriver::GetSetupExtra() { return GetText(kGetSetupExtra); }
void COmbrixDocDriver::SetSetupExtra(const char* text) { SetText(kSetSetupExtra, text); }
CString COmbrixDocDriver::GetSetupPartno() { return GetText(kGetSetupPartno); }
void COmbrixDocDriver::SetSetupPartno(const char* text) { SetText(kSetSetupPartno, text); }
CString COmbrixDocDriver::GetSetupTailstockDwg() { return GetText(kGetSetupTailstockDwg); }
void COmbrixDocDriver::SetSetupTailstockDwg(const char* text) { SetText(kSetSetupTailstockDwg, text); }

void COmbrixOleGotoDriver::Gohome() { InvokeHelper(kGohome, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }

void FillGeometryCombo(CExternalCmdDriver& host, CDialogItems& items, int comboId) {
  for (CString name = host.GetFirstGeometryName(2); !name.IsEmpty(); name = host.GetNextGeometryName())
    items.AddItemString(comboId, name);
}

}  // namespace tessaly_plugin
