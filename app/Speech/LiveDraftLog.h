#pragma once

#include <QtCore/QString>

#include <cstdint>

#include "Speech/LiveDraftModel.h"

// The program log's lines about the live draft.
namespace LiveDraftLog {

QString Started(const QString& session);
QString FirstText(double milliseconds, const QString& text);
QString PublishFailed(std::int32_t count, const QString& failure);
QString Fuse(const LiveDraftModel& model);
QString Counters(const LiveDraftModel& model);

}  // namespace LiveDraftLog
