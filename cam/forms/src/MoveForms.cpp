// The move dialogs: "Idź do" of a milling document and "Idź do ..." of a
// lathe document, with the home move filling the current turret's home
// position and a switch back bringing what was typed.
#include <array>

#include "core/DataExchange.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/LatheCycleForms.h"
#include "forms/MillingPages.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"

namespace {

using namespace millforms;

// Left in nPickCode when the dialog ends with NC_PICK_END, so that the caller can tell what is to
// be picked.
constexpr int kPickTarget = 0x10010;

// The home position of the machine state's current turret; the origin
// without a machine state.
C3dPoint CurrentHome(const CMachineTool* pMcn) {
  return pMcn ? pMcn->GetHomePosition(pMcn->nTurret) : C3dPoint(0, 0, 0);
}

// Typed values are stored before the dialog closes for picking. A field that fails validation
// keeps the dialog open and the pick code unset.
void PickTarget(CNcForm& form) {
  if (!form.UpdateData(TRUE)) return;
  form.Fields().nPickCode = kPickTarget;
  form.EndDialog(NC_PICK_END);
}

// ---- "Idź do" (243) -------------------------------------------------------------------

constexpr RadioValues kMillModes = {{1075, GOTO_HOME}, {1083, GOTO_RETRACT}, {1084, GOTO_POINT}};

// The target is held twice, in the number fields and in m_saved. Left keeps the copy current as
// changed fields are left; ApplyMode and SwapIncremental show home or zeros in place of the target
// and later write the copy back.
class CGotoMillForm : public CNcForm {
 public:
  CGotoMillForm(CDialogItems& items, CGotoMillFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().SetItemImage(1008, IDB_PICK);
    // Filling the fields can raise EN_CHANGE, which would otherwise count as typing and switch
    // SwapIncremental off from the start.
    m_bWriting = true;
    const BOOL result = CNcForm::OnInitDialog();
    m_bWriting = false;
    // Taken from the fields object rather than from the texts, so the copy is not rounded to what
    // the dialog shows.
    m_saved = {m_f.x, m_f.y, m_f.z};
    // Passing the current mode skips the swapping of numbers and just sets the enabling and the
    // radio buttons.
    ApplyMode(m_f.nMoveMode);
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    // Only the user's typing counts as a change; what the dialog writes
    // itself does not.
    if (code == EN_CHANGE && (id == 1042 || (id >= 1053 && id <= 1055))) {
      if (!m_bWriting) m_bTyped = true;
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || (id >= 1053 && id <= 1055))) {
      Left(n);
      return TRUE;
    }
    if (code == BN_CLICKED) {
      for (const RadioValue& r : kMillModes) {
        if (n == r.id) {
          ApplyMode(r.value);
          return TRUE;
        }
      }
      if (id == 1027) {
        SwapIncremental();
        return TRUE;
      }
      if (id == 1008) {
        PickTarget(*this);
        return TRUE;
      }
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.dRetractZ);
    DDX_Length(pDX, 1053, m_f.x);
    DDX_Length(pDX, 1054, m_f.y);
    DDX_Length(pDX, 1055, m_f.z);
    DDX_Check(pDX, 1024, m_f.bRapid);
    DDX_Check(pDX, 1027, m_f.bIncremental);
    // A retract goes to the height typed, left or not.
    if (pDX->m_bSaveAndValidate && m_f.nMoveMode == GOTO_RETRACT) m_f.z = m_f.dRetractZ;
  }

 private:
  // 1042 and 1055 hold the same height; a changed field goes into the
  // saved copy.
  void Left(int id) {
    const bool changed = Items().GetItemModify(id);
    ReformatEditField(Items(), id, kKindLength);
    // A field nobody edited leaves its saved value alone, which may be more exact than the text.
    if (!changed) return;
    double value = 0;
    GetLengthField(Items(), id, value);
    if (id == 1053) m_saved[0] = value;
    if (id == 1054) m_saved[1] = value;
    if (id == 1042 || id == 1055) {
      m_saved[2] = value;
      // Going through Write keeps the mirrored height from being taken for typing in the other
      // field.
      Write(id == 1042 ? 1055 : 1042, value);
    }
  }

  // Lowers the flag without looking at its earlier state, so a call made while the flag is already
  // raised would end that protection too early.
  void Write(int id, double value) {
    m_bWriting = true;
    SetLengthField(Items(), id, value);
    m_bWriting = false;
  }

