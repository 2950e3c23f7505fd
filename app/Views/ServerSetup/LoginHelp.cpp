/*
 * Builds a fixed help block for a refused SSH login: a headline, a wrapped explanation, the
 * key-copy command for the given alias in a box with a copy button, and a smaller note on creating
 * a key. Nothing changes after construction.
 */
#include "Views/ServerSetup/LoginHelp.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/ServerSetup/SetupCommands.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/ServerSetup/CommandBox.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

LoginHelp::LoginHelp(const QString& alias, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* headline = new QLabel(tr("This computer couldn't log in"), this);
    headline->setFont(SheetLook::headlineFont());
    column->addWidget(headline);
    auto* explanation = new QLabel(
        tr("The server didn't accept this computer's SSH keys. If you're allowed to add a key, "
           "run this in a terminal, then retry. The terminal may ask for your server password "
           "once."),
        this);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    // SetupCommands builds the command text from the alias; the command accessor exposes this box.
    m_command = new CommandBox(SetupCommands::copyKey(alias), tr("Copy Command"), this);
    column->addWidget(m_command);
    SymbolText* note = secondaryText(
        tr("No key yet? Create one with ssh-keygen -t ed25519. If ssh-copy-id isn't available, "
           "ask whoever manages the server to add your public key."),
        this);
    note->setTextFont(Theme::metadataFont());
    column->addWidget(note);
}
