#pragma once

#include <QtCore/QString>

// The folder that holds the running program; the libraries, "Strings" and the lexicons lie in it.
// When it cannot be determined the call fails with `SystemFailureException` (Refused): guessing a
// folder would load a library or read tables from somewhere else.
QString ProgramFolder();

// The folder of the program that the symbolic link `executableLink` names.
QString ProgramFolderFrom(const QString& executableLink);
