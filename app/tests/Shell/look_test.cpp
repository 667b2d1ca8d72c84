// The program's look: its resource keys and values, and the text styles drawn from them.
#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtQml/QJSValue>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlListReference>
#include <QtQuick/QQuickItem>

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>

#include <memory>

#include "Hud/HudQml.h"
#include "Look/QmlSurfaces.h"
#include "contrast.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// The look singleton, as the program's QML sees it.
class LookTest : public ::testing::Test {
 protected:
  LookTest() {
    QQmlComponent component(&HudQml::Engine());
    component.setData("import QtQuick\nimport Pelkovox.Look\nQtObject { property QtObject look: Look }", QUrl());
    holder_.reset(component.create());
    look_ = holder_ != nullptr ? holder_->property("look").value<QObject*>() : nullptr;
  }
  void SetUp() override { ASSERT_NE(look_, nullptr); }
  void TearDown() override { EXPECT_EQ(warnings_.Text(), QString()); }

  QJSValue Read(const char* group, const char* key) const {
    return look_->property(group).value<QJSValue>().property(QString::fromLatin1(key));
  }

  QmlWarnings warnings_;
  std::unique_ptr<QObject> holder_;
  QObject* look_ = nullptr;
};

TEST_F(LookTest, ColoursAndBrushesHaveTheirArgbValues) {
  const struct {
    const char* group;
    const char* key;
    QRgb argb;
  } cases[] = {
      {"colors", "SystemAccentColor", 0xFF4897E2},
      {"colors", "SelectionDisabledColor", 0xFF526379},
      {"colors", "CheckBoxCheckBackgroundFillUnchecked", 0x00FFFFFF},
      {"colors", "CheckBoxCheckBackgroundFillUncheckedPointerOver", 0x1A4897E2},
      {"colors", "CheckBoxCheckBackgroundStrokeCheckedPointerOver", 0xFF2D65D6},
      {"colors", "CheckBoxCheckGlyphForegroundIndeterminateDisabled", 0xFFE3E9F0},
      {"colors", "ToggleSwitchFillOn", 0xFF2458CA},
      {"colors", "ToggleSwitchKnobFillOffDisabled", 0xFF78828D},
      // A fifth opaque, so that a panel's gradient shows through.
      {"brushes", "HoverBrush", 0x334897E2},
      {"brushes", "SelectedBrush", 0xFF2458CA},
      {"brushes", "ContentGlassBrush", 0xEE24292C},
      {"brushes", "HintBrush", 0xFF9FA1A2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QColor::fromString(Read(c.group, c.key).toString()).rgba(), c.argb) << c.key;
  }
}

TEST_F(LookTest, ShapesSizesAndOutlines) {
  EXPECT_EQ(Read("radii", "PanelRadius").toInt(), 12);
  EXPECT_EQ(Read("radii", "RowRadius").toInt(), 6);
  const QJSValue padding = Read("paddings", "PanelPadding");
  EXPECT_EQ(QList<int>({padding.property(u"left"_s).toInt(), padding.property(u"top"_s).toInt(),
                        padding.property(u"right"_s).toInt(), padding.property(u"bottom"_s).toInt()}),
            QList<int>({14, 12, 14, 12}));
  EXPECT_EQ(Read("fontSizes", "BrandSize").toInt(), 26);
  EXPECT_EQ(Read("fontSizes", "CaptionSize").toInt(), 12);
  EXPECT_EQ(Read("geometries", "StemGeometry").toString(), u"M 29,45 Q 31.9,61.9 41.3,76.2"_s);
  EXPECT_TRUE(Read("geometries", "MarkGeometry").toString().startsWith(u"M 11.77,24.96 C 22.16,26.82"_s));
}

// The checked box keeps the control's own stroke: the look names no colour for it.
TEST_F(LookTest, CheckedBoxStrokeIsLeftToTheControl) {
  EXPECT_TRUE(Read("colors", "CheckBoxCheckBackgroundStrokeChecked").isUndefined());
  EXPECT_FALSE(Read("colors", "CheckBoxCheckBackgroundStrokeCheckedPressed").isUndefined());
}

