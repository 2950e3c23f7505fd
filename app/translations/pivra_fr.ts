<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>AgentPresetGrid</name>
    <message>
        <location filename="../Views/Sheets/AgentPresetGrid.cpp" line="64"/>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <location filename="../Model/AppLanguage.cpp" line="41"/>
        <source>System</source>
        <translation>Système</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <location filename="../Model/AppModelAttention.cpp" line="149"/>
        <source>%1 is done</source>
        <translation>%1 a terminé</translation>
    </message>
    <message>
        <location filename="../Model/AppModelHosts.cpp" line="94"/>
        <source>%1 needs your input</source>
        <translation>%1 attend votre réponse</translation>
    </message>
</context>
<context>
    <name>BackgroundDaemon</name>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="82"/>
        <source>Not running in background</source>
        <translation>Ne s&apos;exécute pas en arrière-plan</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="84"/>
        <source>Running in background</source>
        <translation>S&apos;exécute en arrière-plan</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="86"/>
        <source>Needs approval in system settings → Login Items</source>
        <translation>Nécessite une autorisation dans Réglages système → Ouverture</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="90"/>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="96"/>
        <source>The app folder&apos;s path holds control characters.</source>
        <translation>Le chemin du dossier de l&apos;app contient des caractères de contrôle.</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="135"/>
        <source>systemctl ended with status %1</source>
        <translation>systemctl a terminé avec le statut %1</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="221"/>
        <source>pivrad is missing from the app folder.</source>
        <translation>pivrad manque dans le dossier de l&apos;app.</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="223"/>
        <source>Could not create the folder %1.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="226"/>
        <source>Could not write %1: %2</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="231"/>
        <source>Reloading the user units failed</source>
        <translation>Échec du rechargement des unités utilisateur</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="243"/>
        <source>Enabling the login service failed</source>
        <translation>Échec de l&apos;activation du service de connexion</translation>
    </message>
    <message>
        <location filename="../App/BackgroundDaemon.cpp" line="255"/>
        <source>Disabling the login service failed</source>
        <translation>Échec de la désactivation du service de connexion</translation>
    </message>
</context>
<context>
    <name>BranchLabel</name>
    <message>
        <location filename="../Views/Components/BranchLabel.cpp" line="22"/>
        <source>Git branch %1, in a worktree of its own</source>
        <translation>Branche Git %1, dans son propre worktree</translation>
    </message>
    <message>
        <location filename="../Views/Components/BranchLabel.cpp" line="23"/>
        <source>Git branch: %1</source>
        <translation>Branche Git&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <location filename="../Views/Components/BusyIndicator.cpp" line="7"/>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
</context>
<context>
    <name>CLIToolInstaller</name>
    <message>
        <location filename="../App/CLIToolInstaller.cpp" line="120"/>
        <source>An unrelated file already exists at %1. Move it manually before installing Pivra.</source>
        <translation>Un autre fichier existe déjà à l&apos;emplacement %1. Déplacez-le manuellement avant d&apos;installer Pivra.</translation>
    </message>
    <message>
        <location filename="../App/CLIToolInstaller.cpp" line="126"/>
        <source>The bundled command line helper is missing. Reinstall a complete Pivra app.</source>
        <translation>L&apos;outil en ligne de commande fourni est manquant. Réinstallez une app Pivra complète.</translation>
    </message>
    <message>
        <location filename="../App/CLIToolInstaller.cpp" line="130"/>
        <source>Could not create the folder %1.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
</context>
<context>
    <name>ChangesView</name>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="57"/>
        <location filename="../Views/Diff/ChangesView.cpp" line="107"/>
        <source>Changes</source>
        <translation>Modifications</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="76"/>
        <source>Loading</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="118"/>
        <source>Open in Window</source>
        <translation>Ouvrir dans une fenêtre</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="119"/>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="134"/>
        <source>Changed files</source>
        <translation>Fichiers modifiés</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="146"/>
        <source>Select a file</source>
        <translation>Sélectionnez un fichier</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="224"/>
        <source>Uncommitted</source>
        <translation>Non validé</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="225"/>
        <source>Since %1</source>
        <translation>Depuis %1</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="267"/>
        <source>No Changes</source>
        <translation>Aucune modification</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="269"/>
        <source>Nothing uncommitted.</source>
        <translation>Aucune modification non validée.</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="270"/>
        <source>Nothing changed since %1.</source>
        <translation>Rien n&apos;a changé depuis %1.</translation>
    </message>
    <message>
        <location filename="../Views/Diff/ChangesView.cpp" line="273"/>
        <source>No Changes to Show</source>
        <translation>Aucune modification à afficher</translation>
    </message>
</context>
<context>
    <name>CommentComposer</name>
    <message>
        <location filename="../Views/Diff/CommentComposer.cpp" line="40"/>
        <source>Comment</source>
        <translation>Commentaire</translation>
    </message>
    <message>
        <location filename="../Views/Diff/CommentComposer.cpp" line="47"/>
        <source>Comment %1 for the agent</source>
        <translation>Commenter %1 pour l&apos;agent</translation>
    </message>
    <message>
        <location filename="../Views/Diff/CommentComposer.cpp" line="49"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../Views/Diff/CommentComposer.cpp" line="50"/>
        <source>Add Comment</source>
        <translation>Ajouter le commentaire</translation>
    </message>
</context>
<context>
    <name>CommentNote</name>
    <message>
        <location filename="../Views/Diff/CommentNote.cpp" line="30"/>
        <source>Comment</source>
        <translation>Commentaire</translation>
    </message>
    <message>
        <location filename="../Views/Diff/CommentNote.cpp" line="33"/>
        <source>Remove this comment</source>
        <translation>Retirer ce commentaire</translation>
    </message>
    <message>
        <location filename="../Views/Diff/CommentNote.cpp" line="34"/>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
</context>
<context>
    <name>CompanionTerminal</name>
    <message>
        <location filename="../Views/Companion/CompanionTerminal.cpp" line="37"/>
        <location filename="../Views/Companion/CompanionTerminal.cpp" line="50"/>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <location filename="../Views/Companion/CompanionTerminal.cpp" line="56"/>
        <location filename="../Views/Companion/CompanionTerminal.cpp" line="58"/>
        <source>Hide Terminal</source>
        <translation>Masquer le terminal</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <location filename="../Views/ContentView.cpp" line="66"/>
        <source>Detail</source>
        <translation>Détail</translation>
    </message>
    <message>
        <location filename="../Views/ContentView.cpp" line="79"/>
        <location filename="../Views/ContentView.cpp" line="81"/>
        <location filename="../Views/ContentView.cpp" line="84"/>
        <source>New Session</source>
        <translation>Nouvelle session</translation>
    </message>
    <message>
        <location filename="../Views/ContentView.cpp" line="110"/>
        <location filename="../Views/ContentView.cpp" line="117"/>
        <source>Select a session</source>
        <translation>Sélectionnez une session</translation>
    </message>
    <message>
        <location filename="../Views/ContentView.cpp" line="122"/>
        <source>Pick a session in the sidebar, or start a new one.</source>
        <translation>Choisissez une session dans la barre latérale ou démarrez-en une nouvelle.</translation>
    </message>
    <message>
        <location filename="../Views/ContentView.cpp" line="124"/>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <location filename="../Views/ContentView.cpp" line="185"/>
        <source>Pivra</source>
        <translation>Pivra</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="91"/>
        <source>Branch %1 and its commits stay.</source>
        <translation>La branche %1 et ses commits sont conservés.</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="92"/>
        <source>Its branch and commits stay.</source>
        <translation>Sa branche et ses commits sont conservés.</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="95"/>
        <source>The worktree at %1 has uncommitted changes or new files, which deleting it throws away. %2</source>
        <translation>Le worktree situé à %1 contient des modifications non validées ou de nouveaux fichiers, qui seront perdus si vous le supprimez. %2</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="98"/>
        <source>Its worktree at %1 can be deleted too. %2</source>
        <translation>Son worktree situé à %1 peut aussi être supprimé. %2</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="100"/>
        <source>Delete Worktree Anyway</source>
        <translation>Supprimer quand même le worktree</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="100"/>
        <source>Remove Session and Worktree</source>
        <translation>Retirer la session et le worktree</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="103"/>
        <source>Remove %1?</source>
        <translation>Retirer %1&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="106"/>
        <source>Remove Session Only</source>
        <translation>Retirer seulement la session</translation>
    </message>
    <message>
        <location filename="../Views/ContentViewPresent.cpp" line="130"/>
        <source>Couldn&apos;t remove the session</source>
        <translation>Impossible de retirer la session</translation>
    </message>
