#include "Subtitles/Windows/SubtitleWindowsQml.h"

#include "Look/QmlSurfaces.h"

// Generated with the module's registration; referring to it keeps the static library's object
// file whose initialiser registers the module.
void qml_register_types_Pelkovox_SubtitleWindows();

namespace SubtitleWindowsQml {

QQuickItem* Create(const QString& name, const QVariantMap& properties) {
  static void (*volatile registration)() = &qml_register_types_Pelkovox_SubtitleWindows;
  static_cast<void>(registration);
  return QmlSurfaces::Create(QStringLiteral("SubtitleWindows"), name, properties);
}

}  // namespace SubtitleWindowsQml
