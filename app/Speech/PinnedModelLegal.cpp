/*
 * Fills in the credits from the manifest in use, falling back to built-in addresses. Both
 * functions accept a missing manifest: AttributionLinks then gives the two general links, and
 * WithOriginalLink returns its text as it came.
 */
#include "Speech/PinnedModelLegal.h"

#include <QtCore/QUrl>

#include "Foundation/Network/NetworkSettings.h"
#include "Speech/ModelDownload.h"

namespace PinnedModelLegal {

QMap<QString, QString> AttributionLinks(const std::optional<PinnedModelManifest>& manifest, const QString& language) {
  QMap<QString, QString> links;
  // A manifest read from JSON has an empty address where the key was absent.
  links.insert(QStringLiteral("parakeetConverted"), manifest && !manifest->ConvertedUrl.isEmpty()
                                                        ? manifest->ConvertedUrl
                                                        : ModelDownload::Parakeet().Url);
  links.insert(QStringLiteral("sileroSource"), NetworkSettings::VoiceActivitySourcePage());
  if (!manifest) return links;
  links.insert(QStringLiteral("parakeetBuildName"), manifest->Repository);
  links.insert(QStringLiteral("parakeetBuildLicense"), manifest->License);
  // No key is inserted for an absent or empty modification text, so a reader of the map must
  // expect it to be missing.
  if (const auto modification = manifest->ModificationFor(language); modification && !modification->isEmpty()) {
    links.insert(QStringLiteral("parakeetModification"), *modification);
  }
  return links;
}

QString WithOriginalLink(const QString& text, const std::optional<PinnedModelManifest>& manifest) {
  if (!manifest) return text;
  const QUrl original(manifest->OriginalUrl, QUrl::StrictMode);
  // QUrl gives the scheme in lower case, so an address written with "HTTPS" passes too.
  if (!original.isValid() || original.isRelative() || original.scheme() != QStringLiteral("https") ||
      original.host().isEmpty()) {
    return text;
  }
  // Matching the brackets as well limits the change to Markdown link targets: in "[A](A)" only the
  // second A is replaced, and the visible label stays.
  const auto link = [](const QString& address) { return QStringLiteral("](") + address + QStringLiteral(")"); };
  QString replaced = text;
  return replaced.replace(link(NetworkSettings::RecognitionOriginalPage()), link(original.toString(QUrl::FullyEncoded)),
                          Qt::CaseSensitive);
}

}  // namespace PinnedModelLegal
