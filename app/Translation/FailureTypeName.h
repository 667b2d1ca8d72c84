#pragma once

#include <QtCore/QString>

#include <exception>

// The failure's type as written in the code ("SystemFailureException"), for log lines that name
// what failed without its message.
QString FailureTypeName(const std::exception& failure);
