#include "Model/Review/ReviewStore.hpp"

ReviewStore::ReviewStore(DefaultsStore& defaults, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_now(std::move(now)) {
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTimeUtc(); };
}
