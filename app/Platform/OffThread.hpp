// Runs blocking work on the global thread pool and hands its result back to a GUI object, and lets
// go of large values there.
#pragma once

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>

#include "Platform/FreedMemory.hpp"

// Runs `work` on the thread pool and calls `done` with its result on `owner`'s thread, from the
// event loop, unless `owner` is gone by then (the work then runs to its end unheard).
template <class Work, class Done>
void runOffThread(QObject* owner, Work work, Done done) {
    using Value = decltype(work());
    auto* watcher = new QFutureWatcher<Value>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                     [watcher, done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         done(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// Destroys `value` on the thread pool: freeing tens of thousands of strings takes a while that the
// GUI thread should not spend. `value` must hold nothing tied to a thread (plain values only).
template <class T>
void releaseOffThread(T value) {
    QThreadPool::globalInstance()->start([held = std::move(value)]() mutable {
        const T gone = std::move(held);
        Q_UNUSED(gone);
    });
}

// As `releaseOffThread`, then hands the freed memory back to the system (`giveBackFreedMemory`):
// for a value of tens of megabytes, such as a large file's rows, that the process would otherwise
// keep once it is gone. Both wait for the event loop's next turn, so that what the caller frees
// with it (the rest of a page that closes) is given back too.
template <class T>
void releaseOffThreadAndGiveBack(T value) {
    auto held = std::make_shared<std::optional<T>>(std::move(value));
    auto release = [held]() mutable {
        QThreadPool::globalInstance()->start([held = std::move(held)]() mutable {
            held.reset();
            giveBackFreedMemory();
        });
    };
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, release, Qt::QueuedConnection);
    else
        release();
}
