#pragma once

#include <QtCore/QString>

// One place that holds user data: a full path, or the name of a registry value.
struct DataPlace {
  QString Where;
  bool InRegistry = false;

  bool operator==(const DataPlace&) const = default;

  // DataPlace { Where = …, InRegistry = False }
  QString ToString() const;
};
