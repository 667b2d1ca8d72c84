#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Dictation/DictationRecords.h"
#include "Shell/Dictation/DictationFeedback.h"

class UsageCounters;

// How the program's activities reach its usage counters. Each hook keeps the counters alive and
// counts nothing when there are none.
namespace UsageCounting {

// The usage context of a dictation run: its role, no style preset, the stored translation target
// and the languages the user speaks.
std::function<std::optional<UsageOptions>()> OptionsOfRun(std::function<QString()> role,
                                                          std::function<QString()> target,
                                                          std::function<QStringList()> spokenLanguages);

// One delivered dictation.
std::function<void(const DictatedUsage&)> Dictation(std::shared_ptr<UsageCounters> usage);

// One failed dictation: its reason, spoken language and preset.
std::function<void(const QString&, const QString&, const QString&)> Failure(std::shared_ptr<UsageCounters> usage);

// One hover translation shown: its characters, languages and translation time.
std::function<void(int characters, const QString& source, const QString& target, qint64 milliseconds)> Hover(
    std::shared_ptr<UsageCounters> usage);

// One finished subtitles session: its seconds, characters, languages and translation time.
using SubtitlesCount = std::function<void(double seconds, std::int32_t characters, const QString& source,
                                          const QString& target, double translateMs)>;
SubtitlesCount Subtitles(std::shared_ptr<UsageCounters> usage);

}  // namespace UsageCounting
