// Program structure CL records: part and program number, free texts
// (comments, remarks, tool descriptions, lines printed into the NC output),
// post-processor functions, operation numbers, rotary indexing, subroutines
// with their calls and ends, and the records that frame repeated copies of
// operations.
//
// A subroutine owns the records of its body. With a definition loaded its
// body is posted in place, or into a subroutine file of its own when the
// definition places subroutines before or after the main program; without
// a definition neither body nor call is posted.
#pragma once

#include "model/CLdata.h"

// A record of one text, listed "%10s : <text>" and exchanged as "TXT".
template <class T, int TYPE>
class CClTextRecord : public CClRecord<T, TYPE> {
 public:
  CString m_strText;

  CClTextRecord() = default;
  explicit CClTextRecord(const CString& text) : CClRecord<T, TYPE>(kValues), m_strText(text) {}

  static const ClRecordShape& GetShape();
  // The current text of the post-processor takes the record's text.
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// The part number of the program header.
class CCL_Partno : public CClTextRecord<CCL_Partno, CLT_Partno> {
  DECLARE_SERIAL(CCL_Partno)
 public:
  using CClTextRecord::CClTextRecord;
  CCL_Partno() = default;
  int PostSetVariables(IClPostContext& pp) override;
};

// Listed only: no variables, no macro.
class CCL_Comment : public CClTextRecord<CCL_Comment, CLT_Comment> {
  DECLARE_SERIAL(CCL_Comment)
 public:
  using CClTextRecord::CClTextRecord;
  CCL_Comment() = default;
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
};

class CCL_Remark : public CClTextRecord<CCL_Remark, CLT_Remark> {
  DECLARE_SERIAL(CCL_Remark)
 public:
  using CClTextRecord::CClTextRecord;
  CCL_Remark() = default;
};

// The description of the tool of a tool change.
class CCL_Describe : public CClTextRecord<CCL_Describe, CLT_Describe> {
  DECLARE_SERIAL(CCL_Describe)
 public:
  using CClTextRecord::CClTextRecord;
  CCL_Describe() = default;
};

// A line printed into the NC output ("PPRINT"). Its XML element is
// "PPRINT", the name the reader knows: an "INSERT" element would be skipped
// on reading and the line lost.
class CCL_Insert : public CClTextRecord<CCL_Insert, CLT_Insert> {
  DECLARE_SERIAL(CCL_Insert)
 public:
  using CClTextRecord::CClTextRecord;
  CCL_Insert() = default;
  void PostProcess(IClPostContext& pp) override;
};

class CCL_Progno : public CClRecord<CCL_Progno, CLT_Progno> {
  DECLARE_SERIAL(CCL_Progno)
 public:
  int m_nProgNo = 0;

  CCL_Progno() = default;
  explicit CCL_Progno(int progNo) : CClRecord(kValues), m_nProgNo(progNo) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// A post-processor function with a value; functions 0..15 also set the user
// variables USR0..USR15, and the call parameters of a subroutine are the
// functions from 136 on.
class CCL_PPFun : public CClRecord<CCL_PPFun, CLT_PPFun> {
  DECLARE_SERIAL(CCL_PPFun)
 public:
  // Function number of the first call parameter of a subroutine.
  static constexpr int kFirstCallParameter = 136;

  int m_nFunction = 0;
  double m_dValue = 0.0;

  CCL_PPFun() = default;
  CCL_PPFun(int function, double value) : CClRecord(kValues), m_nFunction(function), m_dValue(value) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// A call of a subroutine ("WORK").
class CCL_Subcall : public CClRecord<CCL_Subcall, CLT_Subcall> {
  DECLARE_SERIAL(CCL_Subcall)
 public:
  int m_nSubId = 0;
  int m_nRepeat = 0;
  CString m_strName;

  CCL_Subcall() = default;
  CCL_Subcall(const CString& name, int subId, int repeat)
      : CClRecord(kValues), m_nSubId(subId), m_nRepeat(repeat), m_strName(name) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// A subroutine and the records of its body, which it owns.
class CCL_Subroutine : public CClRecord<CCL_Subroutine, CLT_Subroutine> {
  DECLARE_SERIAL(CCL_Subroutine)
 public:
  int m_nSubId = 0;
  CString m_strName;
  CCLdataList m_lstRecords;

