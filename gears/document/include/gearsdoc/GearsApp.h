// CGearsApp: the gear designer's application object without its windows --
// the settings it keeps (profile "Involute", some values shared with the
// suite under "Common" and one of the CAD program under "CAD") and the
// version text. The windowed program derives its own start-up from it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WinApp.h"

namespace zovor {

class COleLocalServerHolder;

class CGearsApp : public CWinApp {
 public:
  CGearsApp();
  ~CGearsApp() override;

  // "Folders" "Drawings": the saves and the export start there.
  CString GetDrawingsFolder() const;
  BOOL SetDrawingsFolder(const char* folder);
  // The default of the drawings folder: "Corvane DRAFTMILL/Drawings" in the
  // personal folder when it exists, else the personal folder.
  static CString DefaultDrawingsFolder();
  // "Defaults" "Units": 1 millimetres, 2 inches; by default from the
  // locale's measurement system.
  int GetUnits() const;
  // "Defaults" "Use Radius" (0) and "Use Velder Line types" (1).
  bool GetUseRadius() const;
  BOOL SetUseRadius(bool radius);
  bool GetUseVelderLineTypes() const;
  BOOL SetUseVelderLineTypes(bool use);
  // The CAD program's "Folders" "Scripts".
  CString GetVelderScriptsFolder();
  // "Rulers" "Geometry Thickness" in pixels: below 0 reads 0, above 12
  // reads 1, a text that is no number 0.
  int GetGeometryThickness() const;
  // The shared "Common" "Rulers" values.
  bool GetRulerVisible();
  BOOL SetRulerVisible(bool visible);

  // The program's version, the part of "14,0,1000,0" before the first comma.
  static CString GetVersionText();
  // The product version as major << 16 | minor.
  static DWORD GetProductVersionNumber();
  // The legal notice in two lines (up to its last digit, then the rest
  // unindented); a notice without digits as it is.
  static CString GetSplashText();

  // ---- Start-up and end (the windows through the program's shell)
  // The settings, the version, the language module, the document
  // template, the command line, the splash, the main frame; an automation
  // start stays hidden. False when the program cannot go on.
  BOOL InitInstance(const std::vector<std::string>& args);
  // The language module freed; the three "Common" ruler values read and
  // written back so that they always exist.
  int ExitInstance();
  // Puts the language module "Gears_%.3d.dll" (a message-text file named
  // by the id's low byte) of the program's folder in front of the
  // program's texts. A missing module: false, nothing said; one that
  // cannot be read: false with the reason, the texts in use kept.
  bool LoadLanguageResources(WORD languageId);
  static constexpr WORD kNoLanguage = 0xFFFF;
  WORD m_languageId = kNoLanguage;
  // "Common" "App Data" "LanguageID" (the user's language by default).
  WORD GetLanguageId();
  // The file dialog over the templates' filters (a save dialog adds all
  // files and asks before replacing); the start folder is the given
  // file's. True on OK with the chosen path; Cancel leaves the name.
  BOOL DoPromptFileName(BOOL open, CString& fileName, UINT titleId, DWORD flags, CDocTemplate* docTemplate);
  // Open: "*.gear" in the drawings folder of "Corvane DRAFTMILL" when it
  // exists, else in the personal folder.
  void OnFileOpen();
  // Command 57664: the dialog library's about box.
  void OnAppAbout();
  // The view cursors 133 to 139, each loaded once; null for other ids.
  const void* LoadViewCursor(UINT id);
  // The shared "Common" "Rulers" colours; the system's button colours by
  // default.
  COLORREF GetRulerBgColor();
  BOOL SetRulerBgColor(COLORREF colour);
  COLORREF GetRulerFgColor();
  BOOL SetRulerFgColor(COLORREF colour);
  // The gear document template once InitInstance registered it.
  CDocTemplate* GetGearTemplate() const { return m_pGearTemplate; }
  // A start for automation serves "Zovor.Document" to other programs;
  // onLastRelease runs when its last client object has gone.
  bool IsServing() const;
  void SetServerExitHandler(std::function<void()> onLastRelease);

  CString m_strProgramPath;

 private:
  static constexpr UINT kFirstCursor = 133;
  const void* m_cursors[7] = {};
  CDocTemplate* m_pGearTemplate = nullptr;
  std::unique_ptr<COleLocalServerHolder> m_pServer;
};

// The gear document template's resource id and automation class.
inline constexpr UINT kGearTemplateId = 150;
inline constexpr const char* kGearClassId = "{FEE5F906-A0AC-4787-BB53-F6E12CA066E6}";
inline constexpr const char* kGearProgId = "Zovor.Document";

// The process's application object when it is a CGearsApp, else null.
CGearsApp* GearsApp();

}  // namespace zovor