</context>
<context>
    <name>DaemonConnection</name>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="124"/>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>Le serveur n&apos;a pas répondu en %1 secondes.</translation>
    </message>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="287"/>
        <source>Couldn&apos;t send the request: the bridge stopped reading it.</source>
        <translation>Impossible d&apos;envoyer la requête&#xa0;: la passerelle a cessé de la lire.</translation>
    </message>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="290"/>
        <source>exited with status %1</source>
        <translation>terminé avec le statut %1</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="8"/>
        <source>Connection closed.</source>
        <translation>Connexion fermée.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="14"/>
        <source>pivrad is missing from the app bundle.</source>
        <translation>pivrad manque dans le paquet de l&apos;app.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="20"/>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>L&apos;hôte SSH « %1 » ne peut pas être utilisé : un hôte ne doit pas commencer par « - » ni contenir d&apos;espaces ou de caractères de contrôle.</translation>
    </message>
</context>
<context>
    <name>DaemonRestartPrompt</name>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="30"/>
        <source>These sessions will end: %1</source>
        <translation>Ces sessions prendront fin&#xa0;: %1</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="35"/>
        <source>Restart Daemon</source>
        <translation>Redémarrer le démon</translation>
    </message>
    <message numerus="yes">
        <location filename="../Model/DaemonRestartPrompt.cpp" line="36"/>
        <source>Restart and end %n session(s)</source>
        <translation>
            <numerusform>Redémarrer et terminer %n session</numerusform>
            <numerusform>Redémarrer et terminer %n sessions</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="47"/>
        <source>Restart the daemon with the new version?</source>
        <translation>Redémarrer le démon avec la nouvelle version&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="51"/>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation>Le pivrad %1 en cours d&apos;exécution est plus récent que la version %2 de cette app.</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="52"/>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation>pivrad %1, antérieur à la mise à jour, est toujours en cours d&apos;exécution&#xa0;; cette app fournit la version %2.</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="54"/>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation>Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations après le redémarrage&#xa0;; les shells conservent leur sortie.</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="59"/>
        <source>Update pivra on %1 to %2?</source>
        <translation>Mettre à jour pivra vers %2 sur %1&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="60"/>
        <source>Update and Restart Daemon</source>
        <translation>Mettre à jour et redémarrer le démon</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="61"/>
        <source>%1 runs pivrad %2.</source>
        <translation>%1 exécute pivrad %2.</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="62"/>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation>Pivra copie pivrad et l&apos;outil en ligne de commande pivra dans ~/.local/bin sur %1 via SSH. Aucun accès root n&apos;est nécessaire.</translation>
    </message>
    <message>
        <location filename="../Model/DaemonRestartPrompt.cpp" line="66"/>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation>Le démon redémarre&#xa0;: Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations&#xa0;; les shells conservent leur sortie.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <location filename="../App/DesktopNotifications.cpp" line="54"/>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
</context>
<context>
    <name>DiffFileListModel</name>
    <message>
        <location filename="../Views/Diff/DiffFileListModel.cpp" line="45"/>
        <source>Some diffs are too large to show.</source>
        <translation>Certains diffs sont trop volumineux pour être affichés.</translation>
    </message>
</context>
<context>
    <name>DiffFileMenu</name>
    <message>
        <location filename="../Views/Diff/DiffFileMenu.cpp" line="10"/>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <location filename="../Views/Diff/DiffFileMenu.cpp" line="11"/>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <location filename="../Views/Diff/DiffFileMenu.cpp" line="14"/>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
</context>
<context>
    <name>DoctorView</name>
    <message>
        <location filename="../Views/DoctorView.cpp" line="6"/>
        <source>Doctor – %1</source>
        <translation>Diagnostic – %1</translation>
    </message>
</context>
<context>
    <name>DropFolder</name>
    <message>
        <location filename="../Model/DropFolder.cpp" line="24"/>
        <location filename="../Model/DropFolder.cpp" line="28"/>
        <location filename="../Model/DropFolder.cpp" line="66"/>
        <source>Could not create %1: %2</source>
        <translation>Impossible de créer %1&#xa0;: %2</translation>
    </message>
    <message>
        <location filename="../Model/DropFolder.cpp" line="31"/>
        <source>%1 is not a folder of its own; it was not used.</source>
        <translation>%1 n&apos;est pas un dossier à part entière&#xa0;; il n&apos;a pas été utilisé.</translation>
    </message>
    <message>
        <location filename="../Model/DropFolder.cpp" line="35"/>
        <source>%1 belongs to another user; it was not used.</source>
        <translation>%1 appartient à un autre utilisateur&#xa0;; il n&apos;a pas été utilisé.</translation>
    </message>
    <message>
        <location filename="../Model/DropFolder.cpp" line="39"/>
        <source>Could not protect %1: %2</source>
        <translation>Impossible de protéger %1&#xa0;: %2</translation>
    </message>
    <message>
        <location filename="../Model/DropFolder.cpp" line="55"/>
        <source>There is no private folder for dropped files.</source>
        <translation>Il n&apos;y a pas de dossier privé pour les fichiers déposés.</translation>
    </message>
    <message>
        <location filename="../Model/DropFolder.cpp" line="70"/>
        <source>Could not create a folder in %1.</source>
        <translation>Impossible de créer un dossier dans %1.</translation>
    </message>
</context>
<context>
    <name>DropTransfer</name>
    <message>
        <location filename="../Model/DropTransfer.cpp" line="19"/>
        <source>Could not copy %1: %2</source>
        <translation>Impossible de copier %1&#xa0;: %2</translation>
    </message>
    <message>
        <location filename="../Model/DropTransfer.cpp" line="31"/>
        <source>the folder was not created</source>
        <translation>le dossier n&apos;a pas été créé</translation>
    </message>
    <message>
        <location filename="../Model/DropTransfer.cpp" line="76"/>
        <source>Not connected to %1. Try again after it reconnects.</source>
        <translation>Non connecté à %1. Réessayez une fois la connexion rétablie.</translation>
    </message>
    <message>
        <location filename="../Model/DropTransfer.cpp" line="81"/>
        <source>Could not transfer the file: %1</source>
        <translation>Impossible de transférer le fichier&#xa0;: %1</translation>
    </message>
    <message>
        <location filename="../Model/DropTransfer.cpp" line="149"/>
        <source>Folders can&apos;t be sent to a remote session (%1).</source>
        <translation>Impossible d&apos;envoyer des dossiers à une session distante (%1).</translation>
    </message>
</context>
<context>
    <name>EmptyHostRow</name>
    <message>
        <location filename="../Views/Sidebar/EmptyHostRow.cpp" line="19"/>
        <source>Drag sessions here</source>
        <translation>Faites glisser des sessions ici</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/EmptyHostRow.cpp" line="23"/>
        <source>No sessions yet</source>
        <translation>Aucune session pour le moment</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/EmptyHostRow.cpp" line="24"/>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
</context>
<context>
    <name>FileRow</name>
    <message>
        <location filename="../Views/Diff/FileRow.cpp" line="40"/>
        <source>Modified</source>
        <translation>Modifié</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FileRow.cpp" line="42"/>
        <source>Added</source>
        <translation>Ajouté</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FileRow.cpp" line="44"/>
        <source>Deleted</source>
        <translation>Supprimé</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FileRow.cpp" line="46"/>
        <source>Renamed</source>
        <translation>Renommé</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FileRow.cpp" line="48"/>
        <source>New, not yet added to git</source>
        <translation>Nouveau, pas encore ajouté à git</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FileRow.cpp" line="61"/>
        <source>from %1</source>
        <translation>depuis %1</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FileRow.cpp" line="73"/>
        <source>folder</source>
        <translation>dossier</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FileRow.cpp" line="75"/>
        <source>binary</source>
        <translation>binaire</translation>
    </message>