// The panel's gradient runs from the top colour to the bottom colour and is the same object on
// every read. (The look is one object for the whole program, so other surfaces may have read it
// first.)
TEST_F(LookTest, PanelBrushIsAVerticalGradientMadeOnce) {
  QObject* gradient = Read("brushes", "PanelBrush").toQObject();
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(Read("brushes", "PanelBrush").toQObject(), gradient);
  EXPECT_EQ(gradient->property("orientation").toInt(), Qt::Vertical);
  QQmlListReference stops(gradient, "stops");
  ASSERT_EQ(stops.count(), 2);
  EXPECT_EQ(stops.at(0)->property("position").toDouble(), 0);
  EXPECT_EQ(stops.at(0)->property("color").value<QColor>().rgba(), 0xFF183F62);
  EXPECT_EQ(stops.at(1)->property("position").toDouble(), 1);
  EXPECT_EQ(stops.at(1)->property("color").value<QColor>().rgba(), 0xFF214463);
}

TEST_F(LookTest, TextStylesByKind) {
  const struct {
    const char* kind;
    QRgb color;
    int size;
    int weight;
  } cases[] = {
      {"", 0xFFDCE2E7, 14, QFont::Normal},
      {"title", 0xFFEAEBED, 18, QFont::DemiBold},
      {"caption", 0xFFC6CED5, 12, QFont::Normal},
      {"shortcut", 0xFF9AA9B8, 14, QFont::Normal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::unique_ptr<QQuickItem> text(QmlSurfaces::Create(u"Look"_s, u"TextBlock"_s, {{u"kind"_s, QString::fromLatin1(c.kind)}}));
    EXPECT_EQ(text->property("color").value<QColor>().rgba(), c.color);
    const QFont font = text->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), c.size);
    EXPECT_EQ(font.weight(), c.weight);
  }
}

// The item's descendant of that object name, through the item tree.
QQuickItem* FindPart(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = FindPart(child, name)) return found;
  }
  return nullptr;
}

QRgb Colour(const QObject* item, const char* property) { return item->property(property).value<QColor>().rgba(); }

// Every clickable kind shows the hand; the text-bearing ones take the item size.
TEST_F(LookTest, ClickableControlsShowTheHandAndTakeTheItemSize) {
  const struct {
    const char16_t* control;
    bool itemSize;
  } cases[] = {
      {u"Button", true},        {u"ToggleButton", true},  {u"CheckBox", true}, {u"ToggleSwitch", true},
      {u"RadioButton", true},   {u"ComboBox", true},      {u"MenuItem", false},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromUtf16(c.control);
    SCOPED_TRACE(name.toStdString());
    const std::unique_ptr<QQuickItem> control(QmlSurfaces::Create(u"Look"_s, name));
    const QObject* hover = nullptr;
    for (const QObject* child : control->children()) {
      if (child->inherits("QQuickHoverHandler")) hover = child;
    }
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->property("cursorShape").value<Qt::CursorShape>(), Qt::PointingHandCursor);
    if (c.itemSize) {
      EXPECT_EQ(control->property("font").value<QFont>().pixelSize(), 14);
    }
  }
}

// The check box's colours follow its state; the checked box has no stroke of the look's own and
// keeps its fill as its edge. The checked choice's ring and dot take the accent.
TEST_F(LookTest, CheckBoxAndRadioButtonColoursFollowTheirState) {
  const std::unique_ptr<QQuickItem> box(QmlSurfaces::Create(u"Look"_s, u"CheckBox"_s));
  QQuickItem* square = FindPart(box.get(), u"CheckBox"_s);
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(Colour(square, "color"), 0x00FFFFFFu);
  EXPECT_EQ(square->property("border").value<QObject*>()->property("color").value<QColor>().rgba(), 0xFF7E90A3);
  box->setProperty("checked", true);
  EXPECT_EQ(Colour(square, "color"), 0xFF2458CA);
  EXPECT_EQ(square->property("border").value<QObject*>()->property("color").value<QColor>().rgba(), 0xFF2458CA);
  box->setProperty("enabled", false);
  EXPECT_EQ(Colour(square, "color"), 0xFF526379);

  const std::unique_ptr<QQuickItem> choice(QmlSurfaces::Create(u"Look"_s, u"RadioButton"_s, {{u"checked"_s, true}}));
  QQuickItem* ring = FindPart(choice.get(), u"OuterEllipse"_s);
  QQuickItem* dot = FindPart(choice.get(), u"CheckGlyph"_s);
  ASSERT_TRUE(ring && dot);
  EXPECT_EQ(ring->property("border").value<QObject*>()->property("color").value<QColor>().rgba(), 0xFF4897E2);
  EXPECT_EQ(Colour(dot, "color"), 0xFF4897E2);
  EXPECT_TRUE(dot->isVisible());
}

