// The translation section's my-languages and hover cards.
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"
#include "Speech/FailureTypeName.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Translation/TranslationAvailability.h"
#include "Translation/Windows/MyLanguagesSection.h"

using nlohmann::json;

namespace {

// Builds the translation section from two cards of different kinds: the languages card is an
// object kept in hostedCards_ and named in its block, while the hover card is plain block data.
// The hover card's place is remembered in hoverCardAt_, so its switch can replace that one block
// without redrawing the section. Hover changes are remembered first and, for the switches,
// announced through HoverChanged afterwards. Catalogue reads pass through a wrapper that lets the
// same failure be told only once in a row.
bool FlagOf(const json& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

void SettingsWindow::AddMyLanguagesBlocks() {
  const QString title = Text("translation.languages.title");
  Add(SettingsBlocks::HelpHeading(title, MyLanguagesHelp(), HelpName(title)));
  // If the card cannot be made, the heading stands alone and the section goes on.
  if (const std::optional<QVariantMap> card = MyLanguagesCard()) Add(*card);
}

void SettingsWindow::AddTranslationBlocks() {
  AddMyLanguagesBlocks();
  Add(SettingsBlocks::Heading(Text("settings.hover.section")));
  // Taken before Add, when the count equals the index the card is about to get: with five blocks
  // already there it is 5.
  hoverCardAt_ = blocks_.size();
  Add(HoverCard());
}

void SettingsWindow::RedrawHoverCard() {
  // A negative or outdated index means there is no hover card to replace.
  if (hoverCardAt_ < 0 || hoverCardAt_ >= blocks_.size()) return;
  // The card's own recorders go with it; the other cards keep theirs.
  std::erase_if(recorders_, [](const std::unique_ptr<ComboRecorder>& recorder) {
    const bool hovers = recorder->Role() == QStringLiteral("hover") || recorder->Role() == QStringLiteral("hoverToggle");
    if (hovers) recorder->Stop();
    return hovers;
  });
  blocks_[hoverCardAt_] = HoverCard();
  // The view holds its own copy of the list, so changing blocks_ alone would not show; the full
  // list is set again.
  view_->setProperty("blocks", blocks_);
  PlaceHostedCards();
  RefreshRecorders();
}

std::shared_ptr<TranslationLanguagesModel> SettingsWindow::Languages() {
  // The window's own model asks nothing about downloads: the model has its own condition.
  if (!places_.Languages) places_.Languages = std::make_shared<ChosenTranslationLanguages>(ChosenTranslationLanguages::Wiring{});
  return places_.Languages;
}

// An injected refresh wins over the default one. The returned function holds the window weakly and
// passes everything by value to a static coroutine, so a read can outlast both the window and the
// function.
std::function<QCoro::Task<void>()> SettingsWindow::DrawnCatalogueRead() {
  std::function<QCoro::Task<void>()> refresh = places_.RefreshCatalog;
  if (!refresh) refresh = [] { return TranslationAvailability::RefreshCatalog(); };
  return [self = QPointer<SettingsWindow>(this), refresh] { return ReadDrawnCatalogueAsync(self, refresh); };
}

QCoro::Task<void> SettingsWindow::ReadDrawnCatalogueAsync(QPointer<SettingsWindow> self,
                                                          std::function<QCoro::Task<void>()> refresh) {
  try {
    co_await refresh();
  } catch (const std::exception& failure) {
    const QString said = QString::fromUtf8(failure.what());
    // Told already: the reader goes on as after a read that brought nothing new.
    if (self && self->catalogueFailureTold_ == said) co_return;
    if (self) self->catalogueFailureTold_ = said;
    throw;
  }
  // Success forgets the last failure, so the same text is told anew if it comes back later.
  if (self) self->catalogueFailureTold_.reset();
}

std::optional<QVariantMap> SettingsWindow::MyLanguagesCard() {
  std::shared_ptr<TranslationLanguagesModel> languages;
  try {
    languages = Languages();
  } catch (const std::exception& failure) {
    Q_EMIT Trouble(FailureTypeName(failure), QString::fromUtf8(failure.what()));
    return std::nullopt;
  }
  MyLanguagesSection::Options options;
  options.AskConfirm = Confirmation();
  options.RefreshCatalog = DrawnCatalogueRead();
  auto section = std::make_unique<MyLanguagesSection>(
      strings_, std::move(languages), Reporter(), std::move(options));
  section->Build();
  // The number is the count before adding, so the first hosted card gets 0 and names stay distinct
  // while the list only grows.
  const QString name = QStringLiteral("myLanguages") + QString::number(hostedCards_.size());
  // hostedCards_ takes ownership of the section; the returned block carries only its name.
  hostedCards_.emplace_back(name, std::move(section));
  return SettingsBlocks::Hosted(name);
}

QVariantMap SettingsWindow::HoverCard() {
  using namespace SettingsBlocks;
  const json hover = HoverLook();
  const bool enabled = FlagOf(hover, "isEnabled");
  const QString toggleLabel = Text("settings.hover.toggleLabel");
  QVariantList items{HelpRow(toggleLabel, Text("settings.hover.explanation"), HelpName(toggleLabel),
                             Switch(enabled, toggleLabel, Act([this](const QVariant& on) {
                               RememberHover(QStringLiteral("isEnabled"), on.toBool());
                               RedrawHoverCard();
                               Q_EMIT HoverChanged();
                             })))};
  // While hovering is off the card ends after its switch, and no recorders are asked for.
  if (!enabled) return Card(items);
  const QString hold = Text("settings.hover.holdHotkey");
  items.append(HelpRow(hold, Text("settings.hover.holdClipboardHint"), HelpName(hold), HoverHoldRecorder()));
  items.append(Row(Text("settings.hover.toggleHotkey"), HoverKeyRecorder()));
  const QString improve = Text("hover.aiImprove");
  items.append(Row(improve, Switch(FlagOf(hover, "improveTranslationWithAI"), improve, Act([this](const QVariant& on) {
                                     RememberHover(QStringLiteral("improveTranslationWithAI"), on.toBool());
                                     Q_EMIT HoverChanged();
                                   }))));
  const CoreBridge::HoverSettleLimitsRecord limits = CoreBridge::HoverSettingsLimits();
  const auto settle = hover.find("settleMilliseconds");
  // A missing or non-numeric delay shows as the allowed minimum; nothing is stored until the
  // slider is moved.
  const double value = settle != hover.end() && settle->is_number() ? settle->get<double>() : limits.MinimumSettle;
  const QString moved = Act([this](const QVariant& to) {
    // The slider gives a fractional number and the setting is whole, so the fraction is cut off:
    // 149.9 is stored as 149.
    RememberHover(QStringLiteral("settleMilliseconds"), static_cast<std::int32_t>(std::trunc(to.toDouble())));
  });
  QVariantMap delay = Number(QStringLiteral("settleMilliseconds"), limits.MinimumSettle, limits.MaximumSettle, 50,
                             Text("settings.subtitles.msUnit"), 0, value, moved);
  // The delay's value is a quiet figure beside its slider.
  delay.insert(QStringLiteral("size"), 12);
  delay.insert(QStringLiteral("brush"), QStringLiteral("VersionBrush"));
  items.append(Row(Text("settings.hover.delay"), delay));
  return Card(items);
}