</context>
<context>
    <name>FinishTaskForm</name>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="32"/>
        <source>Finish %1</source>
        <translation>Terminer %1</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="49"/>
        <source>1 commit</source>
        <translation>1 commit</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="50"/>
        <source>%1 commits</source>
        <translation>%1 commits</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="57"/>
        <source>No commits in this task yet.</source>
        <translation>Cette tâche n&apos;a encore aucun commit.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="59"/>
        <source>This task has 1 commit that isn&apos;t in %1 yet.</source>
        <translation>Cette tâche a 1 commit qui n&apos;est pas encore dans %1.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="61"/>
        <source>This task has %1 commits that aren&apos;t in %2 yet.</source>
        <translation>Cette tâche a %1 commits qui ne sont pas encore dans %2.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="63"/>
        <source>There are also uncommitted changes, which are committed along with the task.</source>
        <translation>Il y a aussi des modifications non validées, qui seront validées avec la tâche.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="67"/>
        <source>%1 has moved on by 1 commit since the task started.</source>
        <translation>%1 a avancé de 1 commit depuis le début de la tâche.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="69"/>
        <source>%1 has moved on by %2 commits since the task started.</source>
        <translation>%1 a avancé de %2 commits depuis le début de la tâche.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="80"/>
        <source>The session %1 is still running and will be closed.</source>
        <translation>La session %1 est toujours en cours et sera fermée.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="81"/>
        <source>%1 sessions are still running and will be closed.</source>
        <translation>%1 sessions sont toujours en cours et seront fermées.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="100"/>
        <source>Merge into %1</source>
        <translation>Fusionner dans %1</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="101"/>
        <source>Brings the task into %1, up to date with the server, pushes %1 and removes the task.</source>
        <translation>Intègre la tâche dans %1, à jour avec le serveur, pousse %1 et supprime la tâche.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="104"/>
        <source>Nothing to merge yet – the task has no commits.</source>
        <translation>Rien à fusionner pour l&apos;instant – la tâche n&apos;a aucun commit.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="105"/>
        <source>Open Merge Request</source>
        <translation>Ouvrir une demande de fusion</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="106"/>
        <source>Pushes the task and opens a merge request into %1. The task stays open for review fixes.</source>
        <translation>Pousse la tâche et ouvre une demande de fusion vers %1. La tâche reste ouverte pour les corrections de la revue.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="109"/>
        <source>Nothing to review yet – the task has no commits.</source>
        <translation>Rien à relire pour l&apos;instant – la tâche n&apos;a aucun commit.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="110"/>
        <source>Set Aside</source>
        <translation>Mettre de côté</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="111"/>
        <source>Pushes the task&apos;s branch and removes the task. To continue, start a new task named %1.</source>
        <translation>Pousse la branche de la tâche et supprime la tâche. Pour continuer, démarrez une nouvelle tâche nommée %1.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="114"/>
        <source>Nothing to keep – the task has no commits.</source>
        <translation>Rien à conserver – la tâche n&apos;a aucun commit.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="115"/>
        <source>Delete Task</source>
        <translation>Supprimer la tâche</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="117"/>
        <source>Removes the task and its %1.</source>
        <translation>Supprime la tâche et ses %1.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="118"/>
        <source>Removes the task. Nothing was committed, so nothing is lost.</source>
        <translation>Supprime la tâche. Rien n&apos;a été validé, donc rien n&apos;est perdu.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="120"/>
        <source>Throw away the uncommitted changes first.</source>
        <translation>Abandonnez d&apos;abord les modifications non validées.</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="130"/>
        <source>Delete %1 and its %2?</source>
        <translation>Supprimer %1 et ses %2&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Model/FinishTaskForm.cpp" line="153"/>
        <source>The commits are pushed. There is no glab or gh on the server to open the merge request; open it on the forge&apos;s website.</source>
        <translation>Les commits ont été poussés. Ni glab ni gh ne sont présents sur le serveur pour ouvrir la demande de fusion&#xa0;; ouvrez-la sur le site de la forge.</translation>
    </message>
</context>
<context>
    <name>FinishTaskSheet</name>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="42"/>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="44"/>
        <source>Running sessions</source>
        <translation>Sessions en cours</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="51"/>
        <source>The merge request is open. The task stays until it is merged; come back here then.</source>
        <translation>La demande de fusion est ouverte. La tâche reste jusqu&apos;à sa fusion&#xa0;; revenez ici à ce moment-là.</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="53"/>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="54"/>
        <source>Open Merge Request</source>
        <translation>Ouvrir une demande de fusion</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="64"/>
        <source>Throw away the uncommitted changes instead of committing them</source>
        <translation>Abandonner les modifications non validées au lieu de les valider</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="80"/>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="125"/>
        <source>The commits exist only in this task and can&apos;t be brought back from Pivra.</source>
        <translation>Les commits n&apos;existent que dans cette tâche et ne pourront pas être récupérés depuis Pivra.</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="128"/>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="129"/>
        <source>Delete Task</source>
        <translation>Supprimer la tâche</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="156"/>
        <source>Done</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FinishTaskSheet.cpp" line="156"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>FolderBrowser</name>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="87"/>
        <source>The background service on this computer is from before the last update and can&apos;t list folders yet. After a restart, agents continue their conversations; shells start fresh and keep their output.</source>
        <translation>Le service d&apos;arrière-plan de cet ordinateur date d&apos;avant la dernière mise à jour et ne sait pas encore lister les dossiers. Après un redémarrage, les agents reprennent leurs conversations&#xa0;; les shells repartent de zéro et conservent leur sortie.</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="90"/>
        <source>%1 runs an older Pivra background service that can&apos;t list folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation>%1 exécute un ancien service d&apos;arrière-plan Pivra qui ne sait pas encore lister les dossiers. Il redémarre après la mise à jour&#xa0;: les agents reprennent leurs conversations, les shells repartent de zéro et conservent leur sortie.</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="185"/>
        <source>%1 runs an older Pivra background service that can&apos;t create folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation>%1 exécute un ancien service d&apos;arrière-plan Pivra qui ne sait pas encore créer de dossiers. Il redémarre après la mise à jour&#xa0;: les agents reprennent leurs conversations, les shells repartent de zéro et conservent leur sortie.</translation>
    </message>
    <message numerus="yes">
        <location filename="../Model/FolderBrowser.cpp" line="211"/>
        <source>%n folders</source>
        <translation>
            <numerusform>%n dossier</numerusform>
            <numerusform>%n dossiers</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="213"/>
        <source>Showing the first 2,000</source>
        <translation>Affichage des 2&#x202f;000 premiers</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="215"/>
        <source>Choose takes %1</source>
        <translation>«&#xa0;Choisir&#xa0;» prend %1</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="221"/>
        <source>Restarting…</source>
        <translation>Redémarrage…</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="221"/>
        <source>Restart Background Service</source>
        <translation>Redémarrer le service d&apos;arrière-plan</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="222"/>
        <source>Updating…</source>
        <translation>Mise à jour…</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="222"/>
        <source>Update Pivra on %1</source>
        <translation>Mettre à jour Pivra sur %1</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="226"/>
        <source>Pivra Update Required</source>
        <translation>Mise à jour de Pivra requise</translation>
    </message>
    <message>
        <location filename="../Model/FolderBrowser.cpp" line="226"/>
        <source>Can&apos;t Open Folder</source>
        <translation>Impossible d&apos;ouvrir le dossier</translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="24"/>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="30"/>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
</context>
<context>
    <name>FolderListing</name>
    <message>
        <location filename="../Views/Diff/FolderListing.cpp" line="22"/>
        <location filename="../Views/Diff/FolderListing.cpp" line="49"/>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FolderListing.cpp" line="39"/>
        <source>Files in the folder</source>
        <translation>Fichiers du dossier</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FolderListing.cpp" line="63"/>
        <source>Git doesn&apos;t track anything in %1 yet, so it shows the folder as one entry. Add it to .gitignore if it shouldn&apos;t be committed.</source>
        <translation>Git ne suit encore rien dans %1 et affiche donc le dossier comme une seule entrée. Ajoutez-le à .gitignore s&apos;il ne doit pas être validé.</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FolderListing.cpp" line="69"/>
        <source>It holds no files.</source>
        <translation>Il ne contient aucun fichier.</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FolderListing.cpp" line="70"/>
        <source>It holds %1.</source>
        <translation>Il contient %1.</translation>
    </message>
    <message>
        <location filename="../Views/Diff/FolderListing.cpp" line="72"/>
        <source>The first %1 are listed.</source>
        <translation>Les %1 premiers sont listés.</translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="53"/>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="54"/>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="93"/>
        <source>Choose a Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="72"/>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="101"/>
        <source>On %1</source>
        <translation>Sur %1</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="128"/>
        <source>Enclosing Folder</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="130"/>
        <source>Home Folder</source>
        <translation>Dossier personnel</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="132"/>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="133"/>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="165"/>
        <source>Loading folders…</source>
        <translation>Chargement des dossiers…</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="186"/>
        <source>Problem</source>
        <translation>Problème</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="191"/>
        <source>Problem message</source>
        <translation>Message du problème</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="200"/>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="201"/>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="220"/>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="232"/>
        <source>No folders here</source>
        <translation>Aucun dossier ici</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="233"/>
        <source>Create a folder to get started.</source>
        <translation>Créez un dossier pour commencer.</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="260"/>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="263"/>
        <source>New Folder…</source>
        <translation>Nouveau dossier…</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="266"/>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="267"/>
        <source>Show hidden folders</source>
        <translation>Afficher les dossiers masqués</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="269"/>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="270"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="272"/>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="273"/>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/FolderPicker.cpp" line="393"/>
        <source>Git repository</source>
        <translation>Dépôt git</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <location filename="../Model/Host.cpp" line="6"/>
        <source>This Computer</source>
        <translation>Cet ordinateur</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <location filename="../Model/HostConnection.cpp" line="162"/>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="204"/>
        <source>The network changed while connecting.</source>
        <translation>Le réseau a changé pendant la connexion.</translation>
    </message>
    <message>
        <location filename="../Model/AppModelTasks.cpp" line="45"/>
        <location filename="../Model/FolderBrowser.cpp" line="76"/>
        <location filename="../Model/FolderBrowser.cpp" line="158"/>
        <location filename="../Model/HostConnection.cpp" line="304"/>
        <location filename="../Model/ProjectForm.cpp" line="31"/>
        <source>Not connected to %1.</source>
        <translation>Non connecté à %1.</translation>
    </message>
