/*
 * Connects Qt's event loop, progress bar, status bar and clipboard to the suite's own hooks. The
 * pump methods check for an application object first and do nothing without one, so they can be
 * called from a program that has no Qt application. Descriptor callbacks run from inside the event
 * processing, and m_notifiers keeps one notifier for each watched descriptor. The sinks do nothing
 * when they have no bar.
 */
#include "gui/QtEventPump.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProgressBar>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

CQtEventPump::CQtEventPump() = default;
CQtEventPump::~CQtEventPump() = default;

// The notifier is also the connection's context object, so destroying it drops the callback with
// it. False means that nothing is watched.
bool CQtEventPump::WatchDescriptor(int fd, std::function<void()> onReadable) {
  if (!QCoreApplication::instance()) return false;
  auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                   [callback = std::move(onReadable)] { callback(); });
  m_notifiers[fd] = std::move(notifier);
  return true;
}

void CQtEventPump::UnwatchDescriptor(int fd) {
  const auto found = m_notifiers.find(fd);
  if (found == m_notifiers.end()) return;
  // The callback running now may be this notifier's own: delete it later.
  found->second->setEnabled(false);
  // Ownership leaves the map before the entry is erased; otherwise the erase would delete the
  // notifier at once.
  found->second.release()->deleteLater();
  m_notifiers.erase(found);
}

void CQtEventPump::Pump() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Mouse and key events are not lost here: Qt keeps them queued for a later pump that accepts
// input.
void CQtEventPump::PumpWithoutInput() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// True means only that the wait took place, whether an event or the timeout ended it. A negative
// timeout counts as 0.
bool CQtEventPump::WaitForEvents(int timeoutMs) {
  if (!QCoreApplication::instance()) return false;
  // The timer wakes the wait up when nothing else comes.
  QEventLoop loop;
  // With the loop as context, the timer is dropped when the loop goes out of scope after an
  // earlier event.
  QTimer::singleShot(std::max(timeoutMs, 0), &loop, [] {});
  loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return true;
}

// A count of zero or less ends the display and hides the bar. Qt replaces %p with the percentage,
// so with a count of 4 the first step shows 25%.
void CQtProgressSink::BeginProgress(int count, const char* text) {
  if (!m_bar) return;
  if (count <= 0) {
    m_bar->reset();
    m_bar->hide();
    return;
  }
  m_bar->setRange(0, count);
  m_bar->setValue(0);
  m_bar->setFormat(QString::fromUtf8(text ? text : "") + QStringLiteral(" %p%"));
  m_bar->show();
}

void CQtProgressSink::StepProgress() {
  if (m_bar && m_bar->value() < m_bar->maximum()) m_bar->setValue(m_bar->value() + 1);
}

void CQtStatusSink::SetStatusText(const char* text) {
  if (!m_bar) return;
  if (text && *text) m_bar->showMessage(QString::fromUtf8(text));
  else m_bar->clearMessage();
}

bool CQtClipboardTextHook::HasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

// On false the caller's text is left as it was.
bool CQtClipboardTextHook::GetText(CString& text) {
  if (!HasText()) return false;
  text = CString(QGuiApplication::clipboard()->text().toStdString());
  return true;
}

bool CQtClipboardTextHook::SetText(const CString& text) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.GetString(), text.GetLength()));
  return true;
}

void CQtClipboardTextHook::Clear() { QGuiApplication::clipboard()->clear(); }

// The picture is offered as EMF and, when PNG bytes are given, also as PNG and as a decoded image.
// Bytes that do not decode are still offered as image/png, just without the image form.
bool CQtClipboardPictureHook::SetPicture(std::string_view metafile, std::string_view png) {
  auto* data = new QMimeData;
  data->setData("image/emf", QByteArray(metafile.data(), static_cast<qsizetype>(metafile.size())));
  const QByteArray pngBytes(png.data(), static_cast<qsizetype>(png.size()));
  if (!pngBytes.isEmpty()) {
    data->setData("image/png", pngBytes);
    const QImage image = QImage::fromData(pngBytes, "PNG");
    if (!image.isNull()) data->setImageData(image);
  }
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
  return true;
}
