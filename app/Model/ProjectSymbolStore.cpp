/*
 * Only the constructor, which keeps the defaults store and logo folder.
 */
#include "Model/ProjectSymbolStore.hpp"

ProjectSymbolStore::ProjectSymbolStore(DefaultsStore& defaults, QString logoFolder, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_logoFolder(std::move(logoFolder)) {}
