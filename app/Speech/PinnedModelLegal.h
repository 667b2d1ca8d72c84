#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

#include "Foundation/PinnedModelManifest.h"

// The attribution texts that the credits need for the recognition and voice-activity models.
namespace PinnedModelLegal {

// The values of the credits text's placeholders of the same names. Without a manifest only the
// converted model's address (the default archive) and the voice-activity source are given.
QMap<QString, QString> AttributionLinks(const std::optional<PinnedModelManifest>& manifest, const QString& language);

// The text with its links to the built-in page of the original model pointed at the manifest's
// own page, when that is an absolute https address; otherwise the text unchanged.
QString WithOriginalLink(const QString& text, const std::optional<PinnedModelManifest>& manifest);

}  // namespace PinnedModelLegal
