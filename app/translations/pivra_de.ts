<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>ActionFailure</name>
    <message>
        <source>The server’s answer could not be read. Try again; if this keeps happening, open Doctor for the server and update Pivra there.</source>
        <translation>Die Antwort des Servers konnte nicht gelesen werden. Versuchen Sie es erneut; passiert das weiterhin, öffnen Sie die Diagnose des Servers und aktualisieren Sie Pivra dort.</translation>
    </message>
    <message>
        <source>The name is too long. Choose a shorter name and try again.</source>
        <translation>Der Name ist zu lang. Wählen Sie einen kürzeren Namen und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The text is too long. Shorten it and try again.</source>
        <translation>Der Text ist zu lang. Kürzen Sie ihn und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The text holds a character that cannot be used here. Remove it and try again.</source>
        <translation>Der Text enthält ein Zeichen, das hier nicht verwendet werden kann. Entfernen Sie es und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The server did not accept this request. Open Doctor for the server and update Pivra there, then try again.</source>
        <translation>Der Server hat diese Anfrage nicht angenommen. Öffnen Sie die Diagnose des Servers, aktualisieren Sie Pivra dort und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The server runs an older Pivra that cannot do this. Open Doctor for the server and update Pivra there, then try again.</source>
        <translation>Auf dem Server läuft eine ältere Version von Pivra, die das nicht kann. Öffnen Sie die Diagnose des Servers, aktualisieren Sie Pivra dort und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>This session no longer exists on the server. It may have been removed from another window.</source>
        <translation>Diese Sitzung gibt es auf dem Server nicht mehr. Vielleicht wurde sie in einem anderen Fenster entfernt.</translation>
    </message>
    <message>
        <source>The server took too long to answer. Check its connection and try again.</source>
        <translation>Der Server hat zu lange nicht geantwortet. Prüfen Sie die Verbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Something went wrong on the server. Try again; if this keeps happening, open Doctor for the server.</source>
        <translation>Auf dem Server ist ein Fehler aufgetreten. Versuchen Sie es erneut; passiert das weiterhin, öffnen Sie die Diagnose des Servers.</translation>
    </message>
</context>
<context>
    <name>AgentPresetEditor</name>
    <message>
        <source>New Agent</source>
        <translation>Neuer Agent</translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <extracomment>Name of a duplicated agent</extracomment>
        <translation>%1 Kopie</translation>
    </message>
    <message>
        <source>The default agent is now %1.</source>
        <translation>Der Standard-Agent ist jetzt %1.</translation>
    </message>
</context>
<context>
    <name>AgentPresetGrid</name>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
</context>
<context>
    <name>AgentsSettingsPane</name>
    <message>
        <source>Argument %1</source>
        <translation>Argument %1</translation>
    </message>
    <message>
        <source>Remove argument %1</source>
        <translation>Argument %1 entfernen</translation>
    </message>
    <message>
        <source>Move argument up</source>
        <translation>Argument nach oben verschieben</translation>
    </message>
    <message>
        <source>Move argument %1 up</source>
        <translation>Argument %1 nach oben verschieben</translation>
    </message>
    <message>
        <source>Agents Settings</source>
        <translation>Agenten-Einstellungen</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agenten</translation>
    </message>
    <message>
        <source>Add agent</source>
        <translation>Agent hinzufügen</translation>
    </message>
    <message>
        <source>Delete selected agent</source>
        <translation>Ausgewählten Agenten löschen</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Argumente</translation>
    </message>
    <message>
        <source>Each row is passed as exactly one argument, in the order shown. Spaces do not require quotes.</source>
        <translation>Jede Zeile wird als genau ein Argument übergeben, in der angezeigten Reihenfolge. Leerzeichen brauchen keine Anführungszeichen.</translation>
    </message>
    <message>
        <source>Add Argument</source>
        <translation>Argument hinzufügen</translation>
    </message>
    <message>
        <source>Select an agent to edit its command and arguments.</source>
        <translation>Wählen Sie einen Agenten, um seinen Befehl und seine Argumente zu bearbeiten.</translation>
    </message>
    <message>
        <source>Changes apply to new sessions. At least one preset must remain. Restoring resets the five built-ins and preserves custom agents.</source>
        <translation>Änderungen gelten für neue Sitzungen. Mindestens eine Vorlage muss bleiben. Das Wiederherstellen setzt die fünf mitgelieferten Agenten zurück und behält eigene Agenten.</translation>
    </message>
    <message>
        <source>Restore Built-ins…</source>
        <translation>Mitgelieferte wiederherstellen…</translation>
    </message>
    <message>
        <source>Default agent notice</source>
        <translation type="vanished">Hinweis zum Standard-Agenten</translation>
    </message>
    <message>
        <source>Untitled agent</source>
        <translation>Unbenannter Agent</translation>
    </message>
    <message>
        <source>Daemon’s default shell</source>
        <translation>Standard-Shell des Daemons</translation>
    </message>
    <message>
        <source>An empty command starts the daemon’s default shell.</source>
        <translation>Ein leerer Befehl startet die Standard-Shell des Daemons.</translation>
    </message>
    <message>
        <source>Enter one executable name or path. Arguments are separate strings below; shell syntax is not parsed.</source>
        <translation>Geben Sie einen Programmnamen oder -pfad ein. Argumente stehen einzeln darunter; Shell-Syntax wird nicht ausgewertet.</translation>
    </message>
    <message>
        <source>Restore the built-in agents?</source>
        <translation>Mitgelieferte Agenten wiederherstellen?</translation>
    </message>
    <message>
        <source>Edits to built-in names, commands, and arguments will be reset.</source>
        <translation>Änderungen an Namen, Befehlen und Argumenten der mitgelieferten Agenten werden zurückgesetzt.</translation>
    </message>
    <message>
        <source>Restore Built-ins</source>
        <translation>Mitgelieferte wiederherstellen</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Pivra runs in the background</source>
        <translation>Pivra läuft im Hintergrund</translation>
    </message>
    <message>
        <source>Your sessions keep running after you quit Pivra, and its daemon starts when you log in. To turn this off, open Settings → Background.</source>
        <translation>Ihre Sitzungen laufen weiter, wenn Sie Pivra beenden, und sein Daemon startet bei der Anmeldung. Um das abzuschalten, öffnen Sie Einstellungen → Hintergrund.</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>System</source>
        <translation>Systemsprache</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>%1 is done</source>
        <translation>%1 ist fertig</translation>
    </message>
    <message>
        <source>%1 needs your input</source>
        <translation>%1 benötigt Ihre Eingabe</translation>
    </message>
</context>
<context>
    <name>AssessmentStrip</name>
    <message>
        <source>Assess This Change</source>
        <translation>Diese Änderung bewerten</translation>
    </message>
    <message>
        <source>File Assessment</source>
        <translation>Bewertung der Datei</translation>
    </message>
</context>
<context>
    <name>AssessmentView</name>
    <message>
        <source>On this computer; nothing leaves it.</source>
        <translation>Auf diesem Computer; nichts verlässt ihn.</translation>
    </message>
    <message>
        <source>Sent to the model server at %1.</source>
        <translation>Wird an den Modellserver auf %1 gesendet.</translation>
    </message>
    <message>
        <source>The local model can be wrong; the diff is what counts.</source>
        <translation>Das lokale Modell kann sich irren; maßgeblich ist der Diff.</translation>
    </message>
    <message>
        <source>Assessing…</source>
        <translation>Wird bewertet…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Assessment Summary</source>
        <translation type="vanished">Zusammenfassung der Bewertung</translation>
    </message>
    <message>
        <source>Again</source>
        <translation>Erneut</translation>
    </message>
    <message>
        <source>Assess again</source>
        <translation>Erneut bewerten</translation>
    </message>
    <message>
        <source>Could go wrong</source>
        <translation>Könnte schiefgehen</translation>
    </message>
    <message>
        <source>Check before keeping it</source>
        <translation>Vor dem Übernehmen prüfen</translation>
    </message>
    <message>
        <source>Start with</source>
        <translation>Beginnen mit</translation>
    </message>
</context>
<context>
    <name>BackgroundDaemon</name>
    <message>
        <source>Not running in background</source>
        <translation>Läuft nicht im Hintergrund</translation>
    </message>
    <message>
        <source>Running in background</source>
        <translation>Läuft im Hintergrund</translation>
    </message>
    <message>
        <source>Needs approval in system settings → Login Items</source>
        <translation>Muss in den Systemeinstellungen → Anmeldeobjekte erlaubt werden</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>The app folder&apos;s path holds control characters.</source>
        <translation>Der Pfad des App-Ordners enthält Steuerzeichen.</translation>
    </message>
    <message>
        <source>systemctl ended with status %1</source>
        <translation>systemctl wurde mit Status %1 beendet</translation>
    </message>
    <message>
        <source>pivrad is missing from the app folder.</source>
        <translation>pivrad fehlt im App-Ordner.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>Der Ordner %1 konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Reloading the user units failed</source>
        <translation>Die Benutzer-Units konnten nicht neu geladen werden</translation>
    </message>
    <message>
        <source>Enabling the login service failed</source>
        <translation>Der Anmeldedienst konnte nicht aktiviert werden</translation>
    </message>
    <message>
        <source>Disabling the login service failed</source>
        <translation>Der Anmeldedienst konnte nicht deaktiviert werden</translation>
    </message>
    <message>
        <source>Not available on this system</source>
        <translation>Auf diesem System nicht verfügbar</translation>
    </message>
    <message>
        <source>Running in the background isn&apos;t available on this system: it runs no systemd user manager. Pivra starts the daemon itself while it runs.</source>
        <translation>Die Ausführung im Hintergrund ist auf diesem System nicht verfügbar: Dort läuft kein systemd-Benutzerdienst. Pivra startet den Daemon selbst, solange es läuft.</translation>
    </message>
</context>
<context>
    <name>BackgroundSettingsPane</name>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Login service</source>
        <translation>Anmeldedienst</translation>
    </message>
    <message>
        <source>Registration starts the daemon at login. Quitting Pivra leaves running sessions attached to the daemon. After a daemon restart, Claude Code, Codex, Gemini CLI and opencode continue their conversations, and shells keep their output and start again in their last folder.</source>
        <translation>Die Registrierung startet den Daemon bei der Anmeldung. Wenn Sie Pivra beenden, bleiben laufende Sitzungen mit dem Daemon verbunden. Nach einem Neustart des Daemons setzen Claude Code, Codex, Gemini CLI und opencode ihre Unterhaltungen fort, und Shells behalten ihre Ausgabe und starten wieder in ihrem letzten Ordner.</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Registrierung</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Startet</translation>
    </message>
    <message>
        <source>Background registration unavailable</source>
        <translation>Registrierung im Hintergrund nicht verfügbar</translation>
    </message>
    <message>
        <source>Reinstall a complete Pivra app to restore its login service.</source>
        <translation>Installieren Sie Pivra vollständig neu, um den Anmeldedienst wiederherzustellen.</translation>
    </message>
    <message>
        <source>Copy Diagnostics</source>
        <translation>Diagnosedaten kopieren</translation>
    </message>
    <message>
        <source>Local daemon</source>
        <translation>Lokaler Daemon</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Local daemon unavailable</source>
        <translation>Lokaler Daemon nicht verfügbar</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>This copy of Pivra runs from a build folder, so it doesn&apos;t register its background service by itself.</source>
        <translation>Diese Kopie von Pivra läuft aus einem Build-Ordner und registriert ihren Hintergrunddienst daher nicht von selbst.</translation>
    </message>
    <message>
        <source>This copy of Pivra runs from a temporary folder, so it doesn&apos;t register its background service by itself.</source>
        <translation>Diese Kopie von Pivra läuft aus einem temporären Ordner und registriert ihren Hintergrunddienst daher nicht von selbst.</translation>
    </message>
    <message>
        <source>Unregister</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Run in background</source>
        <translation>Im Hintergrund ausführen</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>BranchLabel</name>
    <message>
        <source>Git branch %1, in a worktree of its own</source>
        <translation>Git-Branch %1, in einem eigenen Worktree</translation>
    </message>
    <message>
        <source>Git branch: %1</source>
        <translation>Git-Branch: %1</translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <source>In progress</source>
        <translation>Läuft</translation>
    </message>
</context>
<context>
    <name>CLIToolInstaller</name>
    <message>
        <source>An unrelated file already exists at %1. Move it manually before installing Pivra.</source>
        <translation>Unter %1 liegt bereits eine fremde Datei. Verschieben Sie sie von Hand, bevor Sie Pivra installieren.</translation>
    </message>
    <message>
        <source>The bundled command line helper is missing. Reinstall a complete Pivra app.</source>
        <translation>Das mitgelieferte Befehlszeilenwerkzeug fehlt. Installieren Sie eine vollständige Pivra-App neu.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>Der Ordner %1 konnte nicht erstellt werden.</translation>
    </message>
</context>
<context>
    <name>ChangeAssessor</name>
    <message>
        <source>en</source>
        <comment>the code of this translation&apos;s language: de, es or fr</comment>
        <translation>de</translation>
    </message>
</context>
<context>
    <name>ChangesBrowser</name>
    <message>
        <source>Changes Browser</source>
        <translation>Änderungsansicht</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Wählen Sie eine Datei aus</translation>
    </message>
    <message>
        <source>Changes Toolbar</source>
        <translation>Änderungen-Werkzeugleiste</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Side by side or unified</source>
        <translation>Nebeneinander oder zusammengeführt</translation>
    </message>
    <message>
        <source>Side by Side</source>
        <translation>Nebeneinander</translation>
    </message>
    <message>
        <source>Unified</source>
        <translation>Zusammengeführt</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Changed Files</source>
        <translation>Geänderte Dateien</translation>
    </message>
    <message>
        <source>No Changes</source>
        <translation>Keine Änderungen</translation>
    </message>
    <message>
        <source>Nothing uncommitted.</source>
        <translation>Es gibt keine nicht committeten Änderungen.</translation>
    </message>
    <message>
        <source>Nothing changed since %1.</source>
        <translation>Seit %1 hat sich nichts geändert.</translation>
    </message>
    <message>
        <source>No Changes to Show</source>
        <translation>Keine Änderungen zum Anzeigen</translation>
    </message>
</context>
<context>
    <name>ChangesBrowserModel</name>
    <message>
        <source>Changes – %1</source>
        <translation>Änderungen – %1</translation>
    </message>
    <message>
        <source>Not connected to %1</source>
        <translation>Nicht mit %1 verbunden</translation>
    </message>
    <message>
        <source>Uncommitted</source>
        <translation>Nicht committet</translation>
    </message>
    <message>
        <source>Since %1</source>
        <translation>Seit %1</translation>
    </message>
    <message>
        <source>%1 · %2 of %3 viewed</source>
        <translation>%1 · %2 von %3 angesehen</translation>
    </message>
</context>
<context>
    <name>ChangesTreeModel</name>
    <message>
        <source>Overview</source>
        <translation>Überblick</translation>
    </message>
    <message>
        <source>Viewed. Click to mark as not viewed</source>
        <translation>Angesehen. Klicken, um als nicht angesehen zu markieren</translation>
    </message>
    <message>
        <source>Changed since you viewed it. Click to mark as viewed again</source>
        <translation>Seit dem Ansehen geändert. Klicken, um erneut als angesehen zu markieren</translation>
    </message>
    <message>
        <source>Mark as viewed</source>
        <translation>Als angesehen markieren</translation>
    </message>
    <message>
        <source>Git&apos;s diff of this file was cut short, so a later change could go unseen: it can&apos;t be marked as viewed</source>
        <translation>Gits Diff dieser Datei wurde gekürzt, eine spätere Änderung könnte unbemerkt bleiben: Sie kann nicht als angesehen markiert werden</translation>
    </message>
    <message>
        <source>Viewed</source>
        <translation>Angesehen</translation>
    </message>
    <message>
        <source>Not viewed</source>
        <translation>Nicht angesehen</translation>
    </message>
    <message numerus="yes">
        <source>Overview, %n worth a look</source>
        <translation>
            <numerusform>Überblick, %n sehenswerter Punkt</numerusform>
            <numerusform>Überblick, %n sehenswerte Punkte</numerusform>
        </translation>
    </message>
    <message>
        <source>All files viewed</source>
        <translation>Alle Dateien angesehen</translation>
    </message>
</context>
<context>
    <name>ChangesView</name>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Open in Window</source>
        <translation>In Fenster öffnen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Changed files</source>
        <translation>Geänderte Dateien</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Wählen Sie eine Datei aus</translation>
    </message>
    <message>
        <source>Uncommitted</source>
        <translation>Nicht committet</translation>
    </message>
    <message>
        <source>Since %1</source>
        <translation>Seit %1</translation>
    </message>
    <message>
        <source>No Changes</source>
        <translation>Keine Änderungen</translation>
    </message>
    <message>
        <source>Nothing uncommitted.</source>
        <translation>Es gibt keine nicht committeten Änderungen.</translation>
    </message>
    <message>
        <source>Nothing changed since %1.</source>
        <translation>Seit %1 hat sich nichts geändert.</translation>
    </message>
    <message>
        <source>No Changes to Show</source>
        <translation>Keine Änderungen zum Anzeigen</translation>
    </message>
</context>
<context>
    <name>ChangesWindow</name>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbinden …</translation>
    </message>
    <message>
        <source>Can&apos;t Reach %1</source>
        <translation>%1 nicht erreichbar</translation>
    </message>
    <message>
        <source>This session no longer exists, so its comments cannot be sent. They stay here until you close this window: copy them to keep them.</source>
        <translation>Diese Sitzung gibt es nicht mehr, daher können ihre Kommentare nicht gesendet werden. Sie bleiben hier, bis Sie dieses Fenster schließen: Kopieren Sie sie, um sie zu behalten.</translation>
    </message>
    <message>
        <source>This session no longer exists, and no comments are left here. You can close this window.</source>
        <translation>Diese Sitzung gibt es nicht mehr, und hier sind keine Kommentare mehr. Sie können dieses Fenster schließen.</translation>
    </message>
