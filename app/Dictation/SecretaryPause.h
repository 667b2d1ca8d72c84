#pragma once

#include <QtCore/QString>

#include <optional>

// The pause after which a secretary dictation releases a piece, read from the dictation settings
// (the stored "dictation-settings.json" text) and the core's default settings.
namespace SecretaryPause {

// Whether the user sees the pause control: "showsSecretaryPauseControl" when it is a truth value,
// true otherwise.
bool IsShown(const QString& settings);
// The number under `key` of a JSON object text; none for anything else.
std::optional<double> Number(const QString& json, const char* key);
// Seconds: the user's "vadSilenceForSecretarySeconds" while the control is shown, else the
// default's. Throws std::logic_error when the defaults lack that number.
double Effective(const QString& settings, const QString& defaults);

}  // namespace SecretaryPause
