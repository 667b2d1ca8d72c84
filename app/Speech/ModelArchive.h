#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

#include "Foundation/Cancellation.h"

// Unpacks a recognition model archive (tar + bzip2) into a private staging folder inside the
// target folder, and moves the recogniser's four files out of it into the target folder.
namespace ModelArchive {

// The staging folders' name prefix; each is followed by 8 random hexadecimal digits.
inline constexpr auto kStagingPrefix = ".pelkovox-extract-";

QCoro::Task<> ExtractAsync(QString archive, QString into, CancellationToken cancel = {});
// Only plain files and folders inside `destination` are written: links, absolute paths and ".."
// make the archive unreadable.
QCoro::Task<> UnpackAsync(QString archive, QString destination, CancellationToken cancel = {});
// The folder itself or its first immediate subfolder that holds "tokens.txt".
std::optional<QString> FindModelRoot(const QString& folder);
// Removes staging folders an interrupted extraction left directly inside `folder`; a link of that
// name goes as a link.
void SweepStaging(const QString& folder);
void RemoveQuietly(const QString& folder);

}  // namespace ModelArchive