</context>
<context>
    <name>HostHeader</name>
    <message>
        <location filename="../Views/Sidebar/HostHeader.cpp" line="89"/>
        <source>Trust Server…</source>
        <translation>Approuver le serveur…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeader.cpp" line="92"/>
        <source>Install pivra…</source>
        <translation>Installer pivra…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeader.cpp" line="95"/>
        <source>Connect</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeader.cpp" line="99"/>
        <source>Restart Daemon</source>
        <translation>Redémarrer le démon</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeader.cpp" line="102"/>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeader.cpp" line="106"/>
        <source>Restart in Login Session</source>
        <translation>Redémarrer dans la session utilisateur</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeader.cpp" line="109"/>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeader.cpp" line="194"/>
        <source>Open Doctor</source>
        <translation>Ouvrir le diagnostic</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="11"/>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation>Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations après le redémarrage&#xa0;; les shells conservent leur sortie.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="55"/>
        <source>Installing pivra…</source>
        <translation>Installation de pivra…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="57"/>
        <source>ssh doesn&apos;t trust %1&apos;s key yet.</source>
        <translation>ssh ne fait pas encore confiance à la clé de %1.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="59"/>
        <source>pivrad isn&apos;t installed on %1.</source>
        <translation>pivrad n&apos;est pas installé sur %1.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="61"/>
        <source>pivrad %1 is running; this app has %2. Click to restart it.</source>
        <translation>pivrad %1 est en cours d&apos;exécution&#xa0;; cette app a la version %2. Cliquez pour le redémarrer.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="64"/>
        <source>%1 runs pivrad %2; this app has %3. Click to update.</source>
        <translation>%1 exécute pivrad %2&#xa0;; cette app a la version %3. Cliquez pour mettre à jour.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="67"/>
        <source>The daemon runs outside your login session, so agents may not reach the keychain.</source>
        <translation>Le démon s&apos;exécute hors de votre session utilisateur&#xa0;; les agents risquent de ne pas accéder au trousseau.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="71"/>
        <source>Not connected: %1</source>
        <translation>Non connecté&#xa0;: %1</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="72"/>
        <source>Click to retry.</source>
        <translation>Cliquez pour réessayer.</translation>
    </message>
    <message>
        <source>These sessions will end: %1</source>
        <translation type="vanished">Ces sessions prendront fin&#xa0;: %1</translation>
    </message>
    <message numerus="yes">
        <source>Restart and end %n session(s)</source>
        <translation type="vanished">
            <numerusform>Redémarrer et terminer %n session</numerusform>
            <numerusform>Redémarrer et terminer %n sessions</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="110"/>
        <source>Update pivra on %1 to %2?</source>
        <translation>Mettre à jour pivra vers %2 sur %1&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="111"/>
        <source>Install pivra on %1?</source>
        <translation>Installer pivra sur %1&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="115"/>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation>Pivra copie pivrad et l&apos;outil en ligne de commande pivra dans ~/.local/bin sur %1 via SSH. Aucun accès root n&apos;est nécessaire.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="120"/>
        <source>%1 runs pivrad %2.</source>
        <translation>%1 exécute pivrad %2.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="122"/>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation>Le démon redémarre&#xa0;: Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations&#xa0;; les shells conservent leur sortie.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="128"/>
        <source>Update and Restart Daemon</source>
        <translation>Mettre à jour et redémarrer le démon</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="128"/>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="132"/>
        <source>Restart the daemon with the new version?</source>
        <translation>Redémarrer le démon avec la nouvelle version&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="138"/>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation>Le pivrad %1 en cours d&apos;exécution est plus récent que la version %2 de cette app.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="140"/>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation>pivrad %1, antérieur à la mise à jour, est toujours en cours d&apos;exécution&#xa0;; cette app fournit la version %2.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="146"/>
        <source>Restart the daemon in your login session?</source>
        <translation>Redémarrer le démon dans votre session utilisateur&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="150"/>
        <source>It was started outside your login session (probably over SSH), so agents can&apos;t reliably read their credentials from the keychain.</source>
        <translation>Il a été lancé hors de votre session utilisateur (probablement via SSH)&#xa0;; les agents ne peuvent donc pas lire leurs identifiants dans le trousseau de façon fiable.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/HostHeaderModel.cpp" line="156"/>
        <source>Couldn&apos;t install pivra on %1</source>
        <translation>Impossible d&apos;installer pivra sur %1</translation>
    </message>
</context>
<context>
    <name>HostKeySheet</name>
    <message>
        <location filename="../Views/HostKeySheet.cpp" line="6"/>
        <source>Trust %1</source>
        <translation>Approuver %1</translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="34"/>
        <source>Couldn&apos;t run %1.</source>
        <translation>Impossible d&apos;exécuter %1.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="146"/>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 n&apos;a pas répondu sur le port %2.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="165"/>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh n&apos;a pas enregistré la clé du serveur.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="175"/>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>Le serveur a présenté une autre clé lors de la connexion, et elle n&apos;a pas pu être retirée de %1.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="179"/>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>Le serveur a présenté une autre clé lors de la connexion. Rien n&apos;a été approuvé.</translation>
    </message>
</context>
<context>
    <name>IconPickerSheet</name>
    <message>
        <location filename="../Views/IconPickerSheet.cpp" line="10"/>
        <source>Choose Icon – %1</source>
        <translation>Choisir l&apos;icône – %1</translation>
    </message>
</context>
<context>
    <name>LanguageHint</name>
    <message>
        <location filename="../Views/Settings/LanguageHint.cpp" line="47"/>
        <source>Colours for %1…</source>
        <translation>Couleurs pour %1…</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguageHint.cpp" line="48"/>
        <source>Download the %1 grammar in Settings → Languages</source>
        <translation>Téléchargez la grammaire %1 dans Réglages → Langages</translation>
    </message>
</context>
<context>
    <name>LanguageStore</name>
    <message>
        <location filename="../Model/Syntax/LanguageStore.cpp" line="34"/>
        <source>Pivra couldn&apos;t write %1: %2</source>
        <translation>Pivra n&apos;a pas pu écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <location filename="../Model/Syntax/LanguageStore.cpp" line="87"/>
        <source>%1 isn&apos;t the file Pivra expects. Nothing was installed.</source>
        <translation>%1 n&apos;est pas le fichier attendu par Pivra. Rien n&apos;a été installé.</translation>
    </message>
    <message>
        <location filename="../Model/Syntax/LanguageStore.cpp" line="138"/>
        <location filename="../Model/Syntax/LanguageStore.cpp" line="145"/>
        <source>Pivra couldn&apos;t create the folder %1.</source>
        <translation>Pivra n&apos;a pas pu créer le dossier %1.</translation>
    </message>
    <message>
        <location filename="../Model/Syntax/LanguageStore.cpp" line="163"/>
        <source>Pivra couldn&apos;t replace the folder %1.</source>
        <translation>Pivra n&apos;a pas pu remplacer le dossier %1.</translation>
    </message>
    <message>
        <location filename="../Model/Syntax/LanguageStore.cpp" line="169"/>
        <source>Pivra couldn&apos;t move the new files into %1.</source>
        <translation>Pivra n&apos;a pas pu déplacer les nouveaux fichiers dans %1.</translation>
    </message>
    <message>
        <location filename="../Model/Syntax/LanguageStore.cpp" line="196"/>
        <source>Pivra downloads grammars over http and https only.</source>
        <translation>Pivra ne télécharge les grammaires que via http et https.</translation>
    </message>
    <message>
        <location filename="../Model/Syntax/LanguageStore.cpp" line="209"/>
        <source>The server answered with status %1.</source>
        <translation>Le serveur a répondu avec le statut %1.</translation>
    </message>
</context>
<context>
    <name>LanguagesSettingsPane</name>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="91"/>
        <source>Downloading %1</source>
        <translation>Téléchargement de %1</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="93"/>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="94"/>
        <source>Update %1</source>
        <translation>Mettre à jour %1</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="95"/>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="96"/>
        <source>Remove %1</source>
        <translation>Supprimer %1</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="119"/>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="119"/>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="121"/>
        <source>Try Again %1</source>
        <translation>Réessayer %1</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="121"/>
        <source>Download %1</source>
        <translation>Télécharger %1</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="140"/>
        <source>Languages</source>
        <translation>Langages</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="152"/>
        <source>Built In</source>
        <translation>Intégrés</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="160"/>
        <source>More Languages</source>
        <translation>Autres langages</translation>
    </message>
    <message>
        <location filename="../Views/Settings/LanguagesSettingsPane.cpp" line="167"/>
        <source>Grammars come from the languages&apos; projects on GitHub. Pivra checks each download against a checksum it ships with, and runs the grammar as WebAssembly, apart from the rest of your computer.</source>
        <translation>Les grammaires proviennent des projets de chaque langage sur GitHub. Pivra vérifie chaque téléchargement à l&apos;aide d&apos;une somme de contrôle qu&apos;il embarque, et exécute la grammaire en WebAssembly, isolée du reste de votre ordinateur.</translation>
    </message>
