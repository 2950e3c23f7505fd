// The app's own answers to `UserPrompts`: window-modal message boxes over the main window (or
// free-standing ones while it has none). GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "Platform/UserPrompts.hpp"

class MessageBoxPrompts : public QObject, public UserPrompts {
    Q_OBJECT
  public:
    explicit MessageBoxPrompts(QObject* parent = nullptr) : QObject(parent) {}

    // The window the questions belong to; none for free-standing ones.
    void setWindow(QWidget* window) { m_window = window; }

    void confirmAddServer(const QString& alias, std::function<void(bool)> answer) override;
    void confirmRelaunch(std::function<void(bool)> answer) override;

  private:
    void ask(const QString& title, const QString& text, const QString& informative,
             const QString& accept, std::function<void(bool)> answer);

    QPointer<QWidget> m_window;
};
