#include "Windows/Win32/Desk/ClipboardBridge.h"

#include <QtCore/QMimeData>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace desk {

namespace {

// True while the bridge itself changes the toolkit's clipboard (interface thread only): that
// change is the desk's own, not the program's.
bool showingDeskWrite = false;

QGuiApplication* Interface() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

void TakeProgramsChange() {
  if (showingDeskWrite) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return;
  WriteFromToolkit(data->text().toStdU16String());
}

void ListenToToolkit() {
  if (QGuiApplication* application = Interface())
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, application, &TakeProgramsChange);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ListenToToolkit)

void ShowInToolkit(std::optional<std::u16string> text) {
  QGuiApplication* application = Interface();
  if (application == nullptr) return;
  QMetaObject::invokeMethod(
      application,
      [text = std::move(text)] {
        const QScopedValueRollback showing(showingDeskWrite, true);
        if (text) QGuiApplication::clipboard()->setText(QString::fromStdU16String(*text));
        else QGuiApplication::clipboard()->clear();
      },
      Qt::QueuedConnection);
}

}  // namespace desk