</context>
<context>
    <name>LineCounts</name>
    <message>
        <location filename="../Views/Diff/LineCounts.cpp" line="29"/>
        <source>+%1</source>
        <translation>+%1</translation>
    </message>
    <message>
        <location filename="../Views/Diff/LineCounts.cpp" line="33"/>
        <source>−%1</source>
        <translation>−%1</translation>
    </message>
    <message>
        <location filename="../Views/Diff/LineCounts.cpp" line="37"/>
        <source>%1 lines added, %2 removed</source>
        <translation>%1 lignes ajoutées, %2 supprimées</translation>
    </message>
</context>
<context>
    <name>LocalFolderDialog</name>
    <message>
        <location filename="../Views/Sheets/FolderChooser.cpp" line="33"/>
        <source>Choose a Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../Views/MainWindow.cpp" line="12"/>
        <source>Pivra</source>
        <translation>Pivra</translation>
    </message>
    <message>
        <location filename="../Views/MainWindow.cpp" line="17"/>
        <location filename="../Views/MainWindow.cpp" line="19"/>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>No session selected</source>
        <translation type="vanished">Aucune session sélectionnée</translation>
    </message>
    <message>
        <source>No Session</source>
        <translation type="vanished">Aucune session</translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompts</name>
    <message>
        <location filename="../App/MessageBoxPrompts.cpp" line="26"/>
        <location filename="../App/MessageBoxPrompts.cpp" line="30"/>
        <source>Add Server</source>
        <translation>Ajouter un serveur</translation>
    </message>
    <message>
        <location filename="../App/MessageBoxPrompts.cpp" line="26"/>
        <source>Add the server “%1”?</source>
        <translation>Ajouter le serveur «&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <location filename="../App/MessageBoxPrompts.cpp" line="27"/>
        <source>A link asks to open a session on the server “%1”, which is not in your list. Pivra will connect to it over SSH.</source>
        <translation>Un lien demande d&apos;ouvrir une session sur le serveur «&#xa0;%1&#xa0;», qui ne figure pas dans votre liste. Pivra s&apos;y connectera via SSH.</translation>
    </message>
    <message>
        <location filename="../App/MessageBoxPrompts.cpp" line="34"/>
        <source>Restart Pivra</source>
        <translation>Redémarrer Pivra</translation>
    </message>
    <message>
        <location filename="../App/MessageBoxPrompts.cpp" line="34"/>
        <source>Restart Pivra to use the new language?</source>
        <translation>Redémarrer Pivra pour utiliser la nouvelle langue&#xa0;?</translation>
    </message>
    <message>
        <location filename="../App/MessageBoxPrompts.cpp" line="35"/>
        <source>Your sessions keep running while Pivra restarts.</source>
        <translation>Vos sessions continuent de tourner pendant le redémarrage de Pivra.</translation>
    </message>
    <message>
        <location filename="../App/MessageBoxPrompts.cpp" line="35"/>
        <source>Restart Now</source>
        <translation>Redémarrer maintenant</translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <location filename="../Views/NameSheet.cpp" line="41"/>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <location filename="../Views/NameSheet.cpp" line="42"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>NewFolderForm</name>
    <message>
        <location filename="../Model/NewFolderForm.cpp" line="24"/>
        <source>Untitled Folder</source>
        <translation>Dossier sans titre</translation>
    </message>
</context>
<context>
    <name>NewFolderPopover</name>
    <message>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="26"/>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="33"/>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="37"/>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="38"/>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="44"/>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="51"/>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="52"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="55"/>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="94"/>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="94"/>
        <source>Creating…</source>
        <translation>Création…</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewFolderPopover.cpp" line="102"/>
        <source>Use a name without slashes.</source>
        <translation>Utilisez un nom sans barre oblique.</translation>
    </message>
</context>
<context>
    <name>NewSessionSheet</name>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="88"/>
        <source>Start an agent in a project directory.</source>
        <translation>Lancez un agent dans le répertoire d&apos;un projet.</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="108"/>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="202"/>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="209"/>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="127"/>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="134"/>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="147"/>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="156"/>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="169"/>
        <source>Directory</source>
        <translation>Répertoire</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="158"/>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="159"/>
        <source>Browse…</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="175"/>
        <source>Start a task: a new branch in a worktree of its own</source>
        <translation>Démarrer une tâche&#xa0;: une nouvelle branche dans son propre worktree</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="176"/>
        <source>Start a task</source>
        <translation>Démarrer une tâche</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="183"/>
        <source>Task name</source>
        <translation>Nom de la tâche</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="187"/>
        <source>The task works in a folder of its own (in ~/.pivra/worktrees), so agents working in parallel don&apos;t get in each other&apos;s way. Use the name of a task you set aside to continue it. Finish the task in the sidebar to merge it or open a merge request.</source>
        <translation>La tâche travaille dans son propre dossier (dans ~/.pivra/worktrees), pour que les agents travaillant en parallèle ne se gênent pas. Reprenez une tâche mise de côté en utilisant son nom. Terminez la tâche dans la barre latérale pour la fusionner ou ouvrir une demande de fusion.</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="194"/>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="197"/>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="199"/>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="198"/>
        <source>Uses the project folder name</source>
        <translation>Utilise le nom du dossier du projet</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="213"/>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="237"/>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="238"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="281"/>
        <source>New Task</source>
        <translation>Nouvelle tâche</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="281"/>
        <source>New Session</source>
        <translation>Nouvelle session</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="291"/>
        <source>~/src/project</source>
        <translation>~/src/projet</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="291"/>
        <source>~/project</source>
        <translation>~/projet</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="330"/>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="353"/>
        <source>Other agents</source>
        <translation>Autres agents</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="412"/>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="432"/>
        <source>Start Task</source>
        <translation>Démarrer la tâche</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="432"/>
        <source>Start Session</source>
        <translation>Démarrer la session</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/NewSessionSheet.cpp" line="434"/>
        <source>Starting…</source>
        <translation>Démarrage…</translation>
    </message>
</context>
<context>
    <name>PatchCanvas</name>
    <message>
        <location filename="../Views/Diff/PatchCanvasInput.cpp" line="233"/>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <location filename="../Views/Diff/PatchCanvasInput.cpp" line="235"/>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <location filename="../Views/Diff/PatchCanvasInput.cpp" line="243"/>
        <source>Show the unchanged lines</source>
        <translation>Afficher les lignes inchangées</translation>
    </message>
    <message numerus="yes">
        <location filename="../Views/Diff/PatchCanvasPaint.cpp" line="125"/>
        <source>%n unchanged lines</source>
        <translation>
            <numerusform>%n ligne inchangée</numerusform>
            <numerusform>%n lignes inchangées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PatchComment</name>
    <message>
        <location filename="../Model/PatchComment.cpp" line="37"/>
        <source>removed line %1</source>
        <translation>la ligne supprimée %1</translation>
    </message>
    <message>
        <location filename="../Model/PatchComment.cpp" line="38"/>
        <source>removed lines %1–%2</source>
        <translation>les lignes supprimées %1–%2</translation>
    </message>
    <message>
        <location filename="../Model/PatchComment.cpp" line="40"/>
        <source>line %1</source>
        <translation>la ligne %1</translation>
    </message>
    <message>
        <location filename="../Model/PatchComment.cpp" line="41"/>
        <source>lines %1–%2</source>
        <translation>les lignes %1–%2</translation>
    </message>
</context>
<context>
    <name>PatchView</name>
    <message>
        <location filename="../Views/Diff/PatchView.cpp" line="54"/>
        <source>Binary file</source>
        <translation>Fichier binaire</translation>
    </message>
    <message>
        <location filename="../Views/Diff/PatchView.cpp" line="56"/>
        <source>Too large to show</source>
        <translation>Trop volumineux pour être affiché</translation>
    </message>
    <message>
        <location filename="../Views/Diff/PatchView.cpp" line="58"/>
        <source>No content changes</source>
        <translation>Aucune modification du contenu</translation>
    </message>
    <message>
        <location filename="../Views/Diff/PatchView.cpp" line="83"/>
        <source>Changes of %1</source>
        <translation>Modifications de %1</translation>
    </message>
</context>
<context>
    <name>PlaceholderLayout</name>
    <message>
        <location filename="../Views/PlaceholderLayout.cpp" line="17"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>ProjectHeader</name>
    <message>
        <location filename="../Views/Sidebar/ProjectHeader.cpp" line="47"/>
        <source>Collapse %1</source>
        <translation>Replier %1</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/ProjectHeader.cpp" line="48"/>
        <source>Expand %1</source>
        <translation>Déplier %1</translation>
    </message>
