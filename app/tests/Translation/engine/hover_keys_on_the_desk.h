// The hover translation's held keys (Win+Alt) and its panel, as the user plays and reads them on
// the desk, for a rig whose program was started with hover translation on.
#pragma once

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "Shell/AppShell.h"
#include "Translation/HoverTranslation.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

class HoverKeysOnTheDesk {
 public:
  HoverKeysOnTheDesk(desk::Driver& driver, const ShellFeatures& features) : driver_(driver), features_(features) {}

  void Hold() {
    driver_.Press(VK_LWIN);
    driver_.Press(VK_LMENU);
  }
  void LetGo(bool unheard = false) {
    for (const UINT key : {VK_LMENU, VK_LWIN}) unheard ? driver_.ReleaseUnheard(key) : driver_.Release(key);
  }
  // The keys let go with the pointer on the panel, which stays.
  void LetGoOnThePanel() {
    const QPoint corner = Panel()->Window().position();
    driver_.SetCursor({corner.x() + 20, corner.y() + 20});
    LetGo();
    ASSERT_TRUE(Panel()->IsVisible());
  }
  // The hover translation under way, before it shows.
  bool Translating() const {
    const HoverTranslation* hover = features_.Looks.Hover();
    return hover != nullptr && hover->Busy.load();
  }

  HoverPanelWindow* Panel() const { return features_.Looks.HoverPanel(); }
  // What the panel shows, empty when it is hidden.
  QString Shown() const {
    return Panel() != nullptr && Panel()->IsVisible() ? Panel()->Element(QStringLiteral("Translation"))->property("text").toString()
                                                      : QString();
  }
  QString Original() const {
    return Panel() != nullptr ? Panel()->Element(QStringLiteral("OriginalLabel"))->property("text").toString() : QString();
  }

 private:
  desk::Driver& driver_;
  const ShellFeatures& features_;
};