</context>
<context>
    <name>CheckListPage</name>
    <message>
        <source>Pivra checks access and its background service. If something needs your attention, you can fix it here.</source>
        <translation>Pivra prüft den Zugang und seinen Hintergrunddienst. Wenn etwas Ihre Aufmerksamkeit braucht, können Sie es hier beheben.</translation>
    </message>
    <message>
        <source>Technical Details</source>
        <translation>Technische Details</translation>
    </message>
    <message>
        <source>Copy Details</source>
        <translation>Details kopieren</translation>
    </message>
    <message>
        <source>Saved in your sidebar. You can reconnect later.</source>
        <translation>In Ihrer Seitenleiste gespeichert. Sie können sich später erneut verbinden.</translation>
    </message>
    <message>
        <source>Connecting to %1</source>
        <translation>Verbindung mit %1</translation>
    </message>
    <message>
        <source>The server didn&apos;t respond. Check its address, your network or VPN, and whether it&apos;s running.</source>
        <translation>Der Server hat nicht geantwortet. Prüfen Sie seine Adresse, Ihr Netzwerk oder VPN und ob er läuft.</translation>
    </message>
    <message>
        <source>Trust and Continue</source>
        <translation>Vertrauen und fortfahren</translation>
    </message>
    <message>
        <source>Copy Line</source>
        <translation>Zeile kopieren</translation>
    </message>
</context>
<context>
    <name>CheckingLabel</name>
    <message>
        <source>Checking for changes…</source>
        <translation>Suche nach Änderungen…</translation>
    </message>
</context>
<context>
    <name>ClaudeLogin</name>
    <message>
        <source>Claude Code uses an API key, which has no subscription limits.</source>
        <translation>Claude Code nutzt einen API-Schlüssel, für den es keine Abo-Limits gibt.</translation>
    </message>
    <message>
        <source>Pivra may not read Claude Code&apos;s login. Turn usage on again and allow access when your keyring asks.</source>
        <translation>Pivra darf die Anmeldung von Claude Code nicht lesen. Schalten Sie die Nutzung wieder ein und erlauben Sie den Zugriff, wenn Ihr Schlüsselbund danach fragt.</translation>
    </message>
    <message>
        <source>Claude Code&apos;s login expired. Using Claude Code renews it.</source>
        <translation>Die Anmeldung von Claude Code ist abgelaufen. Sie wird erneuert, sobald Sie Claude Code verwenden.</translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t logged in on this computer.</source>
        <translation>Claude Code ist auf diesem Computer nicht angemeldet.</translation>
    </message>
    <message>
        <source>Claude Code&apos;s stored login holds characters Pivra can&apos;t send. Log in to Claude Code again.</source>
        <translation>Die gespeicherte Anmeldung von Claude Code enthält Zeichen, die Pivra nicht senden kann. Melden Sie sich erneut bei Claude Code an.</translation>
    </message>
</context>
<context>
    <name>ClaudeUsage</name>
    <message>
        <source>Couldn&apos;t reach Anthropic.</source>
        <translation>Anthropic ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Anthropic&apos;s answer has changed; usage can&apos;t be shown.</source>
        <translation>Die Antwort von Anthropic hat sich geändert; die Nutzung kann nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>Anthropic didn&apos;t return usage.</source>
        <translation>Anthropic hat keine Nutzung geliefert.</translation>
    </message>
    <message>
        <source>Anthropic didn&apos;t answer in time.</source>
        <translation>Anthropic hat nicht rechtzeitig geantwortet.</translation>
    </message>
</context>
<context>
    <name>CodexUsage</name>
    <message>
        <source>Codex hasn&apos;t reported its limits yet.</source>
        <translation>Codex hat seine Limits noch nicht gemeldet.</translation>
    </message>
</context>
<context>
    <name>CommandLineSettingsPane</name>
    <message>
        <source>Command Line</source>
        <translation>Befehlszeile</translation>
    </message>
    <message>
        <source>Command line tool</source>
        <translation>Befehlszeilenwerkzeug</translation>
    </message>
    <message>
        <source>The symlink points into the Pivra app folder. Moving or deleting Pivra requires repairing the link.</source>
        <translation>Der symbolische Link zeigt in den App-Ordner von Pivra. Wenn Sie Pivra verschieben oder löschen, muss der Link repariert werden.</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Existing destination</source>
        <translation type="vanished">Vorhandenes Ziel</translation>
    </message>
    <message>
        <source>Pivra will not replace this file. Move it manually before installing.</source>
        <translation>Pivra ersetzt diese Datei nicht. Verschieben Sie sie vor der Installation selbst.</translation>
    </message>
    <message>
        <source>Manual installation</source>
        <translation>Manuelle Installation</translation>
    </message>
    <message>
        <source>This command creates a missing link and refuses to overwrite an existing file. Use Repair Symlink above for a previous Pivra link.</source>
        <translation>Dieser Befehl erstellt einen fehlenden Link und überschreibt keine vorhandene Datei. Für einen früheren Pivra-Link verwenden Sie oben „Symlink reparieren“.</translation>
    </message>
    <message>
        <source>Copy Installation Command</source>
        <translation>Installationsbefehl kopieren</translation>
    </message>
    <message>
        <source>Shell PATH</source>
        <translation>PATH der Shell</translation>
    </message>
    <message>
        <source>Add this line to your shell configuration, then open a new terminal window.</source>
        <translation>Fügen Sie diese Zeile Ihrer Shell-Konfiguration hinzu und öffnen Sie dann ein neues Terminalfenster.</translation>
    </message>
    <message>
        <source>Add ~/.local/bin to your shell’s PATH to run pivra from any directory.</source>
        <translation>Fügen Sie ~/.local/bin dem PATH Ihrer Shell hinzu, um pivra aus jedem Ordner auszuführen.</translation>
    </message>
    <message>
        <source>PATH line</source>
        <translation type="vanished">PATH-Zeile</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Fehlt</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installiert</translation>
    </message>
    <message>
        <source>Different executable</source>
        <translation>Anderes Programm</translation>
    </message>
    <message>
        <source>Existing destination: %1</source>
        <translation>Vorhandenes Ziel: %1</translation>
    </message>
    <message>
        <source>Install Symlink</source>
        <translation>Symlink installieren</translation>
    </message>
    <message>
        <source>Repair Symlink</source>
        <translation>Symlink reparieren</translation>
    </message>
</context>
<context>
    <name>CommentComposer</name>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Comment %1 for the agent</source>
        <translation>Kommentar für den Agenten (%1)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Add Comment</source>
        <translation>Kommentar hinzufügen</translation>
    </message>
    <message>
        <source>Its line changed: pick a line again to add this comment</source>
        <translation>Die Zeile dieses Kommentars hat sich geändert: Wählen Sie erneut eine Zeile, um ihn hinzuzufügen</translation>
    </message>
    <message>
        <source>Its lines changed: pick the lines again to add this comment</source>
        <translation>Die Zeilen dieses Kommentars haben sich geändert: Wählen Sie die Zeilen erneut, um ihn hinzuzufügen</translation>
    </message>
</context>
<context>
    <name>CommentNote</name>
    <message>
        <source>Comment</source>
        <translation type="vanished">Kommentar</translation>
    </message>
    <message>
        <source>Remove this comment</source>
        <translation>Diesen Kommentar entfernen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>CompanionTerminal</name>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Hide Terminal</source>
        <translation>Terminal ausblenden</translation>
    </message>
    <message>
        <source>Companion Shell</source>
        <translation>Begleit-Shell</translation>
    </message>
</context>
<context>
    <name>ConnectionCheck</name>
    <message>
        <source>Reach server</source>
        <translation>Server erreichen</translation>
    </message>
    <message>
        <source>Verify server identity</source>
        <translation>Identität des Servers prüfen</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Check background service</source>
        <translation>Hintergrunddienst prüfen</translation>
    </message>
    <message>
        <source>Connect to sessions</source>
        <translation>Mit Sitzungen verbinden</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>Braucht Aufmerksamkeit</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Not connected yet.</source>
        <translation>Noch nicht verbunden.</translation>
    </message>
</context>
<context>
    <name>ConnectionLabel</name>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Connection failed: %1</source>
        <translation>Verbindung fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>New Session</source>
        <translation>Neue Sitzung</translation>
    </message>
    <message>
        <source>Select a session</source>
        <translation>Wählen Sie eine Sitzung</translation>
    </message>
    <message>
        <source>Pick a session in the sidebar, or start a new one.</source>
        <translation>Wählen Sie eine Sitzung in der Seitenleiste aus oder starten Sie eine neue.</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Neue Sitzung…</translation>
    </message>
    <message>
        <source>Pivra</source>
        <translation>Pivra</translation>
    </message>
    <message>
        <source>Branch %1 and its commits stay.</source>
        <translation>Branch %1 und seine Commits bleiben erhalten.</translation>
    </message>
    <message>
        <source>Its branch and commits stay.</source>
        <translation>Ihr Branch und ihre Commits bleiben erhalten.</translation>
    </message>
    <message>
        <source>The worktree at %1 has uncommitted changes or new files, which deleting it throws away. %2</source>
        <translation>Der Worktree unter %1 enthält nicht committete Änderungen oder neue Dateien, die beim Löschen verloren gehen. %2</translation>
    </message>
    <message>
        <source>Its worktree at %1 can be deleted too. %2</source>
        <translation>Ihr Worktree unter %1 kann ebenfalls gelöscht werden. %2</translation>
    </message>
    <message>
        <source>Delete Worktree Anyway</source>
        <translation>Worktree trotzdem löschen</translation>
    </message>
    <message>
        <source>Remove Session and Worktree</source>
        <translation>Sitzung und Worktree entfernen</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>%1 entfernen?</translation>
    </message>
    <message>
        <source>Remove Session Only</source>
        <translation>Nur Sitzung entfernen</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the session</source>
        <translation>Die Sitzung konnte nicht entfernt werden</translation>
    </message>
</context>
<context>
    <name>DaemonConnection</name>
    <message>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>Der Server hat nicht innerhalb von %1 Sekunden geantwortet.</translation>
    </message>
    <message>
        <source>Couldn&apos;t send the request: the bridge stopped reading it.</source>
        <translation>Die Anfrage konnte nicht gesendet werden: Die Brücke liest sie nicht mehr.</translation>
    </message>
    <message>
        <source>exited with status %1</source>
        <translation>mit Status %1 beendet</translation>
    </message>
    <message>
        <source>Connection closed.</source>
        <translation>Verbindung geschlossen.</translation>
    </message>
    <message>
        <source>pivrad is missing from the app bundle.</source>
        <translation>pivrad fehlt im App-Paket.</translation>
    </message>
    <message>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>Der SSH-Host „%1“ kann nicht verwendet werden: Ein Host darf nicht mit „-“ beginnen und keine Leerzeichen oder Steuerzeichen enthalten.</translation>
    </message>
</context>
<context>
    <name>DaemonErrorText</name>
    <message>
        <source>“%1” isn&apos;t on the PATH of your login shell. Check that a new terminal window finds it.</source>
        <translation>„%1“ ist nicht im PATH Ihrer Login-Shell. Prüfen Sie, ob ein neues Terminalfenster es findet.</translation>
    </message>
    <message>
        <source>Git isn&apos;t installed on this host.</source>
        <translation>Git ist auf diesem Host nicht installiert.</translation>
    </message>
    <message>
        <source>This isn&apos;t a Git repository.</source>
        <translation>Dies ist kein Git-Repository.</translation>
    </message>
    <message>
        <source>The change was made but could not be saved.</source>
        <translation>Die Änderung wurde vorgenommen, konnte aber nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The session is still running.</source>
        <translation>Die Sitzung läuft noch.</translation>
    </message>
    <message>
        <source>Another session is still working in this worktree.</source>
        <translation>In diesem Worktree arbeitet noch eine andere Sitzung.</translation>
    </message>
    <message>
        <source>Sessions are still running in this task.</source>
        <translation>In dieser Aufgabe laufen noch Sitzungen.</translation>
    </message>
    <message>
        <source>The task has uncommitted changes. Confirm to throw them away.</source>
        <translation>Die Aufgabe hat nicht committete Änderungen. Bestätigen Sie, um sie zu verwerfen.</translation>
    </message>
    <message>
        <source>The worktree has uncommitted changes.</source>
        <translation>Der Worktree hat nicht committete Änderungen.</translation>
    </message>
    <message>
        <source>The branch name is empty.</source>
        <translation>Der Branch-Name ist leer.</translation>
    </message>
    <message>
        <source>Use a folder name without slashes.</source>
        <translation>Verwenden Sie einen Ordnernamen ohne Schrägstriche.</translation>
    </message>
    <message>
        <source>This user can&apos;t create folders in %1.</source>
        <translation>Dieser Benutzer kann in %1 keine Ordner anlegen.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t exist.</source>
        <translation>%1 existiert nicht.</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>Die Datei ist zu groß.</translation>
    </message>
    <message>
        <source>This session no longer exists.</source>
        <translation>Diese Sitzung gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>The background service didn&apos;t finish in time.</source>
        <translation>Der Hintergrunddienst ist nicht rechtzeitig fertig geworden.</translation>
    </message>
    <message>
        <source>The background service on this host is too old for this. Update it.</source>
        <translation>Der Hintergrunddienst auf diesem Host ist dafür zu alt. Aktualisieren Sie ihn.</translation>
    </message>
    <message>
        <source>The background service didn&apos;t come up on %1.</source>
        <translation>Der Hintergrunddienst ist auf %1 nicht gestartet.</translation>
    </message>
    <message>
        <source>A file that is not a socket stands at %1.</source>
        <translation>An %1 steht eine Datei, die kein Socket ist.</translation>
    </message>
    <message>
        <source>Another pivrad (process %1) serves the sessions saved in %2, but not on %3.</source>
        <translation>Ein anderer pivrad (Prozess %1) bedient die in %2 gespeicherten Sitzungen, aber nicht auf %3.</translation>
    </message>
</context>
<context>
    <name>DaemonRestartPrompt</name>
    <message>
        <source>These sessions will end: %1</source>
        <translation>Diese Sitzungen werden beendet: %1</translation>
    </message>
    <message>
        <source>Restart Daemon</source>
        <translation>Daemon neu starten</translation>
    </message>
    <message numerus="yes">
        <source>Restart and end %n session(s)</source>
        <translation>
            <numerusform>Neu starten und %n Sitzung beenden</numerusform>
            <numerusform>Neu starten und %n Sitzungen beenden</numerusform>
        </translation>
    </message>
    <message>
        <source>Restart the daemon with the new version?</source>
        <translation>Daemon mit der neuen Version neu starten?</translation>
    </message>
    <message>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation>Das laufende pivrad %1 ist neuer als die Version %2 dieser App.</translation>
    </message>
    <message>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation>pivrad %1 läuft noch von vor dem Update; diese App bringt %2 mit.</translation>
    </message>
    <message>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation>Claude Code, Codex, Gemini CLI und opencode setzen ihre Unterhaltungen nach dem Neustart fort, Shells behalten ihre Ausgabe.</translation>
    </message>
    <message>
        <source>Update pivra on %1 to %2?</source>
        <translation>pivra auf %1 auf Version %2 aktualisieren?</translation>
    </message>
    <message>
        <source>Update and Restart Daemon</source>
        <translation>Aktualisieren und Daemon neu starten</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2.</source>
        <translation>Auf %1 läuft pivrad %2.</translation>
    </message>
    <message>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation>Pivra kopiert pivrad und das Befehlszeilenwerkzeug pivra per SSH nach ~/.local/bin auf %1. Root-Rechte sind dafür nicht nötig.</translation>
    </message>
    <message>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation>Der Daemon startet neu: Claude Code, Codex, Gemini CLI und opencode setzen ihre Unterhaltungen fort, Shells behalten ihre Ausgabe.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>DiffFileListModel</name>
    <message>
        <source>Some diffs are too large to show.</source>
        <translation>Einige Diffs sind zu groß zum Anzeigen.</translation>
    </message>
</context>
<context>
    <name>DiffFileMenu</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager anzeigen</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
</context>
<context>
    <name>DoctorRun</name>
    <message>
        <source>All checks passed</source>
        <translation>Alle Prüfungen bestanden</translation>
    </message>
    <message>
        <source>1 issue needs attention</source>
        <translation>1 Problem braucht Aufmerksamkeit</translation>
    </message>
    <message>
        <source>%1 issues need attention</source>
        <translation>%1 Probleme brauchen Aufmerksamkeit</translation>
    </message>
    <message>
        <source>The server is no longer in the list.</source>
        <translation>Der Server ist nicht mehr in der Liste.</translation>
    </message>
</context>
<context>
    <name>DoctorView</name>
    <message>
        <source>Doctor – %1</source>
        <translation>Diagnose – %1</translation>
    </message>
    <message>
        <source>Doctor</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Bericht kopieren</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>checked %1</source>
        <translation>geprüft um %1</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Run Again</source>
        <translation>Erneut ausführen</translation>
    </message>
    <message>
        <source>Showing results from the previous run.</source>
        <translation>Angezeigt werden die Ergebnisse des vorigen Durchlaufs.</translation>
    </message>
    <message>
        <source>Passed checks (%1)</source>
        <translation>Bestandene Prüfungen (%1)</translation>
    </message>
    <message>
        <source>Running checks…</source>
        <translation>Prüfungen laufen…</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Prüfungen</translation>
    </message>
</context>
<context>
    <name>DropFolder</name>
    <message>
        <source>Could not create %1: %2</source>
        <translation>%1 konnte nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder of its own; it was not used.</source>
        <translation>%1 ist kein eigenständiger Ordner und wurde nicht verwendet.</translation>
    </message>
    <message>
        <source>%1 belongs to another user; it was not used.</source>
        <translation>%1 gehört einem anderen Benutzer und wurde nicht verwendet.</translation>
    </message>
    <message>
        <source>Could not protect %1: %2</source>
        <translation>%1 konnte nicht geschützt werden: %2</translation>
    </message>
    <message>
        <source>There is no private folder for dropped files.</source>
        <translation>Es gibt keinen privaten Ordner für abgelegte Dateien.</translation>
    </message>
    <message>
        <source>Could not create a folder in %1.</source>
        <translation>In %1 konnte kein Ordner erstellt werden.</translation>
    </message>
