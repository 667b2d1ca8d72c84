#pragma once

#include <QtCore/QString>

#include <cstdio>

// The "--out" file of a mode that writes its report line by line: `path` created or emptied and
// found to take a byte, which a full disk or a device that refuses writes does not, before the
// mode changes anything. Answers the open file, or none with the reason's errno in `error`.
std::FILE* OpenReportFile(const QString& path, int& error);