</context>
<context>
    <name>ProjectSheet</name>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="25"/>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="25"/>
        <source>Link Git Repository</source>
        <translation>Lier un dépôt git</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="37"/>
        <source>A project holds sessions. With a git link, sessions in that repository join it on their own. Tasks start from a session in a git repository.</source>
        <translation>Un projet regroupe des sessions. Lié à git, il accueille automatiquement les sessions de ce dépôt. Les tâches démarrent depuis une session dans un dépôt git.</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="46"/>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="48"/>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="47"/>
        <source>e.g. Pivra</source>
        <translation>p. ex. Pivra</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="52"/>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="53"/>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="57"/>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="66"/>
        <source>Repository</source>
        <translation>Dépôt</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="59"/>
        <source>Folder in a repository (optional)</source>
        <translation>Dossier dans un dépôt (facultatif)</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="60"/>
        <source>Folder in the repository</source>
        <translation>Dossier dans le dépôt</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="61"/>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="62"/>
        <source>Browse…</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="70"/>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="76"/>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="77"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="79"/>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <location filename="../Views/Sheets/ProjectSheet.cpp" line="79"/>
        <source>Link</source>
        <translation>Lier</translation>
    </message>
</context>
<context>
    <name>RemoteInstaller</name>
    <message>
        <location filename="../Model/RemoteInstaller.cpp" line="38"/>
        <source>ssh exited with status %1.</source>
        <translation>ssh a terminé avec le statut %1.</translation>
    </message>
    <message>
        <location filename="../Model/RemoteInstaller.cpp" line="53"/>
        <source>Pivra has no build for %1.</source>
        <translation>Pivra n&apos;a pas de version pour %1.</translation>
    </message>
    <message>
        <location filename="../Model/RemoteInstaller.cpp" line="64"/>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>Cette copie de Pivra n&apos;inclut pas la version pour %1.</translation>
    </message>
</context>
<context>
    <name>ServerWizard</name>
    <message>
        <location filename="../Views/ServerWizard.cpp" line="9"/>
        <location filename="../Views/ServerWizard.cpp" line="10"/>
        <source>Add Server</source>
        <translation>Ajouter un serveur</translation>
    </message>
    <message>
        <location filename="../Views/ServerWizard.cpp" line="15"/>
        <source>Repair %1</source>
        <translation>Réparer %1</translation>
    </message>
</context>
<context>
    <name>SessionBanners</name>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="31"/>
        <source>Connection lost. Reconnecting…</source>
        <translation>Connexion perdue. Reconnexion…</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="32"/>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="39"/>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="44"/>
        <location filename="../Views/Banners/SessionBanners.cpp" line="47"/>
        <source>Dismiss</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="121"/>
        <source>The process exited with code %1.</source>
        <translation>Le processus s&apos;est terminé avec le code %1.</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="122"/>
        <source>The process exited.</source>
        <translation>Le processus s&apos;est terminé.</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="125"/>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="125"/>
        <source>Restart</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="127"/>
        <source>Start the agent again and continue the conversation</source>
        <translation>Relancer l&apos;agent et poursuivre la conversation</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="129"/>
        <source>Run the same command again</source>
        <translation>Relancer la même commande</translation>
    </message>
    <message>
        <location filename="../Views/Banners/SessionBanners.cpp" line="132"/>
        <source>Remove the session from the list</source>
        <translation>Retirer la session de la liste</translation>
    </message>
</context>
<context>
    <name>SessionCommands</name>
    <message>
        <location filename="../App/SessionCommands.cpp" line="80"/>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="83"/>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="87"/>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="94"/>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="98"/>
        <source>Bigger Text</source>
        <translation>Texte plus grand</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="101"/>
        <source>Smaller Text</source>
        <translation>Texte plus petit</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="104"/>
        <source>Actual Size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="114"/>
        <source>&amp;Session</source>
        <translation>&amp;Session</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="119"/>
        <source>Find…</source>
        <translation>Rechercher…</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="123"/>
        <source>Clear Scrollback</source>
        <translation>Effacer l&apos;historique de défilement</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="129"/>
        <source>Open Changes in Window</source>
        <translation>Ouvrir les modifications dans une fenêtre</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="134"/>
        <source>Open or Hide Terminal</source>
        <translation>Ouvrir ou masquer le terminal</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="137"/>
        <source>Restart Session</source>
        <translation>Redémarrer la session</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="148"/>
        <source>Previous Session</source>
        <translation>Session précédente</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="151"/>
        <source>Next Session</source>
        <translation>Session suivante</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="154"/>
        <source>Next Session That Needs You</source>
        <translation>Prochaine session qui vous attend</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="178"/>
        <source>Session %1</source>
        <translation>Session %1</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="197"/>
        <source>Hide Changes</source>
        <translation>Masquer les modifications</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="197"/>
        <source>Show Changes</source>
        <translation>Afficher les modifications</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="201"/>
        <source>Hide Summary</source>
        <translation>Masquer le résumé</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="201"/>
        <source>Show Summary</source>
        <translation>Afficher le résumé</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="207"/>
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <location filename="../App/SessionCommands.cpp" line="207"/>
        <source>Close Session</source>
        <translation>Fermer la session</translation>
    </message>
</context>
<context>
    <name>SessionDetailView</name>
    <message>
        <location filename="../Views/SessionDetailActions.cpp" line="128"/>
        <source>Rename Session</source>
        <translation>Renommer la session</translation>
    </message>
    <message>
        <location filename="../Views/SessionDetailActions.cpp" line="128"/>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Stop %1?</source>
        <translation type="vanished">Arrêter %1&#xa0;?</translation>
    </message>
    <message>
        <source>The process is terminated. Its output stays visible until you remove the session.</source>
        <translation type="vanished">Le processus est arrêté. Sa sortie reste visible jusqu&apos;à ce que vous retiriez la session.</translation>
    </message>
    <message>
        <source>Stop Session</source>
        <translation type="vanished">Arrêter la session</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation type="vanished">Retirer %1&#xa0;?</translation>
    </message>
    <message>
        <source>It is still running. Its process is terminated and the session disappears from the list.</source>
        <translation type="vanished">Elle est toujours en cours. Son processus sera arrêté et la session disparaîtra de la liste.</translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation type="vanished">Retirer la session</translation>
    </message>
    <message>
        <location filename="../Views/SessionDetailView.cpp" line="40"/>
        <location filename="../Views/SessionDetailView.cpp" line="43"/>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <location filename="../Views/SessionDetailView.cpp" line="47"/>
        <source>No summary of the agent&apos;s last answer yet.</source>
        <translation>Pas encore de résumé de la dernière réponse de l&apos;agent.</translation>
    </message>
    <message>
        <location filename="../Views/SessionDetailView.cpp" line="69"/>
        <source>Session Detail</source>
        <translation>Détail de la session</translation>
    </message>
    <message>
        <source>Action Error</source>
        <translation type="vanished">Erreur d&apos;action</translation>
    </message>
    <message>
        <source>Transfer Error</source>
        <translation type="vanished">Erreur de transfert</translation>
    </message>
    <message>
        <location filename="../Views/SessionDetailView.cpp" line="123"/>
        <source>Terminals</source>
        <translation>Terminaux</translation>
    </message>
    <message>
        <location filename="../Views/SessionDetailView.cpp" line="136"/>
        <source>Side Panel</source>
        <translation>Panneau latéral</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="vanished">Ignorer</translation>
    </message>
</context>
<context>
    <name>SessionHeader</name>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="83"/>
        <source>Session Header</source>
        <translation>En-tête de la session</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="88"/>
        <location filename="../Views/SessionHeader.cpp" line="178"/>
        <source>Session Name</source>
        <translation>Nom de la session</translation>
    </message>
    <message>
        <source>Session Status</source>
        <translation type="vanished">État de la session</translation>
    </message>
    <message>
        <source>Branch %1, in a worktree of its own</source>
        <translation type="vanished">Branche %1, dans son propre worktree</translation>
    </message>
    <message>
        <source>Branch %1</source>
        <translation type="vanished">Branche %1</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="223"/>
        <location filename="../Views/SessionHeader.cpp" line="224"/>
        <source>Hide Changes</source>
        <translation>Masquer les modifications</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="223"/>
        <source>Show Changes</source>
        <translation>Afficher les modifications</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="224"/>
        <source>Show what changed in this repository</source>
        <translation>Afficher ce qui a changé dans ce dépôt</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="226"/>
        <location filename="../Views/SessionHeader.cpp" line="227"/>
        <source>Hide Summary</source>
        <translation>Masquer le résumé</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="226"/>
        <source>Show Summary</source>
        <translation>Afficher le résumé</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="227"/>
        <source>Summarize the agent&apos;s last answer</source>
        <translation>Résumer la dernière réponse de l&apos;agent</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="229"/>
        <location filename="../Views/SessionHeader.cpp" line="230"/>
        <source>Hide Terminal</source>
        <translation>Masquer le terminal</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="229"/>
        <source>Open Terminal</source>
        <translation>Ouvrir le terminal</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="230"/>
        <source>Open a shell in this directory</source>
        <translation>Ouvrir un shell dans ce répertoire</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="238"/>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="239"/>
        <source>Copy Directory</source>
        <translation>Copier le répertoire</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="240"/>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="246"/>
        <source>%1