  // The height goes into both 1055 and 1042, since either mode may be shown next.
  void ShowTarget(const std::array<double, 3>& p) {
    Write(1053, p[0]);
    Write(1054, p[1]);
    Write(1055, p[2]);
    Write(1042, p[2]);
  }

  std::array<double, 3> Present() {
    std::array<double, 3> p{};
    GetLengthField(Items(), 1053, p[0]);
    GetLengthField(Items(), 1054, p[1]);
    GetLengthField(Items(), 1055, p[2]);
    return p;
  }

  void SwapIncremental() {
    // After the user has typed in any of the four number fields the box no longer changes the
    // numbers: they are taken as meant for the box as it stands. Nothing clears m_bTyped again
    // while the form lives.
    if (m_bTyped) return;
    if (Items().GetItemCheck(1027)) {
      // The copy must be taken before the zeros are written. A target of 10, 20, 5 turns into 0,
      // 0, 0 on ticking and comes back on unticking.
      m_saved = Present();
      ShowTarget({0, 0, 0});
    } else {
      ShowTarget(m_saved);
    }
  }

  // Going to home saves the shown target and writes the home position over it. Any other change of
  // mode writes m_saved back, so an edit survives a switch between retract and point because Left
  // stored it when the field lost focus.
  void ApplyMode(int mode) {
    if (mode != m_f.nMoveMode) {
      if (mode == GOTO_HOME) {
        m_saved = Present();
        const C3dPoint home = CurrentHome(m_f.pMcn);
        ShowTarget({home.x, home.y, home.z});
      } else {
        ShowTarget(m_saved);
      }
      // Changed after the swap, since the comparison above needs the old mode.
      m_f.nMoveMode = mode;
    }
    const BOOL point = m_f.nMoveMode == GOTO_POINT;
    // Home greys every number, a retract leaves just 1042 open, and a point move opens x, y, z and
    // the two boxes but not 1042.
    for (int id : {1053, 1054, 1055, 1024, 1027}) EnableDlgItem(Items(), id, point);
    EnableDlgItem(Items(), 1042, m_f.nMoveMode == GOTO_RETRACT);
    CheckRadioValue(Items(), kMillModes, m_f.nMoveMode);
  }

  CGotoMillFields& m_f;
  // In the order x, y, z.
  std::array<double, 3> m_saved{};
  bool m_bTyped = false;
  bool m_bWriting = false;
};

// ---- "Idź do ..." (244) ---------------------------------------------------------------

constexpr RadioValues kTurnModes = {{1083, GOTO_POINT}, {1075, GOTO_HOME}};
// The names follow the machine point, whose x is the lathe's Z axis and whose y is its X axis; so
// 1085, labelled as Z first, is GOTO_X_FIRST.
constexpr RadioValues kAxisOrders = {{1084, GOTO_ALL_AXES}, {1085, GOTO_X_FIRST}, {1086, GOTO_Y_FIRST}};

