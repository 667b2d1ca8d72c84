// The translation model files card of the models section: each installed model with the pairs
// that use it and its size, its deletion, and the clean-up of the models no pair uses.
#include <QtCore/QPointer>

#include "Foundation/AppFolders.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsValues.h"
#include "Settings/SettingsWindow.h"
#include "Translation/DictationTranslator.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Windows/DisplayFacts.h"
#include "Foundation/Unawaited.h"

QVariantMap SettingsWindow::TranslationFilesCard() {
  using namespace SettingsBlocks;
  QVariantList items;
  const std::shared_ptr<TranslationLanguagesModel> languages = LanguagesOrTrouble();
  if (!languages) return Card(items);
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = languages->Snapshot();
  const QList<CoreBridge::CatalogModel> installed = DictationTranslator::InstalledModels();
  for (const CoreBridge::CatalogModel& model : installed) {
    QStringList pairs;
    for (const CoreBridge::LanguageDirection& pair : snapshot.ModelUsers.value(model.Id)) {
      pairs << SettingsValues::LanguageName(strings_, pair.From) + QStringLiteral(" → ") + SettingsValues::LanguageName(strings_, pair.To);
    }
    QVariantList controls;
    if (model.Id == DictationTranslator::BuiltInId) {
      controls << Shown(Text("translation.files.bundled"));
    } else {
      controls << Shown(ByteSize::Spell(SettingsValues::FolderBytes(AppFolders::TranslationModelFolder(model.Id))))
               << IconButton(QStringLiteral("delete"), Text("translation.files.deleteTitle"),
                             Act([this, languages, id = model.Id](const QVariant&) { DeleteTranslationModel(languages, id); }));
    }
    // The pairs that use the model stand under its id, beside its size and trash button.
    QVariantMap row = MonoRow(model.Id, Group(controls));
    row.insert(QStringLiteral("detail"), pairs.isEmpty() ? Text("translation.files.unused") : pairs.join(QStringLiteral(", ")));
    items << row;
  }
  if (installed.isEmpty()) items << Hint(Text("translation.files.empty"));
  const QStringList unused = languages->UnusedModelIds();
  if (!unused.isEmpty()) {
    std::int64_t bytes = 0;
    for (const QString& id : unused) bytes += SettingsValues::FolderBytes(AppFolders::TranslationModelFolder(id));
    const QString size = ByteSize::Spell(bytes);
    items << Button(Text("translation.files.cleanup").arg(size), Act([this, languages, unused, size](const QVariant&) {
                      CleanUpTranslationModels(languages, unused, size);
                    }));
  }
  return Card(items);
}

void SettingsWindow::DeleteTranslationModel(std::shared_ptr<TranslationLanguagesModel> languages, const QString& id) {
  Unawaited::Run([](QPointer<SettingsWindow> self, AskConfirm ask, std::shared_ptr<TranslationLanguagesModel> languages, QString id,
     QString title, QString message, QString confirm) -> QCoro::Task<void> {
    const bool yes = co_await ask(title, message, confirm);
    if (!yes) co_return;
    co_await languages->DeleteModelAsync(id);
    if (self && self->current_ == QStringLiteral("dictionaries")) self->Show(self->current_);
  }(QPointer<SettingsWindow>(this), Confirmation(), std::move(languages), id, Text("translation.files.deleteTitle"),
    Text("translation.files.deleteMessage").arg(id), Text("translation.languages.delete")));
}

void SettingsWindow::CleanUpTranslationModels(std::shared_ptr<TranslationLanguagesModel> languages, const QStringList& shown,
                                              const QString& size) {
  Unawaited::Run([](QPointer<SettingsWindow> self, AskConfirm ask, std::shared_ptr<TranslationLanguagesModel> languages, QStringList shown,
     QString title, QString message, QString confirm) -> QCoro::Task<void> {
    const bool yes = co_await ask(title, message, confirm);
    if (!yes) co_return;
    // Only the shown models still unused now go, one after another.
    UnusedFilesOffer offer;
    offer.ModelIds = shown;
    co_await languages->DeleteAsync(offer);
    if (self && self->current_ == QStringLiteral("dictionaries")) self->Show(self->current_);
  }(QPointer<SettingsWindow>(this), Confirmation(), std::move(languages), shown, Text("translation.languages.cleanupTitle"),
    Text("translation.files.cleanupMessage").arg(size), Text("translation.languages.delete")));
}
