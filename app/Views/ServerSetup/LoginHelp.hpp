// What to do when a server refused this computer's SSH login: the explanation, the command that
// lets the server accept this computer's key (`ssh-copy-id` with the alias, quoted for the shell
// where needed) in a box with a copy button, and a note on making a key. The wizard's Retry runs
// the check again. GUI thread.
#pragma once

#include <QWidget>

class CommandBox;

class LoginHelp : public QWidget {
    Q_OBJECT
  public:
    explicit LoginHelp(const QString& alias, QWidget* parent = nullptr);

    CommandBox* command() const { return m_command; }

  private:
    CommandBox* m_command;
};
