#include "WhatsNew/WhatsNewDemonstration.h"

#include <QtQuick/QQuickItem>

#include "Look/QmlSurfaces.h"
#include "WhatsNew/CatalogDemonstration.h"
#include "WhatsNew/HudDemonstration.h"
#include "WhatsNew/WhatsNewVisuals.h"

namespace {

std::unique_ptr<WhatsNewDemonstration> ShortcutDemonstration(const Strings& strings,
                                                             const WhatsNewDemonstration::Hooks& hooks) {
  const QString label = hooks.ShortcutFor ? hooks.ShortcutFor(QStringLiteral("autoKeyboardConvert")) : QString();
  const LastWordShortcutText text = WhatsNewVisuals::LastWordShortcut(label, strings);
  QQuickItem* view = QmlSurfaces::Create(
      QStringLiteral("WhatsNew"), QStringLiteral("ShortcutDemonstration"),
      {{QStringLiteral("isSet"), text.IsSet},
       {QStringLiteral("title"), strings.get_Item(QStringLiteral("autoKeyboard.convertSelection"))},
       {QStringLiteral("caps"), text.IsSet ? text.Text.split(QStringLiteral(" + "), Qt::SkipEmptyParts) : QStringList()},
       {QStringLiteral("notSet"), text.IsSet ? QString() : text.Text},
       {QStringLiteral("path"), text.Path}});
  return std::make_unique<WhatsNewDemonstration>(view);
}

}  // namespace

WhatsNewDemonstration::WhatsNewDemonstration(QQuickItem* view, std::function<void()> stop, std::shared_ptr<QObject> keeper)
    : view_(view), stop_(std::move(stop)), keeper_(std::move(keeper)) {}

WhatsNewDemonstration::~WhatsNewDemonstration() {
  Stop();
  // A view that never went into a slide is still ours.
  if (view_ && view_->parent() == nullptr) delete view_.data();
}

void WhatsNewDemonstration::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (stop_) stop_();
}

std::unique_ptr<WhatsNewDemonstration> WhatsNewDemonstration::For(const QString& visual, const Strings& strings,
                                                                  const Hooks& hooks) {
  switch (WhatsNewVisuals::KindOf(visual)) {
    case WhatsNewVisualKind::Catalog: {
      auto catalog = std::make_shared<CatalogDemonstration>(strings, hooks.ShowsSmartKeyboard && hooks.ShowsSmartKeyboard());
      QQuickItem* view = catalog->View();
      return std::make_unique<WhatsNewDemonstration>(view, [catalog] { catalog->Stop(); }, catalog);
    }
    case WhatsNewVisualKind::Hud: {
      auto hud = std::make_shared<HudDemonstration>(visual, strings);
      QQuickItem* view = hud->View();
      return std::make_unique<WhatsNewDemonstration>(view, [hud] { hud->Stop(); }, hud);
    }
    case WhatsNewVisualKind::Shortcut:
      return ShortcutDemonstration(strings, hooks);
    case WhatsNewVisualKind::None:
      break;
  }
  return nullptr;
}
