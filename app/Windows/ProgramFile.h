#pragma once

#include <QtCore/QString>

// The running program's own file as the system names it; empty when the system cannot tell.
QString ProgramFilePath();
