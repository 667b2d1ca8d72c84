/*
 * Puts a live dictation capsule into a QML frame and feeds it made-up dictation states. The
 * constructor hangs the capsule in the frame's ViewBox and ties its size to its implicit size.
 * Configure then sets look, mode and caption, and Show plays single moments of a dictation.
 */
#include "Demonstrations/DemoHudStage.h"

#include <QtQuick/QQuickItem>

#include "Look/QmlSurfaces.h"

// The strings_ member is declared before view_, so it copies the argument before view_ moves from
// it.
DemoHudStage::DemoHudStage(Strings strings, bool interactive, int height, QObject* parent)
    : QObject(parent), strings_(strings), view_(std::move(strings)) {
  stage_ = QmlSurfaces::Create(QStringLiteral("Demonstrations"), QStringLiteral("HudStage"),
                               {{QStringLiteral("interactive"), interactive}, {QStringLiteral("implicitHeight"), height}});
  view_.Capsule()->setParentItem(stage_->findChild<QQuickItem*>(QStringLiteral("ViewBox")));
  view_.Capsule()->setActiveFocusOnTab(false);
  stage_->setProperty("content", QVariant::fromValue(view_.Capsule()));
  // Width and height are set by hand here, so each change of the implicit size has to be copied
  // over.
  connect(view_.Capsule(), &QQuickItem::implicitWidthChanged, this, &DemoHudStage::FitCapsule);
  connect(view_.Capsule(), &QQuickItem::implicitHeightChanged, this, &DemoHudStage::FitCapsule);
  FitCapsule();
}

DemoHudStage::~DemoHudStage() {
  // The capsule belongs to the view; the stage goes with its owner.
  view_.Capsule()->setParentItem(nullptr);
  delete stage_;
}

void DemoHudStage::FitCapsule() {
  QQuickItem* capsule = view_.Capsule();
  capsule->setWidth(capsule->implicitWidth());
  capsule->setHeight(capsule->implicitHeight());
}

void DemoHudStage::Configure(const HudAppearance& appearance, bool secretary, bool translated) {
  view_.ApplyAppearance(appearance);
  view_.SecretaryModes = secretary;
  view_.ShowMode(translated ? QStringLiteral("translatedDictation") : QStringLiteral("plainDictation"));
  view_.ShowIndicator(true, false);
  // With both flags set the secretary caption wins, while the mode above follows translated alone.
  const QString caption = secretary    ? QStringLiteral("hud.listeningSecretary")
                          : translated ? QStringLiteral("hud.listeningTranslated")
                                       : QStringLiteral("hud.listening");
  view_.ShowMarquee(strings_.get_Item(caption));
  view_.Rebuild();
  view_.ShowPause({false, 0});
}

// An inactive capsule turns transparent and loses its draft and level, but the inserted count is
// still passed on.
void DemoHudStage::Show(bool active, const QString& confirmed, const QString& volatileText, std::int64_t inserted) {
  view_.Capsule()->setOpacity(active ? 1 : 0);
  view_.ShowLevel(active ? 0.5 : 0);
  if (active) view_.ShowDraft(true, confirmed, volatileText);
  else view_.ShowDraft(true, QString(), QString());
  view_.ShowInsertedCount(inserted);
}
