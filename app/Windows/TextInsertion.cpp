#include "Windows/TextInsertion.h"

QString TextInsertion::Name() const {
  switch (kind_) {
    case Kinds::Inserted: return QStringLiteral("Inserted");
    case Kinds::SentWithoutConfirmation: return QStringLiteral("SentWithoutConfirmation");
    case Kinds::InsertedBlind: return QStringLiteral("InsertedBlind");
    case Kinds::NotATextField: return QStringLiteral("NotATextField");
    case Kinds::BlockedBySecureInput: return QStringLiteral("BlockedBySecureInput");
    case Kinds::ClipboardOnly: return QStringLiteral("ClipboardOnly");
  }
  return {};
}
