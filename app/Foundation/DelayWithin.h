#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

// `co_await DelayWithin(owner, ms)`: resumes after `ms` milliseconds on the owner's thread, unless
// the owner is destroyed first. Then the waiting coroutine is never resumed, so a task of an
// object that is gone (the program shutting down mid-insertion) never touches it again.
QCoro::Task<> DelayWithin(QObject* owner, int milliseconds);
