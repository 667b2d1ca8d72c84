/*
 * Passes a yes, no or unanswered choice straight to and from YesNoFile, keeping no copy of it
 * between calls.
 */
#include "Foundation/Stores/NewsletterPreferenceStore.h"

#include "Foundation/YesNoFile.h"

NewsletterPreferenceStore::NewsletterPreferenceStore(QString path) : path_(std::move(path)) {}

std::optional<bool> NewsletterPreferenceStore::get_OptIn() const { return YesNoFile::Read(path_); }

void NewsletterPreferenceStore::set_OptIn(std::optional<bool> optIn) const { YesNoFile::Write(path_, optIn); }
