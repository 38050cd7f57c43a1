// The text of a PDF's pages, read by pdftotext (poppler-utils), for tests
// that print into PDF files.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "core/CString.h"

// One string per page, laid out as printed.
inline QStringList PdfPages(const CString& path) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", QString::fromUtf8(path.GetString()), "-"});
  EXPECT_TRUE(pdftotext.waitForFinished(20000));
  QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}
