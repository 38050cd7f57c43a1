#include "norvatui/EnumFontFamily.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "gui/Font.h"
#include "norvatui/AutoComboBox.h"

namespace {

// The writing system the fonts of a character set are made for.
QFontDatabase::WritingSystem WritingSystemOf(BYTE charset) {
  switch (charset) {
    case 0:    // ANSI
    case 77:   // Macintosh
    case 162:  // Turkish
    case 186:  // Baltic
    case 238:  // Eastern Europe
    case 255:  // OEM
      return QFontDatabase::Latin;
    case 2:
      return QFontDatabase::Symbol;
    case 128:
      return QFontDatabase::Japanese;
    case 129:
    case 130:
      return QFontDatabase::Korean;
    case 134:
      return QFontDatabase::SimplifiedChinese;
    case 136:
      return QFontDatabase::TraditionalChinese;
    case 161:
      return QFontDatabase::Greek;
    case 177:
      return QFontDatabase::Hebrew;
    case 178:
      return QFontDatabase::Arabic;
    case 204:
      return QFontDatabase::Cyrillic;
    case 222:
      return QFontDatabase::Thai;
    default:  // the default set (1) and any other: every family
      return QFontDatabase::Any;
  }
}

// The Windows TrueType faces that documents name and that the suite draws
// with a metric stand-in (gui/Font.h). A face is listed where its stand-in
// is installed, so a stored "Arial" is found and kept as written.
constexpr const char* kStandInFaces[] = {"Arial", "Courier New", "Tahoma", "Times New Roman"};

bool HoldsExactly(const CComboWnd& combo, const CString& name) {
  for (int i = 0; i < combo.GetCount(); ++i) {
    if (combo.GetLBText(i) == name) return true;
  }
  return false;
}

}  // namespace

std::vector<FontFamilyInfo> CSystemFontFamilies::GetFamilies(BYTE charset, const char* face) const {
  std::vector<FontFamilyInfo> families;
  const QString wanted = QString::fromUtf8(face ? face : "");
  QStringList seen;
  const QStringList all = QFontDatabase::families(WritingSystemOf(charset));
  for (const QString& family : all) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    if (!wanted.isEmpty() && family.compare(wanted, Qt::CaseInsensitive) != 0) continue;
    if (seen.contains(family)) continue;
    seen.append(family);
    families.push_back({CString(family.toUtf8().constData()),
                        QFontDatabase::isScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE});
  }
  EnsureFontSubstitutes();
  for (const char* face : kStandInFaces) {
    const QString name = QString::fromLatin1(face);
    if (!wanted.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
    if (seen.contains(name, Qt::CaseInsensitive)) continue;
    // Qt hands the substitutes back in lower case.
    for (const QString& standIn : QFont::substitutes(name)) {
      if (!all.contains(standIn, Qt::CaseInsensitive) || !QFontDatabase::isScalable(standIn)) continue;
      seen.append(name);
      families.push_back({CString(face), TRUETYPE_FONTTYPE});
      break;
    }
  }
  return families;
}

const IFontFamilySource& CEnumFontFamily::Source() {
  static const CSystemFontFamilies system;
  const IFontFamilySource* installed = GetFontFamilySource();
  return installed ? *installed : system;
}

void CEnumFontFamily::Enumerate(CDC*, CComboWnd* pCombo, BYTE charset, const char* face, int typeMask) {
  m_pCombo = pCombo;
  m_nFontType = typeMask;
  if (!pCombo) return;
  for (const CString& name : ListFontFamilies(Source(), charset, face, typeMask)) {
    if (pCombo->FindStringExact(-1, name) == CB_ERR) pCombo->InsertString(0, name);
  }
}

void CEnumFontFamily::FillCombo(CDC*, CComboWnd* pCombo, BYTE charset, const char* face, int type) {
  m_pCombo = pCombo;
  m_nFontType = type;
  if (!pCombo) return;
  for (const FontFamilyInfo& family : Source().GetFamilies(charset, face)) {
    if (!HoldsExactly(*pCombo, family.name)) pCombo->AddString(family.name);
  }
}