Double-click to rename</source>
        <translation>%1
Double-cliquez pour renommer</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="258"/>
        <source>This Computer</source>
        <translation>Cet ordinateur</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="258"/>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="273"/>
        <source>Custom command</source>
        <translation>Commande personnalisée</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="287"/>
        <source>New Session Here</source>
        <translation>Nouvelle session ici</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="289"/>
        <source>New Task…</source>
        <translation>Nouvelle tâche…</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="290"/>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="291"/>
        <source>Choose Icon…</source>
        <translation>Choisir l&apos;icône…</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="292"/>
        <source>Run Doctor</source>
        <translation>Lancer le diagnostic</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="295"/>
        <source>Restart Session</source>
        <translation>Redémarrer la session</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="296"/>
        <source>Remove Session</source>
        <translation>Retirer la session</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="298"/>
        <source>Stop Session…</source>
        <translation>Arrêter la session…</translation>
    </message>
    <message>
        <location filename="../Views/SessionHeader.cpp" line="299"/>
        <source>Remove Session…</source>
        <translation>Retirer la session…</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <location filename="../Views/Sidebar/SessionRow.cpp" line="66"/>
        <source>Finish the task: merge, open a merge request, set aside or delete</source>
        <translation>Terminer la tâche&#xa0;: fusionner, ouvrir une demande de fusion, mettre de côté ou supprimer</translation>
    </message>
    <message>
        <source>%1 (in a worktree of its own)</source>
        <translation type="vanished">%1 (dans son propre worktree)</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SessionRow.cpp" line="117"/>
        <source>Finish %1…</source>
        <translation>Terminer %1…</translation>
    </message>
</context>
<context>
    <name>ShortcutCommand</name>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="43"/>
        <source>New Line</source>
        <translation>Nouvelle ligne</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="45"/>
        <source>Delete Previous Word</source>
        <translation>Supprimer le mot précédent</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="48"/>
        <source>Delete Next Word</source>
        <translation>Supprimer le mot suivant</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="51"/>
        <source>Delete to Start of Line</source>
        <translation>Supprimer jusqu&apos;au début de la ligne</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="54"/>
        <source>Previous Word</source>
        <translation>Mot précédent</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="56"/>
        <source>Next Word</source>
        <translation>Mot suivant</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="58"/>
        <source>Start of Line</source>
        <translation>Début de la ligne</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="60"/>
        <source>End of Line</source>
        <translation>Fin de la ligne</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="62"/>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="63"/>
        <source>Find…</source>
        <translation>Rechercher…</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="66"/>
        <source>Clear Scrollback</source>
        <translation>Effacer l&apos;historique de défilement</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="68"/>
        <source>Show or Hide Changes</source>
        <translation>Afficher ou masquer les modifications</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="71"/>
        <source>Open Changes in Window</source>
        <translation>Ouvrir les modifications dans une fenêtre</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="74"/>
        <source>Show or Hide Summary</source>
        <translation>Afficher ou masquer le résumé</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="77"/>
        <source>Open or Hide Terminal</source>
        <translation>Ouvrir ou masquer le terminal</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="80"/>
        <source>Restart or Resume Session</source>
        <translation>Redémarrer ou reprendre la session</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="83"/>
        <source>Close Session</source>
        <translation>Fermer la session</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="85"/>
        <source>Previous Session</source>
        <translation>Session précédente</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="88"/>
        <source>Next Session</source>
        <translation>Session suivante</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="90"/>
        <source>Next Session That Needs You</source>
        <translation>Prochaine session qui vous attend</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="102"/>
        <source>Bigger Text</source>
        <translation>Texte plus grand</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="104"/>
        <source>Smaller Text</source>
        <translation>Texte plus petit</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="106"/>
        <source>Actual Size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="122"/>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="123"/>
        <source>Session</source>
        <translation>Session</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="124"/>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="125"/>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <location filename="../Model/ShortcutCommand.cpp" line="163"/>
        <source>Session %1</source>
        <translation>Session %1</translation>
    </message>
</context>
<context>
    <name>ShortcutSettings</name>
    <message>
        <location filename="../Model/ShortcutSettings.cpp" line="81"/>
        <source>Custom shortcut</source>
        <translation>Raccourci personnalisé</translation>
    </message>
</context>
<context>
    <name>SidePanelResizer</name>
    <message>
        <location filename="../Views/SidePanelResizer.cpp" line="18"/>
        <source>Resize Panel</source>
        <translation>Redimensionner le panneau</translation>
    </message>
</context>
<context>
    <name>SidebarList</name>
    <message>
        <location filename="../Views/Sidebar/SidebarList.cpp" line="22"/>
        <source>Sidebar</source>
        <translation>Barre latérale</translation>
    </message>