</context>
<context>
    <name>DropTransfer</name>
    <message>
        <source>Could not copy %1: %2</source>
        <translation>%1 konnte nicht kopiert werden: %2</translation>
    </message>
    <message>
        <source>the folder was not created</source>
        <translation>der Ordner wurde nicht erstellt</translation>
    </message>
    <message>
        <source>Not connected to %1. Try again after it reconnects.</source>
        <translation>Nicht mit %1 verbunden. Versuchen Sie es erneut, sobald die Verbindung wieder steht.</translation>
    </message>
    <message>
        <source>Could not transfer the file: %1</source>
        <translation>Die Datei konnte nicht übertragen werden: %1</translation>
    </message>
    <message>
        <source>Folders can&apos;t be sent to a remote session (%1).</source>
        <translation>Ordner können nicht an eine entfernte Sitzung gesendet werden (%1).</translation>
    </message>
</context>
<context>
    <name>EmptyHostRow</name>
    <message>
        <source>Drag sessions here</source>
        <translation>Sitzungen hierher ziehen</translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation>Noch keine Sitzungen</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Neue Sitzung…</translation>
    </message>
</context>
<context>
    <name>FeedbackBar</name>
    <message>
        <source>Review Comments</source>
        <translation>Review-Kommentare</translation>
    </message>
    <message>
        <source>Show the comments</source>
        <translation>Kommentare anzeigen</translation>
    </message>
    <message>
        <source>Send Error</source>
        <translation>Sendefehler</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Send to Agent</source>
        <translation>An Agenten senden</translation>
    </message>
    <message>
        <source>1 comment on 1 file</source>
        <translation>1 Kommentar zu 1 Datei</translation>
    </message>
    <message numerus="yes">
        <source>%n comments on 1 file</source>
        <translation>
            <numerusform>%n Kommentar zu 1 Datei</numerusform>
            <numerusform>%n Kommentare zu 1 Datei</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n comments on %1 files</source>
        <translation>
            <numerusform>%n Kommentar zu %1 Dateien</numerusform>
            <numerusform>%n Kommentare zu %1 Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Sent to %1</source>
        <translation>An %1 gesendet</translation>
    </message>
    <message>
        <source>The session has ended</source>
        <translation>Die Sitzung ist beendet</translation>
    </message>
    <message>
        <source>Type the comments into %1 as one prompt and send it</source>
        <translation>Die Kommentare als einen Prompt in %1 eingeben und absenden</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Discard All</source>
        <translation>Alle verwerfen</translation>
    </message>
    <message>
        <source>Copy Comments</source>
        <translation>Kommentare kopieren</translation>
    </message>
    <message>
        <source>Put the comments on the clipboard as one prompt</source>
        <translation>Die Kommentare als eine Eingabe in die Zwischenablage legen</translation>
    </message>
    <message>
        <source>Comments copied</source>
        <translation>Kommentare kopiert</translation>
    </message>
    <message>
        <source>Comment removed</source>
        <translation>Kommentar entfernt</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>Code</source>
        <extracomment>Kind of changed file</extracomment>
        <translation>Code</translation>
    </message>
    <message>
        <source>Tests</source>
        <translation>Tests</translation>
    </message>
    <message>
        <source>Dependencies</source>
        <translation>Abhängigkeiten</translation>
    </message>
    <message>
        <source>Build &amp; CI</source>
        <translation>Build &amp; CI</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Dokumentation</translation>
    </message>
    <message>
        <source>Assets</source>
        <translation>Ressourcen</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
</context>
<context>
    <name>FilePage</name>
    <message>
        <source>File Page</source>
        <translation>Dateiseite</translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="vanished">Pfad</translation>
    </message>
    <message>
        <source>Changed since you viewed it</source>
        <translation>Seit dem Ansehen geändert</translation>
    </message>
    <message>
        <source>Viewed</source>
        <translation>Angesehen</translation>
    </message>
    <message>
        <source>Mark as viewed and go to the next file</source>
        <translation>Als angesehen markieren und zur nächsten Datei gehen</translation>
    </message>
</context>
<context>
    <name>FileRow</name>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation>Umbenannt</translation>
    </message>
    <message>
        <source>New, not yet added to git</source>
        <translation>Neu, noch nicht zu git hinzugefügt</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>binary</source>
        <translation>binär</translation>
    </message>
    <message>
        <source>cut</source>
        <translation>gekürzt</translation>
    </message>
    <message>
        <source>not shown</source>
        <translation>nicht angezeigt</translation>
    </message>
    <message>
        <source>Too large to show in full: the patch shows %1 of %2 lines</source>
        <translation>Zu groß, um vollständig angezeigt zu werden: Der Patch zeigt %1 von %2 Zeilen</translation>
    </message>
    <message>
        <source>Too large to show</source>
        <translation>Zu groß zum Anzeigen</translation>
    </message>
    <message>
        <source>Too large to show: %1 lines</source>
        <translation>Zu groß zum Anzeigen: %1 Zeilen</translation>
    </message>
</context>
<context>
    <name>FinishTaskForm</name>
    <message>
        <source>Finish %1</source>
        <translation>%1 abschließen</translation>
    </message>
    <message>
        <source>1 commit</source>
        <translation>1 Commit</translation>
    </message>
    <message>
        <source>%1 commits</source>
        <translation>%1 Commits</translation>
    </message>
    <message>
        <source>No commits in this task yet.</source>
        <translation>Diese Aufgabe hat noch keine Commits.</translation>
    </message>
    <message>
        <source>This task has 1 commit that isn&apos;t in %1 yet.</source>
        <translation>Diese Aufgabe hat 1 Commit, der noch nicht in %1 ist.</translation>
    </message>
    <message>
        <source>This task has %1 commits that aren&apos;t in %2 yet.</source>
        <translation>Diese Aufgabe hat %1 Commits, die noch nicht in %2 sind.</translation>
    </message>
    <message>
        <source>There are also uncommitted changes, which are committed along with the task.</source>
        <translation>Außerdem gibt es nicht committete Änderungen; sie werden mit der Aufgabe committet.</translation>
    </message>
    <message>
        <source>%1 has moved on by 1 commit since the task started.</source>
        <translation>%1 hat seit Beginn der Aufgabe 1 neuen Commit erhalten.</translation>
    </message>
    <message>
        <source>%1 has moved on by %2 commits since the task started.</source>
        <translation>%1 hat seit Beginn der Aufgabe %2 neue Commits erhalten.</translation>
    </message>
    <message>
        <source>The session %1 is still running and will be closed.</source>
        <translation>Die Sitzung %1 läuft noch und wird geschlossen.</translation>
    </message>
    <message>
        <source>%1 sessions are still running and will be closed.</source>
        <translation>%1 Sitzungen laufen noch und werden geschlossen.</translation>
    </message>
    <message>
        <source>Merge into %1</source>
        <translation>In %1 mergen</translation>
    </message>
    <message>
        <source>Brings the task into %1, up to date with the server, pushes %1 and removes the task.</source>
        <translation>Führt die Aufgabe mit dem aktuellen Stand von %1 auf dem Server zusammen, pusht %1 und entfernt die Aufgabe.</translation>
    </message>
    <message>
        <source>Nothing to merge yet – the task has no commits.</source>
        <translation>Noch nichts zu mergen – die Aufgabe hat keine Commits.</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Merge-Request öffnen</translation>
    </message>
    <message>
        <source>Pushes the task and opens a merge request into %1. The task stays open for review fixes.</source>
        <translation>Pusht die Aufgabe und öffnet einen Merge-Request nach %1. Die Aufgabe bleibt für Korrekturen aus dem Review offen.</translation>
    </message>
    <message>
        <source>Nothing to review yet – the task has no commits.</source>
        <translation>Noch nichts zu reviewen – die Aufgabe hat keine Commits.</translation>
    </message>
    <message>
        <source>Set Aside</source>
        <translation>Zurückstellen</translation>
    </message>
    <message>
        <source>Pushes the task&apos;s branch and removes the task. To continue, start a new task named %1.</source>
        <translation>Pusht den Branch der Aufgabe und entfernt die Aufgabe. Um weiterzuarbeiten, starten Sie eine neue Aufgabe namens %1.</translation>
    </message>
    <message>
        <source>Nothing to keep – the task has no commits.</source>
        <translation>Nichts aufzuheben – die Aufgabe hat keine Commits.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>Removes the task and its %1.</source>
        <translation>Entfernt die Aufgabe samt %1.</translation>
    </message>
    <message>
        <source>Removes the task. Nothing was committed, so nothing is lost.</source>
        <translation>Entfernt die Aufgabe. Es wurde nichts committet, also geht nichts verloren.</translation>
    </message>
    <message>
        <source>Throw away the uncommitted changes first.</source>
        <translation>Verwerfen Sie zuerst die nicht committeten Änderungen.</translation>
    </message>
    <message>
        <source>Delete %1 and its %2?</source>
        <translation>%1 samt %2 löschen?</translation>
    </message>
    <message>
        <source>The commits are pushed. There is no glab or gh on the server to open the merge request; open it on the forge&apos;s website.</source>
        <translation>Die Commits sind gepusht. Auf dem Server gibt es weder glab noch gh, um den Merge-Request zu öffnen; öffnen Sie ihn auf der Website Ihres Git-Hosters.</translation>
    </message>
    <message>
        <source>Checking where the task stands…</source>
        <translation>Der Stand der Aufgabe wird geprüft…</translation>
    </message>
    <message>
        <source>Couldn&apos;t check where the task stands: %1</source>
        <translation>Der Stand der Aufgabe konnte nicht geprüft werden: %1</translation>
    </message>
    <message>
        <source>This task is no longer there; it was finished or removed elsewhere.</source>
        <translation>Diese Aufgabe gibt es nicht mehr; sie wurde an anderer Stelle abgeschlossen oder entfernt.</translation>
    </message>
    <message>
        <source>The task changed before it could be finished, so nothing was done. Look at where it stands now and choose again.</source>
        <translation>Die Aufgabe hat sich geändert, bevor sie abgeschlossen werden konnte, daher wurde nichts getan. Sehen Sie sich ihren aktuellen Stand an und wählen Sie erneut.</translation>
    </message>
</context>
<context>
    <name>FinishTaskSheet</name>
    <message>
        <source>The merge request is open. The task stays until it is merged; come back here then.</source>
        <translation>Der Merge-Request ist offen. Die Aufgabe bleibt bestehen, bis er gemergt ist; kommen Sie dann hierher zurück.</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Merge-Request öffnen</translation>
    </message>
    <message>
        <source>Throw away the uncommitted changes instead of committing them</source>
        <translation>Nicht committete Änderungen verwerfen, statt sie zu committen</translation>
    </message>
    <message>
        <source>The commits exist only in this task and can&apos;t be brought back from Pivra.</source>
        <translation>Die Commits gibt es nur in dieser Aufgabe; Pivra kann sie nicht wiederherstellen.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>FolderBrowser</name>
    <message>
        <source>The background service on this computer is from before the last update and can&apos;t list folders yet. After a restart, agents continue their conversations; shells start fresh and keep their output.</source>
        <translation>Der Hintergrunddienst auf diesem Computer stammt von vor dem letzten Update und kann noch keine Ordner auflisten. Nach einem Neustart setzen Agenten ihre Unterhaltungen fort; Shells starten neu und behalten ihre Ausgabe.</translation>
    </message>
    <message>
        <source>%1 runs an older Pivra background service that can&apos;t list folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation>Auf %1 läuft ein älterer Pivra-Hintergrunddienst, der noch keine Ordner auflisten kann. Er startet nach dem Update neu: Agenten setzen ihre Unterhaltungen fort, Shells starten neu und behalten ihre Ausgabe.</translation>
    </message>
    <message>
        <source>%1 runs an older Pivra background service that can&apos;t create folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation>Auf %1 läuft ein älterer Pivra-Hintergrunddienst, der noch keine Ordner erstellen kann. Er startet nach dem Update neu: Agenten setzen ihre Unterhaltungen fort, Shells starten neu und behalten ihre Ausgabe.</translation>
    </message>
    <message numerus="yes">
        <source>%n folders</source>
        <translation>
            <numerusform>%n Ordner</numerusform>
            <numerusform>%n Ordner</numerusform>
        </translation>
    </message>
    <message>
        <source>Showing the first 2,000</source>
        <translation>Die ersten 2.000 werden angezeigt</translation>
    </message>
    <message>
        <source>Choose takes %1</source>
        <translation>„Auswählen“ übernimmt %1</translation>
    </message>
    <message>
        <source>Restarting…</source>
        <translation>Wird neu gestartet…</translation>
    </message>
    <message>
        <source>Restart Background Service</source>
        <translation>Hintergrunddienst neu starten</translation>
    </message>
    <message>
        <source>Updating…</source>
        <translation>Wird aktualisiert…</translation>
    </message>
    <message>
        <source>Update Pivra on %1</source>
        <translation>Pivra auf %1 aktualisieren</translation>
    </message>
    <message>
        <source>Pivra Update Required</source>
        <translation>Pivra-Update erforderlich</translation>
    </message>
    <message>
        <source>Can&apos;t Open Folder</source>
        <translation>Ordner kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
</context>
<context>
    <name>FolderListing</name>
    <message>
        <source>New folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Files in the folder</source>
        <translation>Dateien im Ordner</translation>
    </message>
    <message>
        <source>Git doesn&apos;t track anything in %1 yet, so it shows the folder as one entry. Add it to .gitignore if it shouldn&apos;t be committed.</source>
        <translation>Git verfolgt in %1 noch nichts und zeigt den Ordner deshalb als einen Eintrag. Tragen Sie ihn in .gitignore ein, wenn er nicht committet werden soll.</translation>
    </message>
    <message>
        <source>It holds no files.</source>
        <translation>Er enthält keine Dateien.</translation>
    </message>
    <message>
        <source>It holds %1.</source>
        <translation>Er enthält %1.</translation>
    </message>
    <message>
        <source>The first %1 are listed.</source>
        <translation>Die ersten %1 sind aufgeführt.</translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <source>Choose a Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>On %1</source>
        <translation>Auf %1</translation>
    </message>
    <message>
        <source>Enclosing Folder</source>
        <translation>Übergeordneter Ordner</translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation>Home-Ordner</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Loading folders…</source>
        <translation>Ordner werden geladen…</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Problem message</source>
        <translation>Problembeschreibung</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>No folders here</source>
        <translation>Hier gibt es keine Ordner</translation>
    </message>
    <message>
        <source>Create a folder to get started.</source>
        <translation>Erstellen Sie einen Ordner, um loszulegen.</translation>
    </message>
    <message>
        <source>New Folder…</source>
        <translation>Neuer Ordner…</translation>
    </message>
    <message>
        <source>Show hidden folders</source>
        <translation>Versteckte Ordner anzeigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Git repository</source>
        <translation>Git-Repository</translation>
    </message>
