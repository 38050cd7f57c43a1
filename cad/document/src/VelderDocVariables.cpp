// User variables (named values of typed expressions) and user co-ordinate
// names (a name for an x or y co-ordinate value).
#include "caddocument/VelderDoc.h"

#include <cmath>

#include "core/OutOfMemory.h"

namespace {

// A stored co-ordinate matches a value strictly within this distance.
constexpr double kCoordinateTolerance = 0.00001;

// The axis letter in upper case: 'x' and 'y' are accepted for 'X' and 'Y'.
int AxisLetter(int axis) { return axis == 'x' ? 'X' : axis == 'y' ? 'Y' : axis; }

// Bytes of the first UTF-8 character of a non-empty text.
int FirstCharacterBytes(const CString& text) {
  int n = 1;
  while (n < text.GetLength() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

BOOL CVelderDoc::StoreUserVariable(const char* name, double value) {
  if (!name) return FALSE;
  for (auto& v : m_UserVariables)
    if (v->m_strName.CompareNoCase(name) == 0) {
      v->m_dValue = value;
      SetModifiedFlag();
      return TRUE;
    }
  if (!ReportOutOfMemory([&] {
        auto v = std::make_unique<tagParameterData>();
        v->m_strName = name;
        v->m_dValue = value;
        m_UserVariables.push_back(std::move(v));
      }))
    return FALSE;
  SetModifiedFlag();
  return TRUE;
}

BOOL CVelderDoc::QueryUserVariable(const char* name, double& value) const {
  if (name)
    for (const auto& v : m_UserVariables)
      if (v->m_strName.CompareNoCase(name) == 0) {
        value = v->m_dValue;
        return TRUE;
      }
  return FALSE;
}

BOOL CVelderDoc::SetUserCoordinateName(int axis, double value, const char* name) {
  const int letter = AxisLetter(axis);
  for (auto& c : m_UserCoordinates)
    if (c->m_nAxis == letter && std::fabs(c->m_dValue - value) < kCoordinateTolerance) {
      c->m_strName = name ? name : "";
      SetModifiedFlag();
      return TRUE;
    }
  if (!ReportOutOfMemory([&] {
        auto c = std::make_unique<tagCoordinateData>();
        c->m_strName = name ? name : "";
        c->m_dValue = value;
        c->m_nAxis = static_cast<int16_t>(letter);
        m_UserCoordinates.push_back(std::move(c));
      }))
    return FALSE;
  SetModifiedFlag();
  return TRUE;
}

BOOL CVelderDoc::GetUserCoordinateName(int axis, double value, CString& name) const {
  const int letter = AxisLetter(axis);
  for (const auto& c : m_UserCoordinates)
    if (c->m_nAxis == letter && std::fabs(c->m_dValue - value) < kCoordinateTolerance) {
      name = c->m_strName;
      return TRUE;
    }
  name.Empty();
  return FALSE;
}

BOOL CVelderDoc::GetUserCoordinateLabel(int axis, double value, CString& label) const {
  CString name;
  // Characters, not bytes: the first one may be a Polish letter.
  if (GetUserCoordinateName(axis, value, name) && name.GetLength() > FirstCharacterBytes(name)) {
    label = name.Mid(FirstCharacterBytes(name));
    label.Remove('{');
    label.Remove('}');
    return TRUE;
  }
  label.Empty();
  return FALSE;
}
