#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "Web/InstallProof.h"

namespace InstallProofs {

// A proof for the purpose over the nonce and the signed fields (a null field signs as missing),
// with the program's install key, made on first use. Nothing is kept: the seed is read again and
// wiped once signed. Throws SystemFailureException when the key cannot be had and
// CoreRefusedException when the core names no audience.
InstallProof Make(const QString& purpose, const QString& nonce, const QStringList& fields = {});

}  // namespace InstallProofs
