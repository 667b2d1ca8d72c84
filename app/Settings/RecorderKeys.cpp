#include "Settings/RecorderKeys.h"

#include <QtCore/Qt>

#include "Foundation/WindowsKeyCodes.h"
#include "Windows/KeyCombo.h"

namespace RecorderKeys {

std::uint32_t ModifierFlags(int qtModifiers) {
  std::uint32_t bits = ComboNone;
  if ((qtModifiers & Qt::AltModifier) != 0) bits |= ComboAlt;
  if ((qtModifiers & Qt::ControlModifier) != 0) bits |= ComboControl;
  if ((qtModifiers & Qt::ShiftModifier) != 0) bits |= ComboShift;
  if ((qtModifiers & Qt::MetaModifier) != 0) bits |= ComboWin;
  return bits;
}

std::uint32_t ModifierOfKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return ComboWin;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return ComboAlt;
    case Qt::Key_Control:
      return ComboControl;
    case Qt::Key_Shift:
      return ComboShift;
    default:
      return ComboNone;
  }
}

std::optional<std::uint32_t> RecordableCode(int qtKey, int qtModifiers) {
  if ((qtModifiers & Qt::KeypadModifier) != 0) return std::nullopt;
  QString name;
  if (qtKey == Qt::Key_Space) name = QStringLiteral("space");
  else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) name = QString(QChar(u'0' + (qtKey - Qt::Key_0)));
  else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) name = QString(QChar(u'a' + (qtKey - Qt::Key_A)));
  else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) name = QStringLiteral("f") + QString::number(qtKey - Qt::Key_F1 + 1);
  else return std::nullopt;
  try {
    return WindowsKeyCodes::CodeFor(name);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

}  // namespace RecorderKeys
