// Drivers of the CAM program's automation objects: each calls the host's
// members by their fixed dispatch ids with fixed argument kinds, never by
// name. A driver wraps one entry of the object block the host hands to an
// export; the host keeps its objects alive for the call and owns their one
// reference, so the drivers release nothing.
//
// Each driver's id table (kMembers) names every member it calls, so a test
// can hold the ids against the host objects' own tables.
#pragma once

#include <cstdint>
#include <span>

#include "core/Automation.h"
#include "core/CString.h"

class CDialogItems;

namespace tessaly_plugin {

struct DriverMember {
  const char* name;
  DISPID id;
};

// Wraps an entry without taking a reference.
class CHostDriver : public COleDispatchDriver {
 public:
  explicit CHostDriver(IDispatch* p) : COleDispatchDriver(p, false) {}

  // A property put by its position, of the member's own kind.
  void PutText(DISPID id, const char* text);
  void PutReal(DISPID id, double value);
  void PutShort(DISPID id, short value);
  void PutBool(DISPID id, BOOL value);
};

class CExternalCmdDriver : public CHostDriver {
 public:
  enum : DISPID {
    kSetDescription = 1, kSetVersion = 2, kGetInt = 3, kGetReal = 4, kGetString = 5, kSetInt = 6, kSetReal = 7,
    kSetString = 8, kCreateContour = 9, kCreatePattern = 11, kDeleteGeometry = 12, kGetUniqueName = 13,
    kDefineTool = 14, kDeleteTools = 15, kSelectTool = 16, kDeleteCommands = 17, kRouteCommand = 18,
    kSetExecute = 19, kGetEmptyToolSlot = 20, kGetFirstGeometryName = 21, kGetNextGeometryName = 22,
    kEnumSpans = 23, kGetSpan = 24, kGetInterfaceVersion = 25, kSetPrivateGeometry = 26,
    kResetDisplayParams = 27, kGetTessalyFolder = 28
  };
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;

  void SetDescription(const char* text);
  void SetVersion(short version);
  LONG GetInt(short index);
  double GetReal(short index);
  CString GetString(short index);
  BOOL SetInt(short index, LONG value);
  BOOL SetReal(short index, double value);
  BOOL SetString(short index, const char* text);
  short CreateContour(IDispatch* point, IDispatch* spans, const char* name, double workSurface, double depth);
  short CreatePattern(IDispatch* point, IDispatch* spans, const char* name, double workSurface, double depth);
  void DeleteGeometry();
  CString GetUniqueName(short kind);
  short DefineTool(short number, IDispatch* tool);
  void DeleteTools();
  short SelectTool(short number, short second, short third, IDispatch* selection);
  void DeleteCommands();
  short RouteCommand(IDispatch* command);
  void SetExecute(short execute);
  short GetEmptyToolSlot();
  CString GetFirstGeometryName(short kindMask);
  CString GetNextGeometryName();
  short EnumSpans(const char* name, short kindMask);
  BOOL GetSpan(short* type, double* x1, double* y1, double* x2, double* y2, double* x3, double* y3,
               short* direction);
  short GetInterfaceVersion();
  void SetPrivateGeometry(short value);
  void ResetDisplayParams(short units);
  CString GetTessalyFolder(short group, short folder);
};

// The host's absent values of GetInt, GetReal and GetString.
inline constexpr LONG kAbsentInt = 2147483647;
inline constexpr double kAbsentReal = 1e30;

// The CAM document: the free-shape plug-ins open its geometry editor; the
// set-up plug-in reads and writes the set-up members. The set-up record
// crosses as a handle of the core's table made for a set-up block
// (kSetupBlockKind); 0 asks for the size the document expects.
class COmbrixDocDriver : public CHostDriver {
 public:
  enum : DISPID {
    kEditGeometryDefinition = 20, kGetSetupData = 21, kSetSetupData = 22, kGetSetupExtra = 23,
    kSetSetupExtra = 24, kGetSetupPartno = 25, kSetSetupPartno = 26, kGetSetupTailstockDwg = 27,
    kSetSetupTailstockDwg = 28
  };
  static constexpr uint32_t kSetupBlockKind = 0x53455455;
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;
  // Opens the program's editor on the named geometry of the kind (2:
  // contours); returns when the user has closed it.
  void EditGeometryDefinition(const char* name, short kindMask);
  short GetSetupData(LONG handle);
  void SetSetupData(LONG handle);
  CString GetSetupExtra();
  void SetSetupExtra(const char* text);
  CString GetSetupPartno();
  void SetSetupPartno(const char* text);
  CString GetSetupTailstockDwg();
  void SetSetupTailstockDwg(const char* text);

