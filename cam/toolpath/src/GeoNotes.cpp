/*
 * Stores and loads a note's value, text and position in that order.
 */
#include "toolpath/GeoNotes.h"

#include "core/CArchive.h"

IMPLEMENT_SERIAL(CGeoNotes, CObject, 0)

void CGeoNotes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) ar << m_nValue << m_strText;
  else ar >> m_nValue >> m_strText;
  m_ptPosition.Serialize(ar);
}
