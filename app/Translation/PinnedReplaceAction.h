#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <optional>

#include "Translation/PinnedSource.h"

// Puts a new text in place of the pinned text in the field it came from, but only while that field
// still holds the same text selected; otherwise leaves the new text on the clipboard.
namespace PinnedReplaceAction {

// True when the text was replaced; false when it was left on the clipboard. A clipboard that cannot
// be written faults the task. `clipboardNotGivenBack` runs when a copy or a paste on the way could not
// give the user's clipboard content back. UI thread.
QCoro::Task<bool> Run(QString text, std::optional<PinnedSource> source, std::function<void()> clipboardNotGivenBack);

}  // namespace PinnedReplaceAction