</context>
<context>
    <name>GeneralSettingsPane</name>
    <message>
        <source>General Settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Pivra switches the language when it restarts. Your sessions keep running.</source>
        <translation>Pivra wechselt die Sprache beim Neustart. Ihre Sitzungen laufen weiter.</translation>
    </message>
    <message>
        <source>Restart Pivra</source>
        <translation>Pivra neu starten</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Arbeitsbereich</translation>
    </message>
    <message>
        <source>Defaults apply to new sessions. Remote servers use their own recent directories.</source>
        <translation>Die Vorgaben gelten für neue Sitzungen. Entfernte Server verwenden ihre eigenen zuletzt benutzten Ordner.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Default agent</source>
        <translation>Standard-Agent</translation>
    </message>
    <message>
        <source>Default local directory</source>
        <translation>Lokaler Standardordner</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Aufmerksamkeit</translation>
    </message>
    <message>
        <source>Needs input and done are detected from the screen. A session counts as done after at least 3 seconds of work, until you open it. You aren&apos;t notified about the session you&apos;re looking at. The launcher count includes sessions on connected hosts only.</source>
        <translation>„Braucht Eingabe“ und „Fertig“ werden am Bildschirm erkannt. Eine Sitzung gilt nach mindestens 3 Sekunden Arbeit als fertig, bis Sie sie öffnen. Über die Sitzung, die Sie gerade ansehen, werden Sie nicht benachrichtigt. Die Zahl im Starter zählt nur Sitzungen auf verbundenen Hosts.</translation>
    </message>
    <message>
        <source>Notify when a session needs input</source>
        <translation>Benachrichtigen, wenn eine Sitzung eine Eingabe braucht</translation>
    </message>
    <message>
        <source>Notify when a session is done</source>
        <translation>Benachrichtigen, wenn eine Sitzung fertig ist</translation>
    </message>
    <message>
        <source>Summarize the answer in the notification</source>
        <translation>Antwort in der Benachrichtigung zusammenfassen</translation>
    </message>
    <message>
        <source>Notification authorization</source>
        <translation>Berechtigung für Benachrichtigungen</translation>
    </message>
    <message>
        <source>Show count of sessions waiting for you on the launcher icon</source>
        <translation>Anzahl der auf Sie wartenden Sitzungen am Starter-Symbol zeigen</translation>
    </message>
    <message>
        <source>Local Model</source>
        <translation>Lokales Modell</translation>
    </message>
    <message>
        <source>Summaries and assessments come from a model server on this computer that speaks the OpenAI-compatible API. Without a model name, Pivra uses the first model the server lists.</source>
        <translation>Zusammenfassungen und Einschätzungen kommen von einem Modellserver auf diesem Computer mit OpenAI-kompatibler API. Ohne Modellnamen verwendet Pivra das erste Modell, das der Server auflistet.</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>First model the server lists</source>
        <translation>Erstes Modell des Servers</translation>
    </message>
    <message>
        <source>Local model status</source>
        <translation type="vanished">Zustand des lokalen Modells</translation>
    </message>
    <message>
        <source>Your local model sums up the agent&apos;s answer in one sentence, on this computer.</source>
        <translation>Ihr lokales Modell fasst die Antwort des Agenten in einem Satz zusammen, auf diesem Computer.</translation>
    </message>
    <message>
        <source>The local model is ready.</source>
        <translation>Das lokale Modell ist bereit.</translation>
    </message>
    <message>
        <source>No notification service</source>
        <translation>Kein Benachrichtigungsdienst</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Erlaubt</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>This Computer</source>
        <translation>Dieser Computer</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>The network changed while connecting.</source>
        <translation>Das Netzwerk hat sich während des Verbindens geändert.</translation>
    </message>
    <message>
        <source>Not connected to %1.</source>
        <translation>Nicht mit %1 verbunden.</translation>
    </message>
    <message numerus="yes">
        <source>The background service stopped unexpectedly %n time(s) in the last %1 minutes. Its log is %2.</source>
        <translation>
            <numerusform>Der Hintergrunddienst wurde in den letzten %1 Minuten einmal unerwartet beendet. Sein Protokoll liegt unter %2.</numerusform>
            <numerusform>Der Hintergrunddienst wurde in den letzten %1 Minuten %n-mal unerwartet beendet. Sein Protokoll liegt unter %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HostHeader</name>
    <message>
        <source>Trust Server…</source>
        <translation>Server vertrauen…</translation>
    </message>
    <message>
        <source>Install pivra…</source>
        <translation>pivra installieren…</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Restart Daemon</source>
        <translation>Daemon neu starten</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Restart in Login Session</source>
        <translation>In Anmeldesitzung neu starten</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Open Doctor</source>
        <translation>Diagnose öffnen</translation>
    </message>
    <message>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation>Claude Code, Codex, Gemini CLI und opencode setzen ihre Unterhaltungen nach dem Neustart fort, Shells behalten ihre Ausgabe.</translation>
    </message>
    <message>
        <source>Installing pivra…</source>
        <translation>pivra wird installiert…</translation>
    </message>
    <message>
        <source>ssh doesn&apos;t trust %1&apos;s key yet.</source>
        <translation>ssh vertraut dem Schlüssel von %1 noch nicht.</translation>
    </message>
    <message>
        <source>pivrad isn&apos;t installed on %1.</source>
        <translation>pivrad ist auf %1 nicht installiert.</translation>
    </message>
    <message>
        <source>pivrad %1 is running; this app has %2. Click to restart it.</source>
        <translation>pivrad %1 läuft; diese App hat %2. Klicken Sie, um es neu zu starten.</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2; this app has %3. Click to update.</source>
        <translation>Auf %1 läuft pivrad %2; diese App hat %3. Klicken Sie zum Aktualisieren.</translation>
    </message>
    <message>
        <source>The daemon runs outside your login session, so agents may not reach the keychain.</source>
        <translation>Der Daemon läuft außerhalb Ihrer Anmeldesitzung, daher erreichen Agenten den Schlüsselbund womöglich nicht.</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>Nicht verbunden: %1</translation>
    </message>
    <message>
        <source>Click to retry.</source>
        <translation>Klicken Sie, um es erneut zu versuchen.</translation>
    </message>
    <message>
        <source>Update pivra on %1 to %2?</source>
        <translation>pivra auf %1 auf Version %2 aktualisieren?</translation>
    </message>
    <message>
        <source>Install pivra on %1?</source>
        <translation>pivra auf %1 installieren?</translation>
    </message>
    <message>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation>Pivra kopiert pivrad und das Befehlszeilenwerkzeug pivra per SSH nach ~/.local/bin auf %1. Root-Rechte sind dafür nicht nötig.</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2.</source>
        <translation>Auf %1 läuft pivrad %2.</translation>
    </message>
    <message>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation>Der Daemon startet neu: Claude Code, Codex, Gemini CLI und opencode setzen ihre Unterhaltungen fort, Shells behalten ihre Ausgabe.</translation>
    </message>
    <message>
        <source>Update and Restart Daemon</source>
        <translation>Aktualisieren und Daemon neu starten</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Restart the daemon with the new version?</source>
        <translation>Daemon mit der neuen Version neu starten?</translation>
    </message>
    <message>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation>Das laufende pivrad %1 ist neuer als die Version %2 dieser App.</translation>
    </message>
    <message>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation>pivrad %1 läuft noch von vor dem Update; diese App bringt %2 mit.</translation>
    </message>
    <message>
        <source>Restart the daemon in your login session?</source>
        <translation>Daemon in Ihrer Anmeldesitzung neu starten?</translation>
    </message>
    <message>
        <source>It was started outside your login session (probably over SSH), so agents can&apos;t reliably read their credentials from the keychain.</source>
        <translation>Er wurde außerhalb Ihrer Anmeldesitzung gestartet (vermutlich über SSH), daher können Agenten ihre Zugangsdaten nicht zuverlässig aus dem Schlüsselbund lesen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t install pivra on %1</source>
        <translation>pivra konnte nicht auf %1 installiert werden</translation>
    </message>
</context>
<context>
    <name>HostKeyPanel</name>
    <message>
        <source>Check that the server&apos;s key matches before you trust it, for example with whoever runs the server.</source>
        <translation>Prüfen Sie, ob der Schlüssel des Servers stimmt, bevor Sie ihm vertrauen – etwa bei der Person, die den Server betreibt.</translation>
    </message>
    <message>
        <source>Fingerprints</source>
        <translation>Fingerabdrücke</translation>
    </message>
    <message>
        <source>That happens when a server is reinstalled, but it can also mean someone is intercepting the connection. Pivra doesn&apos;t accept it. If you know why the key changed, remove the old one in a terminal and connect again:</source>
        <translation>Das passiert, wenn ein Server neu installiert wird, kann aber auch bedeuten, dass jemand die Verbindung abfängt. Pivra akzeptiert den Schlüssel nicht. Wenn Sie wissen, warum er sich geändert hat, entfernen Sie den alten in einem Terminal und verbinden Sie sich erneut:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Asking %1 for its key…</source>
        <translation>%1 wird nach seinem Schlüssel gefragt…</translation>
    </message>
    <message>
        <source>This computer hasn&apos;t connected to %1 before.</source>
        <translation>Dieser Computer war noch nie mit %1 verbunden.</translation>
    </message>
    <message>
        <source>%1 shows a different key than last time.</source>
        <translation>%1 zeigt einen anderen Schlüssel als beim letzten Mal.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
</context>
<context>
    <name>HostKeyReview</name>
    <message>
        <source>The server is no longer in the list.</source>
        <translation>Der Server ist nicht mehr in der Liste.</translation>
    </message>
</context>
<context>
    <name>HostKeySheet</name>
    <message>
        <source>Trust %1</source>
        <translation>%1 vertrauen</translation>
    </message>
    <message>
        <source>Trust and Connect</source>
        <translation>Vertrauen und verbinden</translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <source>Couldn&apos;t run %1.</source>
        <translation>%1 konnte nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 hat auf Port %2 nicht geantwortet.</translation>
    </message>
    <message>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh hat den Schlüssel des Servers nicht gespeichert.</translation>
    </message>
    <message>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>Der Server hat beim Verbinden einen anderen Schlüssel gezeigt, und er konnte nicht aus %1 entfernt werden.</translation>
    </message>
    <message>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>Der Server hat beim Verbinden einen anderen Schlüssel gezeigt. Nichts wurde als vertrauenswürdig gespeichert.</translation>
    </message>
</context>
<context>
    <name>IconPickerSheet</name>
    <message>
        <source>Choose Icon</source>
        <translation>Symbol auswählen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search symbols and logos, e.g. %1 or %2</source>
        <translation>Symbole und Logos suchen, z. B. %1 oder %2</translation>
    </message>
    <message>
        <source>Logos are looked up on Wikidata and loaded from the products&apos; websites.</source>
        <translation>Logos werden in Wikidata nachgeschlagen und von den Websites der Produkte geladen.</translation>
    </message>
    <message>
        <source>For all sessions in %1</source>
        <translation>Für alle Sitzungen in %1</translation>
    </message>
    <message>
        <source>Logos from the web</source>
        <translation>Logos aus dem Web</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Symbols suggested by the language model</source>
        <translation>Vom Sprachmodell vorgeschlagene Symbole</translation>
    </message>
    <message>
        <source>Suggest Again</source>
        <translation>Erneut vorschlagen</translation>
    </message>
    <message>
        <source>Looking at the project…</source>
        <translation>Projekt wird angesehen …</translation>
    </message>
    <message>
        <source>Suggested symbols</source>
        <translation>Vorgeschlagene Symbole</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Use Default</source>
        <translation>Standard verwenden</translation>
    </message>
    <message>
        <source>Show the project&apos;s app icon or the agent again</source>
        <translation>Wieder das App-Symbol des Projekts oder den Agenten zeigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>No icon found on %1.</source>
        <translation>Kein Symbol auf %1 gefunden.</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is not trusted, so no logo was taken from it.</source>
        <translation>Das Zertifikat der Website ist nicht vertrauenswürdig, daher wurde kein Logo von ihr übernommen.</translation>
    </message>
    <message>
        <source>No logo found for “%1”. Try the product&apos;s website, like %2.</source>
        <translation>Kein Logo für „%1“ gefunden. Versuchen Sie es mit der Website des Produkts, etwa %2.</translation>
    </message>
    <message>
        <source>No symbols match “%1”.</source>
        <translation>Keine Symbole passen zu „%1“.</translation>
    </message>
    <message>
        <source>No logos found for this project.</source>
        <translation>Keine Logos für dieses Projekt gefunden.</translation>
    </message>
    <message>
        <source>%1 You can still search symbols and logos above.</source>
        <translation>%1 Oben können Sie trotzdem nach Symbolen und Logos suchen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the logo</source>
        <translation>Das Logo konnte nicht gesichert werden</translation>
    </message>
    <message>
        <source>The language model couldn&apos;t make suggestions: %1</source>
        <translation>Das Sprachmodell konnte keine Vorschläge machen: %1</translation>
    </message>
    <message>
        <source>No fitting symbols found. Try the search above.</source>
        <translation>Keine passenden Symbole gefunden. Versuchen Sie es mit der Suche oben.</translation>
    </message>
</context>
<context>
    <name>IconSuggester</name>
    <message>
        <source>The model&apos;s answer was not of the requested form.</source>
        <translation>Die Antwort des Modells hatte nicht die verlangte Form.</translation>
    </message>
    <message>
        <source>No language model answers on this computer. Start a local model server to get suggestions.</source>
        <translation>Auf diesem Computer antwortet kein Sprachmodell. Starten Sie einen lokalen Modellserver, um Vorschläge zu erhalten.</translation>
    </message>
    <message>
        <source>The language model is still getting ready. Try again later.</source>
        <translation>Das Sprachmodell wird noch vorbereitet. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The language model isn&apos;t available right now.</source>
        <translation>Das Sprachmodell ist gerade nicht verfügbar.</translation>
    </message>
    <message>
        <source>The local model server has no model to use. Install one, or check the model&apos;s name in the settings.</source>
        <translation>Der lokale Modellserver hat kein Modell, das er nutzen kann. Installieren Sie eines, oder prüfen Sie den Namen des Modells in den Einstellungen.</translation>
    </message>
</context>
<context>
    <name>ImpactAnalysis</name>
    <message>
        <source>Code changed, tests didn&apos;t</source>
        <translation>Code geändert, Tests nicht</translation>
    </message>
    <message>
        <source>No test was added or changed alongside this file.</source>
        <translation>Neben dieser Datei wurde kein Test hinzugefügt oder geändert.</translation>
    </message>
    <message numerus="yes">
        <source>No test was added or changed alongside these %n files.</source>
        <translation>
            <numerusform>Neben dieser %n Datei wurde kein Test hinzugefügt oder geändert.</numerusform>
            <numerusform>Neben diesen %n Dateien wurde kein Test hinzugefügt oder geändert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Dependencies changed</source>
        <translation>Abhängigkeiten geändert</translation>
    </message>
    <message>
        <source>Packages were added, removed or constrained differently.</source>
        <translation>Pakete wurden hinzugefügt, entfernt oder anders eingeschränkt.</translation>
    </message>
    <message>
        <source>Locked versions changed on their own</source>
        <translation>Festgelegte Versionen allein geändert</translation>
    </message>
    <message>
        <source>A lockfile changed without its manifest, as after an update command: the code now builds against other versions.</source>
        <translation>Eine Lock-Datei hat sich ohne ihr Manifest geändert, wie nach einem Update-Befehl: Der Code wird jetzt gegen andere Versionen gebaut.</translation>
    </message>
    <message>
        <source>Permissions or secrets touched</source>
        <translation>Berechtigungen oder Geheimnisse berührt</translation>
    </message>
    <message>
        <source>Entitlements, app settings, keys or environment files decide what the app may do and what it knows.</source>
        <translation>Berechtigungen, App-Einstellungen, Schlüssel oder Umgebungsdateien bestimmen, was die App darf und was sie weiß.</translation>
    </message>
    <message>
        <source>Database migrations</source>
        <translation>Datenbankmigrationen</translation>
    </message>
    <message>
        <source>They change stored data when they run and are hard to take back.</source>
        <translation>Sie ändern beim Ausführen gespeicherte Daten und lassen sich schwer rückgängig machen.</translation>
    </message>
    <message>
        <source>A file was deleted</source>
        <translation>Eine Datei wurde gelöscht</translation>
    </message>
    <message numerus="yes">
        <source>%n files were deleted</source>
        <translation>
            <numerusform>%n Datei wurde gelöscht</numerusform>
            <numerusform>%n Dateien wurden gelöscht</numerusform>
        </translation>
    </message>
    <message>
        <source>Check that nothing else still uses it.</source>
        <translation>Prüfen Sie, ob sie noch von etwas anderem verwendet wird.</translation>
    </message>
    <message>
        <source>Check that nothing else still uses them.</source>
        <translation>Prüfen Sie, ob sie noch von etwas anderem verwendet werden.</translation>
    </message>
    <message>
        <source>Build or CI changed</source>
        <translation>Build oder CI geändert</translation>
    </message>
    <message>
        <source>How the project is built, tested or shipped changes, also for everyone else.</source>
        <translation>Wie das Projekt gebaut, getestet oder ausgeliefert wird, ändert sich – auch für alle anderen.</translation>
    </message>
    <message>
        <source>One large change</source>
        <translation>Eine große Änderung</translation>
    </message>
    <message numerus="yes">
        <source>%n large changes</source>
        <translation>
            <numerusform>%n große Änderung</numerusform>
            <numerusform>%n große Änderungen</numerusform>
        </translation>
    </message>
    <message>
        <source>More than %1 lines changed in a file: generated, moved, or worth reading slowly.</source>
        <translation>Mehr als %1 Zeilen in einer Datei geändert: generiert, verschoben oder wert, langsam gelesen zu werden.</translation>
    </message>
    <message>
        <source>A new folder git doesn&apos;t track</source>
        <translation>Ein neuer Ordner, den git nicht verfolgt</translation>
    </message>
    <message numerus="yes">
        <source>%n new folders git doesn&apos;t track</source>
        <translation>
            <numerusform>%n neuer Ordner, den git nicht verfolgt</numerusform>
            <numerusform>%n neue Ordner, die git nicht verfolgt</numerusform>
        </translation>
    </message>
    <message>
        <source>Build output or downloads belong in .gitignore; anything else needs adding.</source>
        <translation>Build-Ausgaben oder Downloads gehören in .gitignore; alles andere muss hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Binary files changed</source>
        <translation>Binärdateien geändert</translation>
    </message>
    <message>
        <source>Their diff can&apos;t be read here.</source>
        <translation>Ihr Diff lässt sich hier nicht lesen.</translation>
    </message>
</context>
<context>
    <name>ImpactOverview</name>
    <message>
        <source>Overview</source>
        <translation>Überblick</translation>
    </message>
    <message>
        <source>Assessment</source>
        <translation>Einschätzung</translation>
    </message>
    <message>
        <source>1 file changed</source>
        <translation>1 Datei geändert</translation>
    </message>
    <message numerus="yes">
        <source>%n files changed</source>
        <translation>
            <numerusform>%n Datei geändert</numerusform>
            <numerusform>%n Dateien geändert</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing stands out. The files are still worth a look.</source>
        <translation>Nichts fällt auf. Ein Blick in die Dateien lohnt sich trotzdem.</translation>
    </message>
    <message>
        <source>Worth a Look</source>
        <translation>Sehenswert</translation>
    </message>
    <message>
        <source>Also Changed</source>
        <translation>Ebenfalls geändert</translation>
    </message>
    <message>
        <source>By Kind</source>
        <translation>Nach Art</translation>
    </message>
</context>
<context>
    <name>KeyboardSettingsPane</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Text to send</source>
        <translation>Zu sendender Text</translation>
    </message>
    <message>
        <source>Custom shortcut keys</source>
        <translation type="vanished">Tasten des eigenen Kurzbefehls</translation>
    </message>
    <message>
        <source>Delete Shortcut</source>
        <translation>Kurzbefehl löschen</translation>
    </message>
    <message>
        <source>Keyboard Settings</source>
        <translation>Tastatur-Einstellungen</translation>
    </message>
    <message>
        <source>Sent to the program in the terminal. Shells like zsh and bash and agents like Claude Code understand them; AltGr stays free for typing characters like @ and ~.</source>
        <translation>Werden an das Programm im Terminal gesendet. Shells wie zsh und bash und Agenten wie Claude Code verstehen sie; AltGr bleibt frei für Zeichen wie @ und ~.</translation>
    </message>
    <message>
        <source>Your Shortcuts</source>
        <translation>Eigene Kurzbefehle</translation>
    </message>
    <message>
        <source>Send text to the terminal. \r is Return, \e is Escape, \t is Tab, \n is a line feed and \x1b any byte in hex. Example: git status\r</source>
        <translation>Sendet Text an das Terminal. \r ist Eingabe, \e ist Escape, \t ist Tab, \n ist ein Zeilenvorschub und \x1b ein beliebiges Byte in Hex. Beispiel: git status\r</translation>
    </message>
    <message>
        <source>Add Shortcut</source>
        <translation>Kurzbefehl hinzufügen</translation>
    </message>
    <message>
        <source>Restore Defaults…</source>
        <translation>Standard wiederherstellen…</translation>
    </message>
    <message>
        <source>Shortcut notice</source>
        <translation type="vanished">Hinweis zu Kurzbefehlen</translation>
    </message>
    <message>
        <source>Restore the default shortcuts?</source>
        <translation>Standard-Kurzbefehle wiederherstellen?</translation>
    </message>
    <message>
        <source>Your own shortcuts stay.</source>
        <translation>Ihre eigenen Kurzbefehle bleiben erhalten.</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>%1 belongs to %2</source>
        <translation>%1 gehört zu %2</translation>
    </message>
    <message>
        <source>Pressed in any window of Pivra, a terminal included, these keys run %1. Given to %2, they no longer do, and %1 stays in its menu.</source>
        <translation>In jedem Fenster von Pivra, auch in einem Terminal, führen diese Tasten „%1“ aus. Erhält sie „%2“, tun sie das nicht mehr, und „%1“ bleibt in seinem Menü.</translation>
    </message>
    <message>
        <source>Keep for %1</source>
        <translation>Für %1 behalten</translation>
    </message>
    <message>
        <source>Take the Keys</source>
        <translation>Tasten übernehmen</translation>
    </message>