 private:
  CString GetText(DISPID id);
  void SetText(DISPID id, const char* text);
};

// A command object whose properties are put by their positions.
class CCommandPropertyDriver : public CHostDriver {
 public:
  using CHostDriver::CHostDriver;
  void Call(DISPID id);
};

class COmbrixOlePointDriver : public CHostDriver {
 public:
  enum : DISPID { kX = 1, kY = 2 };
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;
  void SetX(double x);
  void SetY(double y);
};

class COmbrixOleSpanDataDriver : public CHostDriver {
 public:
  enum : DISPID { kMoveTo = 6, kMoveToEx = 7, kLineToEx = 8, kArcToEx = 11, kRotate = 16 };
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;
  BOOL MoveTo(IDispatch* point);
  BOOL MoveToEx(double x, double y);
  BOOL LineToEx(double x, double y);
  // The centre first, then the end point.
  BOOL ArcToEx(double cx, double cy, double x, double y, const char* direction);
  void Rotate(IDispatch* centre, double angle);
};

class COmbrixOleSelectToolDriver : public CHostDriver {
 public:
  enum : DISPID {
    kSpindleSpeed = 1, kSpindleDir = 2, kFeedPerRev = 5, kFeedPerMin = 6, kZfeedPerCent = 7, kCoolant = 8, kReset = 9
  };
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;
  void Reset();
  void SetSpindleSpeed(double speed);
  void SetSpindleDir(const char* direction);
  void SetFeedPerRev(double feed);
  void SetFeedPerMin(double feed);
  void SetZfeedPerCent(short percent);
  void SetCoolant(BOOL on);
};

class COmbrixOleToolDriver : public CHostDriver {
 public:
  enum : DISPID { kColor = 1, kCutdepth = 2, kDescribe = 3, kCreateMill = 8, kReset = 11 };
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;
  void Reset();
  BOOL CreateMill(const char* name, double diameter, double cornerRadius, double length, double angle);
  // A colour reference, put as an unsigned long.
  void SetColor(ULONG colour);
  void SetCutdepth(double depth);
  void SetDescribe(const char* text);
};

class COmbrixOleMiscCommandDriver : public CHostDriver {
 public:
  enum : DISPID { klpData = 1 };
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;
  // The handle of the record (a handle of the core's table, never an
  // address).
  void SetlpData(LONG handle);
};

class COmbrixOleGotoDriver : public CHostDriver {
 public:
  enum : DISPID { kGohome = 7 };
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;
  void Gohome();
};

// The go-round command.
class COmbrixOleGoroundDriver : public CCommandPropertyDriver {
 public:
  enum : DISPID {
    kstrContourName = 1, kdblWorkSurface = 3, kdblDepth = 4, knPeck = 5, kdblXYfinish = 7, kdblZfinish = 8,
    knOffset = 9, knDirection = 10, kdblLeadinDist = 11, kdlbLeadinWidth = 12, kdblLeadinRad = 13,
    kdblLeadoutDist = 14, kdblLeadoutWidth = 15, kdblLeadoutRad = 16, knApproach = 17, knRunoff = 18,
    knStartSpan = 19, knEndSpan = 20, kdblStartPos = 21, kdblEndPos = 22, kdblStartDist = 23, kdblEndDist = 24,
    kbFinishCut = 25, kbFinishReverse = 26, kbFinishIgnoreCutdepth = 27, kdblCutDepth = 28, kdblLeadinWidth = 29,
    kdblRplane = 30
  };
  static const std::span<const DriverMember> kMembers;
  using CCommandPropertyDriver::CCommandPropertyDriver;
};

// The area-clearance command.
class COmbrixOleAreaClearDriver : public CCommandPropertyDriver {
 public:
  enum : DISPID {
    kstrContourName = 1, kstrIslandName = 2, kdblWorkSurface = 3, kdblDepth = 4, kdblRplane = 5,
    kdblXYfinish = 6, kdblZfinish = 7, kdblCutAngle = 11, kdblCutDepth = 12, knSwathe = 13, kbRetract = 14,
    kbMachineOut = 15, kbInitialGoround = 16, kbRoll = 17, kbFinishCut = 21, kbFinishReverse = 22,
    kbFinishIgnoreCutdepth = 23, knAclearStyle = 24, kbClimbMill = 27
  };
  static const std::span<const DriverMember> kMembers;
  using CCommandPropertyDriver::CCommandPropertyDriver;
};

// The face-mill command.
class COmbrixOleSkimcutDriver : public CCommandPropertyDriver {
 public:
  enum : DISPID {
    kdInitialWorkSurface = 1, kdFinalWorkSurface = 2, knCuts = 3, kdRplane = 4, kdXmin = 5, kdYmin = 6,
    kdXmax = 7, kdYmax = 8, knSwathe = 9, kstrContourName = 10, kbUseContour = 11, kbCutXaxis = 12,
    kbBiDirectional = 13
  };
  static const std::span<const DriverMember> kMembers;
  using CCommandPropertyDriver::CCommandPropertyDriver;
};

// Adds the document's geometry names of the kind (2: contours) to a combo
// box, which sorts them as its style says.
void FillGeometryCombo(CExternalCmdDriver& host, CDialogItems& items, int comboId);

}  // namespace tessaly_plugin
