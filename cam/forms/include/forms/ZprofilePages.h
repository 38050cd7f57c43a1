// The pages of the Z-profile sheet "Profil Z": the profile and its levels
// (342), the slot (343), the surface options (344), the revolved surface
// (345) and, for the extended operation, the cut depth options (346).
//
// The slot angle shows on pages 2, 3 and 4; each page writes a changed
// value into the other two pages' members when its field or the page is
// left, and the operation takes it back from page 4's member.
#pragma once

#include "core/CString.h"
#include "forms/NcForm.h"
#include "operations/Zprofile.h"

// Page 1, "Profil ZX": the profile name must name a profile of the
// document whenever it is chosen, the page is left or the sheet applied.
class CZprofilePage1 : public CNcForm {
 public:
  CZprofilePage1(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnApply() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  bool CheckProfile();
  CZprofileSheetFields& m_f;
};

// Page 2, "Kanałek*": the slot's angle, vector tolerance and options.
class CZprofilePage2 : public CNcForm {
 public:
  CZprofilePage2(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc);
  BOOL OnSetActive() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CZprofileSheetFields& m_f;
};

// Page 3, "Powierzchnia": the surface option, the second profile (needed
// only for a patch between two profiles) and the slot spacing.
class CZprofilePage3 : public CNcForm {
 public:
  CZprofilePage3(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnNotify(UINT id, int code, int value) override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  bool CheckSecondProfile();
  void MarkRadios();
  CZprofileSheetFields& m_f;
};

// Page 4, "Revolved Surface": the offset side, the machining direction and
// the angles.
class CZprofilePage4 : public CNcForm {
 public:
  CZprofilePage4(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc);
  BOOL OnSetActive() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CZprofileSheetFields& m_f;
};

// Page 5, "Więcej opcji": the cut depth override and the traverse plane.
class CZprofilePage5 : public CNcForm {
 public:
  CZprofilePage5(CDialogItems& items, CZprofileSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CZprofileSheetFields& m_f;
};

// The five templates, the pages' forms and the sheet; once per process.
void RegisterZprofileForms();