</context>
<context>
    <name>KindTable</name>
    <message>
        <source>Changes by Kind</source>
        <translation>Änderungen nach Art</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LanguageHint</name>
    <message>
        <source>Colours for %1…</source>
        <translation>Farben für %1…</translation>
    </message>
    <message>
        <source>Download the %1 grammar in Settings → Languages</source>
        <translation>Grammatik für %1 unter Einstellungen → Sprachen herunterladen</translation>
    </message>
</context>
<context>
    <name>LanguageStore</name>
    <message>
        <source>Pivra couldn&apos;t write %1: %2</source>
        <translation>Pivra konnte %1 nicht schreiben: %2</translation>
    </message>
    <message>
        <source>%1 isn&apos;t the file Pivra expects. Nothing was installed.</source>
        <translation>%1 ist nicht die Datei, die Pivra erwartet. Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t create the folder %1.</source>
        <translation>Pivra konnte den Ordner %1 nicht erstellen.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t replace the folder %1.</source>
        <translation>Pivra konnte den Ordner %1 nicht ersetzen.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t move the new files into %1.</source>
        <translation>Pivra konnte die neuen Dateien nicht nach %1 verschieben.</translation>
    </message>
    <message>
        <source>Pivra downloads grammars over http and https only.</source>
        <translation>Pivra lädt Grammatiken nur über http und https herunter.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Der Server hat mit Status %1 geantwortet.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 wasn&apos;t found. Check your internet connection.</source>
        <translation>Die Grammatik konnte nicht heruntergeladen werden: %1 wurde nicht gefunden. Prüfen Sie Ihre Internetverbindung.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 can&apos;t be reached. Check your internet connection.</source>
        <translation>Die Grammatik konnte nicht heruntergeladen werden: %1 ist nicht erreichbar. Prüfen Sie Ihre Internetverbindung.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 didn&apos;t answer in time.</source>
        <translation>Die Grammatik konnte nicht heruntergeladen werden: %1 hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: the connection to %1 couldn&apos;t be secured.</source>
        <translation>Die Grammatik konnte nicht heruntergeladen werden: Die Verbindung zu %1 konnte nicht gesichert werden.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 sent a file far larger than a grammar.</source>
        <translation>Die Grammatik konnte nicht heruntergeladen werden: %1 hat eine Datei gesendet, die weit größer ist als eine Grammatik.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded from %1.</source>
        <translation>Die Grammatik konnte nicht von %1 heruntergeladen werden.</translation>
    </message>
</context>
<context>
    <name>LanguagesSettingsPane</name>
    <message>
        <source>Downloading %1</source>
        <translation>%1 wird heruntergeladen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Update %1</source>
        <translation>%1 aktualisieren</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Try Again %1</source>
        <translation>%1 erneut versuchen</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 herunterladen</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Built In</source>
        <translation>Integriert</translation>
    </message>
    <message>
        <source>More Languages</source>
        <translation>Weitere Sprachen</translation>
    </message>
    <message>
        <source>Grammars come from the languages&apos; projects on GitHub. Pivra checks each download against a checksum it ships with, and runs the grammar as WebAssembly, apart from the rest of your computer.</source>
        <translation>Die Grammatiken stammen aus den Projekten der jeweiligen Sprachen auf GitHub. Pivra prüft jeden Download anhand einer mitgelieferten Prüfsumme und führt die Grammatik als WebAssembly aus, abgeschottet vom Rest Ihres Computers.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 downloaded</source>
        <translation>%1 heruntergeladen</translation>
    </message>
</context>
<context>
    <name>LineCounts</name>
    <message>
        <source>+%1</source>
        <translation>+%1</translation>
    </message>
    <message>
        <source>−%1</source>
        <translation>−%1</translation>
    </message>
    <message>
        <source>%1 lines added, %2 removed</source>
        <translation type="vanished">%1 Zeilen hinzugefügt, %2 entfernt</translation>
    </message>
    <message numerus="yes">
        <source>%n lines added, %1 removed</source>
        <translation>
            <numerusform>%n Zeile hinzugefügt, %1 entfernt</numerusform>
            <numerusform>%n Zeilen hinzugefügt, %1 entfernt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LocalFolderDialog</name>
    <message>
        <source>Choose a Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
</context>
<context>
    <name>LocalModelServer</name>
    <message>
        <source>The model server&apos;s address &quot;%1&quot; is not an http or https address.</source>
        <translation>Die Adresse des Modellservers „%1“ ist keine http- oder https-Adresse.</translation>
    </message>
    <message>
        <source>The model server&apos;s address &quot;%1&quot; is not on this computer.</source>
        <translation>Die Adresse des Modellservers „%1“ liegt nicht auf diesem Computer.</translation>
    </message>
    <message>
        <source>The local model server at %1 doesn&apos;t answer.</source>
        <translation>Der lokale Modellserver auf %1 antwortet nicht.</translation>
    </message>
    <message>
        <source>The local model server offers no model.</source>
        <translation>Der lokale Modellserver bietet kein Modell an.</translation>
    </message>
    <message>
        <source>The local model server has no model named &quot;%1&quot;.</source>
        <translation>Der lokale Modellserver hat kein Modell namens „%1“.</translation>
    </message>
    <message>
        <source>The local model is still loading. Try again in a moment.</source>
        <translation>Das lokale Modell wird noch geladen. Versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>The local model server gave an answer Pivra can&apos;t read.</source>
        <translation type="vanished">Der lokale Modellserver hat eine Antwort gegeben, die Pivra nicht lesen kann.</translation>
    </message>
    <message numerus="yes">
        <source>The local model didn&apos;t answer within %n seconds.</source>
        <translation>
            <numerusform>Das lokale Modell hat nicht innerhalb von %n Sekunde geantwortet.</numerusform>
            <numerusform>Das lokale Modell hat nicht innerhalb von %n Sekunden geantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>The text is too long for the local model.</source>
        <translation>Der Text ist zu lang für das lokale Modell.</translation>
    </message>
    <message>
        <source>The local model server answered with a redirect, which Pivra doesn&apos;t follow.</source>
        <translation>Der lokale Modellserver hat mit einer Weiterleitung geantwortet, der Pivra nicht folgt.</translation>
    </message>
    <message>
        <source>The local model server answered with an error: %1</source>
        <translation>Der lokale Modellserver hat mit einem Fehler geantwortet: %1</translation>
    </message>
    <message>
        <source>The model declined to answer: %1</source>
        <translation>Das Modell hat die Antwort verweigert: %1</translation>
    </message>
    <message>
        <source>The model gave no answer.</source>
        <translation>Das Modell hat keine Antwort gegeben.</translation>
    </message>
    <message>
        <source>The model&apos;s answer was cut off before it was complete.</source>
        <translation>Die Antwort des Modells wurde abgeschnitten, bevor sie vollständig war.</translation>
    </message>
    <message>
        <source>The model&apos;s answer is not JSON.</source>
        <translation>Die Antwort des Modells ist kein JSON.</translation>
    </message>
    <message>
        <source>The local model server&apos;s answer is too large.</source>
        <translation>Die Antwort des lokalen Modellservers ist zu groß.</translation>
    </message>
    <message numerus="yes">
        <source>The local model server at %1 didn&apos;t answer within %n seconds.</source>
        <translation>
            <numerusform>Der lokale Modellserver auf %1 hat nicht innerhalb von %n Sekunde geantwortet.</numerusform>
            <numerusform>Der lokale Modellserver auf %1 hat nicht innerhalb von %n Sekunden geantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <source>The local model server at %1 answered with an error: %2</source>
        <translation>Der lokale Modellserver auf %1 hat mit einem Fehler geantwortet: %2</translation>
    </message>
    <message>
        <source>The local model server at %1 sent a model list Pivra can&apos;t read.</source>
        <translation>Der lokale Modellserver auf %1 hat eine Modellliste gesendet, die Pivra nicht lesen kann.</translation>
    </message>
    <message>
        <source>The local model server at %1 answered wrongly: %2</source>
        <translation>Der lokale Modellserver auf %1 hat falsch geantwortet: %2</translation>
    </message>
</context>
<context>
    <name>LoginHelp</name>
    <message>
        <source>This computer couldn&apos;t log in</source>
        <translation>Dieser Computer konnte sich nicht anmelden</translation>
    </message>
    <message>
        <source>The server didn&apos;t accept this computer&apos;s SSH keys. If you&apos;re allowed to add a key, run this in a terminal, then retry. The terminal may ask for your server password once.</source>
        <translation>Der Server hat die SSH-Schlüssel dieses Computers nicht angenommen. Wenn Sie einen Schlüssel hinzufügen dürfen, führen Sie dies in einem Terminal aus und versuchen Sie es dann erneut. Das Terminal fragt möglicherweise einmal nach Ihrem Serverpasswort.</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Befehl kopieren</translation>
    </message>
    <message>
        <source>No key yet? Create one with ssh-keygen -t ed25519. If ssh-copy-id isn&apos;t available, ask whoever manages the server to add your public key.</source>
        <translation>Noch kein Schlüssel? Erstellen Sie einen mit ssh-keygen -t ed25519. Wenn ssh-copy-id nicht verfügbar ist, bitten Sie die Person, die den Server verwaltet, Ihren öffentlichen Schlüssel hinzuzufügen.</translation>
    </message>
</context>
<context>
    <name>LogoButton</name>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>%1 logo</source>
        <translation>Logo von %1</translation>
    </message>
</context>
<context>
    <name>LogoSection</name>
    <message>
        <source>Looking up logos…</source>
        <translation>Logos werden gesucht …</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Pivra</source>
        <translation>Pivra</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
</context>
<context>
    <name>MenuKeys</name>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompts</name>
    <message>
        <source>Add Server</source>
        <translation>Server hinzufügen</translation>
    </message>
    <message>
        <source>Add the server “%1”?</source>
        <translation>Server „%1“ hinzufügen?</translation>
    </message>
    <message>
        <source>A link asks to open a session on the server “%1”, which is not in your list. Pivra will connect to it over SSH.</source>
        <translation>Ein Link möchte eine Sitzung auf dem Server „%1“ öffnen, der nicht in Ihrer Liste steht. Pivra verbindet sich per SSH mit ihm.</translation>
    </message>
    <message>
        <source>Restart Pivra</source>
        <translation>Pivra neu starten</translation>
    </message>
    <message>
        <source>Restart Pivra to use the new language?</source>
        <translation>Pivra neu starten, um die neue Sprache zu verwenden?</translation>
    </message>
    <message>
        <source>Your sessions keep running while Pivra restarts.</source>
        <translation>Ihre Sitzungen laufen weiter, während Pivra neu startet.</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Jetzt neu starten</translation>
    </message>
</context>
<context>
    <name>ModelCall</name>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>NewFolderForm</name>
    <message>
        <source>Untitled Folder</source>
        <translation>Unbenannter Ordner</translation>
    </message>
</context>
<context>
    <name>NewFolderPopover</name>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Creating…</source>
        <translation>Wird erstellt…</translation>
    </message>
    <message>
        <source>Use a name without slashes.</source>
        <translation>Verwenden Sie einen Namen ohne Schrägstriche.</translation>
    </message>
</context>
<context>
    <name>NewSessionSheet</name>
    <message>
        <source>Start an agent in a project directory.</source>
        <translation>Starten Sie einen Agenten in einem Projektverzeichnis.</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Start a task: a new branch in a worktree of its own</source>
        <translation>Aufgabe starten: ein neuer Branch in einem eigenen Worktree</translation>
    </message>
    <message>
        <source>Start a task</source>
        <translation>Aufgabe starten</translation>
    </message>
    <message>
        <source>Task name</source>
        <translation>Name der Aufgabe</translation>
    </message>
    <message>
        <source>The task works in a folder of its own (in ~/.pivra/worktrees), so agents working in parallel don&apos;t get in each other&apos;s way. Use the name of a task you set aside to continue it. Finish the task in the sidebar to merge it or open a merge request.</source>
        <translation>Die Aufgabe arbeitet in einem eigenen Ordner (in ~/.pivra/worktrees), damit sich parallel arbeitende Agenten nicht in die Quere kommen. Geben Sie den Namen einer zurückgestellten Aufgabe ein, um sie fortzusetzen. Schließen Sie die Aufgabe in der Seitenleiste ab, um sie zu mergen oder einen Merge-Request zu öffnen.</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Uses the project folder name</source>
        <translation>Verwendet den Namen des Projektordners</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>New Session</source>
        <translation>Neue Sitzung</translation>
    </message>
    <message>
        <source>~/src/project</source>
        <translation>~/src/projekt</translation>
    </message>
    <message>
        <source>~/project</source>
        <translation>~/projekt</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Other agents</source>
        <translation>Andere Agenten</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Kein Projekt</translation>
    </message>
    <message>
        <source>Start Task</source>
        <translation>Aufgabe starten</translation>
    </message>
    <message>
        <source>Start Session</source>
        <translation>Sitzung starten</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Wird gestartet…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>NoticeBanners</name>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Protokoll öffnen</translation>
    </message>
</context>
<context>
    <name>OverviewAssessment</name>
    <message>
        <source>Assess All Changes</source>
        <translation>Alle Änderungen bewerten</translation>
    </message>
    <message>
        <source>Overview Assessment</source>
        <translation>Bewertung der Übersicht</translation>
    </message>
</context>
<context>
    <name>PatchCanvas</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Show the unchanged lines</source>
        <translation>Unveränderte Zeilen anzeigen</translation>
    </message>
    <message numerus="yes">
        <source>%n unchanged lines</source>
        <translation>
            <numerusform>%n unveränderte Zeile</numerusform>
            <numerusform>%n unveränderte Zeilen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… %Ln more characters</source>
        <translation>
            <numerusform>… %Ln weiteres Zeichen</numerusform>
            <numerusform>… %Ln weitere Zeichen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PatchComment</name>
    <message>
        <source>removed line %1</source>
        <translation>entfernte Zeile %1</translation>
    </message>
    <message>
        <source>removed lines %1–%2</source>
        <translation>entfernte Zeilen %1–%2</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>lines %1–%2</source>
        <translation>Zeilen %1–%2</translation>
    </message>
</context>
<context>
    <name>PatchView</name>
    <message>
        <source>Binary file</source>
        <translation>Binärdatei</translation>
    </message>
    <message>
        <source>No content changes</source>
        <translation>Keine inhaltlichen Änderungen</translation>
    </message>
    <message>
        <source>Changes of %1</source>
        <translation>Änderungen an %1</translation>
    </message>
</context>
<context>
    <name>PlaceholderLayout</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ProjectHeader</name>
    <message>
        <source>Collapse %1</source>
        <translation>%1 einklappen</translation>
    </message>
    <message>
        <source>Expand %1</source>
        <translation>%1 ausklappen</translation>
    </message>
</context>
<context>
    <name>ProjectSheet</name>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Link Git Repository</source>
        <translation>Git-Repository verknüpfen</translation>
    </message>
    <message>
        <source>A project holds sessions. With a git link, sessions in that repository join it on their own. Tasks start from a session in a git repository.</source>
        <translation>Ein Projekt fasst Sitzungen zusammen. Mit einer git-Verknüpfung kommen Sitzungen in diesem Repository von selbst dazu. Aufgaben starten von einer Sitzung in einem git-Repository aus.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>e.g. Pivra</source>
        <translation>z. B. Pivra</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Repository</source>
        <translation>Repository</translation>
    </message>
    <message>
        <source>Folder in a repository (optional)</source>
        <translation>Ordner in einem Repository (optional)</translation>
    </message>
    <message>
        <source>Folder in the repository</source>
        <translation>Ordner im Repository</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verknüpfen</translation>
    </message>
</context>
<context>
    <name>ProjectSymbolStore</name>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The logo could not be written to “%1”.</source>
        <translation>Das Logo konnte nicht nach „%1“ geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>QuitGuard</name>
    <message numerus="yes">
        <source>Quit and discard %n unsent comment(s)?</source>
        <translation>
            <numerusform>Beenden und %n nicht gesendeten Kommentar verwerfen?</numerusform>
            <numerusform>Beenden und %n nicht gesendete Kommentare verwerfen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Quit Pivra</source>
        <translation>Pivra beenden</translation>
    </message>
    <message>
        <source>Review comments are kept only while Pivra runs. Send or copy them first to keep them.</source>
        <translation>Review-Kommentare bleiben nur erhalten, solange Pivra läuft. Senden oder kopieren Sie sie zuerst, um sie zu behalten.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message numerus="yes">
        <source>Close and discard %n unsent comment(s)?</source>
        <translation>
            <numerusform>Schließen und %n nicht gesendeten Kommentar verwerfen?</numerusform>
            <numerusform>Schließen und %n nicht gesendete Kommentare verwerfen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Their session no longer exists, so this window is the only place they are kept. Copy them first to keep them.</source>
        <translation>Ihre Sitzung besteht nicht mehr, daher werden sie nur noch in diesem Fenster aufbewahrt. Kopieren Sie sie zuerst, um sie zu behalten.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
