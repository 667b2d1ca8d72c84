#pragma once

#include <QtCore/QString>

// The folder that holds the running program; the libraries, "Strings" and the lexicons lie in it.
QString ProgramFolder();
