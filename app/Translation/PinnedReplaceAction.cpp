#include "Translation/PinnedReplaceAction.h"

#include <QtCore/QObject>

#include <memory>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/FailureTypeName.h"
#include "Windows/ClipboardTurn.h"
#include "Windows/SelectionCopier.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WindowsTextInserter.h"

namespace PinnedReplaceAction {

namespace {

// The text the field holds selected now; through the clipboard when the pin came from a selection
// that automation cannot see.
QString CurrentText(UiaTextReader& reader, const PinnedSource& source, const std::function<void()>& notGivenBack) {
  if (const std::optional<QString> selection = reader.FocusedSelection()) return *selection;
  if (source.Origin != QLatin1String("selection")) return {};
  SelectionCopier copier([](const QString& line) { AppLog::Note(line); });
  copier.ClipboardNotGivenBack = notGivenBack;
  const SelectionCopier::Selection copied = copier.Copy(0);
  return copied.Markdown.isEmpty() ? copied.Text : copied.Markdown;
}

bool SameText(const QString& current, const QString& pinned) {
  const CoreBridge::Json answer = CoreBridge::TranslationCheckSameText(
      {{"a", current.toStdString()}, {"b", pinned.toStdString()}});
  const auto same = answer.find("same");
  return same != answer.end() && same->is_boolean() && same->get<bool>();
}

bool Replaced(const TextInsertion& outcome) {
  return outcome.Kind() == TextInsertion::Kinds::Inserted || outcome.Kind() == TextInsertion::Kinds::SentWithoutConfirmation;
}

}  // namespace

QCoro::Task<bool> Run(QString text, std::optional<PinnedSource> source, std::function<void()> clipboardNotGivenBack) {
  // Disposed however the task ends.
  const std::unique_ptr<UiaTextReader, void (*)(UiaTextReader*)> reader(new UiaTextReader(), [](UiaTextReader* made) {
    made->Dispose();
    delete made;
  });
  WindowsTextInserter inserter(reader.get());
  inserter.ClipboardNotGivenBack = clipboardNotGivenBack;
  bool replaced = false;
  try {
    if (source && !source->Text.trimmed().isEmpty()) {
      const auto& remembered = source->Window.Element;
      bool same = false;
      {
        // The field is brought back and its selection read in a turn of the program's insertions:
        // one typing meanwhile (a tapped dictation) neither pastes over the selection once the
        // focus is here nor has it moved to its own caret when it is read.
        QObject owner;
        ClipboardTurn turn(&owner);
        co_await turn.Take();
        const bool restored = co_await source->Window.Restore();
        const std::shared_ptr<UiaTextReader::UiaTarget> focused = restored ? reader->FocusedTarget() : nullptr;
        const bool sameField = restored && (remembered == nullptr || (focused != nullptr && remembered->IsSame(focused.get())));
        const QString current = sameField ? CurrentText(*reader, *source, clipboardNotGivenBack) : QString();
        same = !current.trimmed().isEmpty() && SameText(current, source->Text);
      }
      if (same) {
        const TextInsertion outcome = co_await inserter.InsertAsync(text, remembered);
        replaced = Replaced(outcome);
      }
    }
  } catch (const SystemFailureException& failure) {
    AppLog::Note(QStringLiteral("замена перевода: ") + FailureTypeName(failure));
  } catch (const CoreRefusedException& failure) {
    AppLog::Note(QStringLiteral("замена перевода: ") + FailureTypeName(failure));
  }
  if (!replaced) inserter.LeaveInClipboard(text);
  co_return replaced;
}

}  // namespace PinnedReplaceAction