</context>
<context>
    <name>RemoteInstaller</name>
    <message>
        <source>ssh exited with status %1.</source>
        <translation>ssh wurde mit Status %1 beendet.</translation>
    </message>
    <message>
        <source>Pivra has no build for %1.</source>
        <translation>Pivra hat keinen Build für %1.</translation>
    </message>
    <message>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>Diese Kopie von Pivra enthält den Build für %1 nicht.</translation>
    </message>
    <message>
        <source>Pivra&apos;s background service doesn&apos;t run on this server: %1</source>
        <translation>Der Hintergrunddienst von Pivra läuft auf diesem Server nicht: %1</translation>
    </message>
    <message>
        <source>The connection to the server was lost: %1</source>
        <translation>Die Verbindung zum Server ist abgebrochen: %1</translation>
    </message>
    <message numerus="yes">
        <source>the step didn&apos;t end within %n second(s).</source>
        <translation>
            <numerusform>der Schritt endete nicht innerhalb von %n Sekunde.</numerusform>
            <numerusform>der Schritt endete nicht innerhalb von %n Sekunden.</numerusform>
        </translation>
    </message>
    <message>
        <source>The command exited with status %1.</source>
        <translation>Der Befehl endete mit Status %1.</translation>
    </message>
    <message>
        <source>The server&apos;s shell ended with status %1 before the command finished.</source>
        <translation>Die Shell des Servers endete mit Status %1, bevor der Befehl fertig war.</translation>
    </message>
    <message>
        <source>The server&apos;s shell didn&apos;t run the command: %1</source>
        <translation>Die Shell des Servers hat den Befehl nicht ausgeführt: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t connect to the server: %1</source>
        <translation>Keine Verbindung zum Server möglich: %1</translation>
    </message>
</context>
<context>
    <name>RiskBadge</name>
    <message>
        <source>Low risk</source>
        <translation>Geringes Risiko</translation>
    </message>
    <message>
        <source>Medium risk</source>
        <translation>Mittleres Risiko</translation>
    </message>
    <message>
        <source>High risk</source>
        <translation>Hohes Risiko</translation>
    </message>
</context>
<context>
    <name>SchemaCheck</name>
    <message>
        <source>The model&apos;s answer is not a JSON object.</source>
        <translation>Die Antwort des Modells ist kein JSON-Objekt.</translation>
    </message>
    <message>
        <source>The model&apos;s answer has a value of the wrong kind for &quot;%1&quot;.</source>
        <translation>Die Antwort des Modells hat für „%1“ einen Wert der falschen Art.</translation>
    </message>
    <message>
        <source>Unexpected value &quot;%1&quot; for %2</source>
        <translation>Unerwarteter Wert „%1“ für %2</translation>
    </message>
    <message>
        <source>The model&apos;s answer has no &quot;%1&quot;.</source>
        <translation>Die Antwort des Modells enthält kein „%1“.</translation>
    </message>
    <message>
        <source>The model&apos;s answer is far too long for &quot;%1&quot;.</source>
        <translation>Die Antwort des Modells ist für „%1“ viel zu lang.</translation>
    </message>
    <message>
        <source>The model&apos;s answer lists far too many &quot;%1&quot;.</source>
        <translation>Die Antwort des Modells nennt viel zu viele Einträge für „%1“.</translation>
    </message>
</context>
<context>
    <name>ServerPage</name>
    <message>
        <source>Which server?</source>
        <translation>Welcher Server?</translation>
    </message>
    <message>
        <source>Choose a server from your SSH settings, or enter the destination you use in a terminal.</source>
        <translation>Wählen Sie einen Server aus Ihren SSH-Einstellungen oder geben Sie das Ziel ein, das Sie in einem Terminal verwenden.</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>SSH alias or user@host</source>
        <translation>SSH-Alias oder benutzer@host</translation>
    </message>
    <message>
        <source>Name in sidebar</source>
        <translation>Name in der Seitenleiste</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>From your SSH settings</source>
        <translation>Aus Ihren SSH-Einstellungen</translation>
    </message>
</context>
<context>
    <name>ServerWizard</name>
    <message>
        <source>Add Server</source>
        <translation>Server hinzufügen</translation>
    </message>
    <message>
        <source>Reconnect Server</source>
        <translation>Server neu verbinden</translation>
    </message>
    <message>
        <source>Run sessions on another server</source>
        <translation>Sitzungen auf einem anderen Server ausführen</translation>
    </message>
    <message>
        <source>Your agents and files stay on the server. Pivra lets you work with them from this computer, and sessions keep running when you close the app or disconnect.</source>
        <translation>Ihre Agenten und Dateien bleiben auf dem Server. Mit Pivra arbeiten Sie von diesem Computer aus damit, und Sitzungen laufen weiter, wenn Sie die App schließen oder die Verbindung trennen.</translation>
    </message>
    <message>
        <source>You&apos;ll need SSH access from this computer and the agents you want to use installed on the server. Pivra uses your existing SSH settings and keys. It never asks for passwords or opens network ports.</source>
        <translation>Sie brauchen SSH-Zugang von diesem Computer aus, und die gewünschten Agenten müssen auf dem Server installiert sein. Pivra verwendet Ihre vorhandenen SSH-Einstellungen und Schlüssel. Es fragt nie nach Passwörtern und öffnet keine Netzwerkports.</translation>
    </message>
    <message>
        <source>If needed, Pivra installs its small background service on the server, without administrator access.</source>
        <translation>Bei Bedarf installiert Pivra seinen kleinen Hintergrunddienst auf dem Server, ohne Administratorrechte.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Check Connection</source>
        <translation>Verbindung prüfen</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Start a Session…</source>
        <translation>Sitzung starten…</translation>
    </message>
    <message>
        <source>%1 is connected again</source>
        <translation>%1 ist wieder verbunden</translation>
    </message>
    <message>
        <source>%1 is ready</source>
        <translation>%1 ist bereit</translation>
    </message>
    <message>
        <source>Its sessions are available again.</source>
        <translation>Seine Sitzungen sind wieder verfügbar.</translation>
    </message>
    <message>
        <source>You can now start a session on this server. Its sessions keep running when you disconnect from Pivra.</source>
        <translation>Sie können jetzt eine Sitzung auf diesem Server starten. Seine Sitzungen laufen weiter, wenn Sie die Verbindung zu Pivra trennen.</translation>
    </message>
    <message>
        <source>%1 · Connected</source>
        <translation>%1 · Verbunden</translation>
    </message>
    <message>
        <source>Current step</source>
        <translation>Aktueller Schritt</translation>
    </message>
</context>
<context>
    <name>ServerWizardModel</name>
    <message>
        <source>About</source>
        <translation>Überblick</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Step %1 of %2, %3</source>
        <translation>Schritt %1 von %2, %3</translation>
    </message>
    <message>
        <source>The service was copied but doesn&apos;t start. See Technical Details.</source>
        <translation>Der Dienst wurde kopiert, startet aber nicht. Siehe Technische Details.</translation>
    </message>
    <message>
        <source>A server can&apos;t contain spaces. Use an SSH alias or user@host.</source>
        <translation>Ein Server darf keine Leerzeichen enthalten. Verwenden Sie einen SSH-Alias oder benutzer@host.</translation>
    </message>
    <message>
        <source>A server can&apos;t begin with “-”. Use an SSH alias or user@host.</source>
        <translation>Ein Server darf nicht mit „-“ beginnen. Verwenden Sie einen SSH-Alias oder benutzer@host.</translation>
    </message>
    <message>
        <source>A server can&apos;t contain control characters. Use an SSH alias or user@host.</source>
        <translation>Ein Server darf keine Steuerzeichen enthalten. Verwenden Sie einen SSH-Alias oder benutzer@host.</translation>
    </message>
</context>
<context>
    <name>ServersSettingsPane</name>
    <message>
        <source>Reconnect</source>
        <translation>Neu verbinden</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Diagnose ausführen</translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation>Entfernen…</translation>
    </message>
    <message>
        <source>Remove %1…</source>
        <translation>%1 entfernen…</translation>
    </message>
    <message>
        <source>Reconnect %1</source>
        <translation>%1 neu verbinden</translation>
    </message>
    <message>
        <source>Run Doctor on %1</source>
        <translation>Diagnose für %1 ausführen</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Connections use your existing SSH configuration. This computer is always available and cannot be removed.</source>
        <translation>Verbindungen verwenden Ihre vorhandene SSH-Konfiguration. Dieser Computer ist immer verfügbar und kann nicht entfernt werden.</translation>
    </message>
    <message>
        <source>No saved servers. Add an SSH destination to manage agents on another machine.</source>
        <translation>Keine gespeicherten Server. Fügen Sie ein SSH-Ziel hinzu, um Agenten auf einem anderen Rechner zu verwalten.</translation>
    </message>
    <message>
        <source>Add Server…</source>
        <translation>Server hinzufügen…</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>%1 entfernen?</translation>
    </message>
    <message>
        <source>Remote sessions keep running. This removes the saved connection from Pivra.</source>
        <translation>Entfernte Sitzungen laufen weiter. Dadurch wird nur die gespeicherte Verbindung aus Pivra entfernt.</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Server entfernen</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s)</source>
        <translation>
            <numerusform>%n Sitzung</numerusform>
            <numerusform>%n Sitzungen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ServiceFix</name>
    <message>
        <source>Install Pivra on this server?</source>
        <translation>Pivra auf diesem Server installieren?</translation>
    </message>
    <message>
        <source>Update this server for Pivra?</source>
        <translation>Diesen Server für Pivra aktualisieren?</translation>
    </message>
    <message>
        <source>Pivra needs a small background service on the server to keep sessions running. It copies the service and its command line tool into ~/.local/bin over SSH. No administrator access is needed.</source>
        <translation>Pivra braucht auf dem Server einen kleinen Hintergrunddienst, damit Sitzungen weiterlaufen. Es kopiert den Dienst und sein Befehlszeilenwerkzeug per SSH nach ~/.local/bin. Administratorrechte sind nicht nötig.</translation>
    </message>
    <message>
        <source>The server runs a different version of the background service than this app brings. Updating replaces it in ~/.local/bin and restarts it. Running sessions stop for a moment; agents continue their conversations.</source>
        <translation>Auf dem Server läuft eine andere Version des Hintergrunddienstes als die dieser App. Die Aktualisierung ersetzt ihn in ~/.local/bin und startet ihn neu. Laufende Sitzungen halten kurz an; Agenten setzen ihre Unterhaltungen fort.</translation>
    </message>
    <message>
        <source>Server: %1 · This app: %2</source>
        <translation>Server: %1 · Diese App: %2</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t finish installing: %1</source>
        <translation>Pivra konnte die Installation nicht abschließen: %1</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Wird installiert…</translation>
    </message>
    <message>
        <source>Updating…</source>
        <translation>Wird aktualisiert…</translation>
    </message>
    <message>
        <source>Retry Installation</source>
        <translation>Installation wiederholen</translation>
    </message>
    <message>
        <source>Install and Continue</source>
        <translation>Installieren und fortfahren</translation>
    </message>
    <message>
        <source>Update and Continue</source>
        <translation>Aktualisieren und fortfahren</translation>
    </message>
</context>
<context>
    <name>SessionBanners</name>
    <message>
        <source>Connection lost. Reconnecting…</source>
        <translation>Verbindung verloren. Neu verbinden…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The process exited with code %1.</source>
        <translation>Der Prozess wurde mit Code %1 beendet.</translation>
    </message>
    <message>
        <source>The process exited.</source>
        <translation>Der Prozess wurde beendet.</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Start the agent again and continue the conversation</source>
        <translation>Agenten erneut starten und das Gespräch fortsetzen</translation>
    </message>
    <message>
        <source>Run the same command again</source>
        <translation>Denselben Befehl erneut ausführen</translation>
    </message>
    <message>
        <source>Remove the session from the list</source>
        <translation>Sitzung aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Protokoll öffnen</translation>
    </message>
</context>
<context>
    <name>SessionCommands</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Session</source>
        <translation>&amp;Sitzung</translation>
    </message>
    <message>
        <source>Switch Between Sidebar and Terminal</source>
        <translation type="vanished">Zwischen Seitenleiste und Terminal wechseln</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Pivra</source>
        <translation>&amp;Über Pivra</translation>
    </message>
    <message>
        <source>About Pivra</source>
        <translation>Über Pivra</translation>
    </message>
    <message>
        <source>Pivra %1</source>
        <translation>Pivra %1</translation>
    </message>
    <message>
        <source>Runs command-line coding agents in long-lived terminal sessions, locally and on servers over SSH, and lets you watch, steer and review what they change.</source>
        <translation>Führt Coding-Agenten der Kommandozeile in langlebigen Terminal-Sitzungen aus, lokal und auf Servern über SSH, und lässt Sie beobachten, lenken und prüfen, was sie ändern.</translation>
    </message>
    <message>
        <source>Built with Qt %1, used under the GNU Lesser General Public License version 3.</source>
        <translation>Erstellt mit Qt %1, verwendet unter der GNU Lesser General Public License Version 3.</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>&amp;New Session…</source>
        <translation>&amp;Neue Sitzung…</translation>
    </message>
    <message>
        <source>Add &amp;Server…</source>
        <translation>Server &amp;hinzufügen…</translation>
    </message>
    <message>
        <source>Se&amp;ttings…</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Bigger Text</source>
        <translation>Text &amp;vergrößern</translation>
    </message>
    <message>
        <source>&amp;Smaller Text</source>
        <translation>Text ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>S&amp;witch Between Sidebar and Terminal</source>
        <translation>Zwischen Seitenleiste und Terminal &amp;wechseln</translation>
    </message>
    <message>
        <source>&amp;Find…</source>
        <translation>&amp;Suchen…</translation>
    </message>
    <message>
        <source>C&amp;lear Scrollback</source>
        <translation>Terminalverlauf &amp;löschen</translation>
    </message>
    <message>
        <source>Open Changes in &amp;Window</source>
        <translation>Änderungen in &amp;Fenster öffnen</translation>
    </message>
    <message>
        <source>Open or Hide &amp;Terminal</source>
        <translation>&amp;Terminal öffnen oder ausblenden</translation>
    </message>
    <message>
        <source>&amp;Restart Session</source>
        <translation>Sitzung neu sta&amp;rten</translation>
    </message>
    <message>
        <source>&amp;Previous Session</source>
        <translation>&amp;Vorherige Sitzung</translation>
    </message>
    <message>
        <source>&amp;Next Session</source>
        <translation>&amp;Nächste Sitzung</translation>
    </message>
    <message>
        <source>Next Session That Needs &amp;You</source>
        <translation>Nächste Sitzung, die auf Sie &amp;wartet</translation>
    </message>
    <message>
        <source>Session &amp;%1</source>
        <translation>Sitzung &amp;%1</translation>
    </message>
    <message>
        <source>Hide C&amp;hanges</source>
        <translation>Än&amp;derungen ausblenden</translation>
    </message>
    <message>
        <source>Show C&amp;hanges</source>
        <translation>Än&amp;derungen einblenden</translation>
    </message>
    <message>
        <source>Hide S&amp;ummary</source>
        <translation>&amp;Zusammenfassung ausblenden</translation>
    </message>
    <message>
        <source>Show S&amp;ummary</source>
        <translation>&amp;Zusammenfassung einblenden</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>Fenster s&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Close Session</source>
        <translation>Sitzung s&amp;chließen</translation>
    </message>
</context>
<context>
    <name>SessionDetailView</name>
    <message>
        <source>Rename Session</source>
        <translation>Sitzung umbenennen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Session Detail</source>
        <translation>Sitzungsdetails</translation>
    </message>
    <message>
        <source>Terminals</source>
        <translation>Terminals</translation>
    </message>
    <message>
        <source>Side Panel</source>
        <translation>Seitenbereich</translation>
    </message>
</context>
<context>
    <name>SessionHeader</name>
    <message>
        <source>Session Header</source>
        <translation>Sitzungskopf</translation>
    </message>
    <message>
        <source>Session Name</source>
        <translation type="vanished">Sitzungsname</translation>
    </message>
    <message>
        <source>Hide Changes</source>
        <translation>Änderungen ausblenden</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Änderungen einblenden</translation>
    </message>
    <message>
        <source>Show what changed in this repository</source>
        <translation>Zeigen, was sich in diesem Repository geändert hat</translation>
    </message>
    <message>
        <source>Hide Summary</source>
        <translation>Zusammenfassung ausblenden</translation>
    </message>
    <message>
        <source>Show Summary</source>
        <translation>Zusammenfassung einblenden</translation>
    </message>
    <message>
        <source>Summarize the agent&apos;s last answer</source>
        <translation>Letzte Antwort des Agenten zusammenfassen</translation>
    </message>
    <message>
        <source>Hide Terminal</source>
        <translation>Terminal ausblenden</translation>
    </message>
    <message>
        <source>Open Terminal</source>
        <translation>Terminal öffnen</translation>
    </message>
    <message>
        <source>Open a shell in this directory</source>
        <translation>Shell in diesem Verzeichnis öffnen</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager anzeigen</translation>
    </message>
    <message>
        <source>Copy Directory</source>
        <translation>Verzeichnis kopieren</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>%1
Double-click to rename</source>
        <translation>%1
Zum Umbenennen doppelklicken</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Custom command</source>
        <translation>Eigener Befehl</translation>
    </message>
    <message>
        <source>New Session Here</source>
        <translation>Neue Sitzung hier</translation>
    </message>
    <message>
        <source>New Task…</source>
        <translation>Neue Aufgabe…</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <source>Choose Icon…</source>
        <translation>Symbol auswählen…</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Diagnose ausführen</translation>
    </message>
    <message>
        <source>Restart Session</source>
        <translation>Sitzung neu starten</translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation>Sitzung entfernen</translation>
    </message>
    <message>
        <source>Stop Session…</source>
        <translation>Sitzung stoppen…</translation>
    </message>
    <message>
        <source>Remove Session…</source>
        <translation>Sitzung entfernen…</translation>
    </message>