// The consent panel's header opens the content and turns the chevron over.
TEST_F(LookTest, ConsentExpanderOpensItsContentFromTheHeader) {
  const std::unique_ptr<QQuickItem> panel(QmlSurfaces::Create(u"Look"_s, u"ConsentExpander"_s, {{u"header"_s, u"Подробнее"_s}}));
  QQuickItem* header = FindPart(panel.get(), u"ConsentHeader"_s);
  QQuickItem* content = FindPart(panel.get(), u"Content"_s);
  QQuickItem* chevron = FindPart(panel.get(), u"ConsentChevron"_s);
  ASSERT_TRUE(header && content && chevron);
  EXPECT_FALSE(content->isVisible());
  EXPECT_EQ(chevron->rotation(), 0);
  QMetaObject::invokeMethod(header, "toggle");
  QMetaObject::invokeMethod(header, "toggled");
  EXPECT_TRUE(panel->property("expanded").toBool());
  EXPECT_TRUE(content->isVisible());
  EXPECT_EQ(chevron->rotation(), 180);
  EXPECT_GE(header->height(), 46);
}

// A drop-down's text runs up to its arrow: the arrow's room is kept once.
TEST_F(LookTest, ADropDownsTextReachesItsArrow) {
  const std::unique_ptr<QQuickItem> combo(
      QmlSurfaces::Create(u"Look"_s, u"ComboBox"_s, {{u"model"_s, QStringList{u"Английский"_s}}, {u"width"_s, 160}}));
  const QQuickItem* indicator = combo->property("indicator").value<QQuickItem*>();
  const QQuickItem* content = combo->property("contentItem").value<QQuickItem*>();
  ASSERT_NE(indicator, nullptr);
  ASSERT_NE(content, nullptr);
  const qreal textEnd = content->x() + content->width() - content->property("rightPadding").toReal();
  EXPECT_GE(textEnd, indicator->x() - combo->property("spacing").toReal() - 0.5);
  EXPECT_LE(textEnd, indicator->x());
}

// Text boxes draw readable text and selection on their own field, over the windows' content and
// card colours alike.
TEST_F(LookTest, TextBoxesDrawReadableTextOnTheirField) {
  for (const QString& name : {u"TextField"_s, u"TextArea"_s}) {
    SCOPED_TRACE(name.toStdString());
    const std::unique_ptr<QQuickItem> box(QmlSurfaces::Create(u"Look"_s, name));
    const QQuickItem* background = box->property("background").value<QQuickItem*>();
    ASSERT_NE(background, nullptr);
    for (const char* under : {"ContentBrush", "CardBrush"}) {
      const QColor field = Over(background->property("color").value<QColor>(), QColor(Read("brushes", under).toString()));
      EXPECT_GE(Contrast(box->property("color").value<QColor>(), field), 4.5) << under;
      EXPECT_GE(Contrast(box->property("placeholderTextColor").value<QColor>(), field), 3.0) << under;
    }
    EXPECT_GE(Contrast(box->property("selectedTextColor").value<QColor>(), box->property("selectionColor").value<QColor>()), 4.5);
  }
}

// A bar's filled part and its running segment stand out from the track, and the track from the
// windows' content and card colours.
TEST_F(LookTest, AProgressBarFillsItsTrackWithTheAccent) {
  const std::unique_ptr<QQuickItem> bar(QmlSurfaces::Create(u"Look"_s, u"ProgressBar"_s, {{u"value"_s, 0.91}, {u"width"_s, 200}}));
  QQuickItem* track = FindPart(bar.get(), u"Track"_s);
  QQuickItem* fill = FindPart(bar.get(), u"Fill"_s);
  QQuickItem* running = FindPart(bar.get(), u"Running"_s);
  ASSERT_TRUE(track && fill && running);
  const QColor trackColour = track->property("color").value<QColor>();
  EXPECT_GE(Contrast(fill->property("color").value<QColor>(), trackColour), 3.0);
  EXPECT_NEAR(fill->width(), 0.91 * 200, 1);
  EXPECT_FALSE(running->isVisible());
  bar->setProperty("indeterminate", true);
  EXPECT_FALSE(fill->isVisible());
  EXPECT_TRUE(running->isVisible());
  EXPECT_GE(Contrast(running->property("color").value<QColor>(), trackColour), 3.0);
  for (const char* under : {"ContentBrush", "CardBrush"}) {
    EXPECT_GE(Contrast(fill->property("color").value<QColor>(), QColor(Read("brushes", under).toString())), 3.0) << under;
  }
}

