// Key caps drawn: one plate per key in the brush given or the look's own, and interface text whose
// shortcuts become rows of caps among its wrapping words.
#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>

#include "Demonstrations/KeyCapText.h"
#include "Look/QmlSurfaces.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

TEST(KeyCapView, OnePlatePerKeyInTheLooksBrushes) {
  QmlWarnings warnings;
  const std::unique_ptr<QQuickItem> caps(QmlSurfaces::Create(u"Look"_s, u"KeyCap"_s, {{u"keys"_s, KeyCapText::Keys(u"Ctrl + Shift + Space"_s)}}));
  ASSERT_NE(caps, nullptr);
  EXPECT_EQ(PlateKeys(*caps), (QStringList{u"Ctrl"_s, u"Shift"_s, u"Space"_s}));
  const QQuickItem* plate = DrawnNamed(caps.get(), u"KeyPlate"_s);
  EXPECT_EQ(plate->property("color").value<QColor>(), QColor(u"#FF3B5B7A"_s));  // the edge in the separator colour
  EXPECT_GE(plate->width(), 22);

  // A caller's own brushes, such as a window that draws refused shortcuts in its warning colours.
  QQmlComponent component(&QmlSurfaces::Engine());
  component.setData("import QtQuick\nimport Pelkovox.Look\nKeyCap { keys: [\"A\"]; brush: key => key === \"TitleBrush\" ? \"#FF112233\" : \"#FF445566\" }",
                    QUrl());
  const std::unique_ptr<QObject> own(component.create());
  ASSERT_NE(own, nullptr) << component.errorString().toStdString();
  const QQuickItem* ownPlate = DrawnNamed(qobject_cast<QQuickItem*>(own.get()), u"KeyPlate"_s);
  ASSERT_NE(ownPlate, nullptr);
  EXPECT_EQ(ownPlate->property("edgeColor").value<QColor>(), QColor(u"#FF445566"_s));
  EXPECT_EQ(ownPlate->property("textColor").value<QColor>(), QColor(u"#FF112233"_s));
  EXPECT_EQ(warnings.Text(), QString());
}

TEST(KeyCapView, RichTextDrawsEachShortcutAsCapsAmongItsWords) {
  QmlWarnings warnings;
  const QVariantList pieces = KeyCapText::ForView(KeyCapText::Scan(u"Press Ctrl+C or Ctrl+Shift+F12."_s));
  const std::unique_ptr<QQuickItem> text(QmlSurfaces::Create(u"Look"_s, u"KeyCapRichText"_s, {{u"pieces"_s, pieces}, {u"width"_s, 400}}));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(PlateKeys(*text), (QStringList{u"Ctrl"_s, u"C"_s, u"Ctrl"_s, u"Shift"_s, u"F12"_s}));
  QStringList words;
  for (const QVariant& token : text->property("tokens").toList()) {
    if (token.toMap()[u"kind"_s].toInt() != 2) words << token.toMap()[u"text"_s].toString();
  }
  EXPECT_EQ(words, (QStringList{u"Press\u00a0"_s, u"\u00a0"_s, u"or\u00a0"_s, u"."_s}));

  // Emphasis and a wrap onto a second line when the width runs out.
  const QVariantList composed = KeyCapText::ForView(KeyCapText::Compose(u"Hold {0} — Dictation: speak and release"_s, u"Ctrl+D"_s, true));
  text->setProperty("pieces", composed);
  text->setWidth(90);
  QMetaObject::invokeMethod(text.get(), "forceLayout");
  EXPECT_GT(text->implicitHeight(), text->property("lineHeight").toDouble());
  EXPECT_EQ(PlateKeys(*text), (QStringList{u"Ctrl"_s, u"D"_s}));
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