</context>
<context>
    <name>SessionPlaceLine</name>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Finish the task: merge, open a merge request, set aside or delete</source>
        <translation>Aufgabe abschließen: mergen, Merge-Request öffnen, zurückstellen oder löschen</translation>
    </message>
    <message>
        <source>Finish %1…</source>
        <translation>%1 abschließen…</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agenten</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Command Line</source>
        <translation>Befehlszeile</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Settings Tabs</source>
        <translation>Einstellungsbereiche</translation>
    </message>
    <message>
        <source>Servers Settings</source>
        <translation>Server-Einstellungen</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>Hintergrund-Einstellungen</translation>
    </message>
    <message>
        <source>Command Line Settings</source>
        <translation>Befehlszeilen-Einstellungen</translation>
    </message>
</context>
<context>
    <name>ShellPathProblem</name>
    <message>
        <source>The login shell on the server can&apos;t find sh, so Pivra can&apos;t run anything there: the PATH its start-up files set lacks /usr/bin and /bin.</source>
        <translation>Die Login-Shell auf dem Server findet sh nicht, daher kann Pivra dort nichts ausführen: Dem PATH, den ihre Startdateien setzen, fehlen /usr/bin und /bin.</translation>
    </message>
    <message>
        <source>Add /usr/bin and /bin to the PATH in the shell&apos;s start-up file on the server, then check again.</source>
        <translation>Fügen Sie /usr/bin und /bin dem PATH in der Startdatei der Shell auf dem Server hinzu und prüfen Sie dann erneut.</translation>
    </message>
    <message>
        <source>Add this line to %1 on the server, below the line that sets PATH and above the line that returns for non-interactive shells, if the file has one, then check again.</source>
        <translation>Fügen Sie diese Zeile in %1 auf dem Server unterhalb der Zeile ein, die PATH setzt, und oberhalb der Zeile, mit der die Datei für nicht interaktive Shells zurückkehrt, falls es sie gibt, und prüfen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh. Where the PATH is changed, it must be below the line that sets PATH and above the line that returns for non-interactive shells: ssh runs such a shell, which stops at that line.</source>
        <translation>Die Login-Shell findet sh noch immer nicht. Der PATH muss unterhalb der Zeile geändert werden, die PATH setzt, und oberhalb der Zeile, mit der die Datei für nicht interaktive Shells zurückkehrt: ssh startet eine solche Shell, und sie hört an dieser Zeile auf.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh, so the line in %1 doesn&apos;t run or is undone. ssh runs a non-interactive shell, which stops at the line that returns for such shells (Debian&apos;s ~/.bashrc has it near its top): a line below it, at the end of the file, never runs. A line above the one that sets PATH is undone by it. Move the line between the two, then check again.</source>
        <translation>Die Login-Shell findet sh noch immer nicht, die Zeile in %1 läuft also nicht oder wird überschrieben. ssh startet eine nicht interaktive Shell, und sie hört an der Zeile auf, mit der die Datei für solche Shells zurückkehrt (Debians ~/.bashrc hat sie weit oben): Eine Zeile darunter, am Ende der Datei, läuft nie. Eine Zeile oberhalb der Zeile, die PATH setzt, wird von dieser überschrieben. Verschieben Sie die Zeile zwischen die beiden und prüfen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: %1 has no line that adds /usr/bin and /bin to the PATH. Add it below the line that sets PATH and above the line that returns for non-interactive shells, then check again.</source>
        <translation>Die Login-Shell findet sh noch immer nicht: %1 hat keine Zeile, die /usr/bin und /bin zum PATH hinzufügt. Fügen Sie sie unterhalb der Zeile ein, die PATH setzt, und oberhalb der Zeile, mit der die Datei für nicht interaktive Shells zurückkehrt, und prüfen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: in %1 the line that adds /usr/bin and /bin stands below “%2”, which returns for the non-interactive shell that ssh runs, so it never runs. Move it above that line and below the line that sets PATH, then check again.</source>
        <translation>Die Login-Shell findet sh noch immer nicht: In %1 steht die Zeile, die /usr/bin und /bin hinzufügt, unterhalb von „%2“, womit die Datei für die nicht interaktive Shell von ssh zurückkehrt, daher läuft sie nie. Verschieben Sie sie über diese Zeile und unter die Zeile, die PATH setzt, und prüfen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: in %1 the line that adds /usr/bin and /bin stands above “%2”, which sets PATH again and undoes it. Move it below that line, then check again.</source>
        <translation>Die Login-Shell findet sh noch immer nicht: In %1 steht die Zeile, die /usr/bin und /bin hinzufügt, oberhalb von „%2“, das PATH erneut setzt und sie damit überschreibt. Verschieben Sie sie unter diese Zeile und prüfen Sie dann erneut.</translation>
    </message>
</context>
<context>
    <name>ShortcutCommand</name>
    <message>
        <source>New Line</source>
        <translation>Neue Zeile</translation>
    </message>
    <message>
        <source>Delete Previous Word</source>
        <translation>Vorheriges Wort löschen</translation>
    </message>
    <message>
        <source>Delete Next Word</source>
        <translation>Nächstes Wort löschen</translation>
    </message>
    <message>
        <source>Delete to Start of Line</source>
        <translation>Bis Zeilenanfang löschen</translation>
    </message>
    <message>
        <source>Previous Word</source>
        <translation>Vorheriges Wort</translation>
    </message>
    <message>
        <source>Next Word</source>
        <translation>Nächstes Wort</translation>
    </message>
    <message>
        <source>Start of Line</source>
        <translation>Zeilenanfang</translation>
    </message>
    <message>
        <source>End of Line</source>
        <translation>Zeilenende</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Neue Sitzung…</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Suchen…</translation>
    </message>
    <message>
        <source>Clear Scrollback</source>
        <translation>Terminalverlauf löschen</translation>
    </message>
    <message>
        <source>Show or Hide Changes</source>
        <translation>Änderungen ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Open Changes in Window</source>
        <translation>Änderungen in Fenster öffnen</translation>
    </message>
    <message>
        <source>Show or Hide Summary</source>
        <translation>Zusammenfassung ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Open or Hide Terminal</source>
        <translation>Terminal öffnen oder ausblenden</translation>
    </message>
    <message>
        <source>Restart or Resume Session</source>
        <translation>Sitzung neu starten oder fortsetzen</translation>
    </message>
    <message>
        <source>Close Session</source>
        <translation>Sitzung schließen</translation>
    </message>
    <message>
        <source>Previous Session</source>
        <translation>Vorherige Sitzung</translation>
    </message>
    <message>
        <source>Next Session</source>
        <translation>Nächste Sitzung</translation>
    </message>
    <message>
        <source>Next Session That Needs You</source>
        <translation>Nächste Sitzung, die auf Sie wartet</translation>
    </message>
    <message>
        <source>Bigger Text</source>
        <translation>Text vergrößern</translation>
    </message>
    <message>
        <source>Smaller Text</source>
        <translation>Text verkleinern</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Sitzung</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Session %1</source>
        <translation>Sitzung %1</translation>
    </message>
    <message>
        <source>Switch Between Sidebar and Terminal</source>
        <translation>Zwischen Seitenleiste und Terminal wechseln</translation>
    </message>
</context>
<context>
    <name>ShortcutEditor</name>
    <message>
        <source>%1 was taken from %2.</source>
        <translation>%1 gehörte bisher zu „%2“.</translation>
    </message>
</context>
<context>
    <name>ShortcutField</name>
    <message>
        <source>Turn this shortcut off</source>
        <translation>Diesen Kurzbefehl ausschalten</translation>
    </message>
    <message>
        <source>Use the default keys</source>
        <translation>Standardtasten verwenden</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Tasten drücken…</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Press the new keys, or Escape to cancel</source>
        <translation>Drücken Sie die neuen Tasten oder Escape zum Abbrechen</translation>
    </message>
    <message>
        <source>Click to record other keys</source>
        <translation>Klicken, um andere Tasten aufzunehmen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a shortcut field: the command, then its keys</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Turn off the shortcut for %1</source>
        <translation>Kurzbefehl für %1 ausschalten</translation>
    </message>
    <message>
        <source>Use the default keys for %1</source>
        <translation>Standardtasten für %1 verwenden</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Add Ctrl, Super or Alt</source>
        <translation>Strg, Super oder Alt dazunehmen</translation>
    </message>
    <message>
        <source>Add a modifier key</source>
        <translation>Eine Sondertaste dazunehmen</translation>
    </message>
</context>
<context>
    <name>ShortcutSettings</name>
    <message>
        <source>Custom shortcut</source>
        <translation>Eigenes Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>SidePanelResizer</name>
    <message>
        <source>Resize Panel</source>
        <translation>Bereichsgröße ändern</translation>
    </message>
</context>
<context>
    <name>SidebarList</name>
    <message>
        <source>Sidebar</source>
        <translation>Seitenleiste</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sitzungen</translation>
    </message>
</context>
<context>
    <name>SidebarRows</name>
    <message>
        <source>branch %1</source>
        <translation>Branch %1</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>auf %1</translation>
    </message>
    <message numerus="yes">
        <source>%n commit(s) not on %1 yet</source>
        <translation>
            <numerusform>%n Commit noch nicht in %1</numerusform>
            <numerusform>%n Commits noch nicht in %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Uncommitted changes</source>
        <translation>Nicht committete Änderungen</translation>
    </message>
    <message>
        <source>Merge request open</source>
        <translation>Merge-Request offen</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>no session</source>
        <translation>keine Sitzung</translation>
    </message>
    <message>
        <source>No session works in its main checkout. Right-click to start one.</source>
        <translation>Keine Sitzung arbeitet im Haupt-Checkout. Rechtsklicken Sie, um eine zu starten.</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) need your input</source>
        <translation>
            <numerusform>%n Sitzung benötigt Ihre Eingabe</numerusform>
            <numerusform>%n Sitzungen benötigen Ihre Eingabe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) done</source>
        <translation>
            <numerusform>%n Sitzung fertig</numerusform>
            <numerusform>%n Sitzungen fertig</numerusform>
        </translation>
    </message>
    <message>
        <source>on This Computer</source>
        <translation>auf diesem Computer</translation>
    </message>
</context>
<context>
    <name>SidebarView</name>
    <message>
        <source>Sidebar</source>
        <translation>Seitenleiste</translation>
    </message>
    <message>
        <source>Add Server…</source>
        <translation>Server hinzufügen…</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>New Task…</source>
        <translation>Neue Aufgabe…</translation>
    </message>
    <message>
        <source>New Session in Project…</source>
        <translation>Neue Sitzung im Projekt…</translation>
    </message>
    <message>
        <source>Branch Prefix for Tasks…</source>
        <translation>Branch-Präfix für Aufgaben…</translation>
    </message>
    <message>
        <source>Unlink Git Repository</source>
        <translation>Verknüpfung mit Git-Repository lösen</translation>
    </message>
    <message>
        <source>Link Git Repository…</source>
        <translation>Git-Repository verknüpfen…</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>New Project…</source>
        <translation>Neues Projekt…</translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation>Projekt löschen</translation>
    </message>
    <message>
        <source>New Session Here…</source>
        <translation>Neue Sitzung hier…</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Neue Sitzung…</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Diagnose ausführen</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Neu verbinden</translation>
    </message>
    <message>
        <source>Reconnect/Repair…</source>
        <translation>Neu verbinden/Reparieren…</translation>
    </message>
    <message>
        <source>Remove Server…</source>
        <translation>Server entfernen…</translation>
    </message>
    <message>
        <source>Finish Task…</source>
        <translation>Aufgabe abschließen…</translation>
    </message>
    <message>
        <source>Choose Icon…</source>
        <translation>Symbol auswählen…</translation>
    </message>
    <message>
        <source>Copy Directory</source>
        <translation>Verzeichnis kopieren</translation>
    </message>
    <message>
        <source>New Session Here</source>
        <translation>Neue Sitzung hier</translation>
    </message>
    <message numerus="yes">
        <source>Clean Up %n Task(s)</source>
        <translation>
            <numerusform>%n Aufgabe aufräumen</numerusform>
            <numerusform>%n Aufgaben aufräumen</numerusform>
        </translation>
    </message>
    <message>
        <source>Removes tasks without new commits, changes, merge request or sessions.</source>
        <translation>Entfernt Aufgaben ohne neue Commits, Änderungen, Merge-Request oder Sitzungen.</translation>
    </message>
    <message>
        <source>Move to Project</source>
        <translation>In Projekt verschieben</translation>
    </message>
    <message>
        <source>Restart Session</source>
        <translation>Sitzung neu starten</translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation>Sitzung entfernen</translation>
    </message>
    <message>
        <source>Stop Session…</source>
        <translation>Sitzung stoppen…</translation>
    </message>
    <message>
        <source>Remove Session…</source>
        <translation>Sitzung entfernen…</translation>
    </message>
    <message>
        <source>Remove from Project</source>
        <translation>Aus Projekt entfernen</translation>
    </message>
    <message>
        <source>New Session in Task…</source>
        <translation>Neue Sitzung in Aufgabe…</translation>
    </message>
    <message>
        <source>Finish…</source>
        <translation>Abschließen…</translation>
    </message>
    <message>
        <source>Copy Branch Name</source>
        <translation>Branch-Namen kopieren</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Merge-Request öffnen</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager anzeigen</translation>
    </message>
    <message>
        <source>Rename Project</source>
        <translation>Projekt umbenennen</translation>
    </message>
    <message>
        <source>Branch Prefix for New Tasks</source>
        <translation>Branch-Präfix für neue Aufgaben</translation>
    </message>
    <message>
        <source>Rename Session</source>
        <translation>Sitzung umbenennen</translation>
    </message>
    <message>
        <source>Rename Server</source>
        <translation>Server umbenennen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>e.g. Velto</source>
        <translation>z. B. Velto</translation>
    </message>
    <message>
        <source>e.g. feature/ (empty: none)</source>
        <translation>z. B. feature/ (leer: keins)</translation>
    </message>
    <message>
        <source>Action failed</source>
        <translation>Aktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>Stop %1?</source>
        <translation>%1 stoppen?</translation>
    </message>
    <message>
        <source>The process is terminated. Its output stays visible until you remove the session.</source>
        <translation>Der Prozess wird beendet. Seine Ausgabe bleibt sichtbar, bis Sie die Sitzung entfernen.</translation>
    </message>
    <message>
        <source>Stop Session</source>
        <translation>Sitzung stoppen</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>%1 entfernen?</translation>
    </message>
    <message>
        <source>It is still running. Its process is terminated and the session disappears from the list.</source>
        <translation>Sie läuft noch. Ihr Prozess wird beendet und die Sitzung verschwindet aus der Liste.</translation>
    </message>
    <message>
        <source>Pivra disconnects and forgets this server. Sessions running on it keep running; add the server again to see them.</source>
        <translation>Pivra trennt die Verbindung und vergisst diesen Server. Dort laufende Sitzungen laufen weiter; fügen Sie den Server erneut hinzu, um sie zu sehen.</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Server entfernen</translation>
    </message>
</context>
<context>
    <name>SignalCard</name>
    <message>
        <source>Show %1</source>
        <translation>%1 anzeigen</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <source>%1s</source>
        <comment>Seconds a session has been working</comment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>Minutes a session has been working</comment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <comment>Hours and minutes a session has been working</comment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Status unknown</source>
        <translation>Status unbekannt</translation>
    </message>
</context>
<context>
    <name>Summarizer</name>
    <message>
        <source>Start a local model server to get summaries.</source>
        <translation>Starten Sie einen lokalen Modellserver, um Zusammenfassungen zu erhalten.</translation>
    </message>
    <message>
        <source>The local model server has no model to use. Install one, or check the model&apos;s name in the settings.</source>
        <translation>Der lokale Modellserver hat kein nutzbares Modell. Installieren Sie eines oder prüfen Sie den Modellnamen in den Einstellungen.</translation>
    </message>
    <message>
        <source>The local model is still getting ready. Try again later.</source>
        <translation>Das lokale Modell wird noch vorbereitet. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The local model isn&apos;t available right now.</source>
        <translation>Das lokale Modell ist gerade nicht verfügbar.</translation>
    </message>
    <message>
        <source>From the text on screen. Summaries are made on this computer by your local model and can be wrong.</source>
        <translation>Aus dem Text auf dem Bildschirm. Zusammenfassungen werden auf diesem Computer von Ihrem lokalen Modell erstellt und können falsch sein.</translation>
    </message>
    <message>
        <source>Summaries are made on this computer by your local model and can be wrong.</source>
        <translation>Zusammenfassungen werden auf diesem Computer von Ihrem lokalen Modell erstellt und können falsch sein.</translation>
    </message>
    <message>
        <source>From the text on screen. Summaries are made by the model server at %1 and can be wrong.</source>
        <translation>Aus dem Text auf dem Bildschirm. Zusammenfassungen werden vom Modellserver auf %1 erstellt und können falsch sein.</translation>
    </message>
    <message>
        <source>Summaries are made by the model server at %1 and can be wrong.</source>
        <translation>Zusammenfassungen werden vom Modellserver auf %1 erstellt und können falsch sein.</translation>
    </message>
</context>
<context>
    <name>SummaryStore</name>
    <message>
        <source>There is no answer to summarize yet.</source>
        <translation>Es gibt noch keine Antwort zum Zusammenfassen.</translation>
    </message>
</context>
<context>
    <name>SummaryView</name>
    <message>
        <source>Your Turn</source>
        <translation>Sie sind dran</translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="vanished">Frage</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Summarize Again</source>
        <translation>Erneut zusammenfassen</translation>
    </message>
    <message>
        <source>Summaries are for agent sessions. A shell has no answer to summarize.</source>
        <translation>Zusammenfassungen gibt es für Agent-Sitzungen. Eine Shell hat keine Antwort zum Zusammenfassen.</translation>
    </message>
    <message>
        <source>The agent is still working. Its answer is summarized when it finishes.</source>
        <translation>Der Agent arbeitet noch. Seine Antwort wird zusammengefasst, sobald er fertig ist.</translation>
    </message>
    <message>
        <source>No answer yet.</source>
        <translation>Noch keine Antwort.</translation>
    </message>
    <message>
        <source>Summarizing…</source>
        <translation>Wird zusammengefasst…</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>The agent is working again; this is about its previous answer.</source>
        <translation>Der Agent arbeitet wieder; dies betrifft seine vorige Antwort.</translation>
    </message>
    <message>
        <source>Summary Text</source>
        <translation>Text der Zusammenfassung</translation>
    </message>
