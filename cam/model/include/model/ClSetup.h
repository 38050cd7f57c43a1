// Machine set-up CL records: the units of the program (which also switch
// the listing between millimetres and inches), the kind of machine, the
// billet box, the lathe accessories (chuck, tailstock, part catcher, bar
// feeder) and the wire guides of a wire-EDM set-up.
#pragma once

#include "model/CLdata.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

// The box of the last billet record made or read; the limit checks of the
// moves use it.
extern C3dRect g_BilletRect;

// 0 millimetres, 1 inches; other values are kept and listed as user
// defined.
class CCL_Units : public CClRecord<CCL_Units, CLT_Units> {
  DECLARE_SERIAL(CCL_Units)
 public:
  // Listing and output factors of inch units.
  static constexpr double kInchPerMm = 0.03937007874015748;
  static constexpr double kFeetPerMetre = 3.280839895013124;

  int m_nUnits = 0;

  CCL_Units() = default;
  explicit CCL_Units(int units) : CClRecord(kValues), m_nUnits(units) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  virtual int GetUnits() const { return m_nUnits; }

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

// 1 milling machine, 2 lathe, 3 wire-EDM machine.
class CCL_MachineType : public CClRecord<CCL_MachineType, CLT_MachineType> {
  DECLARE_SERIAL(CCL_MachineType)
 public:
  int m_nMachineType = 0;

  CCL_MachineType() = default;
  explicit CCL_MachineType(int machineType) : CClRecord(kValues), m_nMachineType(machineType) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Billet : public CClRecord<CCL_Billet, CLT_Billet> {
  DECLARE_SERIAL(CCL_Billet)
 public:
  C3dPoint m_ptMin;
  C3dPoint m_ptMax;

  CCL_Billet() = default;
  // Also makes the box of the two corners the program's billet box.
  CCL_Billet(const C3dPoint& first, const C3dPoint& second);

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

// A lathe accessory that opens and closes (chuck, part catcher): its flag
// is 2 open, 1 closed.
template <class T, int TYPE>
class CClOpenRecord : public CClRecord<T, TYPE> {
 public:
  int m_bOpen = 0;

  CClOpenRecord() = default;
  explicit CClOpenRecord(int open) : CClRecord<T, TYPE>(kValues), m_bOpen(open) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Chuck : public CClOpenRecord<CCL_Chuck, CLT_Chuck> {
  DECLARE_SERIAL(CCL_Chuck)
 public:
  static constexpr int kFlag = 20;  // CHUCK
  using CClOpenRecord::CClOpenRecord;
  CCL_Chuck() = default;
};

class CCL_PartCatcher : public CClOpenRecord<CCL_PartCatcher, CLT_PartCatcher> {
  DECLARE_SERIAL(CCL_PartCatcher)
 public:
  static constexpr int kFlag = 29;  // CATCHER
  using CClOpenRecord::CClOpenRecord;
  CCL_PartCatcher() = default;
};

class CCL_Tailstock : public CClRecord<CCL_Tailstock, CLT_Tailstock> {
  DECLARE_SERIAL(CCL_Tailstock)
 public:
  int m_bForward = 0;
  double m_dValue = 0.0;

  CCL_Tailstock() = default;
  CCL_Tailstock(int forward, double value) : CClRecord(kValues), m_bForward(forward), m_dValue(value) {}

  static const ClRecordShape& GetShape();
  BOOL WriteXml(XML* doc, XMLElement* parent) override;
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_Barfeed : public CClRecord<CCL_Barfeed, CLT_Barfeed> {
  DECLARE_SERIAL(CCL_Barfeed)
 public:
  double m_dDistance = 0.0;

  CCL_Barfeed() = default;
  explicit CCL_Barfeed(double distance) : CClRecord(kValues), m_dDistance(distance) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// The wire guides of a wire-EDM set-up. Made only by archives: it has no
// keyword and no XML form.
class CCL_WireGuides : public CClRecord<CCL_WireGuides, CLT_WireGuides> {
  DECLARE_SERIAL(CCL_WireGuides)
 public:
  static constexpr double kUndefined = 1e32;

  double m_dThickness = 0.0;
  double m_dXYGuide = kUndefined;
  double m_dUVGuide = kUndefined;
  int m_nGuideFlag = 0;

  CCL_WireGuides() = default;

  static const ClRecordShape& GetShape();
  BOOL WriteXml(XML* doc, XMLElement* parent) override;
  BOOL ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange& exchange) override;
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  // The thickness and the two guide heights; true when both heights are
  // defined.
  virtual bool GetGuides(double& thickness, double& xyGuide, double& uvGuide) const;
  static bool IsDefined(double value) { return value > -kUndefined && value < kUndefined; }
  virtual int* GetFlagAddress() { return &m_nGuideFlag; }
};
