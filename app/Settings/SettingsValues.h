#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <cstdint>

class Strings;

// Small value helpers the settings sections share.
namespace SettingsValues {

// The sum of the lengths of all files in the folder and its sub-folders; 0 when it does not
// exist. A folder that cannot be read further counts what was read so far.
std::int64_t FolderBytes(const QString& folder);
// "settings.translation.language." + code, or the code in upper case when there is no such text.
QString LanguageName(const Strings& strings, const QString& code);
// The text of the key made of the downloadable resource's "labelKey" and the suffix (".title",
// ".detail").
QString ResourceLabel(const Strings& strings, const QString& resourceId, const QString& suffix);
// The JSON object a settings text holds; anything else reads as an empty object.
nlohmann::json ObjectOf(const QString& text);
// A whole-number setting: rounded half to even and held in the signed 32-bit range, NaN as 0.
std::int32_t WholeSetting(double value);

}  // namespace SettingsValues