</context>
<context>
    <name>TaskRow</name>
    <message>
        <source>Finish…</source>
        <translation>Abschließen…</translation>
    </message>
    <message>
        <source>Finish %1: merge, open a merge request, set aside or delete</source>
        <translation>%1 abschließen: mergen, Merge-Request öffnen, zurückstellen oder löschen</translation>
    </message>
</context>
<context>
    <name>TerminalAttachment</name>
    <message>
        <source>… output skipped …</source>
        <translation>… Ausgabe übersprungen …</translation>
    </message>
    <message>
        <source>Not connected. What you type now is not sent.</source>
        <translation>Nicht verbunden. Was Sie jetzt eingeben, wird nicht gesendet.</translation>
    </message>
</context>
<context>
    <name>TerminalFindBar</name>
    <message>
        <source>Find in Terminal</source>
        <translation>Im Terminal suchen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find Text</source>
        <translation>Suchtext</translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Close Find</source>
        <translation>Suche schließen</translation>
    </message>
    <message>
        <source>Find Status</source>
        <translation>Suchstatus</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
</context>
<context>
    <name>TerminalPane</name>
    <message>
        <source>Session Terminal</source>
        <translation>Sitzungsterminal</translation>
    </message>
    <message>
        <source>Agent Terminal</source>
        <translation>Agent-Terminal</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copying %1… %2 %</source>
        <translation>%1 wird kopiert … %2 %</translation>
    </message>
</context>
<context>
    <name>TerminalPreview</name>
    <message>
        <source>Live terminal preview</source>
        <translation>Live-Vorschau des Terminals</translation>
    </message>
    <message>
        <source>✓ Ready to work</source>
        <translation>✓ Bereit</translation>
    </message>
    <message>
        <source>Changes selected for review</source>
        <translation>Änderungen zur Prüfung ausgewählt</translation>
    </message>
</context>
<context>
    <name>TerminalSettingsPane</name>
    <message>
        <source>Terminal Settings</source>
        <translation>Terminal-Einstellungen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Font family</source>
        <translation>Schriftfamilie</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Farbschema</translation>
    </message>
    <message>
        <source>Follow Appearance</source>
        <translation>Wie Erscheinungsbild</translation>
    </message>
    <message>
        <source>Pivra Light</source>
        <translation>Pivra Hell</translation>
    </message>
    <message>
        <source>Pivra Dark</source>
        <translation>Pivra Dunkel</translation>
    </message>
    <message>
        <source>Input &amp; history</source>
        <translation>Eingabe &amp; Verlauf</translation>
    </message>
    <message>
        <source>Alt with a key reaches the program as Escape and the key, for the word keys of shells and agents. F10 opens the menu bar. 1,000–100,000 lines of local view history. Reconnecting restores the screen, not the complete history.</source>
        <translation>Alt mit einer Taste erreicht das Programm als Escape und die Taste, für die Worttasten von Shells und Agenten. F10 öffnet die Menüleiste. 1.000–100.000 Zeilen lokaler Verlauf in der Ansicht. Ein erneutes Verbinden stellt den Bildschirm wieder her, nicht den ganzen Verlauf.</translation>
    </message>
    <message>
        <source>Cursor style</source>
        <translation>Cursorform</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrich</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Strich</translation>
    </message>
    <message>
        <source>Blink cursor</source>
        <translation>Cursor blinkt</translation>
    </message>
    <message>
        <source>Alt key</source>
        <translation>Alt-Taste</translation>
    </message>
    <message>
        <source>Alt sends Escape before the key (as in most Linux terminals)</source>
        <translation>Alt sendet Escape vor der Taste (wie in den meisten Linux-Terminals)</translation>
    </message>
    <message>
        <source>Left Alt sends Escape, right Alt opens menus</source>
        <translation>Linke Alt-Taste sendet Escape, rechte öffnet Menüs</translation>
    </message>
    <message>
        <source>Right Alt sends Escape, left Alt opens menus</source>
        <translation>Rechte Alt-Taste sendet Escape, linke öffnet Menüs</translation>
    </message>
    <message>
        <source>Alt with a menu&apos;s letter opens the menu; others send Escape</source>
        <translation>Alt mit dem Buchstaben eines Menüs öffnet das Menü; andere senden Escape</translation>
    </message>
    <message>
        <source>Scrollback lines</source>
        <translation>Zeilen im Verlauf</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>System monospaced font</source>
        <translation>Nichtproportionale Systemschrift</translation>
    </message>
</context>
<context>
    <name>TerminalView</name>
    <message>
        <source>Terminal Scroll Bar</source>
        <translation>Terminal-Bildlaufleiste</translation>
    </message>
    <message>
        <source>Terminal Menu</source>
        <translation>Terminal-Menü</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Suchen…</translation>
    </message>
    <message>
        <source>Clear Scrollback</source>
        <translation>Terminalverlauf löschen</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Starting</source>
        <translation>Startet</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Arbeitet</translation>
    </message>
    <message>
        <source>Needs input</source>
        <translation>Wartet auf Eingabe</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <source>Exited · code %1</source>
        <translation>Beendet · Code %1</translation>
    </message>
    <message>
        <source>Exited</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>TintSwatch</name>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Indigo</source>
        <translation>Indigo</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
</context>
<context>
    <name>UsageDetails</name>
    <message>
        <source>Read Claude Code&apos;s saved login</source>
        <translation>Anmeldung von Claude Code lesen</translation>
    </message>
    <message>
        <source>Usage Limits</source>
        <translation>Nutzungslimits</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Anthropic only tells logged-in clients. Your keyring may ask once; allow it. Pivra never renews the login.</source>
        <translation>Anthropic nennt die Zahlen nur angemeldeten Clients. Ihr Schlüsselbund fragt eventuell einmal; erlauben Sie es. Pivra erneuert die Anmeldung nie.</translation>
    </message>
    <message>
        <source>From Codex&apos;s last turn on this computer.</source>
        <translation>Aus der letzten Runde von Codex auf diesem Computer.</translation>
    </message>
    <message>
        <source>Session (5 hours)</source>
        <translation>Sitzung (5 Stunden)</translation>
    </message>
    <message>
        <source>As of %1</source>
        <translation>Stand: %1</translation>
    </message>
    <message>
        <source>%1% used</source>
        <translation>%1 % genutzt</translation>
    </message>
    <message>
        <source>Resets %1 · %2</source>
        <translation>Reset %1 · %2</translation>
    </message>
</context>
<context>
    <name>UsageExpandButton</name>
    <message>
        <source>Usage</source>
        <translation>Nutzung</translation>
    </message>
    <message>
        <source>Collapse Usage</source>
        <translation>Nutzung einklappen</translation>
    </message>
    <message>
        <source>Expand Usage</source>
        <translation>Nutzung ausklappen</translation>
    </message>
</context>
<context>
    <name>UsageFormat</name>
    <message numerus="yes">
        <source>in %n second(s)</source>
        <translation>
            <numerusform>in %n Sekunde</numerusform>
            <numerusform>in %n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>in %n Minute</numerusform>
            <numerusform>in %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>in %n Stunde</numerusform>
            <numerusform>in %n Stunden</numerusform>
        </translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>morgen</translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>in %n Tag</numerusform>
            <numerusform>in %n Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>next week</source>
        <translation>nächste Woche</translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>in %n Woche</numerusform>
            <numerusform>in %n Wochen</numerusform>
        </translation>
    </message>
    <message>
        <source>next month</source>
        <translation>nächsten Monat</translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>in %n Monat</numerusform>
            <numerusform>in %n Monaten</numerusform>
        </translation>
    </message>
    <message>
        <source>next year</source>
        <translation>nächstes Jahr</translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>in %n Jahr</numerusform>
            <numerusform>in %n Jahren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s) ago</source>
        <translation>
            <numerusform>vor %n Sekunde</numerusform>
            <numerusform>vor %n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>vor %n Minute</numerusform>
            <numerusform>vor %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>vor %n Stunde</numerusform>
            <numerusform>vor %n Stunden</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>gestern</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>vor %n Tag</numerusform>
            <numerusform>vor %n Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>last week</source>
        <translation>letzte Woche</translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>vor %n Woche</numerusform>
            <numerusform>vor %n Wochen</numerusform>
        </translation>
    </message>
    <message>
        <source>last month</source>
        <translation>letzten Monat</translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>vor %n Monat</numerusform>
            <numerusform>vor %n Monaten</numerusform>
        </translation>
    </message>
    <message>
        <source>last year</source>
        <translation>letztes Jahr</translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>vor %n Jahr</numerusform>
            <numerusform>vor %n Jahren</numerusform>
        </translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>Minutes until a usage limit resets</comment>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <comment>Hours and minutes until a usage limit resets</comment>
        <translation>%1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>%1d %2h</source>
        <comment>Days and hours until a usage limit resets</comment>
        <translation>%1 T. %2 Std.</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <comment>An abbreviated date and a time of day</comment>
        <translation>%1 um %2</translation>
    </message>
</context>
<context>
    <name>UsageMeter</name>
    <message>
        <source>5h</source>
        <comment>Short label of the 5-hour usage limit</comment>
        <translation>5 h</translation>
    </message>
    <message>
        <source>Wk</source>
        <comment>Short label of the weekly usage limit</comment>
        <translation>Wo.</translation>
    </message>
</context>
<context>
    <name>UsageRow</name>
    <message>
        <source>Resets in %1</source>
        <translation>Reset in %1</translation>
    </message>
</context>
<context>
    <name>UsageStore</name>
    <message>
        <source>Anthropic asked Pivra to wait. Trying again at %1.</source>
        <translation>Anthropic hat Pivra gebeten zu warten. Neuer Versuch um %1.</translation>
    </message>
</context>
<context>
    <name>UsageStrip</name>
    <message>
        <source>Show %1:%2</source>
        <translation>%1:%2 anzeigen</translation>
    </message>
    <message>
        <source>Uses of Changed Definitions</source>
        <translation>Verwendungen geänderter Definitionen</translation>
    </message>
    <message>
        <source>%1 (removed)</source>
        <translation>%1 (entfernt)</translation>
    </message>
    <message>
        <source>Changes %1</source>
        <translation>Ändert %1</translation>
    </message>
    <message>
        <source>· uses can&apos;t be searched on %1 yet</source>
        <translation>· Verwendungen können auf %1 noch nicht gesucht werden</translation>
    </message>
    <message>
        <source>· looking for uses…</source>
        <translation>· suche Verwendungen …</translation>
    </message>
    <message>
        <source>· not used anywhere else</source>
        <translation>· nirgends sonst verwendet</translation>
    </message>
    <message>
        <source>used 1 time in 1 file</source>
        <translation>1-mal in 1 Datei verwendet</translation>
    </message>
    <message numerus="yes">
        <source>used %n%1 times in 1 file</source>
        <translation>
            <numerusform>%n%1-mal in 1 Datei verwendet</numerusform>
            <numerusform>%n%1-mal in 1 Datei verwendet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>used %n%1 times in %2 files</source>
        <translation>
            <numerusform>%n%1-mal in %2 Dateien verwendet</numerusform>
            <numerusform>%n%1-mal in %2 Dateien verwendet</numerusform>
        </translation>
    </message>
    <message>
        <source>· %1 removed but still used 1 time · %2</source>
        <translation>· %1 entfernt, aber noch 1-mal verwendet · %2</translation>
    </message>
    <message numerus="yes">
        <source>· %1 removed but still used %n times · %2</source>
        <translation>
            <numerusform>· %1 entfernt, aber noch %n-mal verwendet · %2</numerusform>
            <numerusform>· %1 entfernt, aber noch %n-mal verwendet · %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Hide where they are used</source>
        <translation>Ausblenden, wo sie verwendet werden</translation>
    </message>
    <message>
        <source>Show where they are used</source>
        <translation>Anzeigen, wo sie verwendet werden</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>entfernt</translation>
    </message>
    <message>
        <source>1 use</source>
        <translation>1 Verwendung</translation>
    </message>
    <message numerus="yes">
        <source>%n uses</source>
        <translation>
            <numerusform>%n Verwendung</numerusform>
            <numerusform>%n Verwendungen</numerusform>
        </translation>
    </message>
    <message>
        <source>no other uses</source>
        <translation>keine weiteren Verwendungen</translation>
    </message>
    <message>
        <source>uses not known: the search was cut short</source>
        <translation>Verwendungen unbekannt: Die Suche wurde gekürzt</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not searched</source>
        <translation>
            <numerusform>%n nicht gesucht</numerusform>
            <numerusform>%n nicht gesucht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more definitions not searched</source>
        <translation>
            <numerusform>%n weitere Definition nicht gesucht</numerusform>
            <numerusform>%n weitere Definitionen nicht gesucht</numerusform>
        </translation>
    </message>
    <message>
        <source>Looking for changed definitions…</source>
        <translation>Geänderte Definitionen werden gesucht…</translation>
    </message>
</context>
<context>
    <name>UsageSummary</name>
    <message>
        <source>Usage</source>
        <translation>Nutzung</translation>
    </message>
    <message>
        <source>Usage Details</source>
        <translation>Nutzungsdetails</translation>
    </message>
    <message>
        <source>%1 %2 percent used</source>
        <translation>%1: %2 Prozent genutzt</translation>
    </message>
    <message>
        <source>loading</source>
        <translation>wird geladen</translation>
    </message>
    <message>
        <source>Show %1 usage…</source>
        <translation>Nutzung von %1 anzeigen…</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
</context>
<context>
    <name>UsageWindow</name>
    <message>
        <source>Session</source>
        <comment>The 5-hour usage limit</comment>
        <translation>Sitzung</translation>
    </message>
    <message>
        <source>Week</source>
        <comment>The weekly usage limit</comment>
        <translation>Woche</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n Min.</numerusform>
            <numerusform>%n Min.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WelcomeView</name>
    <message>
        <source>Add Server…</source>
        <translation>Server hinzufügen…</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Neue Sitzung…</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Your agents, one workspace</source>
        <translation>Ihre Agenten, ein Arbeitsbereich</translation>
    </message>
    <message>
        <source>Run Claude Code, Codex and other agents on this computer or on any server you reach over SSH. They keep working when you close the window.</source>
        <translation>Führen Sie Claude Code, Codex und andere Agenten auf diesem Computer oder auf jedem Server aus, den Sie per SSH erreichen. Sie arbeiten weiter, wenn Sie das Fenster schließen.</translation>
    </message>
</context>
<context>
    <name>WholeFileView</name>
    <message>
        <source>Assessment</source>
        <translation>Einschätzung</translation>
    </message>
    <message>
        <source>Update Banner</source>
        <translation>Update-Hinweis</translation>
    </message>
    <message>
        <source>Update Pivra on %1 to see whole files and unfold unchanged lines.</source>
        <translation>Aktualisieren Sie Pivra auf %1, um ganze Dateien zu sehen und unveränderte Zeilen aufzuklappen.</translation>
    </message>
    <message>
        <source>Restart the background service to see whole files and unfold unchanged lines.</source>
        <translation>Starten Sie den Hintergrunddienst neu, um ganze Dateien zu sehen und unveränderte Zeilen aufzuklappen.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Too Large Notice</source>
        <translation>Hinweis: zu groß</translation>
    </message>
    <message>
        <source>This file is too large to show whole, so only its changes are shown, with a few lines around each.</source>
        <translation>Diese Datei ist zu groß, um sie ganz anzuzeigen. Daher werden nur ihre Änderungen angezeigt, jeweils mit einigen Zeilen davor und danach.</translation>
    </message>
</context>
<context>
    <name>WindowNotices</name>
    <message numerus="yes">
        <source> and %n more</source>
        <translation>
            <numerusform> und %n weitere</numerusform>
            <numerusform> und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Your settings couldn&apos;t be read, so Pivra started with new ones. The old settings file is kept at %1.</source>
        <translation>Ihre Einstellungen konnten nicht gelesen werden, daher hat Pivra mit neuen Einstellungen begonnen. Die alte Einstellungsdatei liegt unter %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) ended when the background service stopped: %1</source>
        <translation>
            <numerusform>%n Sitzung wurde beendet, als der Hintergrunddienst stoppte: %1</numerusform>
            <numerusform>%n Sitzungen wurden beendet, als der Hintergrunddienst stoppte: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) on %1 ended when its background service stopped: %2</source>
        <translation>
            <numerusform>%n Sitzung auf %1 wurde beendet, als dessen Hintergrunddienst stoppte: %2</numerusform>
            <numerusform>%n Sitzungen auf %1 wurden beendet, als dessen Hintergrunddienst stoppte: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>a folder stands in its place</source>
        <translation>an ihrer Stelle steht ein Ordner</translation>
    </message>
    <message>
        <source>Move the folder away to set this right.</source>
        <translation>Verschieben Sie den Ordner, um das zu beheben.</translation>
    </message>
    <message>
        <source>it belongs to %1</source>
        <translation>sie gehört %1</translation>
    </message>
    <message>
        <source>To set this right, give it back to your user: %1</source>
        <translation>Geben Sie sie Ihrem Benutzer zurück, um das zu beheben: %1</translation>
    </message>
    <message>
        <source>its permissions don&apos;t let you read it</source>
        <translation>ihre Berechtigungen erlauben Ihnen nicht, sie zu lesen</translation>
    </message>
    <message>
        <source>To set this right, let your user read and write it: %1</source>
        <translation>Erlauben Sie Ihrem Benutzer Lesen und Schreiben, um das zu beheben: %1</translation>
    </message>
    <message>
        <source>Pivra can&apos;t open your settings file %1: %2. It started with default settings, and changes to settings aren&apos;t saved until the file can be opened again.</source>
        <translation>Pivra kann Ihre Einstellungsdatei %1 nicht öffnen: %2. Pivra wurde mit den Standardeinstellungen gestartet, und Änderungen an den Einstellungen werden erst gespeichert, wenn sich die Datei wieder öffnen lässt.</translation>
    </message>
</context>
</TS>
