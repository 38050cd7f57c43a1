// The program control operations: each puts single control commands into
// the CL data through the machine tool: a dwell (CNC_Delay), a program or
// optional stop (CNC_Stop), block skip on or off (CNC_Skip), lines printed
// into the NC program (CNC_Remark), post-processor functions with values
// (CNC_Ppfun) and the indexing of a rotary table (CNC_Index); with the
// fields of their dialogs.
#pragma once

#include <cstdint>
#include <span>

#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"

class CNC_Delay : public CNcOperation<CNC_Delay> {
  DECLARE_SERIAL(CNC_Delay)

 public:
  double dTime = 0.0;  // seconds

  CNC_Delay() = default;
  explicit CNC_Delay(double seconds) : dTime(seconds) {}

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

class CNC_Stop : public CNcOperation<CNC_Stop> {
  DECLARE_SERIAL(CNC_Stop)

 public:
  int32_t nStopKind = 1;    // 1 program stop, 0 optional stop
  int32_t bSpindleOff = 0;  // stop the spindle first
  int32_t bCoolantOff = 0;  // then switch the coolant off

  CNC_Stop() = default;
  CNC_Stop(int spindleOff, int coolantOff) : bSpindleOff(spindleOff), bCoolantOff(coolantOff) {}
  explicit CNC_Stop(const CNcLegacyRecord& record);

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

class CNC_Skip : public CNcOperation<CNC_Skip> {
  DECLARE_SERIAL(CNC_Skip)

 public:
  int32_t bSkip = 0;

  CNC_Skip() = default;
  explicit CNC_Skip(int skip) : bSkip(skip) {}
  explicit CNC_Skip(const CNcLegacyRecord& record);

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

class CNC_Remark : public CNcOperation<CNC_Remark> {
  DECLARE_SERIAL(CNC_Remark)

 public:
  CString strText;  // one or more lines

  CNC_Remark() = default;
  explicit CNC_Remark(const CString& text) : strText(text) {}
  explicit CNC_Remark(const CNcLegacyRecord& record);

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  // One printed line per line of the text, trimmed.
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override { text = strText; }
  void GetOpDescription(CString& text) override;
};

class CNC_Ppfun : public CNcOperation<CNC_Ppfun> {
  DECLARE_SERIAL(CNC_Ppfun)

 public:
  static constexpr int kPairs = 5;
  int32_t nFunction[kPairs] = {};  // 0: no function
  double dValue[kPairs] = {};

  CNC_Ppfun() = default;
  // Milling: the first pair from floats 4 and 5; lathe document: floats 8
  // and 9.
  CNC_Ppfun(const CNcLegacyRecord& record, int machineType);

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
};

class CNC_Index : public CNcOperation<CNC_Index> {
  DECLARE_SERIAL(CNC_Index)

 public:
  double dAngle = 0.0;      // degrees
  int32_t nCoordinates = 0;  // 0 absolute, 1 incremental
  int32_t nDirection = 1;    // 1 clockwise, 2 anticlockwise
  int32_t nAxis = 'A';       // 'A', 'B' or 'C'

  CNC_Index() = default;
  CNC_Index(int axis, double angle, int coordinates, int direction)
      : dAngle(angle), nCoordinates(coordinates), nDirection(direction), nAxis(axis) {}

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

// ---------------------------------------------------------------------------
// Dialog fields

struct CDwellFields : CNcDialogFields {
  static constexpr UINT kDialogId = 222;
  CDwellFields() : CNcDialogFields(kDialogId) {}
  double dTime = 0.0;
};

struct CStopFields : CNcDialogFields {
  static constexpr UINT kDialogId = 323;
  CStopFields() : CNcDialogFields(kDialogId) {}
  int nStopKind = 1;
  int bSpindleOff = 0;
  int bCoolantOff = 0;
};

struct CSkipFields : CNcDialogFields {
  static constexpr UINT kDialogId = 316;
  CSkipFields() : CNcDialogFields(kDialogId) {}
  int bSkip = 0;
};

struct CInsertFields : CNcDialogFields {
  static constexpr UINT kDialogId = 247;
  CInsertFields() : CNcDialogFields(kDialogId) {}
  CString strText;
};

struct CPpfunFields : CNcDialogFields {
  static constexpr UINT kDialogId = 266;
  CPpfunFields() : CNcDialogFields(kDialogId) {}
  int nFunction[CNC_Ppfun::kPairs] = {};
  double dValue[CNC_Ppfun::kPairs] = {};
};

struct CIndexFields : CNcDialogFields {
  static constexpr UINT kDialogId = 246;
  static constexpr double kMaxAngle = 36000.0;  // the angle field's range is ±kMaxAngle
  CIndexFields() : CNcDialogFields(kDialogId) {}
  double dAngle = 0.0;
  int nCoordinates = 0;
  int nDirection = 1;
  int nAxis = 'A';

  // The check of the dialog's OK: 0 when the fields may be taken, else the
  // message to show (33762 axis, 33763 coordinates, 33764 direction).
  UINT Check() const;
};
