#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The segments of a relative path that names something inside the folder it is joined to, with
// "/" and "\" both taken as separators. None when the path could lead elsewhere: an empty, "." or
// ".." segment (which covers absolute forms) or a colon (which covers drive forms).
std::optional<QStringList> ContainedSegments(const QString& relative);
// A name that stands as exactly one such segment: a file or folder directly inside.
bool IsContainedSegment(const QString& name);
