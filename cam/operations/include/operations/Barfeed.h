// The lathe operations that move the stock rather than cut it: the bar
// feeder, which pushes the bar out of the spindle by a length (optionally
// stopping the spindle, opening the chuck and pausing around the push),
// and the chuck, which opens or closes the chuck. Both drive the machine
// tool, which writes the CHUCK, BARFEED, DWELL and spindle records.
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/ExprString.h"
#include "model/NcData.h"
#include "model/NcEditor.h"

class CMachineTool;
struct CNcLegacyRecord;

enum : UINT {
  IDS_BARFEED_NAME = 34112,        // "Barfeed"
  IDS_CHUCK_NAME = 34129,          // "Otwórz/Zamknij uchwyt"
  IDS_CHUCK_OPEN = 33419,          // "Otwórz"
  IDS_CHUCK_CLOSE = 33411,         // "Close"
  IDS_BARFEED_DELAY_ZERO = 33691,  // "The delay time must be greter than zero"
};

// The option bits of the bar feeder.
enum : int32_t {
  BARFEED_SPINDLE = 0x1,  // stop the spindle before the push, restart it after
  BARFEED_PAUSE = 0x2,    // pause after the push
  BARFEED_CHUCK = 0x4,    // open the chuck before the push, close it after
};

// "Podajnik prętów": the length (or its expression), the three options and
// the pause in milliseconds.
struct CBarfeedFields : CNcDialogFields {
  static constexpr UINT kDialogId = 195;
  static constexpr int kMaxDwellMs = 10000;
  CBarfeedFields() : CNcDialogFields(kDialogId) {}
  bool bExpression = false;
  double length = 0.0;
  CExprString exLength{0};
  bool bSpindle = true, bPause = false, bChuck = false;
  int dwellMs = 0;

  // The check of the dialog's OK: 0 when the fields may be taken, else the
  // message to show (33691 a pause of 0 with the pause ticked).
  UINT Check() const;
};

// "Uchwyt": 1 open, 0 close.
struct CChuckFields : CNcDialogFields {
  static constexpr UINT kDialogId = 204;
  CChuckFields() : CNcDialogFields(kDialogId) {}
  int state = 1;
};

class CNC_Barfeed : public CNC_Data {
  DECLARE_SERIAL(CNC_Barfeed)

 public:
  double m_dBarLength = 0.0;
  int32_t m_nBarfeedFlags = BARFEED_SPINDLE;
  int16_t m_nDwellMs = 0;

  CNC_Barfeed() = default;
  explicit CNC_Barfeed(double length) : m_dBarLength(length) {}
  CNC_Barfeed(const CNC_Barfeed&) = default;
  CNC_Barfeed& operator=(const CNC_Barfeed&) = default;
  // A record of the older format: the length is the float at byte 24.
  CNC_Barfeed(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_Barfeed; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override { return CreateCloneExecutable(more); }
  CNC_Data* Clone() override;

 protected:
  void ToFields(CBarfeedFields& f) const;
  void FromFields(const CBarfeedFields& f);
};

class CNC_BarfeedExpr : public CNC_Barfeed {
  DECLARE_SERIAL(CNC_BarfeedExpr)

 public:
  CExprString m_exBarLength{0};

  CNC_BarfeedExpr() = default;
  explicit CNC_BarfeedExpr(double length) : CNC_Barfeed(length), m_exBarLength(length, 0) {}
  CNC_BarfeedExpr(const CNC_BarfeedExpr&) = default;
  CNC_BarfeedExpr& operator=(const CNC_BarfeedExpr&) = default;

  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  CNC_Data* Clone() override;
  void Evaluate(CNcDocument* pDoc) override;

  // True when the length expression holds a value (evaluated first when it
  // never was).
  bool EvaluateLength(CNcDocument* pDoc);
  void ApplyLengthValue() { m_dBarLength = m_exBarLength.GetValue(); }
};

class CNC_Chuck : public CNC_Data {
  DECLARE_SERIAL(CNC_Chuck)

 public:
  int32_t m_nChuckState = 0;  // 1 open, 0 close

  CNC_Chuck() = default;
  explicit CNC_Chuck(int state) : m_nChuckState(state) {}
  CNC_Chuck(const CNC_Chuck&) = default;
  CNC_Chuck& operator=(const CNC_Chuck&) = default;
  // A record of the older format: open when flag word 9 is not 0.
  CNC_Chuck(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);
  // The operation a new insert makes: the opposite of the machine tool's
  // chuck state.
  static CNC_Chuck* CreateToggle(const CMachineTool& machine);

  int GetType() const override { return NCT_Chuck; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override { return CreateCloneExecutable(more); }
  CNC_Data* Clone() override;
};

// Adds the texts of these operations to the string table (once).
void RegisterBarfeedMessages();

// What the chuck and the part catcher share: the parameters text of an
// open (not 0) or close state, and the archive record of the state, one
// 32-bit word (a read leaves the state as it was when the word is missing).
CString OpenCloseText(int state);
void SerializeStateWord(CArchive& ar, int32_t& state);
