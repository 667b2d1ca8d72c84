#pragma once

#include <QtGui/QAccessibleObject>

class HudLevelIndicator;

// What a screen reader reads of the level indicator: a read-only progress bar from 0 to 1 whose
// value is the target level. Qt Quick gives a progress bar no range value of its own, so the
// indicator registers this one for itself when it is made.
class HudLevelAccessible : public QAccessibleObject, public QAccessibleValueInterface {
 public:
  explicit HudLevelAccessible(HudLevelIndicator* indicator);

  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  // The name and description the QML gives through `Accessible`.
  QString text(QAccessible::Text kind) const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QRect rect() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QVariant currentValue() const override;
  // The level is the microphone's: setting it does nothing.
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

 private:
  HudLevelIndicator* Indicator() const;
};