// The chosen state of a two-state button is the bright, coloured one and the other the faint
// field; both keep their text readable over the windows' content and card colours.
TEST_F(LookTest, ATwoStateButtonShowsTheChosenStateInTheSelectionColour) {
  const std::unique_ptr<QQuickItem> toggle(QmlSurfaces::Create(u"Look"_s, u"ToggleButton"_s, {{u"text"_s, u"Секретарь"_s}}));
  const QQuickItem* background = toggle->property("background").value<QQuickItem*>();
  const QQuickItem* text = toggle->property("contentItem").value<QQuickItem*>();
  ASSERT_TRUE(background && text);
  for (const char* under : {"ContentBrush", "CardBrush"}) {
    SCOPED_TRACE(under);
    const QColor window(Read("brushes", under).toString());
    toggle->setProperty("checked", false);
    const QColor other = Over(background->property("color").value<QColor>(), window);
    EXPECT_GE(Contrast(text->property("color").value<QColor>(), other), 4.5);
    toggle->setProperty("checked", true);
    const QColor chosen = Over(background->property("color").value<QColor>(), window);
    EXPECT_GE(Contrast(text->property("color").value<QColor>(), chosen), 4.5);
    EXPECT_EQ(chosen.rgb(), QColor(Read("brushes", "SelectedBrush").toString()).rgb());
    EXPECT_GT(chosen.valueF(), other.valueF()) << "the chosen state is the brighter one";
  }
}

// A drop-down's arrow is drawn in its text's colour, readable on its field.
TEST_F(LookTest, ADropDownsArrowTakesItsTextsColour) {
  const std::unique_ptr<QQuickItem> combo(QmlSurfaces::Create(u"Look"_s, u"ComboBox"_s, {{u"model"_s, QStringList{u"Обычный"_s}}}));
  const QQuickItem* arrow = combo->property("indicator").value<QQuickItem*>();
  const QQuickItem* content = combo->property("contentItem").value<QQuickItem*>();
  const QQuickItem* background = combo->property("background").value<QQuickItem*>();
  ASSERT_TRUE(arrow && content && background);
  EXPECT_EQ(Colour(arrow, "color"), Colour(content, "color"));
  for (const char* under : {"ContentBrush", "CardBrush"}) {
    const QColor field = Over(background->property("color").value<QColor>(), QColor(Read("brushes", under).toString()));
    EXPECT_GE(Contrast(arrow->property("color").value<QColor>(), field), 4.5) << under;
  }
}

// The toolkit's own text boxes, progress bars and two-state buttons draw dark text, white fields
// or the chosen state dark: every window's are the look's. The HUD draws its bars itself, in its
// own colours.
TEST(LookSources, EveryTextBoxBarAndTwoStateButtonIsTheLooks) {
  const QStringList toolkitOwn{u"Controls.TextField"_s, u"Controls.TextArea"_s, u"Controls.ProgressBar"_s};
  QStringList raw;
  QDirIterator sources(QStringLiteral(PELKO_SOURCE_APP_FOLDER), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
  while (sources.hasNext()) {
    const QString path = sources.next();
    if (path.contains(QStringLiteral("/tests/")) || path.contains(QStringLiteral("/Look/"))) continue;
    const QString text = QString::fromUtf8(ReadBytes(path));
    for (const QString& control : toolkitOwn) {
      if (text.contains(control) && !(control == u"Controls.ProgressBar"_s && path.contains(QStringLiteral("/Hud/")))) {
        raw.append(path + u':' + control);
      }
    }
    static const QRegularExpression checkableButton(QStringLiteral("Controls\\.Button\\s*\\{[^{}]*checkable:\\s*true"));
    if (checkableButton.match(text).hasMatch()) raw.append(path + QStringLiteral(":checkable Controls.Button"));
  }
  EXPECT_TRUE(raw.isEmpty()) << raw.join(u' ').toStdString();
}

}  // namespace
