#pragma once

#include <QtCore/QString>

// Removes a folder with everything inside it, or a file. A symbolic link, at the top or anywhere
// inside, is removed as a link: what it points to is never touched. True when nothing is left at
// `path` (also when nothing was there).
bool RemoveTree(const QString& path);
