#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

// Text from the service or from a language model shown in a report view: never markup of its own.
namespace ReportsText {

// The text with every markup character escaped and line breaks kept, and only its https addresses
// made into links.
QString Linked(const QString& text);
// The address a clicked link may open: an absolute https address without user information.
std::optional<QUrl> OpenableLink(const QString& link);

}  // namespace ReportsText