</context>
<context>
    <name>SidebarRows</name>
    <message>
        <source>Done</source>
        <translation type="vanished">Terminé</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation type="vanished">Démarrage</translation>
    </message>
    <message>
        <source>Working</source>
        <translation type="vanished">Au travail</translation>
    </message>
    <message>
        <source>Needs input</source>
        <translation type="vanished">Attend une réponse</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="vanished">Inactif</translation>
    </message>
    <message>
        <source>Exited · code %1</source>
        <translation type="vanished">Arrêté · code %1</translation>
    </message>
    <message>
        <source>Exited</source>
        <translation type="vanished">Arrêté</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="55"/>
        <source>branch %1</source>
        <translation>branche %1</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="57"/>
        <source>on %1</source>
        <translation>sur %1</translation>
    </message>
    <message>
        <source>%1s</source>
        <translation type="vanished">%1 s</translation>
    </message>
    <message>
        <source>%1m</source>
        <translation type="vanished">%1 min</translation>
    </message>
    <message>
        <source>%1h</source>
        <translation type="vanished">%1 h</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation type="vanished">%1 j</translation>
    </message>
    <message numerus="yes">
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="65"/>
        <source>%n commit(s) not on %1 yet</source>
        <translation>
            <numerusform>%n commit pas encore dans %1</numerusform>
            <numerusform>%n commits pas encore dans %1</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="69"/>
        <source>Uncommitted changes</source>
        <translation>Modifications non validées</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="73"/>
        <source>Merge request open</source>
        <translation>Demande de fusion ouverte</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="77"/>
        <source>%1 from %2</source>
        <translation>%1 à partir de %2</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="79"/>
        <source>no session</source>
        <translation>aucune session</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="85"/>
        <source>No session works in its main checkout. Right-click to start one.</source>
        <translation>Aucune session ne travaille dans son checkout principal. Faites un clic droit pour en démarrer une.</translation>
    </message>
    <message numerus="yes">
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="89"/>
        <source>%n session(s) need your input</source>
        <translation>
            <numerusform>%n session attend votre réponse</numerusform>
            <numerusform>%n sessions attendent votre réponse</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../Views/Sidebar/SidebarRowTexts.cpp" line="93"/>
        <source>%n session(s) done</source>
        <translation>
            <numerusform>%n session terminée</numerusform>
            <numerusform>%n sessions terminées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SidebarView</name>
    <message>
        <location filename="../Views/Sidebar/SidebarView.cpp" line="39"/>
        <source>Sidebar</source>
        <translation>Barre latérale</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarView.cpp" line="69"/>
        <location filename="../Views/Sidebar/SidebarView.cpp" line="71"/>
        <source>Add Server…</source>
        <translation>Ajouter un serveur…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarView.cpp" line="80"/>
        <location filename="../Views/Sidebar/SidebarView.cpp" line="81"/>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="106"/>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="212"/>
        <source>New Task…</source>
        <translation>Nouvelle tâche…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="112"/>
        <source>New Session in Project…</source>
        <translation>Nouvelle session dans le projet…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="117"/>
        <source>Branch Prefix for Tasks…</source>
        <translation>Préfixe de branche des tâches…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="122"/>
        <source>Unlink Git Repository</source>
        <translation>Délier le dépôt git</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="125"/>
        <source>Link Git Repository…</source>
        <translation>Lier un dépôt git…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="128"/>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="177"/>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="199"/>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="131"/>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="134"/>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="138"/>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="170"/>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="274"/>
        <source>New Project…</source>
        <translation>Nouveau projet…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="140"/>
        <source>Delete Project</source>
        <translation>Supprimer le projet</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="147"/>
        <source>New Session Here…</source>
        <translation>Nouvelle session ici…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="152"/>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="300"/>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="160"/>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="162"/>
        <source>Run Doctor</source>
        <translation>Lancer le diagnostic</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="166"/>
        <source>Reconnect</source>
        <translation>Reconnecter</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="175"/>
        <source>Reconnect/Repair…</source>
        <translation>Reconnecter/réparer…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="181"/>
        <source>Remove Server…</source>
        <translation>Retirer le serveur…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="194"/>
        <source>Finish Task…</source>
        <translation>Terminer la tâche…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="203"/>
        <source>Choose Icon…</source>
        <translation>Choisir l&apos;icône…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="207"/>
        <source>Copy Directory</source>
        <translation>Copier le répertoire</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="208"/>
        <source>New Session Here</source>
        <translation>Nouvelle session ici</translation>
    </message>
    <message numerus="yes">
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="220"/>
        <source>Clean Up %n Task(s)</source>
        <translation>
            <numerusform>Nettoyer %n tâche</numerusform>
            <numerusform>Nettoyer %n tâches</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="224"/>
        <source>Removes tasks without new commits, changes, merge request or sessions.</source>
        <translation>Supprime les tâches sans nouveaux commits, modifications, demande de fusion ni sessions.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="226"/>
        <source>Move to Project</source>
        <translation>Déplacer vers le projet</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="230"/>
        <source>Restart Session</source>
        <translation>Redémarrer la session</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarDialogs.cpp" line="90"/>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="239"/>
        <source>Remove Session</source>
        <translation>Retirer la session</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="247"/>
        <source>Stop Session…</source>
        <translation>Arrêter la session…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="251"/>
        <source>Remove Session…</source>
        <translation>Retirer la session…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="279"/>
        <source>Remove from Project</source>
        <translation>Retirer du projet</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="291"/>
        <source>New Session in Task…</source>
        <translation>Nouvelle session dans la tâche…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="295"/>
        <source>Finish…</source>
        <translation>Terminer…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="301"/>
        <source>Copy Branch Name</source>
        <translation>Copier le nom de la branche</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="315"/>
        <source>Open Merge Request</source>
        <translation>Ouvrir une demande de fusion</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewMenus.cpp" line="322"/>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewNaming.cpp" line="22"/>
        <source>Rename Project</source>
        <translation>Renommer le projet</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewNaming.cpp" line="24"/>
        <source>Branch Prefix for New Tasks</source>
        <translation>Préfixe de branche des nouvelles tâches</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewNaming.cpp" line="26"/>
        <source>Rename Session</source>
        <translation>Renommer la session</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewNaming.cpp" line="28"/>
        <source>Rename Server</source>
        <translation>Renommer le serveur</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewNaming.cpp" line="34"/>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewNaming.cpp" line="42"/>
        <source>e.g. Velto</source>
        <translation>p. ex. Velto</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewNaming.cpp" line="44"/>
        <source>e.g. feature/ (empty: none)</source>
        <translation>p. ex. feature/ (vide&#xa0;: aucun)</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewPresent.cpp" line="27"/>
        <source>Action failed</source>
        <translation>L&apos;action a échoué</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarDialogs.cpp" line="66"/>
        <source>Stop %1?</source>
        <translation>Arrêter %1&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarDialogs.cpp" line="67"/>
        <source>The process is terminated. Its output stays visible until you remove the session.</source>
        <translation>Le processus est arrêté. Sa sortie reste visible jusqu&apos;à ce que vous retiriez la session.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarDialogs.cpp" line="70"/>
        <source>Stop Session</source>
        <translation>Arrêter la session</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarDialogs.cpp" line="86"/>
        <location filename="../Views/Sidebar/SidebarViewPresent.cpp" line="49"/>
        <source>Remove %1?</source>
        <translation>Retirer %1&#xa0;?</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarDialogs.cpp" line="87"/>
        <source>It is still running. Its process is terminated and the session disappears from the list.</source>
        <translation>Elle est toujours en cours. Son processus est arrêté et la session disparaît de la liste.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewPresent.cpp" line="50"/>
        <source>Pivra disconnects and forgets this server. Sessions running on it keep running; add the server again to see them.</source>
        <translation>Pivra se déconnecte et oublie ce serveur. Les sessions qui y tournent continuent&#xa0;; ajoutez à nouveau le serveur pour les voir.</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/SidebarViewPresent.cpp" line="52"/>
        <source>Remove Server</source>
        <translation>Retirer le serveur</translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <location filename="../Views/Components/StatusLabel.cpp" line="80"/>
        <source>%1s</source>
        <comment>Seconds a session has been working</comment>
        <translation>%1&#xa0;s</translation>
    </message>
    <message>
        <location filename="../Views/Components/StatusLabel.cpp" line="82"/>
        <source>%1m</source>
        <comment>Minutes a session has been working</comment>
        <translation>%1&#xa0;min</translation>
    </message>
    <message>
        <location filename="../Views/Components/StatusLabel.cpp" line="83"/>
        <source>%1h %2m</source>
        <comment>Hours and minutes a session has been working</comment>
        <translation>%1&#xa0;h&#xa0;%2&#xa0;min</translation>
    </message>
</context>
<context>
    <name>SummaryStore</name>
    <message>
        <location filename="../Model/SummaryStore.cpp" line="11"/>
        <source>No on-device language model is available on this computer.</source>
        <translation>Aucun modèle de langage local n&apos;est disponible sur cet ordinateur.</translation>
    </message>
</context>
<context>
    <name>TaskRow</name>
    <message>
        <location filename="../Views/Sidebar/TaskRow.cpp" line="31"/>
        <source>Finish…</source>
        <translation>Terminer…</translation>
    </message>
    <message>
        <location filename="../Views/Sidebar/TaskRow.cpp" line="59"/>
        <source>Finish %1: merge, open a merge request, set aside or delete</source>
        <translation>Terminer %1&#xa0;: fusionner, ouvrir une demande de fusion, mettre de côté ou supprimer</translation>
    </message>
</context>
<context>
    <name>TerminalFindBar</name>
    <message>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="19"/>
        <source>Find in Terminal</source>
        <translation>Rechercher dans le terminal</translation>
    </message>
    <message>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="20"/>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="21"/>
        <source>Find Text</source>
        <translation>Texte à rechercher</translation>
    </message>
    <message>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="25"/>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="26"/>
        <source>Previous Match</source>
        <translation>Occurrence précédente</translation>
    </message>
    <message>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="28"/>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="29"/>
        <source>Next Match</source>
        <translation>Occurrence suivante</translation>
    </message>
    <message>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="32"/>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="33"/>
        <source>Close Find</source>
        <translation>Fermer la recherche</translation>
    </message>
    <message>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="34"/>
        <source>Find Status</source>
        <translation>État de la recherche</translation>
    </message>
    <message>
        <location filename="../Views/Terminal/TerminalFindBar.cpp" line="71"/>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
</context>
<context>
    <name>TerminalPane</name>
    <message>
        <location filename="../Views/TerminalPane.cpp" line="38"/>
        <source>Session Terminal</source>
        <translation>Terminal de la session</translation>
    </message>
    <message>
        <location filename="../Views/TerminalPane.cpp" line="39"/>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
</context>
<context>
    <name>TerminalView</name>
    <message>
        <location filename="../Views/Terminal/TerminalView.cpp" line="42"/>
        <source>Terminal Scroll Bar</source>
        <translation>Barre de défilement du terminal</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <location filename="../Design/Theme.cpp" line="235"/>
        <source>Starting</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <location filename="../Design/Theme.cpp" line="238"/>
        <source>Working</source>
        <translation>Au travail</translation>
    </message>
    <message>
        <location filename="../Design/Theme.cpp" line="241"/>
        <source>Needs input</source>
        <translation>Attend une réponse</translation>
    </message>
    <message>
        <location filename="../Design/Theme.cpp" line="244"/>
        <source>Idle</source>
        <translation>Inactif</translation>
    </message>
    <message>
        <location filename="../Design/Theme.cpp" line="251"/>
        <source>Exited · code %1</source>
        <translation>Arrêté · code %1</translation>
    </message>
    <message>
        <location filename="../Design/Theme.cpp" line="252"/>
        <source>Exited</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <location filename="../Design/Theme.cpp" line="257"/>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>UsageSummary</name>
    <message>
        <location filename="../Views/UsageSummary.cpp" line="5"/>
        <source>Usage</source>
        <translation>Utilisation</translation>
    </message>
</context>
<context>
    <name>WelcomeView</name>
    <message>
        <location filename="../Views/WelcomeView.cpp" line="18"/>
        <source>Add Server…</source>
        <translation>Ajouter un serveur…</translation>
    </message>
    <message>
        <location filename="../Views/WelcomeView.cpp" line="19"/>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <location filename="../Views/WelcomeView.cpp" line="20"/>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <location filename="../Views/WelcomeView.cpp" line="27"/>
        <source>Your agents, one workspace</source>
        <translation>Vos agents, un seul espace de travail</translation>
    </message>
    <message>
        <location filename="../Views/WelcomeView.cpp" line="30"/>
        <source>Run Claude Code, Codex and other agents on this computer or on any server you reach over SSH. They keep working when you close the window.</source>
        <translation>Exécutez Claude Code, Codex et d&apos;autres agents sur cet ordinateur ou sur tout serveur accessible en SSH. Ils continuent de travailler quand vous fermez la fenêtre.</translation>
    </message>
</context>
</TS>