// Works like the milling form but saves the texts rather than the numbers, because a field may
// hold an expression that has no single number to keep.
class CGotoTurnForm : public CNcForm {
 public:
  CGotoTurnForm(CDialogItems& items, CGotoTurnFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().SetItemImage(1008, IDB_PICK);
    // Set before the base call, which hands exprX to the exchange when the dialog is in expression
    // mode.
    m_f.exprX.m_nKind = 1;
    const BOOL result = CNcForm::OnInitDialog();
    // Read after the base call has filled the fields; earlier the texts would not yet show the
    // target.
    m_savedZ = Items().GetItemText(1042);
    m_savedX = Items().GetItemText(1053);
    ApplyMode(m_f.nMoveMode);
    return result;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053)) {
      // Expression mode overrides the kind for both fields. Otherwise 1042 is a plain length and
      // 1053 an X value, matching DDX_Length and DDX_Diameter in the exchange.
      const int kind = m_f.bExpressionMode ? kKindLengthExpression : id == 1042 ? kKindLength : kKindXValue;
      ReformatEditField(Items(), n, kind);
      return TRUE;
    }
    if (code == BN_CLICKED) {
      for (const RadioValue& r : kTurnModes) {
        if (n == r.id) {
          ApplyMode(r.value);
          return TRUE;
        }
      }
      if (ClickRadioValue(Items(), kAxisOrders, n, m_f.nAxisOrder)) return TRUE;
      if (id == 1008) {
        PickTarget(*this);
        return TRUE;
      }
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // Just one pair of members takes part, chosen by the mode; the other pair keeps its values
    // both on filling and on saving.
    if (m_f.bExpressionMode) {
      DDX_LengthExpr(pDX, 1042, m_f.exprZ);
      DDX_LengthExpr(pDX, 1053, m_f.exprX);
    } else {
      DDX_Length(pDX, 1042, m_f.z);
      DDX_Diameter(pDX, 1053, m_f.x);
    }
    DDX_Check(pDX, 1024, m_f.bRapid);
    DDX_Check(pDX, 1027, m_f.bIncremental);
  }

 private:
  // The texts as they stand are kept (plain numbers or expressions alike)
  // and brought back; home shows plain numbers in either mode.
  void ApplyMode(int mode) {
    if (mode != m_f.nMoveMode) {
      if (mode == GOTO_HOME) {
        m_savedZ = Items().GetItemText(1042);
        m_savedX = Items().GetItemText(1053);
        const C3dPoint home = CurrentHome(m_f.pMcn);
        // The home point's x belongs in the field labelled Z and its y in the one labelled X, the
        // latter written as a diameter.
        SetLengthField(Items(), 1042, home.x);
        SetDiameterField(Items(), 1053, home.y);
      } else {
        Items().SetItemText(1042, m_savedZ.GetString());
        Items().SetItemText(1053, m_savedX.GetString());
      }
      m_f.nMoveMode = mode;
    }
    const BOOL point = m_f.nMoveMode == GOTO_POINT;
    // The axis order buttons are not in the list, so the order can be chosen for a home move too.
    for (int id : {1042, 1053, 1024, 1027}) EnableDlgItem(Items(), id, point);
    CheckRadioValue(Items(), kTurnModes, m_f.nMoveMode);
    CheckRadioValue(Items(), kAxisOrders, m_f.nAxisOrder);
  }

  CGotoTurnFields& m_f;
  CString m_savedZ, m_savedX;
};

// Ids mean different things in the two dialogs: 1083 is the retract in 243 but the point move in
// 244, and 1084 is the point move in 243 but an axis order in 244. Each form therefore has its own
// radio tables.
std::vector<DlgTemplate> MoveTemplates() {
  return {
      DialogTemplate(243, "Idź do", 520, 300,
                     {Option(1075, "Wyślij narzędzie do pozycji wyjściowej", 14, 12, 400, true),
                      Option(1083, "Wycofaj oś Z do", 14, 42, 200), Field(1042, 220, 40),
                      Option(1084, "Idź do", 14, 74, 200), Text("X", 40, 108, 20), Field(1053, 60, 106),
                      Text("Y", 190, 108, 20), Field(1054, 210, 106), Text("Z", 340, 108, 20), Field(1055, 360, 106),
                      Box(1024, "Rapid", 40, 146, 150), Box(1027, "Przyrostowo", 200, 146, 150),
                      PickButton(1008, 360, 140)}),
      DialogTemplate(244, "Idź do ...", 520, 330,
                     {Option(1083, "Idź do", 14, 12, 200, true), Text("Z", 40, 46, 20), Field(1042, 60, 44),
                      Text("X", 190, 46, 20), Field(1053, 210, 44), PickButton(1008, 360, 40),
                      Box(1024, "Użyj szybkiego posuwu", 40, 82, 250), Box(1027, "Przyrostowe", 300, 82, 150),
                      Option(1075, "Wyślij narzędzie do pozycji wyjściowej", 14, 118, 400),
                      Option(1084, "Użyj ruchu w dwóch osiach", 14, 160, 300, true),
                      Option(1085, "Pierwszy ruch w osi Z", 14, 186, 300),
                      Option(1086, "Pierwszy ruch w osi X", 14, 212, 300)}),
  };
}

}  // namespace

// Template and form class are tied together by dialog id alone, so the numbers in MoveTemplates
// have to agree with the kDialogId constants.
void RegisterMoveForms() {
  for (const DlgTemplate& t : MoveTemplates()) RegisterDialogTemplate(t);
  RegisterNcFormClass<CGotoMillForm, CGotoMillFields>(CGotoMillFields::kDialogId);
  RegisterNcFormClass<CGotoTurnForm, CGotoTurnFields>(CGotoTurnFields::kDialogId);
}