  CCL_Subroutine() = default;
  CCL_Subroutine(const CString& name, int subId) : CClRecord(kValues), m_nSubId(subId), m_strName(name) {}
  ~CCL_Subroutine() override;

  static const ClRecordShape& GetShape();
  // The fields, then the body as a list of records.
  void Serialize(CArchive& ar) override;
  BOOL WriteXml(XML* doc, XMLElement* parent) override;
  BOOL ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange& exchange) override;
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

 private:
  void PostBody(IClPostContext& pp);
};

// The end of a subroutine's body ("END").
class CCL_Subend : public CClRecord<CCL_Subend, CLT_Subend> {
  DECLARE_SERIAL(CCL_Subend)
 public:
  CString m_strName;
  int m_nSubId = 0;

  CCL_Subend() = default;
  CCL_Subend(const CString& name, int subId) : CClRecord(kValues), m_strName(name), m_nSubId(subId) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_OperationNumber : public CClRecord<CCL_OperationNumber, CLT_OperationNumber> {
  DECLARE_SERIAL(CCL_OperationNumber)
 public:
  int m_nBuiltFromValues = 0;
  int m_nOpNumber = 0;
  int m_nExpansion = 0;

  CCL_OperationNumber() = default;
  CCL_OperationNumber(int opNumber, int expansion)
      : CClRecord(kValues), m_nBuiltFromValues(1), m_nOpNumber(opNumber), m_nExpansion(expansion) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

// Rotary indexing: axis 65 A, 66 B, 67 C; mode 1 absolute, 2 incremental;
// direction 1 clockwise, 2 anticlockwise.
class CCL_Index : public CClRecord<CCL_Index, CLT_Index> {
  DECLARE_SERIAL(CCL_Index)
 public:
  double m_dAngle = 0.0;
  int m_nAbsMode = 0;
  int m_nDirection = 0;
  int m_nAxis = 0;

  CCL_Index() = default;
  CCL_Index(double angle, int axis, int absMode, int direction)
      : CClRecord(kValues), m_dAngle(angle), m_nAbsMode(absMode), m_nDirection(direction), m_nAxis(axis) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// One entry of a repeat of operations: 0 none, 1 the start with the
// numbers of copies, 2 the end, 3 one copy with its zero-based indices,
// 4 the affine transform of the copy that follows.
class CCL_RepeatOp : public CClRecord<CCL_RepeatOp, CLT_RepeatOp> {
  DECLARE_SERIAL(CCL_RepeatOp)
 public:
  enum Entry : int { kNone = 0, kStart = 1, kEnd = 2, kCopy = 3, kTransform = 4 };

  double m_dXDX = 0.0;
  double m_dYDX = 0.0;
  double m_dXDY = 0.0;
  double m_dYDY = 0.0;
  double m_dXC = 0.0;
  double m_dYC = 0.0;
  double m_dAngle = 0.0;  // radians
  int m_nCountX = 0;
  int m_nCountY = 0;
  int m_nCountC = 0;
  int m_nDirection = 0;
  int m_nEntry = 0;

  CCL_RepeatOp() = default;
  // The end of a repeat; the argument is not used.
  explicit CCL_RepeatOp(int) : CClRecord(kValues) { m_nEntry = kEnd; }
  CCL_RepeatOp(int entry, int countX, int countY, int countC, int direction)
      : CClRecord(kValues),
        m_nCountX(countX),
        m_nCountY(countY),
        m_nCountC(countC),
        m_nDirection(direction),
        m_nEntry(entry) {}
  CCL_RepeatOp(double xdx, double ydx, double xdy, double ydy, double xc, double yc, double angle)
      : CClRecord(kValues),
        m_dXDX(xdx),
        m_dYDX(ydx),
        m_dXDY(xdy),
        m_dYDY(ydy),
        m_dXC(xc),
        m_dYC(yc),
        m_dAngle(angle),
        m_nEntry(kTransform) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  // All twelve fields 0; returns 0.
  virtual int Reset();
};
