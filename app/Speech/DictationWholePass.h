#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

// At stop, the core decides whether the whole recording is recognised once more in one pass
// instead of trusting the joined window text; the pass runs within a deadline and the core picks
// the result.
namespace DictationWholePass {

using Recognize = std::function<QString(const std::vector<float>&)>;

// The text and its source ("whole" or "joined"). The pass runs on `passes`; one that fails or
// overruns its deadline only leaves the whole text out of the pick and is left to finish there, so
// the pool's owner waits for it.
QCoro::Task<std::pair<QString, QString>> StopText(QString joined, std::shared_ptr<const std::vector<float>> samples,
                                                 bool overflowed, Recognize recognize,
                                                 std::optional<double> recognitionSpeed,
                                                 std::optional<double> deadlineSeconds, QThreadPool* passes,
                                                 std::stop_token cancellation);

}  // namespace DictationWholePass
