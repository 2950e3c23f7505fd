<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>ActionFailure</name>
    <message>
        <source>The server’s answer could not be read. Try again; if this keeps happening, open Doctor for the server and update Pivra there.</source>
        <translation>La réponse du serveur est illisible. Réessayez ; si cela se reproduit, ouvrez le diagnostic du serveur et mettez-y Pivra à jour.</translation>
    </message>
    <message>
        <source>The name is too long. Choose a shorter name and try again.</source>
        <translation>Le nom est trop long. Choisissez un nom plus court et réessayez.</translation>
    </message>
    <message>
        <source>The text is too long. Shorten it and try again.</source>
        <translation>Le texte est trop long. Raccourcissez-le et réessayez.</translation>
    </message>
    <message>
        <source>The text holds a character that cannot be used here. Remove it and try again.</source>
        <translation>Le texte contient un caractère qui ne peut pas être utilisé ici. Supprimez-le et réessayez.</translation>
    </message>
    <message>
        <source>The server did not accept this request. Open Doctor for the server and update Pivra there, then try again.</source>
        <translation>Le serveur n&apos;a pas accepté cette demande. Ouvrez le diagnostic du serveur, mettez-y Pivra à jour, puis réessayez.</translation>
    </message>
    <message>
        <source>The server runs an older Pivra that cannot do this. Open Doctor for the server and update Pivra there, then try again.</source>
        <translation>Le serveur utilise une version plus ancienne de Pivra qui ne sait pas faire cela. Ouvrez le diagnostic du serveur, mettez-y Pivra à jour, puis réessayez.</translation>
    </message>
    <message>
        <source>This session no longer exists on the server. It may have been removed from another window.</source>
        <translation>Cette session n&apos;existe plus sur le serveur. Elle a peut-être été supprimée depuis une autre fenêtre.</translation>
    </message>
    <message>
        <source>The server took too long to answer. Check its connection and try again.</source>
        <translation>Le serveur a mis trop de temps à répondre. Vérifiez sa connexion et réessayez.</translation>
    </message>
    <message>
        <source>Something went wrong on the server. Try again; if this keeps happening, open Doctor for the server.</source>
        <translation>Une erreur s&apos;est produite sur le serveur. Réessayez ; si cela se reproduit, ouvrez le diagnostic du serveur.</translation>
    </message>
</context>
<context>
    <name>AgentPresetEditor</name>
    <message>
        <source>New Agent</source>
        <translation>Nouvel agent</translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <extracomment>Name of a duplicated agent</extracomment>
        <translation>Copie de %1</translation>
    </message>
    <message>
        <source>The default agent is now %1.</source>
        <translation>L’agent par défaut est désormais %1.</translation>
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
        <translation>Supprimer l’argument %1</translation>
    </message>
    <message>
        <source>Move argument up</source>
        <translation>Monter l’argument</translation>
    </message>
    <message>
        <source>Move argument %1 up</source>
        <translation>Monter l’argument %1</translation>
    </message>
    <message>
        <source>Agents Settings</source>
        <translation>Réglages des agents</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agents</translation>
    </message>
    <message>
        <source>Add agent</source>
        <translation>Ajouter un agent</translation>
    </message>
    <message>
        <source>Delete selected agent</source>
        <translation>Supprimer l’agent sélectionné</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>Each row is passed as exactly one argument, in the order shown. Spaces do not require quotes.</source>
        <translation>Chaque ligne est passée comme un seul argument, dans l’ordre affiché. Les espaces n’ont pas besoin de guillemets.</translation>
    </message>
    <message>
        <source>Add Argument</source>
        <translation>Ajouter un argument</translation>
    </message>
    <message>
        <source>Select an agent to edit its command and arguments.</source>
        <translation>Sélectionnez un agent pour modifier sa commande et ses arguments.</translation>
    </message>
    <message>
        <source>Changes apply to new sessions. At least one preset must remain. Restoring resets the five built-ins and preserves custom agents.</source>
        <translation>Les modifications s’appliquent aux nouvelles sessions. Au moins un préréglage doit rester. La restauration réinitialise les cinq agents intégrés et conserve vos agents personnalisés.</translation>
    </message>
    <message>
        <source>Restore Built-ins…</source>
        <translation>Restaurer les agents intégrés…</translation>
    </message>
    <message>
        <source>Default agent notice</source>
        <translation type="vanished">Avis sur l’agent par défaut</translation>
    </message>
    <message>
        <source>Untitled agent</source>
        <translation>Agent sans nom</translation>
    </message>
    <message>
        <source>Daemon’s default shell</source>
        <translation>Shell par défaut du démon</translation>
    </message>
    <message>
        <source>An empty command starts the daemon’s default shell.</source>
        <translation>Une commande vide lance le shell par défaut du démon.</translation>
    </message>
    <message>
        <source>Enter one executable name or path. Arguments are separate strings below; shell syntax is not parsed.</source>
        <translation>Saisissez un nom ou un chemin d’exécutable. Les arguments sont des chaînes séparées ci-dessous ; la syntaxe du shell n’est pas interprétée.</translation>
    </message>
    <message>
        <source>Restore the built-in agents?</source>
        <translation>Restaurer les agents intégrés ?</translation>
    </message>
    <message>
        <source>Edits to built-in names, commands, and arguments will be reset.</source>
        <translation>Les modifications des noms, commandes et arguments des agents intégrés seront réinitialisées.</translation>
    </message>
    <message>
        <source>Restore Built-ins</source>
        <translation>Restaurer les agents intégrés</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Pivra runs in the background</source>
        <translation>Pivra s&apos;exécute en arrière-plan</translation>
    </message>
    <message>
        <source>Your sessions keep running after you quit Pivra, and its daemon starts when you log in. To turn this off, open Settings → Background.</source>
        <translation>Vos sessions continuent après avoir quitté Pivra, et son démon démarre à l&apos;ouverture de session. Pour désactiver cela, ouvrez Réglages → Arrière-plan.</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>%1 is done</source>
        <translation>%1 a terminé</translation>
    </message>
    <message>
        <source>%1 needs your input</source>
        <translation>%1 attend votre réponse</translation>
    </message>
</context>
<context>
    <name>AssessmentStrip</name>
    <message>
        <source>Assess This Change</source>
        <translation>Évaluer cette modification</translation>
    </message>
    <message>
        <source>File Assessment</source>
        <translation>Évaluation du fichier</translation>
    </message>
</context>
<context>
    <name>AssessmentView</name>
    <message>
        <source>On this computer; nothing leaves it.</source>
        <translation>Sur cet ordinateur ; rien n&apos;en sort.</translation>
    </message>
    <message>
        <source>Sent to the model server at %1.</source>
        <translation>Envoyé au serveur de modèles sur %1.</translation>
    </message>
    <message>
        <source>The local model can be wrong; the diff is what counts.</source>
        <translation>Le modèle local peut se tromper ; seul le diff fait foi.</translation>
    </message>
    <message>
        <source>Assessing…</source>
        <translation>Évaluation…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Assessment Summary</source>
        <translation type="vanished">Résumé de l&apos;évaluation</translation>
    </message>
    <message>
        <source>Again</source>
        <translation>À nouveau</translation>
    </message>
    <message>
        <source>Assess again</source>
        <translation>Évaluer à nouveau</translation>
    </message>
    <message>
        <source>Could go wrong</source>
        <translation>Ce qui pourrait mal tourner</translation>
    </message>
    <message>
        <source>Check before keeping it</source>
        <translation>À vérifier avant de la garder</translation>
    </message>
    <message>
        <source>Start with</source>
        <translation>Commencer par</translation>
    </message>
</context>
<context>
    <name>BackgroundDaemon</name>
    <message>
        <source>Not running in background</source>
        <translation>Ne s&apos;exécute pas en arrière-plan</translation>
    </message>
    <message>
        <source>Running in background</source>
        <translation>S&apos;exécute en arrière-plan</translation>
    </message>
    <message>
        <source>Needs approval in system settings → Login Items</source>
        <translation>Nécessite une autorisation dans Réglages système → Ouverture</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>The app folder&apos;s path holds control characters.</source>
        <translation>Le chemin du dossier de l&apos;app contient des caractères de contrôle.</translation>
    </message>
    <message>
        <source>systemctl ended with status %1</source>
        <translation>systemctl a terminé avec le statut %1</translation>
    </message>
    <message>
        <source>pivrad is missing from the app folder.</source>
        <translation>pivrad manque dans le dossier de l&apos;app.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Reloading the user units failed</source>
        <translation>Échec du rechargement des unités utilisateur</translation>
    </message>
    <message>
        <source>Enabling the login service failed</source>
        <translation>Échec de l&apos;activation du service de connexion</translation>
    </message>
    <message>
        <source>Disabling the login service failed</source>
        <translation>Échec de la désactivation du service de connexion</translation>
    </message>
    <message>
        <source>Not available on this system</source>
        <translation>Non disponible sur ce système</translation>
    </message>
    <message>
        <source>Running in the background isn&apos;t available on this system: it runs no systemd user manager. Pivra starts the daemon itself while it runs.</source>
        <translation>L&apos;exécution en arrière-plan n&apos;est pas disponible sur ce système : aucun gestionnaire utilisateur systemd n&apos;y tourne. Pivra démarre lui-même le démon tant qu&apos;il est ouvert.</translation>
    </message>
</context>
<context>
    <name>BackgroundSettingsPane</name>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Login service</source>
        <translation>Service de connexion</translation>
    </message>
    <message>
        <source>Registration starts the daemon at login. Quitting Pivra leaves running sessions attached to the daemon. After a daemon restart, Claude Code, Codex, Gemini CLI and opencode continue their conversations, and shells keep their output and start again in their last folder.</source>
        <translation>L&apos;enregistrement démarre le démon à la connexion. Quitter Pivra laisse les sessions en cours rattachées au démon. Après un redémarrage du démon, Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations, et les shells conservent leur sortie et redémarrent dans leur dernier dossier.</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Démarre</translation>
    </message>
    <message>
        <source>Background registration unavailable</source>
        <translation>Enregistrement en arrière-plan indisponible</translation>
    </message>
    <message>
        <source>Reinstall a complete Pivra app to restore its login service.</source>
        <translation>Réinstallez une application Pivra complète pour rétablir son service de connexion.</translation>
    </message>
    <message>
        <source>Copy Diagnostics</source>
        <translation>Copier le diagnostic</translation>
    </message>
    <message>
        <source>Local daemon</source>
        <translation>Démon local</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Local daemon unavailable</source>
        <translation>Démon local indisponible</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>This copy of Pivra runs from a build folder, so it doesn&apos;t register its background service by itself.</source>
        <translation>Cette copie de Pivra s&apos;exécute depuis un dossier de compilation ; elle n&apos;enregistre donc pas d&apos;elle-même son service d&apos;arrière-plan.</translation>
    </message>
    <message>
        <source>This copy of Pivra runs from a temporary folder, so it doesn&apos;t register its background service by itself.</source>
        <translation>Cette copie de Pivra s&apos;exécute depuis un dossier temporaire ; elle n&apos;enregistre donc pas d&apos;elle-même son service d&apos;arrière-plan.</translation>
    </message>
    <message>
        <source>Unregister</source>
        <translation>Désenregistrer</translation>
    </message>
    <message>
        <source>Run in background</source>
        <translation>Exécuter en arrière-plan</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponible</translation>
    </message>
</context>
<context>
    <name>BranchLabel</name>
    <message>
        <source>Git branch %1, in a worktree of its own</source>
        <translation>Branche Git %1, dans son propre worktree</translation>
    </message>
    <message>
        <source>Git branch: %1</source>
        <translation>Branche Git&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
</context>
<context>
    <name>CLIToolInstaller</name>
    <message>
        <source>An unrelated file already exists at %1. Move it manually before installing Pivra.</source>
        <translation>Un autre fichier existe déjà à l&apos;emplacement %1. Déplacez-le manuellement avant d&apos;installer Pivra.</translation>
    </message>
    <message>
        <source>The bundled command line helper is missing. Reinstall a complete Pivra app.</source>
        <translation>L&apos;outil en ligne de commande fourni est manquant. Réinstallez une app Pivra complète.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
</context>
<context>
    <name>ChangeAssessor</name>
    <message>
        <source>en</source>
        <comment>the code of this translation&apos;s language: de, es or fr</comment>
        <translation>fr</translation>
    </message>
</context>
<context>
    <name>ChangesBrowser</name>
    <message>
        <source>Changes Browser</source>
        <translation>Navigateur des modifications</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Sélectionnez un fichier</translation>
    </message>
    <message>
        <source>Changes Toolbar</source>
        <translation>Barre d’outils des modifications</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Sous-titre</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Disposition</translation>
    </message>
    <message>
        <source>Side by side or unified</source>
        <translation>Côte à côte ou unifié</translation>
    </message>
    <message>
        <source>Side by Side</source>
        <translation>Côte à côte</translation>
    </message>
    <message>
        <source>Unified</source>
        <translation>Unifié</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Changed Files</source>
        <translation>Fichiers modifiés</translation>
    </message>
    <message>
        <source>No Changes</source>
        <translation>Aucune modification</translation>
    </message>
    <message>
        <source>Nothing uncommitted.</source>
        <translation>Aucune modification non validée.</translation>
    </message>
    <message>
        <source>Nothing changed since %1.</source>
        <translation>Rien n’a changé depuis %1.</translation>
    </message>
    <message>
        <source>No Changes to Show</source>
        <translation>Aucune modification à afficher</translation>
    </message>
</context>
<context>
    <name>ChangesBrowserModel</name>
    <message>
        <source>Changes – %1</source>
        <translation>Modifications – %1</translation>
    </message>
    <message>
        <source>Not connected to %1</source>
        <translation>Non connecté à %1</translation>
    </message>
    <message>
        <source>Uncommitted</source>
        <translation>Non validé</translation>
    </message>
    <message>
        <source>Since %1</source>
        <translation>Depuis %1</translation>
    </message>
    <message>
        <source>%1 · %2 of %3 viewed</source>
        <translation>%1 · %2 sur %3 consultés</translation>
    </message>
</context>
<context>
    <name>ChangesTreeModel</name>
    <message>
        <source>Overview</source>
        <translation>Vue d’ensemble</translation>
    </message>
    <message>
        <source>Viewed. Click to mark as not viewed</source>
        <translation>Consulté. Cliquez pour le marquer comme non consulté</translation>
    </message>
    <message>
        <source>Changed since you viewed it. Click to mark as viewed again</source>
        <translation>Modifié depuis votre consultation. Cliquez pour le marquer à nouveau comme consulté</translation>
    </message>
    <message>
        <source>Mark as viewed</source>
        <translation>Marquer comme consulté</translation>
    </message>
    <message>
        <source>Git&apos;s diff of this file was cut short, so a later change could go unseen: it can&apos;t be marked as viewed</source>
        <translation>Le diff git de ce fichier a été tronqué, une modification ultérieure pourrait passer inaperçue : il ne peut pas être marqué comme consulté</translation>
    </message>
    <message>
        <source>Viewed</source>
        <translation>Consulté</translation>
    </message>
    <message>
        <source>Not viewed</source>
        <translation>Non consulté</translation>
    </message>
    <message numerus="yes">
        <source>Overview, %n worth a look</source>
        <translation>
            <numerusform>Vue d’ensemble, %n point à examiner</numerusform>
            <numerusform>Vue d’ensemble, %n points à examiner</numerusform>
        </translation>
    </message>
    <message>
        <source>All files viewed</source>
        <translation>Tous les fichiers consultés</translation>
    </message>
</context>
<context>
    <name>ChangesView</name>
    <message>
        <source>Changes</source>
        <translation>Modifications</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>Open in Window</source>
        <translation>Ouvrir dans une fenêtre</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Changed files</source>
        <translation>Fichiers modifiés</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Sélectionnez un fichier</translation>
    </message>
    <message>
        <source>Uncommitted</source>
        <translation>Non validé</translation>
    </message>
    <message>
        <source>Since %1</source>
        <translation>Depuis %1</translation>
    </message>
    <message>
        <source>No Changes</source>
        <translation>Aucune modification</translation>
    </message>
    <message>
        <source>Nothing uncommitted.</source>
        <translation>Aucune modification non validée.</translation>
    </message>
    <message>
        <source>Nothing changed since %1.</source>
        <translation>Rien n&apos;a changé depuis %1.</translation>
    </message>
    <message>
        <source>No Changes to Show</source>
        <translation>Aucune modification à afficher</translation>
    </message>
</context>
<context>
    <name>ChangesWindow</name>
    <message>
        <source>Changes</source>
        <translation>Modifications</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Can&apos;t Reach %1</source>
        <translation>Impossible de joindre %1</translation>
    </message>
    <message>
        <source>This session no longer exists, so its comments cannot be sent. They stay here until you close this window: copy them to keep them.</source>
        <translation>Cette session n’existe plus, ses commentaires ne peuvent donc pas être envoyés. Ils restent ici jusqu’à la fermeture de cette fenêtre : copiez-les pour les conserver.</translation>
    </message>
    <message>
        <source>This session no longer exists, and no comments are left here. You can close this window.</source>
        <translation>Cette session n’existe plus et il ne reste ici aucun commentaire. Vous pouvez fermer cette fenêtre.</translation>
    </message>
</context>
<context>
    <name>CheckListPage</name>
    <message>
        <source>Pivra checks access and its background service. If something needs your attention, you can fix it here.</source>
        <translation>Pivra vérifie l&apos;accès et son service d&apos;arrière-plan. Si quelque chose demande votre attention, vous pouvez le corriger ici.</translation>
    </message>
    <message>
        <source>Technical Details</source>
        <translation>Détails techniques</translation>
    </message>
    <message>
        <source>Copy Details</source>
        <translation>Copier les détails</translation>
    </message>
    <message>
        <source>Saved in your sidebar. You can reconnect later.</source>
        <translation>Enregistré dans votre barre latérale. Vous pourrez vous reconnecter plus tard.</translation>
    </message>
    <message>
        <source>Connecting to %1</source>
        <translation>Connexion à %1</translation>
    </message>
    <message>
        <source>The server didn&apos;t respond. Check its address, your network or VPN, and whether it&apos;s running.</source>
        <translation>Le serveur n&apos;a pas répondu. Vérifiez son adresse, votre réseau ou VPN, et qu&apos;il est bien en marche.</translation>
    </message>
    <message>
        <source>Trust and Continue</source>
        <translation>Approuver et continuer</translation>
    </message>
    <message>
        <source>Copy Line</source>
        <translation>Copier la ligne</translation>
    </message>
</context>
<context>
    <name>CheckingLabel</name>
    <message>
        <source>Checking for changes…</source>
        <translation>Recherche de modifications…</translation>
    </message>
</context>
<context>
    <name>ClaudeLogin</name>
    <message>
        <source>Claude Code uses an API key, which has no subscription limits.</source>
        <translation>Claude Code utilise une clé d&apos;API, qui n&apos;a pas de limites d&apos;abonnement.</translation>
    </message>
    <message>
        <source>Pivra may not read Claude Code&apos;s login. Turn usage on again and allow access when your keyring asks.</source>
        <translation>Pivra ne peut pas lire la connexion de Claude Code. Réactivez l&apos;utilisation et autorisez l&apos;accès quand votre trousseau le demande.</translation>
    </message>
    <message>
        <source>Claude Code&apos;s login expired. Using Claude Code renews it.</source>
        <translation>La connexion de Claude Code a expiré. Utiliser Claude Code la renouvelle.</translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t logged in on this computer.</source>
        <translation>Claude Code n&apos;est pas connecté sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Claude Code&apos;s stored login holds characters Pivra can&apos;t send. Log in to Claude Code again.</source>
        <translation>La connexion enregistrée de Claude Code contient des caractères que Pivra ne peut pas envoyer. Reconnectez-vous à Claude Code.</translation>
    </message>
</context>
<context>
    <name>ClaudeUsage</name>
    <message>
        <source>Couldn&apos;t reach Anthropic.</source>
        <translation>Impossible de joindre Anthropic.</translation>
    </message>
    <message>
        <source>Anthropic&apos;s answer has changed; usage can&apos;t be shown.</source>
        <translation>La réponse d&apos;Anthropic a changé ; l&apos;utilisation ne peut pas être affichée.</translation>
    </message>
    <message>
        <source>Anthropic didn&apos;t return usage.</source>
        <translation>Anthropic n&apos;a pas renvoyé l&apos;utilisation.</translation>
    </message>
    <message>
        <source>Anthropic didn&apos;t answer in time.</source>
        <translation>Anthropic n&apos;a pas répondu à temps.</translation>
    </message>
</context>
<context>
    <name>CodexUsage</name>
    <message>
        <source>Codex hasn&apos;t reported its limits yet.</source>
        <translation>Codex n&apos;a pas encore indiqué ses limites.</translation>
    </message>
</context>
<context>
    <name>CommandLineSettingsPane</name>
    <message>
        <source>Command Line</source>
        <translation>Ligne de commande</translation>
    </message>
    <message>
        <source>Command line tool</source>
        <translation>Outil en ligne de commande</translation>
    </message>
    <message>
        <source>The symlink points into the Pivra app folder. Moving or deleting Pivra requires repairing the link.</source>
        <translation>Le lien symbolique pointe dans le dossier de l&apos;application Pivra. Déplacer ou supprimer Pivra oblige à réparer le lien.</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Existing destination</source>
        <translation type="vanished">Destination existante</translation>
    </message>
    <message>
        <source>Pivra will not replace this file. Move it manually before installing.</source>
        <translation>Pivra ne remplacera pas ce fichier. Déplacez-le vous-même avant l&apos;installation.</translation>
    </message>
    <message>
        <source>Manual installation</source>
        <translation>Installation manuelle</translation>
    </message>
    <message>
        <source>This command creates a missing link and refuses to overwrite an existing file. Use Repair Symlink above for a previous Pivra link.</source>
        <translation>Cette commande crée un lien manquant et refuse d&apos;écraser un fichier existant. Pour un ancien lien de Pivra, utilisez « Réparer le lien symbolique » ci-dessus.</translation>
    </message>
    <message>
        <source>Copy Installation Command</source>
        <translation>Copier la commande d&apos;installation</translation>
    </message>
    <message>
        <source>Shell PATH</source>
        <translation>PATH du shell</translation>
    </message>
    <message>
        <source>Add this line to your shell configuration, then open a new terminal window.</source>
        <translation>Ajoutez cette ligne à la configuration de votre shell, puis ouvrez une nouvelle fenêtre de terminal.</translation>
    </message>
    <message>
        <source>Add ~/.local/bin to your shell’s PATH to run pivra from any directory.</source>
        <translation>Ajoutez ~/.local/bin au PATH de votre shell pour lancer pivra depuis n&apos;importe quel dossier.</translation>
    </message>
    <message>
        <source>PATH line</source>
        <translation type="vanished">Ligne PATH</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Absent</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installé</translation>
    </message>
    <message>
        <source>Different executable</source>
        <translation>Autre exécutable</translation>
    </message>
    <message>
        <source>Existing destination: %1</source>
        <translation>Destination existante : %1</translation>
    </message>
    <message>
        <source>Install Symlink</source>
        <translation>Installer le lien symbolique</translation>
    </message>
    <message>
        <source>Repair Symlink</source>
        <translation>Réparer le lien symbolique</translation>
    </message>
</context>
<context>
    <name>CommentComposer</name>
    <message>
        <source>Comment</source>
        <translation>Commentaire</translation>
    </message>
    <message>
        <source>Comment %1 for the agent</source>
        <translation>Commenter %1 pour l&apos;agent</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Add Comment</source>
        <translation>Ajouter le commentaire</translation>
    </message>
    <message>
        <source>Its line changed: pick a line again to add this comment</source>
        <translation>Sa ligne a changé : choisissez de nouveau une ligne pour ajouter ce commentaire</translation>
    </message>
    <message>
        <source>Its lines changed: pick the lines again to add this comment</source>
        <translation>Ses lignes ont changé : choisissez de nouveau les lignes pour ajouter ce commentaire</translation>
    </message>
</context>
<context>
    <name>CommentNote</name>
    <message>
        <source>Comment</source>
        <translation type="vanished">Commentaire</translation>
    </message>
    <message>
        <source>Remove this comment</source>
        <translation>Retirer ce commentaire</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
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
        <translation>Masquer le terminal</translation>
    </message>
    <message>
        <source>Companion Shell</source>
        <translation>Shell d’accompagnement</translation>
    </message>
</context>
<context>
    <name>ConnectionCheck</name>
    <message>
        <source>Reach server</source>
        <translation>Joindre le serveur</translation>
    </message>
    <message>
        <source>Verify server identity</source>
        <translation>Vérifier l&apos;identité du serveur</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Check background service</source>
        <translation>Vérifier le service d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Connect to sessions</source>
        <translation>Se connecter aux sessions</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>Demande votre attention</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Not connected yet.</source>
        <translation>Pas encore connecté.</translation>
    </message>
</context>
<context>
    <name>ConnectionLabel</name>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Connection failed: %1</source>
        <translation>Échec de la connexion : %1</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Detail</source>
        <translation>Détail</translation>
    </message>
    <message>
        <source>New Session</source>
        <translation>Nouvelle session</translation>
    </message>
    <message>
        <source>Select a session</source>
        <translation>Sélectionnez une session</translation>
    </message>
    <message>
        <source>Pick a session in the sidebar, or start a new one.</source>
        <translation>Choisissez une session dans la barre latérale ou démarrez-en une nouvelle.</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <source>Pivra</source>
        <translation>Pivra</translation>
    </message>
    <message>
        <source>Branch %1 and its commits stay.</source>
        <translation>La branche %1 et ses commits sont conservés.</translation>
    </message>
    <message>
        <source>Its branch and commits stay.</source>
        <translation>Sa branche et ses commits sont conservés.</translation>
    </message>
    <message>
        <source>The worktree at %1 has uncommitted changes or new files, which deleting it throws away. %2</source>
        <translation>Le worktree situé à %1 contient des modifications non validées ou de nouveaux fichiers, qui seront perdus si vous le supprimez. %2</translation>
    </message>
    <message>
        <source>Its worktree at %1 can be deleted too. %2</source>
        <translation>Son worktree situé à %1 peut aussi être supprimé. %2</translation>
    </message>
    <message>
        <source>Delete Worktree Anyway</source>
        <translation>Supprimer quand même le worktree</translation>
    </message>
    <message>
        <source>Remove Session and Worktree</source>
        <translation>Retirer la session et le worktree</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>Retirer %1&#xa0;?</translation>
    </message>
    <message>
        <source>Remove Session Only</source>
        <translation>Retirer seulement la session</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the session</source>
        <translation>Impossible de retirer la session</translation>
    </message>
</context>
<context>
    <name>DaemonConnection</name>
    <message>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>Le serveur n&apos;a pas répondu en %1 secondes.</translation>
    </message>
    <message>
        <source>Couldn&apos;t send the request: the bridge stopped reading it.</source>
        <translation>Impossible d&apos;envoyer la requête&#xa0;: la passerelle a cessé de la lire.</translation>
    </message>
    <message>
        <source>exited with status %1</source>
        <translation>terminé avec le statut %1</translation>
    </message>
    <message>
        <source>Connection closed.</source>
        <translation>Connexion fermée.</translation>
    </message>
    <message>
        <source>pivrad is missing from the app bundle.</source>
        <translation>pivrad manque dans le paquet de l&apos;app.</translation>
    </message>
    <message>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>L&apos;hôte SSH « %1 » ne peut pas être utilisé : un hôte ne doit pas commencer par « - » ni contenir d&apos;espaces ou de caractères de contrôle.</translation>
    </message>
</context>
<context>
    <name>DaemonErrorText</name>
    <message>
        <source>“%1” isn&apos;t on the PATH of your login shell. Check that a new terminal window finds it.</source>
        <translation>« %1 » n&apos;est pas dans le PATH de votre shell de connexion. Vérifiez qu&apos;une nouvelle fenêtre de terminal le trouve.</translation>
    </message>
    <message>
        <source>Git isn&apos;t installed on this host.</source>
        <translation>Git n&apos;est pas installé sur cet hôte.</translation>
    </message>
    <message>
        <source>This isn&apos;t a Git repository.</source>
        <translation>Ce n&apos;est pas un dépôt Git.</translation>
    </message>
    <message>
        <source>The change was made but could not be saved.</source>
        <translation>La modification a été faite, mais n&apos;a pas pu être enregistrée.</translation>
    </message>
    <message>
        <source>The session is still running.</source>
        <translation>La session est encore en cours.</translation>
    </message>
    <message>
        <source>Another session is still working in this worktree.</source>
        <translation>Une autre session travaille encore dans ce worktree.</translation>
    </message>
    <message>
        <source>Sessions are still running in this task.</source>
        <translation>Des sessions sont encore en cours dans cette tâche.</translation>
    </message>
    <message>
        <source>The task has uncommitted changes. Confirm to throw them away.</source>
        <translation>La tâche a des modifications non validées. Confirmez pour les abandonner.</translation>
    </message>
    <message>
        <source>The worktree has uncommitted changes.</source>
        <translation>Le worktree a des modifications non validées.</translation>
    </message>
    <message>
        <source>The branch name is empty.</source>
        <translation>Le nom de la branche est vide.</translation>
    </message>
    <message>
        <source>Use a folder name without slashes.</source>
        <translation>Utilisez un nom de dossier sans barres obliques.</translation>
    </message>
    <message>
        <source>This user can&apos;t create folders in %1.</source>
        <translation>Cet utilisateur ne peut pas créer de dossiers dans %1.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t exist.</source>
        <translation>%1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>Le fichier est trop volumineux.</translation>
    </message>
    <message>
        <source>This session no longer exists.</source>
        <translation>Cette session n&apos;existe plus.</translation>
    </message>
    <message>
        <source>The background service didn&apos;t finish in time.</source>
        <translation>Le service d&apos;arrière-plan n&apos;a pas terminé à temps.</translation>
    </message>
    <message>
        <source>The background service on this host is too old for this. Update it.</source>
        <translation>Le service d&apos;arrière-plan de cet hôte est trop ancien pour cela. Mettez-le à jour.</translation>
    </message>
    <message>
        <source>The background service didn&apos;t come up on %1.</source>
        <translation>Le service d&apos;arrière-plan n&apos;a pas démarré sur %1.</translation>
    </message>
    <message>
        <source>A file that is not a socket stands at %1.</source>
        <translation>Un fichier qui n&apos;est pas un socket se trouve à %1.</translation>
    </message>
    <message>
        <source>Another pivrad (process %1) serves the sessions saved in %2, but not on %3.</source>
        <translation>Un autre pivrad (processus %1) sert les sessions enregistrées dans %2, mais pas sur %3.</translation>
    </message>
</context>
<context>
    <name>DaemonRestartPrompt</name>
    <message>
        <source>These sessions will end: %1</source>
        <translation>Ces sessions prendront fin&#xa0;: %1</translation>
    </message>
    <message>
        <source>Restart Daemon</source>
        <translation>Redémarrer le démon</translation>
    </message>
    <message numerus="yes">
        <source>Restart and end %n session(s)</source>
        <translation>
            <numerusform>Redémarrer et terminer %n session</numerusform>
            <numerusform>Redémarrer et terminer %n sessions</numerusform>
        </translation>
    </message>
    <message>
        <source>Restart the daemon with the new version?</source>
        <translation>Redémarrer le démon avec la nouvelle version&#xa0;?</translation>
    </message>
    <message>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation>Le pivrad %1 en cours d&apos;exécution est plus récent que la version %2 de cette app.</translation>
    </message>
    <message>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation>pivrad %1, antérieur à la mise à jour, est toujours en cours d&apos;exécution&#xa0;; cette app fournit la version %2.</translation>
    </message>
    <message>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation>Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations après le redémarrage&#xa0;; les shells conservent leur sortie.</translation>
    </message>
    <message>
        <source>Update pivra on %1 to %2?</source>
        <translation>Mettre à jour pivra vers %2 sur %1&#xa0;?</translation>
    </message>
    <message>
        <source>Update and Restart Daemon</source>
        <translation>Mettre à jour et redémarrer le démon</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2.</source>
        <translation>%1 exécute pivrad %2.</translation>
    </message>
    <message>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation>Pivra copie pivrad et l&apos;outil en ligne de commande pivra dans ~/.local/bin sur %1 via SSH. Aucun accès root n&apos;est nécessaire.</translation>
    </message>
    <message>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation>Le démon redémarre&#xa0;: Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations&#xa0;; les shells conservent leur sortie.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
</context>
<context>
    <name>DiffFileListModel</name>
    <message>
        <source>Some diffs are too large to show.</source>
        <translation>Certains diffs sont trop volumineux pour être affichés.</translation>
    </message>
</context>
<context>
    <name>DiffFileMenu</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
</context>
<context>
    <name>DoctorRun</name>
    <message>
        <source>All checks passed</source>
        <translation>Toutes les vérifications sont réussies</translation>
    </message>
    <message>
        <source>1 issue needs attention</source>
        <translation>1 problème demande votre attention</translation>
    </message>
    <message>
        <source>%1 issues need attention</source>
        <translation>%1 problèmes demandent votre attention</translation>
    </message>
    <message>
        <source>The server is no longer in the list.</source>
        <translation>Le serveur n&apos;est plus dans la liste.</translation>
    </message>
</context>
<context>
    <name>DoctorView</name>
    <message>
        <source>Doctor – %1</source>
        <translation>Diagnostic – %1</translation>
    </message>
    <message>
        <source>Doctor</source>
        <translation>Diagnostic</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Copier le rapport</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>checked %1</source>
        <translation>vérifié à %1</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Run Again</source>
        <translation>Relancer</translation>
    </message>
    <message>
        <source>Showing results from the previous run.</source>
        <translation>Résultats de l&apos;exécution précédente.</translation>
    </message>
    <message>
        <source>Passed checks (%1)</source>
        <translation>Vérifications réussies (%1)</translation>
    </message>
    <message>
        <source>Running checks…</source>
        <translation>Vérifications en cours…</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Vérifications</translation>
    </message>
</context>
<context>
    <name>DropFolder</name>
    <message>
        <source>Could not create %1: %2</source>
        <translation>Impossible de créer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder of its own; it was not used.</source>
        <translation>%1 n&apos;est pas un dossier à part entière&#xa0;; il n&apos;a pas été utilisé.</translation>
    </message>
    <message>
        <source>%1 belongs to another user; it was not used.</source>
        <translation>%1 appartient à un autre utilisateur&#xa0;; il n&apos;a pas été utilisé.</translation>
    </message>
    <message>
        <source>Could not protect %1: %2</source>
        <translation>Impossible de protéger %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>There is no private folder for dropped files.</source>
        <translation>Il n&apos;y a pas de dossier privé pour les fichiers déposés.</translation>
    </message>
    <message>
        <source>Could not create a folder in %1.</source>
        <translation>Impossible de créer un dossier dans %1.</translation>
    </message>
</context>
<context>
    <name>DropTransfer</name>
    <message>
        <source>Could not copy %1: %2</source>
        <translation>Impossible de copier %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>the folder was not created</source>
        <translation>le dossier n&apos;a pas été créé</translation>
    </message>
    <message>
        <source>Not connected to %1. Try again after it reconnects.</source>
        <translation>Non connecté à %1. Réessayez une fois la connexion rétablie.</translation>
    </message>
    <message>
        <source>Could not transfer the file: %1</source>
        <translation>Impossible de transférer le fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Folders can&apos;t be sent to a remote session (%1).</source>
        <translation>Impossible d&apos;envoyer des dossiers à une session distante (%1).</translation>
    </message>
</context>
<context>
    <name>EmptyHostRow</name>
    <message>
        <source>Drag sessions here</source>
        <translation>Faites glisser des sessions ici</translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation>Aucune session pour le moment</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
</context>
<context>
    <name>FeedbackBar</name>
    <message>
        <source>Review Comments</source>
        <translation>Commentaires de revue</translation>
    </message>
    <message>
        <source>Show the comments</source>
        <translation>Afficher les commentaires</translation>
    </message>
    <message>
        <source>Send Error</source>
        <translation>Erreur d’envoi</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Envoyé</translation>
    </message>
    <message>
        <source>Send to Agent</source>
        <translation>Envoyer à l’agent</translation>
    </message>
    <message>
        <source>1 comment on 1 file</source>
        <translation>1 commentaire sur 1 fichier</translation>
    </message>
    <message numerus="yes">
        <source>%n comments on 1 file</source>
        <translation>
            <numerusform>%n commentaire sur 1 fichier</numerusform>
            <numerusform>%n commentaires sur 1 fichier</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n comments on %1 files</source>
        <translation>
            <numerusform>%n commentaire sur %1 fichiers</numerusform>
            <numerusform>%n commentaires sur %1 fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>Sent to %1</source>
        <translation>Envoyé à %1</translation>
    </message>
    <message>
        <source>The session has ended</source>
        <translation>La session est terminée</translation>
    </message>
    <message>
        <source>Type the comments into %1 as one prompt and send it</source>
        <translation>Saisir les commentaires dans %1 comme une seule requête et l’envoyer</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Discard All</source>
        <translation>Tout supprimer</translation>
    </message>
    <message>
        <source>Copy Comments</source>
        <translation>Copier les commentaires</translation>
    </message>
    <message>
        <source>Put the comments on the clipboard as one prompt</source>
        <translation>Copier les commentaires dans le presse-papiers en une seule instruction</translation>
    </message>
    <message>
        <source>Comments copied</source>
        <translation>Commentaires copiés</translation>
    </message>
    <message>
        <source>Comment removed</source>
        <translation>Commentaire supprimé</translation>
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
        <translation>Dépendances</translation>
    </message>
    <message>
        <source>Build &amp; CI</source>
        <translation>Build et CI</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Documentation</translation>
    </message>
    <message>
        <source>Assets</source>
        <translation>Ressources</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autres</translation>
    </message>
</context>
<context>
    <name>FilePage</name>
    <message>
        <source>File Page</source>
        <translation>Page du fichier</translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="vanished">Chemin</translation>
    </message>
    <message>
        <source>Changed since you viewed it</source>
        <translation>Modifié depuis votre consultation</translation>
    </message>
    <message>
        <source>Viewed</source>
        <translation>Consulté</translation>
    </message>
    <message>
        <source>Mark as viewed and go to the next file</source>
        <translation>Marquer comme consulté et passer au fichier suivant</translation>
    </message>
</context>
<context>
    <name>FileRow</name>
    <message>
        <source>Modified</source>
        <translation>Modifié</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Ajouté</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Supprimé</translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation>Renommé</translation>
    </message>
    <message>
        <source>New, not yet added to git</source>
        <translation>Nouveau, pas encore ajouté à git</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>depuis %1</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>dossier</translation>
    </message>
    <message>
        <source>binary</source>
        <translation>binaire</translation>
    </message>
    <message>
        <source>cut</source>
        <translation>tronqué</translation>
    </message>
    <message>
        <source>not shown</source>
        <translation>non affiché</translation>
    </message>
    <message>
        <source>Too large to show in full: the patch shows %1 of %2 lines</source>
        <translation>Trop volumineux pour être affiché en entier : le patch montre %1 sur %2 lignes</translation>
    </message>
    <message>
        <source>Too large to show</source>
        <translation>Trop volumineux pour être affiché</translation>
    </message>
    <message>
        <source>Too large to show: %1 lines</source>
        <translation>Trop volumineux pour être affiché : %1 lignes</translation>
    </message>
</context>
<context>
    <name>FinishTaskForm</name>
    <message>
        <source>Finish %1</source>
        <translation>Terminer %1</translation>
    </message>
    <message>
        <source>1 commit</source>
        <translation>1 commit</translation>
    </message>
    <message>
        <source>%1 commits</source>
        <translation>%1 commits</translation>
    </message>
    <message>
        <source>No commits in this task yet.</source>
        <translation>Cette tâche n&apos;a encore aucun commit.</translation>
    </message>
    <message>
        <source>This task has 1 commit that isn&apos;t in %1 yet.</source>
        <translation>Cette tâche a 1 commit qui n&apos;est pas encore dans %1.</translation>
    </message>
    <message>
        <source>This task has %1 commits that aren&apos;t in %2 yet.</source>
        <translation>Cette tâche a %1 commits qui ne sont pas encore dans %2.</translation>
    </message>
    <message>
        <source>There are also uncommitted changes, which are committed along with the task.</source>
        <translation>Il y a aussi des modifications non validées, qui seront validées avec la tâche.</translation>
    </message>
    <message>
        <source>%1 has moved on by 1 commit since the task started.</source>
        <translation>%1 a avancé de 1 commit depuis le début de la tâche.</translation>
    </message>
    <message>
        <source>%1 has moved on by %2 commits since the task started.</source>
        <translation>%1 a avancé de %2 commits depuis le début de la tâche.</translation>
    </message>
    <message>
        <source>The session %1 is still running and will be closed.</source>
        <translation>La session %1 est toujours en cours et sera fermée.</translation>
    </message>
    <message>
        <source>%1 sessions are still running and will be closed.</source>
        <translation>%1 sessions sont toujours en cours et seront fermées.</translation>
    </message>
    <message>
        <source>Merge into %1</source>
        <translation>Fusionner dans %1</translation>
    </message>
    <message>
        <source>Brings the task into %1, up to date with the server, pushes %1 and removes the task.</source>
        <translation>Intègre la tâche dans %1, à jour avec le serveur, pousse %1 et supprime la tâche.</translation>
    </message>
    <message>
        <source>Nothing to merge yet – the task has no commits.</source>
        <translation>Rien à fusionner pour l&apos;instant – la tâche n&apos;a aucun commit.</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Ouvrir une demande de fusion</translation>
    </message>
    <message>
        <source>Pushes the task and opens a merge request into %1. The task stays open for review fixes.</source>
        <translation>Pousse la tâche et ouvre une demande de fusion vers %1. La tâche reste ouverte pour les corrections de la revue.</translation>
    </message>
    <message>
        <source>Nothing to review yet – the task has no commits.</source>
        <translation>Rien à relire pour l&apos;instant – la tâche n&apos;a aucun commit.</translation>
    </message>
    <message>
        <source>Set Aside</source>
        <translation>Mettre de côté</translation>
    </message>
    <message>
        <source>Pushes the task&apos;s branch and removes the task. To continue, start a new task named %1.</source>
        <translation>Pousse la branche de la tâche et supprime la tâche. Pour continuer, démarrez une nouvelle tâche nommée %1.</translation>
    </message>
    <message>
        <source>Nothing to keep – the task has no commits.</source>
        <translation>Rien à conserver – la tâche n&apos;a aucun commit.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Supprimer la tâche</translation>
    </message>
    <message>
        <source>Removes the task and its %1.</source>
        <translation>Supprime la tâche et ses %1.</translation>
    </message>
    <message>
        <source>Removes the task. Nothing was committed, so nothing is lost.</source>
        <translation>Supprime la tâche. Rien n&apos;a été validé, donc rien n&apos;est perdu.</translation>
    </message>
    <message>
        <source>Throw away the uncommitted changes first.</source>
        <translation>Abandonnez d&apos;abord les modifications non validées.</translation>
    </message>
    <message>
        <source>Delete %1 and its %2?</source>
        <translation>Supprimer %1 et ses %2&#xa0;?</translation>
    </message>
    <message>
        <source>The commits are pushed. There is no glab or gh on the server to open the merge request; open it on the forge&apos;s website.</source>
        <translation>Les commits ont été poussés. Ni glab ni gh ne sont présents sur le serveur pour ouvrir la demande de fusion&#xa0;; ouvrez-la sur le site de la forge.</translation>
    </message>
    <message>
        <source>Checking where the task stands…</source>
        <translation>Vérification de l&apos;état de la tâche…</translation>
    </message>
    <message>
        <source>Couldn&apos;t check where the task stands: %1</source>
        <translation>Impossible de vérifier l&apos;état de la tâche&#xa0;: %1</translation>
    </message>
    <message>
        <source>This task is no longer there; it was finished or removed elsewhere.</source>
        <translation>Cette tâche n&apos;existe plus&#xa0;; elle a été terminée ou supprimée ailleurs.</translation>
    </message>
    <message>
        <source>The task changed before it could be finished, so nothing was done. Look at where it stands now and choose again.</source>
        <translation>La tâche a changé avant de pouvoir être terminée, rien n&apos;a donc été fait. Regardez où elle en est maintenant et choisissez à nouveau.</translation>
    </message>
</context>
<context>
    <name>FinishTaskSheet</name>
    <message>
        <source>The merge request is open. The task stays until it is merged; come back here then.</source>
        <translation>La demande de fusion est ouverte. La tâche reste jusqu&apos;à sa fusion&#xa0;; revenez ici à ce moment-là.</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Ouvrir une demande de fusion</translation>
    </message>
    <message>
        <source>Throw away the uncommitted changes instead of committing them</source>
        <translation>Abandonner les modifications non validées au lieu de les valider</translation>
    </message>
    <message>
        <source>The commits exist only in this task and can&apos;t be brought back from Pivra.</source>
        <translation>Les commits n&apos;existent que dans cette tâche et ne pourront pas être récupérés depuis Pivra.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Supprimer la tâche</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>FolderBrowser</name>
    <message>
        <source>The background service on this computer is from before the last update and can&apos;t list folders yet. After a restart, agents continue their conversations; shells start fresh and keep their output.</source>
        <translation>Le service d&apos;arrière-plan de cet ordinateur date d&apos;avant la dernière mise à jour et ne sait pas encore lister les dossiers. Après un redémarrage, les agents reprennent leurs conversations&#xa0;; les shells repartent de zéro et conservent leur sortie.</translation>
    </message>
    <message>
        <source>%1 runs an older Pivra background service that can&apos;t list folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation>%1 exécute un ancien service d&apos;arrière-plan Pivra qui ne sait pas encore lister les dossiers. Il redémarre après la mise à jour&#xa0;: les agents reprennent leurs conversations, les shells repartent de zéro et conservent leur sortie.</translation>
    </message>
    <message>
        <source>%1 runs an older Pivra background service that can&apos;t create folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation>%1 exécute un ancien service d&apos;arrière-plan Pivra qui ne sait pas encore créer de dossiers. Il redémarre après la mise à jour&#xa0;: les agents reprennent leurs conversations, les shells repartent de zéro et conservent leur sortie.</translation>
    </message>
    <message numerus="yes">
        <source>%n folders</source>
        <translation>
            <numerusform>%n dossier</numerusform>
            <numerusform>%n dossiers</numerusform>
        </translation>
    </message>
    <message>
        <source>Showing the first 2,000</source>
        <translation>Affichage des 2&#x202f;000 premiers</translation>
    </message>
    <message>
        <source>Choose takes %1</source>
        <translation>«&#xa0;Choisir&#xa0;» prend %1</translation>
    </message>
    <message>
        <source>Restarting…</source>
        <translation>Redémarrage…</translation>
    </message>
    <message>
        <source>Restart Background Service</source>
        <translation>Redémarrer le service d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Updating…</source>
        <translation>Mise à jour…</translation>
    </message>
    <message>
        <source>Update Pivra on %1</source>
        <translation>Mettre à jour Pivra sur %1</translation>
    </message>
    <message>
        <source>Pivra Update Required</source>
        <translation>Mise à jour de Pivra requise</translation>
    </message>
    <message>
        <source>Can&apos;t Open Folder</source>
        <translation>Impossible d&apos;ouvrir le dossier</translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
</context>
<context>
    <name>FolderListing</name>
    <message>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Files in the folder</source>
        <translation>Fichiers du dossier</translation>
    </message>
    <message>
        <source>Git doesn&apos;t track anything in %1 yet, so it shows the folder as one entry. Add it to .gitignore if it shouldn&apos;t be committed.</source>
        <translation>Git ne suit encore rien dans %1 et affiche donc le dossier comme une seule entrée. Ajoutez-le à .gitignore s&apos;il ne doit pas être validé.</translation>
    </message>
    <message>
        <source>It holds no files.</source>
        <translation>Il ne contient aucun fichier.</translation>
    </message>
    <message>
        <source>It holds %1.</source>
        <translation>Il contient %1.</translation>
    </message>
    <message>
        <source>The first %1 are listed.</source>
        <translation>Les %1 premiers sont listés.</translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <source>Choose a Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>On %1</source>
        <translation>Sur %1</translation>
    </message>
    <message>
        <source>Enclosing Folder</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation>Dossier personnel</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Loading folders…</source>
        <translation>Chargement des dossiers…</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problème</translation>
    </message>
    <message>
        <source>Problem message</source>
        <translation>Message du problème</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>No folders here</source>
        <translation>Aucun dossier ici</translation>
    </message>
    <message>
        <source>Create a folder to get started.</source>
        <translation>Créez un dossier pour commencer.</translation>
    </message>
    <message>
        <source>New Folder…</source>
        <translation>Nouveau dossier…</translation>
    </message>
    <message>
        <source>Show hidden folders</source>
        <translation>Afficher les dossiers masqués</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Git repository</source>
        <translation>Dépôt git</translation>
    </message>
</context>
<context>
    <name>GeneralSettingsPane</name>
    <message>
        <source>General Settings</source>
        <translation>Réglages généraux</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Pivra switches the language when it restarts. Your sessions keep running.</source>
        <translation>Pivra change de langue au redémarrage. Vos sessions continuent de tourner.</translation>
    </message>
    <message>
        <source>Restart Pivra</source>
        <translation>Redémarrer Pivra</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Espace de travail</translation>
    </message>
    <message>
        <source>Defaults apply to new sessions. Remote servers use their own recent directories.</source>
        <translation>Les valeurs par défaut s’appliquent aux nouvelles sessions. Les serveurs distants utilisent leurs propres dossiers récents.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Default agent</source>
        <translation>Agent par défaut</translation>
    </message>
    <message>
        <source>Default local directory</source>
        <translation>Dossier local par défaut</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Needs input and done are detected from the screen. A session counts as done after at least 3 seconds of work, until you open it. You aren&apos;t notified about the session you&apos;re looking at. The launcher count includes sessions on connected hosts only.</source>
        <translation>« Attend une saisie » et « terminée » sont détectés à l’écran. Une session compte comme terminée après au moins 3 secondes de travail, jusqu’à ce que vous l’ouvriez. Vous n’êtes pas averti pour la session que vous regardez. Le compteur du lanceur ne compte que les sessions des hôtes connectés.</translation>
    </message>
    <message>
        <source>Notify when a session needs input</source>
        <translation>Avertir quand une session attend une saisie</translation>
    </message>
    <message>
        <source>Notify when a session is done</source>
        <translation>Avertir quand une session est terminée</translation>
    </message>
    <message>
        <source>Summarize the answer in the notification</source>
        <translation>Résumer la réponse dans la notification</translation>
    </message>
    <message>
        <source>Notification authorization</source>
        <translation>Autorisation des notifications</translation>
    </message>
    <message>
        <source>Show count of sessions waiting for you on the launcher icon</source>
        <translation>Afficher sur l’icône du lanceur le nombre de sessions qui vous attendent</translation>
    </message>
    <message>
        <source>Local Model</source>
        <translation>Modèle local</translation>
    </message>
    <message>
        <source>Summaries and assessments come from a model server on this computer that speaks the OpenAI-compatible API. Without a model name, Pivra uses the first model the server lists.</source>
        <translation>Les résumés et les évaluations viennent d’un serveur de modèles sur cet ordinateur qui parle l’API compatible OpenAI. Sans nom de modèle, Pivra utilise le premier que le serveur liste.</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Adresse du serveur</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>First model the server lists</source>
        <translation>Premier modèle listé par le serveur</translation>
    </message>
    <message>
        <source>Local model status</source>
        <translation type="vanished">État du modèle local</translation>
    </message>
    <message>
        <source>Your local model sums up the agent&apos;s answer in one sentence, on this computer.</source>
        <translation>Votre modèle local résume la réponse de l’agent en une phrase, sur cet ordinateur.</translation>
    </message>
    <message>
        <source>The local model is ready.</source>
        <translation>Le modèle local est prêt.</translation>
    </message>
    <message>
        <source>No notification service</source>
        <translation>Aucun service de notifications</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Autorisées</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>This Computer</source>
        <translation>Cet ordinateur</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>The network changed while connecting.</source>
        <translation>Le réseau a changé pendant la connexion.</translation>
    </message>
    <message>
        <source>Not connected to %1.</source>
        <translation>Non connecté à %1.</translation>
    </message>
    <message numerus="yes">
        <source>The background service stopped unexpectedly %n time(s) in the last %1 minutes. Its log is %2.</source>
        <translation>
            <numerusform>Le service d&apos;arrière-plan s&apos;est arrêté de façon inattendue %n fois au cours des %1 dernières minutes. Son journal se trouve dans %2.</numerusform>
            <numerusform>Le service d&apos;arrière-plan s&apos;est arrêté de façon inattendue %n fois au cours des %1 dernières minutes. Son journal se trouve dans %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HostHeader</name>
    <message>
        <source>Trust Server…</source>
        <translation>Approuver le serveur…</translation>
    </message>
    <message>
        <source>Install pivra…</source>
        <translation>Installer pivra…</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Restart Daemon</source>
        <translation>Redémarrer le démon</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Restart in Login Session</source>
        <translation>Redémarrer dans la session utilisateur</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Open Doctor</source>
        <translation>Ouvrir le diagnostic</translation>
    </message>
    <message>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation>Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations après le redémarrage&#xa0;; les shells conservent leur sortie.</translation>
    </message>
    <message>
        <source>Installing pivra…</source>
        <translation>Installation de pivra…</translation>
    </message>
    <message>
        <source>ssh doesn&apos;t trust %1&apos;s key yet.</source>
        <translation>ssh ne fait pas encore confiance à la clé de %1.</translation>
    </message>
    <message>
        <source>pivrad isn&apos;t installed on %1.</source>
        <translation>pivrad n&apos;est pas installé sur %1.</translation>
    </message>
    <message>
        <source>pivrad %1 is running; this app has %2. Click to restart it.</source>
        <translation>pivrad %1 est en cours d&apos;exécution&#xa0;; cette app a la version %2. Cliquez pour le redémarrer.</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2; this app has %3. Click to update.</source>
        <translation>%1 exécute pivrad %2&#xa0;; cette app a la version %3. Cliquez pour mettre à jour.</translation>
    </message>
    <message>
        <source>The daemon runs outside your login session, so agents may not reach the keychain.</source>
        <translation>Le démon s&apos;exécute hors de votre session utilisateur&#xa0;; les agents risquent de ne pas accéder au trousseau.</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>Non connecté&#xa0;: %1</translation>
    </message>
    <message>
        <source>Click to retry.</source>
        <translation>Cliquez pour réessayer.</translation>
    </message>
    <message>
        <source>Update pivra on %1 to %2?</source>
        <translation>Mettre à jour pivra vers %2 sur %1&#xa0;?</translation>
    </message>
    <message>
        <source>Install pivra on %1?</source>
        <translation>Installer pivra sur %1&#xa0;?</translation>
    </message>
    <message>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation>Pivra copie pivrad et l&apos;outil en ligne de commande pivra dans ~/.local/bin sur %1 via SSH. Aucun accès root n&apos;est nécessaire.</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2.</source>
        <translation>%1 exécute pivrad %2.</translation>
    </message>
    <message>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation>Le démon redémarre&#xa0;: Claude Code, Codex, Gemini CLI et opencode reprennent leurs conversations&#xa0;; les shells conservent leur sortie.</translation>
    </message>
    <message>
        <source>Update and Restart Daemon</source>
        <translation>Mettre à jour et redémarrer le démon</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Restart the daemon with the new version?</source>
        <translation>Redémarrer le démon avec la nouvelle version&#xa0;?</translation>
    </message>
    <message>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation>Le pivrad %1 en cours d&apos;exécution est plus récent que la version %2 de cette app.</translation>
    </message>
    <message>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation>pivrad %1, antérieur à la mise à jour, est toujours en cours d&apos;exécution&#xa0;; cette app fournit la version %2.</translation>
    </message>
    <message>
        <source>Restart the daemon in your login session?</source>
        <translation>Redémarrer le démon dans votre session utilisateur&#xa0;?</translation>
    </message>
    <message>
        <source>It was started outside your login session (probably over SSH), so agents can&apos;t reliably read their credentials from the keychain.</source>
        <translation>Il a été lancé hors de votre session utilisateur (probablement via SSH)&#xa0;; les agents ne peuvent donc pas lire leurs identifiants dans le trousseau de façon fiable.</translation>
    </message>
    <message>
        <source>Couldn&apos;t install pivra on %1</source>
        <translation>Impossible d&apos;installer pivra sur %1</translation>
    </message>
</context>
<context>
    <name>HostKeyPanel</name>
    <message>
        <source>Check that the server&apos;s key matches before you trust it, for example with whoever runs the server.</source>
        <translation>Vérifiez que la clé du serveur correspond avant de l&apos;approuver, par exemple auprès de la personne qui gère le serveur.</translation>
    </message>
    <message>
        <source>Fingerprints</source>
        <translation>Empreintes</translation>
    </message>
    <message>
        <source>That happens when a server is reinstalled, but it can also mean someone is intercepting the connection. Pivra doesn&apos;t accept it. If you know why the key changed, remove the old one in a terminal and connect again:</source>
        <translation>Cela arrive quand un serveur est réinstallé, mais cela peut aussi signifier que quelqu&apos;un intercepte la connexion. Pivra ne l&apos;accepte pas. Si vous savez pourquoi la clé a changé, supprimez l&apos;ancienne dans un terminal et reconnectez-vous :</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Asking %1 for its key…</source>
        <translation>Demande de sa clé à %1…</translation>
    </message>
    <message>
        <source>This computer hasn&apos;t connected to %1 before.</source>
        <translation>Cet ordinateur ne s&apos;est encore jamais connecté à %1.</translation>
    </message>
    <message>
        <source>%1 shows a different key than last time.</source>
        <translation>%1 présente une clé différente de la dernière fois.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
</context>
<context>
    <name>HostKeyReview</name>
    <message>
        <source>The server is no longer in the list.</source>
        <translation>Le serveur n&apos;est plus dans la liste.</translation>
    </message>
</context>
<context>
    <name>HostKeySheet</name>
    <message>
        <source>Trust %1</source>
        <translation>Approuver %1</translation>
    </message>
    <message>
        <source>Trust and Connect</source>
        <translation>Approuver et se connecter</translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <source>Couldn&apos;t run %1.</source>
        <translation>Impossible d&apos;exécuter %1.</translation>
    </message>
    <message>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 n&apos;a pas répondu sur le port %2.</translation>
    </message>
    <message>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh n&apos;a pas enregistré la clé du serveur.</translation>
    </message>
    <message>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>Le serveur a présenté une autre clé lors de la connexion, et elle n&apos;a pas pu être retirée de %1.</translation>
    </message>
    <message>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>Le serveur a présenté une autre clé lors de la connexion. Rien n&apos;a été approuvé.</translation>
    </message>
</context>
<context>
    <name>IconPickerSheet</name>
    <message>
        <source>Choose Icon</source>
        <translation>Choisir une icône</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Search symbols and logos, e.g. %1 or %2</source>
        <translation>Rechercher des symboles et des logos, p. ex. %1 ou %2</translation>
    </message>
    <message>
        <source>Logos are looked up on Wikidata and loaded from the products&apos; websites.</source>
        <translation>Les logos sont recherchés sur Wikidata et chargés depuis les sites web des produits.</translation>
    </message>
    <message>
        <source>For all sessions in %1</source>
        <translation>Pour toutes les sessions dans %1</translation>
    </message>
    <message>
        <source>Logos from the web</source>
        <translation>Logos du Web</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Symboles</translation>
    </message>
    <message>
        <source>Symbols suggested by the language model</source>
        <translation>Symboles suggérés par le modèle de langage</translation>
    </message>
    <message>
        <source>Suggest Again</source>
        <translation>Suggérer à nouveau</translation>
    </message>
    <message>
        <source>Looking at the project…</source>
        <translation>Examen du projet…</translation>
    </message>
    <message>
        <source>Suggested symbols</source>
        <translation>Symboles suggérés</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Use Default</source>
        <translation>Utiliser l’icône par défaut</translation>
    </message>
    <message>
        <source>Show the project&apos;s app icon or the agent again</source>
        <translation>Afficher de nouveau l’icône de l’app du projet ou l’agent</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>No icon found on %1.</source>
        <translation>Aucune icône trouvée sur %1.</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is not trusted, so no logo was taken from it.</source>
        <translation>Le certificat du site n&apos;est pas digne de confiance, aucun logo n&apos;en a donc été repris.</translation>
    </message>
    <message>
        <source>No logo found for “%1”. Try the product&apos;s website, like %2.</source>
        <translation>Aucun logo trouvé pour « %1 ». Essayez le site web du produit, comme %2.</translation>
    </message>
    <message>
        <source>No symbols match “%1”.</source>
        <translation>Aucun symbole ne correspond à « %1 ».</translation>
    </message>
    <message>
        <source>No logos found for this project.</source>
        <translation>Aucun logo trouvé pour ce projet.</translation>
    </message>
    <message>
        <source>%1 You can still search symbols and logos above.</source>
        <translation>%1 Vous pouvez tout de même rechercher des symboles et des logos ci-dessus.</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the logo</source>
        <translation>Impossible d’enregistrer le logo</translation>
    </message>
    <message>
        <source>The language model couldn&apos;t make suggestions: %1</source>
        <translation>Le modèle de langage n’a pas pu faire de suggestions : %1</translation>
    </message>
    <message>
        <source>No fitting symbols found. Try the search above.</source>
        <translation>Aucun symbole adapté trouvé. Essayez la recherche ci-dessus.</translation>
    </message>
</context>
<context>
    <name>IconSuggester</name>
    <message>
        <source>The model&apos;s answer was not of the requested form.</source>
        <translation>La réponse du modèle n’avait pas la forme demandée.</translation>
    </message>
    <message>
        <source>No language model answers on this computer. Start a local model server to get suggestions.</source>
        <translation>Aucun modèle de langage ne répond sur cet ordinateur. Démarrez un serveur de modèles local pour obtenir des suggestions.</translation>
    </message>
    <message>
        <source>The language model is still getting ready. Try again later.</source>
        <translation>Le modèle de langage est encore en préparation. Réessayez plus tard.</translation>
    </message>
    <message>
        <source>The language model isn&apos;t available right now.</source>
        <translation>Le modèle de langage n’est pas disponible pour le moment.</translation>
    </message>
    <message>
        <source>The local model server has no model to use. Install one, or check the model&apos;s name in the settings.</source>
        <translation>Le serveur de modèles local n’a aucun modèle à utiliser. Installez-en un, ou vérifiez le nom du modèle dans les réglages.</translation>
    </message>
</context>
<context>
    <name>ImpactAnalysis</name>
    <message>
        <source>Code changed, tests didn&apos;t</source>
        <translation>Code modifié, tests inchangés</translation>
    </message>
    <message>
        <source>No test was added or changed alongside this file.</source>
        <translation>Aucun test n’a été ajouté ou modifié avec ce fichier.</translation>
    </message>
    <message numerus="yes">
        <source>No test was added or changed alongside these %n files.</source>
        <translation>
            <numerusform>Aucun test n’a été ajouté ou modifié avec ce %n fichier.</numerusform>
            <numerusform>Aucun test n’a été ajouté ou modifié avec ces %n fichiers.</numerusform>
        </translation>
    </message>
    <message>
        <source>Dependencies changed</source>
        <translation>Dépendances modifiées</translation>
    </message>
    <message>
        <source>Packages were added, removed or constrained differently.</source>
        <translation>Des paquets ont été ajoutés, supprimés ou contraints autrement.</translation>
    </message>
    <message>
        <source>Locked versions changed on their own</source>
        <translation>Versions verrouillées modifiées seules</translation>
    </message>
    <message>
        <source>A lockfile changed without its manifest, as after an update command: the code now builds against other versions.</source>
        <translation>Un fichier de verrouillage a changé sans son manifeste, comme après une commande de mise à jour : le code est désormais compilé avec d’autres versions.</translation>
    </message>
    <message>
        <source>Permissions or secrets touched</source>
        <translation>Autorisations ou secrets touchés</translation>
    </message>
    <message>
        <source>Entitlements, app settings, keys or environment files decide what the app may do and what it knows.</source>
        <translation>Les autorisations, les réglages de l’app, les clés ou les fichiers d’environnement décident de ce que l’app peut faire et de ce qu’elle sait.</translation>
    </message>
    <message>
        <source>Database migrations</source>
        <translation>Migrations de base de données</translation>
    </message>
    <message>
        <source>They change stored data when they run and are hard to take back.</source>
        <translation>Elles modifient les données stockées à leur exécution et sont difficiles à annuler.</translation>
    </message>
    <message>
        <source>A file was deleted</source>
        <translation>Un fichier a été supprimé</translation>
    </message>
    <message numerus="yes">
        <source>%n files were deleted</source>
        <translation>
            <numerusform>%n fichier a été supprimé</numerusform>
            <numerusform>%n fichiers ont été supprimés</numerusform>
        </translation>
    </message>
    <message>
        <source>Check that nothing else still uses it.</source>
        <translation>Vérifiez que rien d’autre ne l’utilise encore.</translation>
    </message>
    <message>
        <source>Check that nothing else still uses them.</source>
        <translation>Vérifiez que rien d’autre ne les utilise encore.</translation>
    </message>
    <message>
        <source>Build or CI changed</source>
        <translation>Build ou CI modifié</translation>
    </message>
    <message>
        <source>How the project is built, tested or shipped changes, also for everyone else.</source>
        <translation>La façon dont le projet est construit, testé ou livré change, aussi pour tous les autres.</translation>
    </message>
    <message>
        <source>One large change</source>
        <translation>Une modification importante</translation>
    </message>
    <message numerus="yes">
        <source>%n large changes</source>
        <translation>
            <numerusform>%n modification importante</numerusform>
            <numerusform>%n modifications importantes</numerusform>
        </translation>
    </message>
    <message>
        <source>More than %1 lines changed in a file: generated, moved, or worth reading slowly.</source>
        <translation>Plus de %1 lignes modifiées dans un fichier : généré, déplacé ou à lire attentivement.</translation>
    </message>
    <message>
        <source>A new folder git doesn&apos;t track</source>
        <translation>Un nouveau dossier que git ne suit pas</translation>
    </message>
    <message numerus="yes">
        <source>%n new folders git doesn&apos;t track</source>
        <translation>
            <numerusform>%n nouveau dossier que git ne suit pas</numerusform>
            <numerusform>%n nouveaux dossiers que git ne suit pas</numerusform>
        </translation>
    </message>
    <message>
        <source>Build output or downloads belong in .gitignore; anything else needs adding.</source>
        <translation>Les sorties de build ou les téléchargements vont dans .gitignore ; le reste doit être ajouté.</translation>
    </message>
    <message>
        <source>Binary files changed</source>
        <translation>Fichiers binaires modifiés</translation>
    </message>
    <message>
        <source>Their diff can&apos;t be read here.</source>
        <translation>Leur diff ne peut pas être lu ici.</translation>
    </message>
</context>
<context>
    <name>ImpactOverview</name>
    <message>
        <source>Overview</source>
        <translation>Vue d’ensemble</translation>
    </message>
    <message>
        <source>Assessment</source>
        <translation>Évaluation</translation>
    </message>
    <message>
        <source>1 file changed</source>
        <translation>1 fichier modifié</translation>
    </message>
    <message numerus="yes">
        <source>%n files changed</source>
        <translation>
            <numerusform>%n fichier modifié</numerusform>
            <numerusform>%n fichiers modifiés</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing stands out. The files are still worth a look.</source>
        <translation>Rien ne ressort. Les fichiers méritent tout de même un coup d’œil.</translation>
    </message>
    <message>
        <source>Worth a Look</source>
        <translation>À examiner</translation>
    </message>
    <message>
        <source>Also Changed</source>
        <translation>Également modifié</translation>
    </message>
    <message>
        <source>By Kind</source>
        <translation>Par type</translation>
    </message>
</context>
<context>
    <name>KeyboardSettingsPane</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Text to send</source>
        <translation>Texte à envoyer</translation>
    </message>
    <message>
        <source>Custom shortcut keys</source>
        <translation type="vanished">Touches du raccourci personnalisé</translation>
    </message>
    <message>
        <source>Delete Shortcut</source>
        <translation>Supprimer le raccourci</translation>
    </message>
    <message>
        <source>Keyboard Settings</source>
        <translation>Réglages du clavier</translation>
    </message>
    <message>
        <source>Sent to the program in the terminal. Shells like zsh and bash and agents like Claude Code understand them; AltGr stays free for typing characters like @ and ~.</source>
        <translation>Envoyés au programme du terminal. Les shells comme zsh et bash et les agents comme Claude Code les comprennent ; AltGr reste libre pour taper des caractères comme @ et ~.</translation>
    </message>
    <message>
        <source>Your Shortcuts</source>
        <translation>Vos raccourcis</translation>
    </message>
    <message>
        <source>Send text to the terminal. \r is Return, \e is Escape, \t is Tab, \n is a line feed and \x1b any byte in hex. Example: git status\r</source>
        <translation>Envoie du texte au terminal. \r est Entrée, \e est Échap, \t est Tab, \n est un saut de ligne et \x1b un octet quelconque en hexadécimal. Exemple : git status\r</translation>
    </message>
    <message>
        <source>Add Shortcut</source>
        <translation>Ajouter un raccourci</translation>
    </message>
    <message>
        <source>Restore Defaults…</source>
        <translation>Rétablir les valeurs par défaut…</translation>
    </message>
    <message>
        <source>Shortcut notice</source>
        <translation type="vanished">Avis sur les raccourcis</translation>
    </message>
    <message>
        <source>Restore the default shortcuts?</source>
        <translation>Rétablir les raccourcis par défaut ?</translation>
    </message>
    <message>
        <source>Your own shortcuts stay.</source>
        <translation>Vos propres raccourcis sont conservés.</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>%1 belongs to %2</source>
        <translation>%1 appartient à %2</translation>
    </message>
    <message>
        <source>Pressed in any window of Pivra, a terminal included, these keys run %1. Given to %2, they no longer do, and %1 stays in its menu.</source>
        <translation>Pressées dans n’importe quelle fenêtre de Pivra, terminal compris, ces touches exécutent « %1 ». Attribuées à « %2 », elles ne le font plus, et « %1 » reste dans son menu.</translation>
    </message>
    <message>
        <source>Keep for %1</source>
        <translation>Garder pour %1</translation>
    </message>
    <message>
        <source>Take the Keys</source>
        <translation>Prendre les touches</translation>
    </message>
</context>
<context>
    <name>KindTable</name>
    <message>
        <source>Changes by Kind</source>
        <translation>Modifications par type</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n fichier</numerusform>
            <numerusform>%n fichiers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LanguageHint</name>
    <message>
        <source>Colours for %1…</source>
        <translation>Couleurs pour %1…</translation>
    </message>
    <message>
        <source>Download the %1 grammar in Settings → Languages</source>
        <translation>Téléchargez la grammaire %1 dans Réglages → Langages</translation>
    </message>
</context>
<context>
    <name>LanguageStore</name>
    <message>
        <source>Pivra couldn&apos;t write %1: %2</source>
        <translation>Pivra n&apos;a pas pu écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 isn&apos;t the file Pivra expects. Nothing was installed.</source>
        <translation>%1 n&apos;est pas le fichier attendu par Pivra. Rien n&apos;a été installé.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t create the folder %1.</source>
        <translation>Pivra n&apos;a pas pu créer le dossier %1.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t replace the folder %1.</source>
        <translation>Pivra n&apos;a pas pu remplacer le dossier %1.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t move the new files into %1.</source>
        <translation>Pivra n&apos;a pas pu déplacer les nouveaux fichiers dans %1.</translation>
    </message>
    <message>
        <source>Pivra downloads grammars over http and https only.</source>
        <translation>Pivra ne télécharge les grammaires que via http et https.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Le serveur a répondu avec le statut %1.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 wasn&apos;t found. Check your internet connection.</source>
        <translation>La grammaire n&apos;a pas pu être téléchargée : %1 est introuvable. Vérifiez votre connexion Internet.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 can&apos;t be reached. Check your internet connection.</source>
        <translation>La grammaire n&apos;a pas pu être téléchargée : %1 est injoignable. Vérifiez votre connexion Internet.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 didn&apos;t answer in time.</source>
        <translation>La grammaire n&apos;a pas pu être téléchargée : %1 n&apos;a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: the connection to %1 couldn&apos;t be secured.</source>
        <translation>La grammaire n&apos;a pas pu être téléchargée : la connexion à %1 n&apos;a pas pu être sécurisée.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 sent a file far larger than a grammar.</source>
        <translation>La grammaire n&apos;a pas pu être téléchargée : %1 a envoyé un fichier bien plus grand qu&apos;une grammaire.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded from %1.</source>
        <translation>La grammaire n&apos;a pas pu être téléchargée depuis %1.</translation>
    </message>
</context>
<context>
    <name>LanguagesSettingsPane</name>
    <message>
        <source>Downloading %1</source>
        <translation>Téléchargement de %1</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Update %1</source>
        <translation>Mettre à jour %1</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Supprimer %1</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Try Again %1</source>
        <translation>Réessayer %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Télécharger %1</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langages</translation>
    </message>
    <message>
        <source>Built In</source>
        <translation>Intégrés</translation>
    </message>
    <message>
        <source>More Languages</source>
        <translation>Autres langages</translation>
    </message>
    <message>
        <source>Grammars come from the languages&apos; projects on GitHub. Pivra checks each download against a checksum it ships with, and runs the grammar as WebAssembly, apart from the rest of your computer.</source>
        <translation>Les grammaires proviennent des projets de chaque langage sur GitHub. Pivra vérifie chaque téléchargement à l&apos;aide d&apos;une somme de contrôle qu&apos;il embarque, et exécute la grammaire en WebAssembly, isolée du reste de votre ordinateur.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1 downloaded</source>
        <translation>%1 téléchargé</translation>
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
        <translation type="vanished">%1 lignes ajoutées, %2 supprimées</translation>
    </message>
    <message numerus="yes">
        <source>%n lines added, %1 removed</source>
        <translation>
            <numerusform>%n ligne ajoutée, %1 supprimées</numerusform>
            <numerusform>%n lignes ajoutées, %1 supprimées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LocalFolderDialog</name>
    <message>
        <source>Choose a Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
</context>
<context>
    <name>LocalModelServer</name>
    <message>
        <source>The model server&apos;s address &quot;%1&quot; is not an http or https address.</source>
        <translation>L&apos;adresse du serveur de modèles « %1 » n&apos;est pas une adresse http ou https.</translation>
    </message>
    <message>
        <source>The model server&apos;s address &quot;%1&quot; is not on this computer.</source>
        <translation>L&apos;adresse du serveur de modèles « %1 » n&apos;est pas sur cet ordinateur.</translation>
    </message>
    <message>
        <source>The local model server at %1 doesn&apos;t answer.</source>
        <translation>Le serveur de modèles local sur %1 ne répond pas.</translation>
    </message>
    <message>
        <source>The local model server offers no model.</source>
        <translation>Le serveur de modèles local ne propose aucun modèle.</translation>
    </message>
    <message>
        <source>The local model server has no model named &quot;%1&quot;.</source>
        <translation>Le serveur de modèles local n&apos;a pas de modèle nommé « %1 ».</translation>
    </message>
    <message>
        <source>The local model is still loading. Try again in a moment.</source>
        <translation>Le modèle local est encore en cours de chargement. Réessayez dans un instant.</translation>
    </message>
    <message>
        <source>The local model server gave an answer Pivra can&apos;t read.</source>
        <translation type="vanished">Le serveur de modèles local a donné une réponse que Pivra ne sait pas lire.</translation>
    </message>
    <message numerus="yes">
        <source>The local model didn&apos;t answer within %n seconds.</source>
        <translation>
            <numerusform>Le modèle local n&apos;a pas répondu en %n seconde.</numerusform>
            <numerusform>Le modèle local n&apos;a pas répondu en %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <source>The text is too long for the local model.</source>
        <translation>Le texte est trop long pour le modèle local.</translation>
    </message>
    <message>
        <source>The local model server answered with a redirect, which Pivra doesn&apos;t follow.</source>
        <translation>Le serveur de modèles local a répondu par une redirection, que Pivra ne suit pas.</translation>
    </message>
    <message>
        <source>The local model server answered with an error: %1</source>
        <translation>Le serveur de modèles local a répondu par une erreur : %1</translation>
    </message>
    <message>
        <source>The model declined to answer: %1</source>
        <translation>Le modèle a refusé de répondre : %1</translation>
    </message>
    <message>
        <source>The model gave no answer.</source>
        <translation>Le modèle n&apos;a donné aucune réponse.</translation>
    </message>
    <message>
        <source>The model&apos;s answer was cut off before it was complete.</source>
        <translation>La réponse du modèle a été coupée avant d&apos;être complète.</translation>
    </message>
    <message>
        <source>The model&apos;s answer is not JSON.</source>
        <translation>La réponse du modèle n&apos;est pas du JSON.</translation>
    </message>
    <message>
        <source>The local model server&apos;s answer is too large.</source>
        <translation>La réponse du serveur de modèles local est trop volumineuse.</translation>
    </message>
    <message numerus="yes">
        <source>The local model server at %1 didn&apos;t answer within %n seconds.</source>
        <translation>
            <numerusform>Le serveur de modèles local sur %1 n’a pas répondu en %n seconde.</numerusform>
            <numerusform>Le serveur de modèles local sur %1 n’a pas répondu en %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The local model server at %1 answered with an error: %2</source>
        <translation>Le serveur de modèles local sur %1 a répondu par une erreur : %2</translation>
    </message>
    <message>
        <source>The local model server at %1 sent a model list Pivra can&apos;t read.</source>
        <translation>Le serveur de modèles local sur %1 a envoyé une liste de modèles que Pivra ne peut pas lire.</translation>
    </message>
    <message>
        <source>The local model server at %1 answered wrongly: %2</source>
        <translation>Le serveur de modèles local sur %1 a mal répondu : %2</translation>
    </message>
</context>
<context>
    <name>LoginHelp</name>
    <message>
        <source>This computer couldn&apos;t log in</source>
        <translation>Cet ordinateur n&apos;a pas pu se connecter</translation>
    </message>
    <message>
        <source>The server didn&apos;t accept this computer&apos;s SSH keys. If you&apos;re allowed to add a key, run this in a terminal, then retry. The terminal may ask for your server password once.</source>
        <translation>Le serveur n&apos;a pas accepté les clés SSH de cet ordinateur. Si vous avez le droit d&apos;ajouter une clé, exécutez ceci dans un terminal, puis réessayez. Le terminal peut vous demander une fois le mot de passe du serveur.</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Copier la commande</translation>
    </message>
    <message>
        <source>No key yet? Create one with ssh-keygen -t ed25519. If ssh-copy-id isn&apos;t available, ask whoever manages the server to add your public key.</source>
        <translation>Pas encore de clé ? Créez-en une avec ssh-keygen -t ed25519. Si ssh-copy-id n&apos;est pas disponible, demandez à la personne qui gère le serveur d&apos;ajouter votre clé publique.</translation>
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
        <translation>Logo de %1</translation>
    </message>
</context>
<context>
    <name>LogoSection</name>
    <message>
        <source>Looking up logos…</source>
        <translation>Recherche de logos…</translation>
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
        <translation>Barre d&apos;outils</translation>
    </message>
</context>
<context>
    <name>MenuKeys</name>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompts</name>
    <message>
        <source>Add Server</source>
        <translation>Ajouter un serveur</translation>
    </message>
    <message>
        <source>Add the server “%1”?</source>
        <translation>Ajouter le serveur «&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>A link asks to open a session on the server “%1”, which is not in your list. Pivra will connect to it over SSH.</source>
        <translation>Un lien demande d&apos;ouvrir une session sur le serveur «&#xa0;%1&#xa0;», qui ne figure pas dans votre liste. Pivra s&apos;y connectera via SSH.</translation>
    </message>
    <message>
        <source>Restart Pivra</source>
        <translation>Redémarrer Pivra</translation>
    </message>
    <message>
        <source>Restart Pivra to use the new language?</source>
        <translation>Redémarrer Pivra pour utiliser la nouvelle langue&#xa0;?</translation>
    </message>
    <message>
        <source>Your sessions keep running while Pivra restarts.</source>
        <translation>Vos sessions continuent de tourner pendant le redémarrage de Pivra.</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Redémarrer maintenant</translation>
    </message>
</context>
<context>
    <name>ModelCall</name>
    <message>
        <source>Cancelled.</source>
        <translation>Annulé.</translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>NewFolderForm</name>
    <message>
        <source>Untitled Folder</source>
        <translation>Dossier sans titre</translation>
    </message>
</context>
<context>
    <name>NewFolderPopover</name>
    <message>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Creating…</source>
        <translation>Création…</translation>
    </message>
    <message>
        <source>Use a name without slashes.</source>
        <translation>Utilisez un nom sans barre oblique.</translation>
    </message>
</context>
<context>
    <name>NewSessionSheet</name>
    <message>
        <source>Start an agent in a project directory.</source>
        <translation>Lancez un agent dans le répertoire d&apos;un projet.</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Répertoire</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Start a task: a new branch in a worktree of its own</source>
        <translation>Démarrer une tâche&#xa0;: une nouvelle branche dans son propre worktree</translation>
    </message>
    <message>
        <source>Start a task</source>
        <translation>Démarrer une tâche</translation>
    </message>
    <message>
        <source>Task name</source>
        <translation>Nom de la tâche</translation>
    </message>
    <message>
        <source>The task works in a folder of its own (in ~/.pivra/worktrees), so agents working in parallel don&apos;t get in each other&apos;s way. Use the name of a task you set aside to continue it. Finish the task in the sidebar to merge it or open a merge request.</source>
        <translation>La tâche travaille dans son propre dossier (dans ~/.pivra/worktrees), pour que les agents travaillant en parallèle ne se gênent pas. Reprenez une tâche mise de côté en utilisant son nom. Terminez la tâche dans la barre latérale pour la fusionner ou ouvrir une demande de fusion.</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Uses the project folder name</source>
        <translation>Utilise le nom du dossier du projet</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Nouvelle tâche</translation>
    </message>
    <message>
        <source>New Session</source>
        <translation>Nouvelle session</translation>
    </message>
    <message>
        <source>~/src/project</source>
        <translation>~/src/projet</translation>
    </message>
    <message>
        <source>~/project</source>
        <translation>~/projet</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Other agents</source>
        <translation>Autres agents</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Start Task</source>
        <translation>Démarrer la tâche</translation>
    </message>
    <message>
        <source>Start Session</source>
        <translation>Démarrer la session</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Démarrage…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>NoticeBanners</name>
    <message>
        <source>Dismiss</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Ouvrir le journal</translation>
    </message>
</context>
<context>
    <name>OverviewAssessment</name>
    <message>
        <source>Assess All Changes</source>
        <translation>Évaluer toutes les modifications</translation>
    </message>
    <message>
        <source>Overview Assessment</source>
        <translation>Évaluation de la vue d&apos;ensemble</translation>
    </message>
</context>
<context>
    <name>PatchCanvas</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Show the unchanged lines</source>
        <translation>Afficher les lignes inchangées</translation>
    </message>
    <message numerus="yes">
        <source>%n unchanged lines</source>
        <translation>
            <numerusform>%n ligne inchangée</numerusform>
            <numerusform>%n lignes inchangées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… %Ln more characters</source>
        <translation>
            <numerusform>… %Ln caractère de plus</numerusform>
            <numerusform>… %Ln caractères de plus</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PatchComment</name>
    <message>
        <source>removed line %1</source>
        <translation>la ligne supprimée %1</translation>
    </message>
    <message>
        <source>removed lines %1–%2</source>
        <translation>les lignes supprimées %1–%2</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>la ligne %1</translation>
    </message>
    <message>
        <source>lines %1–%2</source>
        <translation>les lignes %1–%2</translation>
    </message>
</context>
<context>
    <name>PatchView</name>
    <message>
        <source>Binary file</source>
        <translation>Fichier binaire</translation>
    </message>
    <message>
        <source>No content changes</source>
        <translation>Aucune modification du contenu</translation>
    </message>
    <message>
        <source>Changes of %1</source>
        <translation>Modifications de %1</translation>
    </message>
</context>
<context>
    <name>PlaceholderLayout</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>ProjectHeader</name>
    <message>
        <source>Collapse %1</source>
        <translation>Replier %1</translation>
    </message>
    <message>
        <source>Expand %1</source>
        <translation>Déplier %1</translation>
    </message>
</context>
<context>
    <name>ProjectSheet</name>
    <message>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Link Git Repository</source>
        <translation>Lier un dépôt git</translation>
    </message>
    <message>
        <source>A project holds sessions. With a git link, sessions in that repository join it on their own. Tasks start from a session in a git repository.</source>
        <translation>Un projet regroupe des sessions. Lié à git, il accueille automatiquement les sessions de ce dépôt. Les tâches démarrent depuis une session dans un dépôt git.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>e.g. Pivra</source>
        <translation>p. ex. Pivra</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Repository</source>
        <translation>Dépôt</translation>
    </message>
    <message>
        <source>Folder in a repository (optional)</source>
        <translation>Dossier dans un dépôt (facultatif)</translation>
    </message>
    <message>
        <source>Folder in the repository</source>
        <translation>Dossier dans le dépôt</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Lier</translation>
    </message>
</context>
<context>
    <name>ProjectSymbolStore</name>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>Le dossier « %1 » n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>The logo could not be written to “%1”.</source>
        <translation>Le logo n’a pas pu être écrit dans « %1 ».</translation>
    </message>
</context>
<context>
    <name>QuitGuard</name>
    <message numerus="yes">
        <source>Quit and discard %n unsent comment(s)?</source>
        <translation>
            <numerusform>Quitter et abandonner %n commentaire non envoyé ?</numerusform>
            <numerusform>Quitter et abandonner %n commentaires non envoyés ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Quit Pivra</source>
        <translation>Quitter Pivra</translation>
    </message>
    <message>
        <source>Review comments are kept only while Pivra runs. Send or copy them first to keep them.</source>
        <translation>Les commentaires de relecture ne sont conservés que pendant l’exécution de Pivra. Envoyez-les ou copiez-les d’abord pour les garder.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message numerus="yes">
        <source>Close and discard %n unsent comment(s)?</source>
        <translation>
            <numerusform>Fermer et abandonner %n commentaire non envoyé ?</numerusform>
            <numerusform>Fermer et abandonner %n commentaires non envoyés ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Their session no longer exists, so this window is the only place they are kept. Copy them first to keep them.</source>
        <translation>Leur session n’existe plus : cette fenêtre est le seul endroit où ils sont conservés. Copiez-les d’abord pour les garder.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
</context>
<context>
    <name>RemoteInstaller</name>
    <message>
        <source>ssh exited with status %1.</source>
        <translation>ssh a terminé avec le statut %1.</translation>
    </message>
    <message>
        <source>Pivra has no build for %1.</source>
        <translation>Pivra n&apos;a pas de version pour %1.</translation>
    </message>
    <message>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>Cette copie de Pivra n&apos;inclut pas la version pour %1.</translation>
    </message>
    <message>
        <source>Pivra&apos;s background service doesn&apos;t run on this server: %1</source>
        <translation>Le service d&apos;arrière-plan de Pivra ne fonctionne pas sur ce serveur&#xa0;: %1</translation>
    </message>
    <message>
        <source>The connection to the server was lost: %1</source>
        <translation>La connexion au serveur a été perdue : %1</translation>
    </message>
    <message numerus="yes">
        <source>the step didn&apos;t end within %n second(s).</source>
        <translation>
            <numerusform>l&apos;étape ne s&apos;est pas terminée en %n seconde.</numerusform>
            <numerusform>l&apos;étape ne s&apos;est pas terminée en %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The command exited with status %1.</source>
        <translation>La commande s&apos;est terminée avec le statut %1.</translation>
    </message>
    <message>
        <source>The server&apos;s shell ended with status %1 before the command finished.</source>
        <translation>Le shell du serveur s&apos;est terminé avec le statut %1 avant la fin de la commande.</translation>
    </message>
    <message>
        <source>The server&apos;s shell didn&apos;t run the command: %1</source>
        <translation>Le shell du serveur n&apos;a pas exécuté la commande : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t connect to the server: %1</source>
        <translation>Impossible de se connecter au serveur : %1</translation>
    </message>
</context>
<context>
    <name>RiskBadge</name>
    <message>
        <source>Low risk</source>
        <translation>Risque faible</translation>
    </message>
    <message>
        <source>Medium risk</source>
        <translation>Risque moyen</translation>
    </message>
    <message>
        <source>High risk</source>
        <translation>Risque élevé</translation>
    </message>
</context>
<context>
    <name>SchemaCheck</name>
    <message>
        <source>The model&apos;s answer is not a JSON object.</source>
        <translation>La réponse du modèle n&apos;est pas un objet JSON.</translation>
    </message>
    <message>
        <source>The model&apos;s answer has a value of the wrong kind for &quot;%1&quot;.</source>
        <translation>La réponse du modèle a une valeur du mauvais type pour « %1 ».</translation>
    </message>
    <message>
        <source>Unexpected value &quot;%1&quot; for %2</source>
        <translation>Valeur inattendue « %1 » pour %2</translation>
    </message>
    <message>
        <source>The model&apos;s answer has no &quot;%1&quot;.</source>
        <translation>La réponse du modèle ne contient pas « %1 ».</translation>
    </message>
    <message>
        <source>The model&apos;s answer is far too long for &quot;%1&quot;.</source>
        <translation>La réponse du modèle est bien trop longue pour « %1 ».</translation>
    </message>
    <message>
        <source>The model&apos;s answer lists far too many &quot;%1&quot;.</source>
        <translation>La réponse du modèle énumère bien trop d&apos;éléments pour « %1 ».</translation>
    </message>
</context>
<context>
    <name>ServerPage</name>
    <message>
        <source>Which server?</source>
        <translation>Quel serveur ?</translation>
    </message>
    <message>
        <source>Choose a server from your SSH settings, or enter the destination you use in a terminal.</source>
        <translation>Choisissez un serveur de vos réglages SSH ou saisissez la destination que vous utilisez dans un terminal.</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>SSH alias or user@host</source>
        <translation>Alias SSH ou utilisateur@hôte</translation>
    </message>
    <message>
        <source>Name in sidebar</source>
        <translation>Nom dans la barre latérale</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Facultatif</translation>
    </message>
    <message>
        <source>From your SSH settings</source>
        <translation>De vos réglages SSH</translation>
    </message>
</context>
<context>
    <name>ServerWizard</name>
    <message>
        <source>Add Server</source>
        <translation>Ajouter un serveur</translation>
    </message>
    <message>
        <source>Reconnect Server</source>
        <translation>Reconnecter le serveur</translation>
    </message>
    <message>
        <source>Run sessions on another server</source>
        <translation>Exécuter des sessions sur un autre serveur</translation>
    </message>
    <message>
        <source>Your agents and files stay on the server. Pivra lets you work with them from this computer, and sessions keep running when you close the app or disconnect.</source>
        <translation>Vos agents et vos fichiers restent sur le serveur. Pivra vous permet de travailler avec eux depuis cet ordinateur, et les sessions continuent quand vous fermez l&apos;application ou vous déconnectez.</translation>
    </message>
    <message>
        <source>You&apos;ll need SSH access from this computer and the agents you want to use installed on the server. Pivra uses your existing SSH settings and keys. It never asks for passwords or opens network ports.</source>
        <translation>Il vous faut un accès SSH depuis cet ordinateur et les agents que vous voulez utiliser installés sur le serveur. Pivra utilise vos réglages et vos clés SSH existants. Il ne demande jamais de mot de passe et n&apos;ouvre aucun port réseau.</translation>
    </message>
    <message>
        <source>If needed, Pivra installs its small background service on the server, without administrator access.</source>
        <translation>Si nécessaire, Pivra installe son petit service d&apos;arrière-plan sur le serveur, sans accès administrateur.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Check Connection</source>
        <translation>Vérifier la connexion</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Start a Session…</source>
        <translation>Démarrer une session…</translation>
    </message>
    <message>
        <source>%1 is connected again</source>
        <translation>%1 est de nouveau connecté</translation>
    </message>
    <message>
        <source>%1 is ready</source>
        <translation>%1 est prêt</translation>
    </message>
    <message>
        <source>Its sessions are available again.</source>
        <translation>Ses sessions sont de nouveau disponibles.</translation>
    </message>
    <message>
        <source>You can now start a session on this server. Its sessions keep running when you disconnect from Pivra.</source>
        <translation>Vous pouvez maintenant démarrer une session sur ce serveur. Ses sessions continuent quand vous vous déconnectez de Pivra.</translation>
    </message>
    <message>
        <source>%1 · Connected</source>
        <translation>%1 · Connecté</translation>
    </message>
    <message>
        <source>Current step</source>
        <translation>Étape en cours</translation>
    </message>
</context>
<context>
    <name>ServerWizardModel</name>
    <message>
        <source>About</source>
        <translation>Présentation</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Step %1 of %2, %3</source>
        <translation>Étape %1 sur %2, %3</translation>
    </message>
    <message>
        <source>The service was copied but doesn&apos;t start. See Technical Details.</source>
        <translation>Le service a été copié mais ne démarre pas. Voir les détails techniques.</translation>
    </message>
    <message>
        <source>A server can&apos;t contain spaces. Use an SSH alias or user@host.</source>
        <translation>Un serveur ne peut pas contenir d&apos;espaces. Utilisez un alias SSH ou utilisateur@hôte.</translation>
    </message>
    <message>
        <source>A server can&apos;t begin with “-”. Use an SSH alias or user@host.</source>
        <translation>Un serveur ne peut pas commencer par « - ». Utilisez un alias SSH ou utilisateur@hôte.</translation>
    </message>
    <message>
        <source>A server can&apos;t contain control characters. Use an SSH alias or user@host.</source>
        <translation>Un serveur ne peut pas contenir de caractères de contrôle. Utilisez un alias SSH ou utilisateur@hôte.</translation>
    </message>
</context>
<context>
    <name>ServersSettingsPane</name>
    <message>
        <source>Reconnect</source>
        <translation>Reconnecter</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Lancer le diagnostic</translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation>Retirer…</translation>
    </message>
    <message>
        <source>Remove %1…</source>
        <translation>Retirer %1…</translation>
    </message>
    <message>
        <source>Reconnect %1</source>
        <translation>Reconnecter %1</translation>
    </message>
    <message>
        <source>Run Doctor on %1</source>
        <translation>Lancer le diagnostic de %1</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Serveurs</translation>
    </message>
    <message>
        <source>Connections use your existing SSH configuration. This computer is always available and cannot be removed.</source>
        <translation>Les connexions utilisent votre configuration SSH existante. Cet ordinateur est toujours disponible et ne peut pas être retiré.</translation>
    </message>
    <message>
        <source>No saved servers. Add an SSH destination to manage agents on another machine.</source>
        <translation>Aucun serveur enregistré. Ajoutez une destination SSH pour gérer des agents sur une autre machine.</translation>
    </message>
    <message>
        <source>Add Server…</source>
        <translation>Ajouter un serveur…</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>Retirer %1 ?</translation>
    </message>
    <message>
        <source>Remote sessions keep running. This removes the saved connection from Pivra.</source>
        <translation>Les sessions distantes continuent. Cela retire la connexion enregistrée de Pivra.</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Retirer le serveur</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s)</source>
        <translation>
            <numerusform>%n session</numerusform>
            <numerusform>%n sessions</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ServiceFix</name>
    <message>
        <source>Install Pivra on this server?</source>
        <translation>Installer Pivra sur ce serveur ?</translation>
    </message>
    <message>
        <source>Update this server for Pivra?</source>
        <translation>Mettre à jour ce serveur pour Pivra ?</translation>
    </message>
    <message>
        <source>Pivra needs a small background service on the server to keep sessions running. It copies the service and its command line tool into ~/.local/bin over SSH. No administrator access is needed.</source>
        <translation>Pivra a besoin d&apos;un petit service d&apos;arrière-plan sur le serveur pour que les sessions continuent. Il copie le service et son outil en ligne de commande dans ~/.local/bin par SSH. Aucun accès administrateur n&apos;est nécessaire.</translation>
    </message>
    <message>
        <source>The server runs a different version of the background service than this app brings. Updating replaces it in ~/.local/bin and restarts it. Running sessions stop for a moment; agents continue their conversations.</source>
        <translation>Le serveur exécute une autre version du service d&apos;arrière-plan que celle de cette application. La mise à jour la remplace dans ~/.local/bin et la redémarre. Les sessions en cours s&apos;interrompent un instant ; les agents reprennent leurs conversations.</translation>
    </message>
    <message>
        <source>Server: %1 · This app: %2</source>
        <translation>Serveur : %1 · Cette application : %2</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t finish installing: %1</source>
        <translation>Pivra n&apos;a pas pu terminer l&apos;installation : %1</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Installation…</translation>
    </message>
    <message>
        <source>Updating…</source>
        <translation>Mise à jour…</translation>
    </message>
    <message>
        <source>Retry Installation</source>
        <translation>Relancer l&apos;installation</translation>
    </message>
    <message>
        <source>Install and Continue</source>
        <translation>Installer et continuer</translation>
    </message>
    <message>
        <source>Update and Continue</source>
        <translation>Mettre à jour et continuer</translation>
    </message>
</context>
<context>
    <name>SessionBanners</name>
    <message>
        <source>Connection lost. Reconnecting…</source>
        <translation>Connexion perdue. Reconnexion…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>The process exited with code %1.</source>
        <translation>Le processus s&apos;est terminé avec le code %1.</translation>
    </message>
    <message>
        <source>The process exited.</source>
        <translation>Le processus s&apos;est terminé.</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>Start the agent again and continue the conversation</source>
        <translation>Relancer l&apos;agent et poursuivre la conversation</translation>
    </message>
    <message>
        <source>Run the same command again</source>
        <translation>Relancer la même commande</translation>
    </message>
    <message>
        <source>Remove the session from the list</source>
        <translation>Retirer la session de la liste</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Ouvrir le journal</translation>
    </message>
</context>
<context>
    <name>SessionCommands</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Session</source>
        <translation>&amp;Session</translation>
    </message>
    <message>
        <source>Switch Between Sidebar and Terminal</source>
        <translation type="vanished">Basculer entre la barre latérale et le terminal</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;About Pivra</source>
        <translation>&amp;À propos de Pivra</translation>
    </message>
    <message>
        <source>About Pivra</source>
        <translation>À propos de Pivra</translation>
    </message>
    <message>
        <source>Pivra %1</source>
        <translation>Pivra %1</translation>
    </message>
    <message>
        <source>Runs command-line coding agents in long-lived terminal sessions, locally and on servers over SSH, and lets you watch, steer and review what they change.</source>
        <translation>Exécute des agents de programmation en ligne de commande dans des sessions de terminal durables, en local et sur des serveurs via SSH, et vous permet d’observer, de diriger et de relire ce qu’ils modifient.</translation>
    </message>
    <message>
        <source>Built with Qt %1, used under the GNU Lesser General Public License version 3.</source>
        <translation>Conçu avec Qt %1, utilisé sous la GNU Lesser General Public License version 3.</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>À propos de &amp;Qt</translation>
    </message>
    <message>
        <source>&amp;New Session…</source>
        <translation>&amp;Nouvelle session…</translation>
    </message>
    <message>
        <source>Add &amp;Server…</source>
        <translation>&amp;Ajouter un serveur…</translation>
    </message>
    <message>
        <source>Se&amp;ttings…</source>
        <translation>&amp;Réglages…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Bigger Text</source>
        <translation>Texte plus &amp;grand</translation>
    </message>
    <message>
        <source>&amp;Smaller Text</source>
        <translation>Texte plus &amp;petit</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Taille réelle</translation>
    </message>
    <message>
        <source>S&amp;witch Between Sidebar and Terminal</source>
        <translation>&amp;Basculer entre la barre latérale et le terminal</translation>
    </message>
    <message>
        <source>&amp;Find…</source>
        <translation>Rec&amp;hercher…</translation>
    </message>
    <message>
        <source>C&amp;lear Scrollback</source>
        <translation>&amp;Effacer l&apos;historique de défilement</translation>
    </message>
    <message>
        <source>Open Changes in &amp;Window</source>
        <translation>&amp;Ouvrir les modifications dans une fenêtre</translation>
    </message>
    <message>
        <source>Open or Hide &amp;Terminal</source>
        <translation>Ouvrir ou masquer le &amp;terminal</translation>
    </message>
    <message>
        <source>&amp;Restart Session</source>
        <translation>Re&amp;démarrer la session</translation>
    </message>
    <message>
        <source>&amp;Previous Session</source>
        <translation>Session &amp;précédente</translation>
    </message>
    <message>
        <source>&amp;Next Session</source>
        <translation>Session &amp;suivante</translation>
    </message>
    <message>
        <source>Next Session That Needs &amp;You</source>
        <translation>Prochaine session qui vous &amp;attend</translation>
    </message>
    <message>
        <source>Session &amp;%1</source>
        <translation>Session &amp;%1</translation>
    </message>
    <message>
        <source>Hide C&amp;hanges</source>
        <translation>Masquer les &amp;modifications</translation>
    </message>
    <message>
        <source>Show C&amp;hanges</source>
        <translation>Afficher les &amp;modifications</translation>
    </message>
    <message>
        <source>Hide S&amp;ummary</source>
        <translation>Masquer le &amp;résumé</translation>
    </message>
    <message>
        <source>Show S&amp;ummary</source>
        <translation>Afficher le &amp;résumé</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>&amp;Fermer la fenêtre</translation>
    </message>
    <message>
        <source>&amp;Close Session</source>
        <translation>&amp;Fermer la session</translation>
    </message>
</context>
<context>
    <name>SessionDetailView</name>
    <message>
        <source>Rename Session</source>
        <translation>Renommer la session</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Session Detail</source>
        <translation>Détail de la session</translation>
    </message>
    <message>
        <source>Terminals</source>
        <translation>Terminaux</translation>
    </message>
    <message>
        <source>Side Panel</source>
        <translation>Panneau latéral</translation>
    </message>
</context>
<context>
    <name>SessionHeader</name>
    <message>
        <source>Session Header</source>
        <translation>En-tête de la session</translation>
    </message>
    <message>
        <source>Session Name</source>
        <translation type="vanished">Nom de la session</translation>
    </message>
    <message>
        <source>Hide Changes</source>
        <translation>Masquer les modifications</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Afficher les modifications</translation>
    </message>
    <message>
        <source>Show what changed in this repository</source>
        <translation>Afficher ce qui a changé dans ce dépôt</translation>
    </message>
    <message>
        <source>Hide Summary</source>
        <translation>Masquer le résumé</translation>
    </message>
    <message>
        <source>Show Summary</source>
        <translation>Afficher le résumé</translation>
    </message>
    <message>
        <source>Summarize the agent&apos;s last answer</source>
        <translation>Résumer la dernière réponse de l&apos;agent</translation>
    </message>
    <message>
        <source>Hide Terminal</source>
        <translation>Masquer le terminal</translation>
    </message>
    <message>
        <source>Open Terminal</source>
        <translation>Ouvrir le terminal</translation>
    </message>
    <message>
        <source>Open a shell in this directory</source>
        <translation>Ouvrir un shell dans ce répertoire</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Copy Directory</source>
        <translation>Copier le répertoire</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>%1
Double-click to rename</source>
        <translation>%1
Double-cliquez pour renommer</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Cet ordinateur</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Custom command</source>
        <translation>Commande personnalisée</translation>
    </message>
    <message>
        <source>New Session Here</source>
        <translation>Nouvelle session ici</translation>
    </message>
    <message>
        <source>New Task…</source>
        <translation>Nouvelle tâche…</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <source>Choose Icon…</source>
        <translation>Choisir l&apos;icône…</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Lancer le diagnostic</translation>
    </message>
    <message>
        <source>Restart Session</source>
        <translation>Redémarrer la session</translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation>Retirer la session</translation>
    </message>
    <message>
        <source>Stop Session…</source>
        <translation>Arrêter la session…</translation>
    </message>
    <message>
        <source>Remove Session…</source>
        <translation>Retirer la session…</translation>
    </message>
</context>
<context>
    <name>SessionPlaceLine</name>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Finish the task: merge, open a merge request, set aside or delete</source>
        <translation>Terminer la tâche&#xa0;: fusionner, ouvrir une demande de fusion, mettre de côté ou supprimer</translation>
    </message>
    <message>
        <source>Finish %1…</source>
        <translation>Terminer %1…</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agents</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langages</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Serveurs</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Command Line</source>
        <translation>Ligne de commande</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Settings Tabs</source>
        <translation>Sections des réglages</translation>
    </message>
    <message>
        <source>Servers Settings</source>
        <translation>Réglages des serveurs</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>Réglages d’arrière-plan</translation>
    </message>
    <message>
        <source>Command Line Settings</source>
        <translation>Réglages de la ligne de commande</translation>
    </message>
</context>
<context>
    <name>ShellPathProblem</name>
    <message>
        <source>The login shell on the server can&apos;t find sh, so Pivra can&apos;t run anything there: the PATH its start-up files set lacks /usr/bin and /bin.</source>
        <translation>Le shell de connexion du serveur ne trouve pas sh, donc Pivra ne peut rien y exécuter : il manque /usr/bin et /bin dans le PATH que définissent ses fichiers de démarrage.</translation>
    </message>
    <message>
        <source>Add /usr/bin and /bin to the PATH in the shell&apos;s start-up file on the server, then check again.</source>
        <translation>Ajoutez /usr/bin et /bin au PATH dans le fichier de démarrage du shell sur le serveur, puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>Add this line to %1 on the server, below the line that sets PATH and above the line that returns for non-interactive shells, if the file has one, then check again.</source>
        <translation>Ajoutez cette ligne à %1 sur le serveur, sous la ligne qui définit PATH et au-dessus de la ligne qui fait revenir les shells non interactifs, si le fichier en a une, puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh. Where the PATH is changed, it must be below the line that sets PATH and above the line that returns for non-interactive shells: ssh runs such a shell, which stops at that line.</source>
        <translation>Le shell de connexion ne trouve toujours pas sh. Le PATH doit être modifié sous la ligne qui définit PATH et au-dessus de la ligne qui fait revenir les shells non interactifs : ssh lance un tel shell, qui s’arrête à cette ligne.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh, so the line in %1 doesn&apos;t run or is undone. ssh runs a non-interactive shell, which stops at the line that returns for such shells (Debian&apos;s ~/.bashrc has it near its top): a line below it, at the end of the file, never runs. A line above the one that sets PATH is undone by it. Move the line between the two, then check again.</source>
        <translation>Le shell de connexion ne trouve toujours pas sh : la ligne de %1 ne s’exécute pas ou elle est annulée. ssh lance un shell non interactif, qui s’arrête à la ligne qui fait revenir ces shells (le ~/.bashrc de Debian l’a près de son début) : une ligne placée dessous, en fin de fichier, ne s’exécute jamais. Une ligne placée au-dessus de celle qui définit PATH est annulée par celle-ci. Déplacez la ligne entre les deux, puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: %1 has no line that adds /usr/bin and /bin to the PATH. Add it below the line that sets PATH and above the line that returns for non-interactive shells, then check again.</source>
        <translation>Le shell de connexion ne trouve toujours pas sh : %1 n’a aucune ligne qui ajoute /usr/bin et /bin au PATH. Ajoutez-la sous la ligne qui définit PATH et au-dessus de la ligne qui fait revenir les shells non interactifs, puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: in %1 the line that adds /usr/bin and /bin stands below “%2”, which returns for the non-interactive shell that ssh runs, so it never runs. Move it above that line and below the line that sets PATH, then check again.</source>
        <translation>Le shell de connexion ne trouve toujours pas sh : dans %1, la ligne qui ajoute /usr/bin et /bin se trouve sous « %2 », qui fait revenir le shell non interactif lancé par ssh, donc elle ne s’exécute jamais. Déplacez-la au-dessus de cette ligne et sous la ligne qui définit PATH, puis vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: in %1 the line that adds /usr/bin and /bin stands above “%2”, which sets PATH again and undoes it. Move it below that line, then check again.</source>
        <translation>Le shell de connexion ne trouve toujours pas sh : dans %1, la ligne qui ajoute /usr/bin et /bin se trouve au-dessus de « %2 », qui redéfinit PATH et l’annule. Déplacez-la sous cette ligne, puis vérifiez à nouveau.</translation>
    </message>
</context>
<context>
    <name>ShortcutCommand</name>
    <message>
        <source>New Line</source>
        <translation>Nouvelle ligne</translation>
    </message>
    <message>
        <source>Delete Previous Word</source>
        <translation>Supprimer le mot précédent</translation>
    </message>
    <message>
        <source>Delete Next Word</source>
        <translation>Supprimer le mot suivant</translation>
    </message>
    <message>
        <source>Delete to Start of Line</source>
        <translation>Supprimer jusqu&apos;au début de la ligne</translation>
    </message>
    <message>
        <source>Previous Word</source>
        <translation>Mot précédent</translation>
    </message>
    <message>
        <source>Next Word</source>
        <translation>Mot suivant</translation>
    </message>
    <message>
        <source>Start of Line</source>
        <translation>Début de la ligne</translation>
    </message>
    <message>
        <source>End of Line</source>
        <translation>Fin de la ligne</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Rechercher…</translation>
    </message>
    <message>
        <source>Clear Scrollback</source>
        <translation>Effacer l&apos;historique de défilement</translation>
    </message>
    <message>
        <source>Show or Hide Changes</source>
        <translation>Afficher ou masquer les modifications</translation>
    </message>
    <message>
        <source>Open Changes in Window</source>
        <translation>Ouvrir les modifications dans une fenêtre</translation>
    </message>
    <message>
        <source>Show or Hide Summary</source>
        <translation>Afficher ou masquer le résumé</translation>
    </message>
    <message>
        <source>Open or Hide Terminal</source>
        <translation>Ouvrir ou masquer le terminal</translation>
    </message>
    <message>
        <source>Restart or Resume Session</source>
        <translation>Redémarrer ou reprendre la session</translation>
    </message>
    <message>
        <source>Close Session</source>
        <translation>Fermer la session</translation>
    </message>
    <message>
        <source>Previous Session</source>
        <translation>Session précédente</translation>
    </message>
    <message>
        <source>Next Session</source>
        <translation>Session suivante</translation>
    </message>
    <message>
        <source>Next Session That Needs You</source>
        <translation>Prochaine session qui vous attend</translation>
    </message>
    <message>
        <source>Bigger Text</source>
        <translation>Texte plus grand</translation>
    </message>
    <message>
        <source>Smaller Text</source>
        <translation>Texte plus petit</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Session %1</source>
        <translation>Session %1</translation>
    </message>
    <message>
        <source>Switch Between Sidebar and Terminal</source>
        <translation>Basculer entre la barre latérale et le terminal</translation>
    </message>
</context>
<context>
    <name>ShortcutEditor</name>
    <message>
        <source>%1 was taken from %2.</source>
        <translation>%1 a été retiré de « %2 ».</translation>
    </message>
</context>
<context>
    <name>ShortcutField</name>
    <message>
        <source>Turn this shortcut off</source>
        <translation>Désactiver ce raccourci</translation>
    </message>
    <message>
        <source>Use the default keys</source>
        <translation>Utiliser les touches par défaut</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Appuyez sur les touches…</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Press the new keys, or Escape to cancel</source>
        <translation>Appuyez sur les nouvelles touches, ou Échap pour annuler</translation>
    </message>
    <message>
        <source>Click to record other keys</source>
        <translation>Cliquez pour enregistrer d’autres touches</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a shortcut field: the command, then its keys</comment>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Turn off the shortcut for %1</source>
        <translation>Désactiver le raccourci de %1</translation>
    </message>
    <message>
        <source>Use the default keys for %1</source>
        <translation>Utiliser les touches par défaut de %1</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Add Ctrl, Super or Alt</source>
        <translation>Ajoutez Ctrl, Super ou Alt</translation>
    </message>
    <message>
        <source>Add a modifier key</source>
        <translation>Ajoutez une touche de modification</translation>
    </message>
</context>
<context>
    <name>ShortcutSettings</name>
    <message>
        <source>Custom shortcut</source>
        <translation>Raccourci personnalisé</translation>
    </message>
</context>
<context>
    <name>SidePanelResizer</name>
    <message>
        <source>Resize Panel</source>
        <translation>Redimensionner le panneau</translation>
    </message>
</context>
<context>
    <name>SidebarList</name>
    <message>
        <source>Sidebar</source>
        <translation>Barre latérale</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sessions</translation>
    </message>
</context>
<context>
    <name>SidebarRows</name>
    <message>
        <source>branch %1</source>
        <translation>branche %1</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>sur %1</translation>
    </message>
    <message numerus="yes">
        <source>%n commit(s) not on %1 yet</source>
        <translation>
            <numerusform>%n commit pas encore dans %1</numerusform>
            <numerusform>%n commits pas encore dans %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Uncommitted changes</source>
        <translation>Modifications non validées</translation>
    </message>
    <message>
        <source>Merge request open</source>
        <translation>Demande de fusion ouverte</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 à partir de %2</translation>
    </message>
    <message>
        <source>no session</source>
        <translation>aucune session</translation>
    </message>
    <message>
        <source>No session works in its main checkout. Right-click to start one.</source>
        <translation>Aucune session ne travaille dans son checkout principal. Faites un clic droit pour en démarrer une.</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) need your input</source>
        <translation>
            <numerusform>%n session attend votre réponse</numerusform>
            <numerusform>%n sessions attendent votre réponse</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) done</source>
        <translation>
            <numerusform>%n session terminée</numerusform>
            <numerusform>%n sessions terminées</numerusform>
        </translation>
    </message>
    <message>
        <source>on This Computer</source>
        <translation>sur cet ordinateur</translation>
    </message>
</context>
<context>
    <name>SidebarView</name>
    <message>
        <source>Sidebar</source>
        <translation>Barre latérale</translation>
    </message>
    <message>
        <source>Add Server…</source>
        <translation>Ajouter un serveur…</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>New Task…</source>
        <translation>Nouvelle tâche…</translation>
    </message>
    <message>
        <source>New Session in Project…</source>
        <translation>Nouvelle session dans le projet…</translation>
    </message>
    <message>
        <source>Branch Prefix for Tasks…</source>
        <translation>Préfixe de branche des tâches…</translation>
    </message>
    <message>
        <source>Unlink Git Repository</source>
        <translation>Délier le dépôt git</translation>
    </message>
    <message>
        <source>Link Git Repository…</source>
        <translation>Lier un dépôt git…</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>New Project…</source>
        <translation>Nouveau projet…</translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation>Supprimer le projet</translation>
    </message>
    <message>
        <source>New Session Here…</source>
        <translation>Nouvelle session ici…</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Lancer le diagnostic</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Reconnecter</translation>
    </message>
    <message>
        <source>Reconnect/Repair…</source>
        <translation>Reconnecter/réparer…</translation>
    </message>
    <message>
        <source>Remove Server…</source>
        <translation>Retirer le serveur…</translation>
    </message>
    <message>
        <source>Finish Task…</source>
        <translation>Terminer la tâche…</translation>
    </message>
    <message>
        <source>Choose Icon…</source>
        <translation>Choisir l&apos;icône…</translation>
    </message>
    <message>
        <source>Copy Directory</source>
        <translation>Copier le répertoire</translation>
    </message>
    <message>
        <source>New Session Here</source>
        <translation>Nouvelle session ici</translation>
    </message>
    <message numerus="yes">
        <source>Clean Up %n Task(s)</source>
        <translation>
            <numerusform>Nettoyer %n tâche</numerusform>
            <numerusform>Nettoyer %n tâches</numerusform>
        </translation>
    </message>
    <message>
        <source>Removes tasks without new commits, changes, merge request or sessions.</source>
        <translation>Supprime les tâches sans nouveaux commits, modifications, demande de fusion ni sessions.</translation>
    </message>
    <message>
        <source>Move to Project</source>
        <translation>Déplacer vers le projet</translation>
    </message>
    <message>
        <source>Restart Session</source>
        <translation>Redémarrer la session</translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation>Retirer la session</translation>
    </message>
    <message>
        <source>Stop Session…</source>
        <translation>Arrêter la session…</translation>
    </message>
    <message>
        <source>Remove Session…</source>
        <translation>Retirer la session…</translation>
    </message>
    <message>
        <source>Remove from Project</source>
        <translation>Retirer du projet</translation>
    </message>
    <message>
        <source>New Session in Task…</source>
        <translation>Nouvelle session dans la tâche…</translation>
    </message>
    <message>
        <source>Finish…</source>
        <translation>Terminer…</translation>
    </message>
    <message>
        <source>Copy Branch Name</source>
        <translation>Copier le nom de la branche</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Ouvrir une demande de fusion</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Rename Project</source>
        <translation>Renommer le projet</translation>
    </message>
    <message>
        <source>Branch Prefix for New Tasks</source>
        <translation>Préfixe de branche des nouvelles tâches</translation>
    </message>
    <message>
        <source>Rename Session</source>
        <translation>Renommer la session</translation>
    </message>
    <message>
        <source>Rename Server</source>
        <translation>Renommer le serveur</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>e.g. Velto</source>
        <translation>p. ex. Velto</translation>
    </message>
    <message>
        <source>e.g. feature/ (empty: none)</source>
        <translation>p. ex. feature/ (vide&#xa0;: aucun)</translation>
    </message>
    <message>
        <source>Action failed</source>
        <translation>L&apos;action a échoué</translation>
    </message>
    <message>
        <source>Stop %1?</source>
        <translation>Arrêter %1&#xa0;?</translation>
    </message>
    <message>
        <source>The process is terminated. Its output stays visible until you remove the session.</source>
        <translation>Le processus est arrêté. Sa sortie reste visible jusqu&apos;à ce que vous retiriez la session.</translation>
    </message>
    <message>
        <source>Stop Session</source>
        <translation>Arrêter la session</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>Retirer %1&#xa0;?</translation>
    </message>
    <message>
        <source>It is still running. Its process is terminated and the session disappears from the list.</source>
        <translation>Elle est toujours en cours. Son processus est arrêté et la session disparaît de la liste.</translation>
    </message>
    <message>
        <source>Pivra disconnects and forgets this server. Sessions running on it keep running; add the server again to see them.</source>
        <translation>Pivra se déconnecte et oublie ce serveur. Les sessions qui y tournent continuent&#xa0;; ajoutez à nouveau le serveur pour les voir.</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Retirer le serveur</translation>
    </message>
</context>
<context>
    <name>SignalCard</name>
    <message>
        <source>Show %1</source>
        <translation>Afficher %1</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <source>%1s</source>
        <comment>Seconds a session has been working</comment>
        <translation>%1&#xa0;s</translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>Minutes a session has been working</comment>
        <translation>%1&#xa0;min</translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <comment>Hours and minutes a session has been working</comment>
        <translation>%1&#xa0;h&#xa0;%2&#xa0;min</translation>
    </message>
    <message>
        <source>Status unknown</source>
        <translation>État inconnu</translation>
    </message>
</context>
<context>
    <name>Summarizer</name>
    <message>
        <source>Start a local model server to get summaries.</source>
        <translation>Démarrez un serveur de modèles local pour obtenir des résumés.</translation>
    </message>
    <message>
        <source>The local model server has no model to use. Install one, or check the model&apos;s name in the settings.</source>
        <translation>Le serveur de modèles local n&apos;a aucun modèle à utiliser. Installez-en un ou vérifiez le nom du modèle dans les réglages.</translation>
    </message>
    <message>
        <source>The local model is still getting ready. Try again later.</source>
        <translation>Le modèle local est encore en préparation. Réessayez plus tard.</translation>
    </message>
    <message>
        <source>The local model isn&apos;t available right now.</source>
        <translation>Le modèle local n&apos;est pas disponible pour le moment.</translation>
    </message>
    <message>
        <source>From the text on screen. Summaries are made on this computer by your local model and can be wrong.</source>
        <translation>D&apos;après le texte à l&apos;écran. Les résumés sont rédigés sur cet ordinateur par votre modèle local et peuvent être erronés.</translation>
    </message>
    <message>
        <source>Summaries are made on this computer by your local model and can be wrong.</source>
        <translation>Les résumés sont rédigés sur cet ordinateur par votre modèle local et peuvent être erronés.</translation>
    </message>
    <message>
        <source>From the text on screen. Summaries are made by the model server at %1 and can be wrong.</source>
        <translation>D&apos;après le texte à l&apos;écran. Les résumés sont rédigés par le serveur de modèles sur %1 et peuvent être erronés.</translation>
    </message>
    <message>
        <source>Summaries are made by the model server at %1 and can be wrong.</source>
        <translation>Les résumés sont rédigés par le serveur de modèles sur %1 et peuvent être erronés.</translation>
    </message>
</context>
<context>
    <name>SummaryStore</name>
    <message>
        <source>There is no answer to summarize yet.</source>
        <translation>Il n&apos;y a encore aucune réponse à résumer.</translation>
    </message>
</context>
<context>
    <name>SummaryView</name>
    <message>
        <source>Your Turn</source>
        <translation>À vous</translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="vanished">Question</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>Summarize Again</source>
        <translation>Résumer à nouveau</translation>
    </message>
    <message>
        <source>Summaries are for agent sessions. A shell has no answer to summarize.</source>
        <translation>Les résumés concernent les sessions d&apos;agent. Un shell n&apos;a pas de réponse à résumer.</translation>
    </message>
    <message>
        <source>The agent is still working. Its answer is summarized when it finishes.</source>
        <translation>L&apos;agent travaille encore. Sa réponse sera résumée quand il aura terminé.</translation>
    </message>
    <message>
        <source>No answer yet.</source>
        <translation>Pas encore de réponse.</translation>
    </message>
    <message>
        <source>Summarizing…</source>
        <translation>Résumé en cours…</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>The agent is working again; this is about its previous answer.</source>
        <translation>L&apos;agent travaille de nouveau ; ceci concerne sa réponse précédente.</translation>
    </message>
    <message>
        <source>Summary Text</source>
        <translation>Texte du résumé</translation>
    </message>
</context>
<context>
    <name>TaskRow</name>
    <message>
        <source>Finish…</source>
        <translation>Terminer…</translation>
    </message>
    <message>
        <source>Finish %1: merge, open a merge request, set aside or delete</source>
        <translation>Terminer %1&#xa0;: fusionner, ouvrir une demande de fusion, mettre de côté ou supprimer</translation>
    </message>
</context>
<context>
    <name>TerminalAttachment</name>
    <message>
        <source>… output skipped …</source>
        <translation>… sortie omise …</translation>
    </message>
    <message>
        <source>Not connected. What you type now is not sent.</source>
        <translation>Non connecté. Ce que vous tapez maintenant n’est pas envoyé.</translation>
    </message>
</context>
<context>
    <name>TerminalFindBar</name>
    <message>
        <source>Find in Terminal</source>
        <translation>Rechercher dans le terminal</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Find Text</source>
        <translation>Texte à rechercher</translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation>Occurrence précédente</translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation>Occurrence suivante</translation>
    </message>
    <message>
        <source>Close Find</source>
        <translation>Fermer la recherche</translation>
    </message>
    <message>
        <source>Find Status</source>
        <translation>État de la recherche</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
</context>
<context>
    <name>TerminalPane</name>
    <message>
        <source>Session Terminal</source>
        <translation>Terminal de la session</translation>
    </message>
    <message>
        <source>Agent Terminal</source>
        <translation>Terminal de l’agent</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Copie</translation>
    </message>
    <message>
        <source>Copying %1… %2 %</source>
        <translation>Copie de %1… %2 %</translation>
    </message>
</context>
<context>
    <name>TerminalPreview</name>
    <message>
        <source>Live terminal preview</source>
        <translation>Aperçu du terminal en direct</translation>
    </message>
    <message>
        <source>✓ Ready to work</source>
        <translation>✓ Prêt à travailler</translation>
    </message>
    <message>
        <source>Changes selected for review</source>
        <translation>Modifications sélectionnées pour relecture</translation>
    </message>
</context>
<context>
    <name>TerminalSettingsPane</name>
    <message>
        <source>Terminal Settings</source>
        <translation>Réglages du terminal</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Font family</source>
        <translation>Famille de police</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Taille de police</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thème</translation>
    </message>
    <message>
        <source>Follow Appearance</source>
        <translation>Selon l’apparence</translation>
    </message>
    <message>
        <source>Pivra Light</source>
        <translation>Pivra clair</translation>
    </message>
    <message>
        <source>Pivra Dark</source>
        <translation>Pivra sombre</translation>
    </message>
    <message>
        <source>Input &amp; history</source>
        <translation>Saisie et historique</translation>
    </message>
    <message>
        <source>Alt with a key reaches the program as Escape and the key, for the word keys of shells and agents. F10 opens the menu bar. 1,000–100,000 lines of local view history. Reconnecting restores the screen, not the complete history.</source>
        <translation>Alt avec une touche parvient au programme comme Échap suivi de la touche, pour les touches de mots des shells et des agents. F10 ouvre la barre de menus. 1 000 à 100 000 lignes d’historique local dans la vue. Une reconnexion restaure l’écran, pas tout l’historique.</translation>
    </message>
    <message>
        <source>Cursor style</source>
        <translation>Style du curseur</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Bloc</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Barre</translation>
    </message>
    <message>
        <source>Blink cursor</source>
        <translation>Curseur clignotant</translation>
    </message>
    <message>
        <source>Alt key</source>
        <translation>Touche Alt</translation>
    </message>
    <message>
        <source>Alt sends Escape before the key (as in most Linux terminals)</source>
        <translation>Alt envoie Échap avant la touche (comme dans la plupart des terminaux Linux)</translation>
    </message>
    <message>
        <source>Left Alt sends Escape, right Alt opens menus</source>
        <translation>Alt gauche envoie Échap, Alt droite ouvre les menus</translation>
    </message>
    <message>
        <source>Right Alt sends Escape, left Alt opens menus</source>
        <translation>Alt droite envoie Échap, Alt gauche ouvre les menus</translation>
    </message>
    <message>
        <source>Alt with a menu&apos;s letter opens the menu; others send Escape</source>
        <translation>Alt avec la lettre d’un menu ouvre le menu ; les autres envoient Échap</translation>
    </message>
    <message>
        <source>Scrollback lines</source>
        <translation>Lignes d’historique</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>System monospaced font</source>
        <translation>Police à chasse fixe du système</translation>
    </message>
</context>
<context>
    <name>TerminalView</name>
    <message>
        <source>Terminal Scroll Bar</source>
        <translation>Barre de défilement du terminal</translation>
    </message>
    <message>
        <source>Terminal Menu</source>
        <translation>Menu du terminal</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Ouvrir le lien</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copier le lien</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Rechercher…</translation>
    </message>
    <message>
        <source>Clear Scrollback</source>
        <translation>Effacer l&apos;historique de défilement</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Starting</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Au travail</translation>
    </message>
    <message>
        <source>Needs input</source>
        <translation>Attend une réponse</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactif</translation>
    </message>
    <message>
        <source>Exited · code %1</source>
        <translation>Arrêté · code %1</translation>
    </message>
    <message>
        <source>Exited</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>TintSwatch</name>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Indigo</source>
        <translation>Indigo</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Bleu canard</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
</context>
<context>
    <name>UsageDetails</name>
    <message>
        <source>Read Claude Code&apos;s saved login</source>
        <translation>Lire la connexion de Claude Code</translation>
    </message>
    <message>
        <source>Usage Limits</source>
        <translation>Limites d&apos;utilisation</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Anthropic only tells logged-in clients. Your keyring may ask once; allow it. Pivra never renews the login.</source>
        <translation>Anthropic ne renseigne que les clients connectés. Votre trousseau peut demander une fois ; autorisez-le. Pivra ne renouvelle jamais la connexion.</translation>
    </message>
    <message>
        <source>From Codex&apos;s last turn on this computer.</source>
        <translation>D&apos;après le dernier tour de Codex sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Session (5 hours)</source>
        <translation>Session (5 heures)</translation>
    </message>
    <message>
        <source>As of %1</source>
        <translation>Au %1</translation>
    </message>
    <message>
        <source>%1% used</source>
        <translation>%1 % utilisé</translation>
    </message>
    <message>
        <source>Resets %1 · %2</source>
        <translation>Réinitialisation %1 · %2</translation>
    </message>
</context>
<context>
    <name>UsageExpandButton</name>
    <message>
        <source>Usage</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Collapse Usage</source>
        <translation>Réduire l&apos;utilisation</translation>
    </message>
    <message>
        <source>Expand Usage</source>
        <translation>Développer l&apos;utilisation</translation>
    </message>
</context>
<context>
    <name>UsageFormat</name>
    <message numerus="yes">
        <source>in %n second(s)</source>
        <translation>
            <numerusform>dans %n seconde</numerusform>
            <numerusform>dans %n secondes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>dans %n minute</numerusform>
            <numerusform>dans %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>dans %n heure</numerusform>
            <numerusform>dans %n heures</numerusform>
        </translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>demain</translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>dans %n jour</numerusform>
            <numerusform>dans %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>next week</source>
        <translation>la semaine prochaine</translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>dans %n semaine</numerusform>
            <numerusform>dans %n semaines</numerusform>
        </translation>
    </message>
    <message>
        <source>next month</source>
        <translation>le mois prochain</translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>dans %n mois</numerusform>
            <numerusform>dans %n mois</numerusform>
        </translation>
    </message>
    <message>
        <source>next year</source>
        <translation>l&apos;année prochaine</translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>dans %n an</numerusform>
            <numerusform>dans %n ans</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s) ago</source>
        <translation>
            <numerusform>il y a %n seconde</numerusform>
            <numerusform>il y a %n secondes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>il y a %n minute</numerusform>
            <numerusform>il y a %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>il y a %n heure</numerusform>
            <numerusform>il y a %n heures</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>hier</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>il y a %n jour</numerusform>
            <numerusform>il y a %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>last week</source>
        <translation>la semaine dernière</translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>il y a %n semaine</numerusform>
            <numerusform>il y a %n semaines</numerusform>
        </translation>
    </message>
    <message>
        <source>last month</source>
        <translation>le mois dernier</translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>il y a %n mois</numerusform>
            <numerusform>il y a %n mois</numerusform>
        </translation>
    </message>
    <message>
        <source>last year</source>
        <translation>l&apos;année dernière</translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>il y a %n an</numerusform>
            <numerusform>il y a %n ans</numerusform>
        </translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>Minutes until a usage limit resets</comment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <comment>Hours and minutes until a usage limit resets</comment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1d %2h</source>
        <comment>Days and hours until a usage limit resets</comment>
        <translation>%1 j %2 h</translation>
    </message>
    <message>
        <source>now</source>
        <translation>maintenant</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <comment>An abbreviated date and a time of day</comment>
        <translation>%1 à %2</translation>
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
        <translation>Sem.</translation>
    </message>
</context>
<context>
    <name>UsageRow</name>
    <message>
        <source>Resets in %1</source>
        <translation>Réinitialisation dans %1</translation>
    </message>
</context>
<context>
    <name>UsageStore</name>
    <message>
        <source>Anthropic asked Pivra to wait. Trying again at %1.</source>
        <translation>Anthropic a demandé à Pivra de patienter. Nouvel essai à %1.</translation>
    </message>
</context>
<context>
    <name>UsageStrip</name>
    <message>
        <source>Show %1:%2</source>
        <translation>Afficher %1:%2</translation>
    </message>
    <message>
        <source>Uses of Changed Definitions</source>
        <translation>Utilisations des définitions modifiées</translation>
    </message>
    <message>
        <source>%1 (removed)</source>
        <translation>%1 (supprimé)</translation>
    </message>
    <message>
        <source>Changes %1</source>
        <translation>Modifie %1</translation>
    </message>
    <message>
        <source>· uses can&apos;t be searched on %1 yet</source>
        <translation>· les utilisations ne peuvent pas encore être recherchées sur %1</translation>
    </message>
    <message>
        <source>· looking for uses…</source>
        <translation>· recherche des utilisations…</translation>
    </message>
    <message>
        <source>· not used anywhere else</source>
        <translation>· utilisé nulle part ailleurs</translation>
    </message>
    <message>
        <source>used 1 time in 1 file</source>
        <translation>utilisé 1 fois dans 1 fichier</translation>
    </message>
    <message numerus="yes">
        <source>used %n%1 times in 1 file</source>
        <translation>
            <numerusform>utilisé %n%1 fois dans 1 fichier</numerusform>
            <numerusform>utilisé %n%1 fois dans 1 fichier</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>used %n%1 times in %2 files</source>
        <translation>
            <numerusform>utilisé %n%1 fois dans %2 fichiers</numerusform>
            <numerusform>utilisé %n%1 fois dans %2 fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>· %1 removed but still used 1 time · %2</source>
        <translation>· %1 supprimé mais encore utilisé 1 fois · %2</translation>
    </message>
    <message numerus="yes">
        <source>· %1 removed but still used %n times · %2</source>
        <translation>
            <numerusform>· %1 supprimé mais encore utilisé %n fois · %2</numerusform>
            <numerusform>· %1 supprimé mais encore utilisé %n fois · %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Hide where they are used</source>
        <translation>Masquer où elles sont utilisées</translation>
    </message>
    <message>
        <source>Show where they are used</source>
        <translation>Afficher où elles sont utilisées</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>supprimé</translation>
    </message>
    <message>
        <source>1 use</source>
        <translation>1 utilisation</translation>
    </message>
    <message numerus="yes">
        <source>%n uses</source>
        <translation>
            <numerusform>%n utilisation</numerusform>
            <numerusform>%n utilisations</numerusform>
        </translation>
    </message>
    <message>
        <source>no other uses</source>
        <translation>aucune autre utilisation</translation>
    </message>
    <message>
        <source>uses not known: the search was cut short</source>
        <translation>utilisations inconnues : la recherche a été tronquée</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not searched</source>
        <translation>
            <numerusform>%n non recherchée</numerusform>
            <numerusform>%n non recherchées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more definitions not searched</source>
        <translation>
            <numerusform>%n autre définition non recherchée</numerusform>
            <numerusform>%n autres définitions non recherchées</numerusform>
        </translation>
    </message>
    <message>
        <source>Looking for changed definitions…</source>
        <translation>Recherche des définitions modifiées…</translation>
    </message>
</context>
<context>
    <name>UsageSummary</name>
    <message>
        <source>Usage</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Usage Details</source>
        <translation>Détails d&apos;utilisation</translation>
    </message>
    <message>
        <source>%1 %2 percent used</source>
        <translation>%1 : %2 pour cent utilisés</translation>
    </message>
    <message>
        <source>loading</source>
        <translation>chargement</translation>
    </message>
    <message>
        <source>Show %1 usage…</source>
        <translation>Afficher l&apos;utilisation de %1…</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Chargement…</translation>
    </message>
</context>
<context>
    <name>UsageWindow</name>
    <message>
        <source>Session</source>
        <comment>The 5-hour usage limit</comment>
        <translation>Session</translation>
    </message>
    <message>
        <source>Week</source>
        <comment>The weekly usage limit</comment>
        <translation>Semaine</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n jour</numerusform>
            <numerusform>%n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n heure</numerusform>
            <numerusform>%n heures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n min</numerusform>
            <numerusform>%n min</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WelcomeView</name>
    <message>
        <source>Add Server…</source>
        <translation>Ajouter un serveur…</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nouvelle session…</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>Your agents, one workspace</source>
        <translation>Vos agents, un seul espace de travail</translation>
    </message>
    <message>
        <source>Run Claude Code, Codex and other agents on this computer or on any server you reach over SSH. They keep working when you close the window.</source>
        <translation>Exécutez Claude Code, Codex et d&apos;autres agents sur cet ordinateur ou sur tout serveur accessible en SSH. Ils continuent de travailler quand vous fermez la fenêtre.</translation>
    </message>
</context>
<context>
    <name>WholeFileView</name>
    <message>
        <source>Assessment</source>
        <translation>Évaluation</translation>
    </message>
    <message>
        <source>Update Banner</source>
        <translation>Bandeau de mise à jour</translation>
    </message>
    <message>
        <source>Update Pivra on %1 to see whole files and unfold unchanged lines.</source>
        <translation>Mettez à jour Pivra sur %1 pour voir les fichiers entiers et déplier les lignes inchangées.</translation>
    </message>
    <message>
        <source>Restart the background service to see whole files and unfold unchanged lines.</source>
        <translation>Redémarrez le service d’arrière-plan pour voir les fichiers entiers et déplier les lignes inchangées.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>Too Large Notice</source>
        <translation>Avis de taille</translation>
    </message>
    <message>
        <source>This file is too large to show whole, so only its changes are shown, with a few lines around each.</source>
        <translation>Ce fichier est trop volumineux pour être affiché en entier : seules ses modifications sont affichées, avec quelques lignes autour de chacune.</translation>
    </message>
</context>
<context>
    <name>WindowNotices</name>
    <message numerus="yes">
        <source> and %n more</source>
        <translation>
            <numerusform> et %n autre</numerusform>
            <numerusform> et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>Your settings couldn&apos;t be read, so Pivra started with new ones. The old settings file is kept at %1.</source>
        <translation>Vos réglages n&apos;ont pas pu être lus, Pivra a donc démarré avec de nouveaux réglages. L&apos;ancien fichier de réglages est conservé ici&#xa0;: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) ended when the background service stopped: %1</source>
        <translation>
            <numerusform>%n session s&apos;est terminée à l&apos;arrêt du service d&apos;arrière-plan&#xa0;: %1</numerusform>
            <numerusform>%n sessions se sont terminées à l&apos;arrêt du service d&apos;arrière-plan&#xa0;: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) on %1 ended when its background service stopped: %2</source>
        <translation>
            <numerusform>%n session sur %1 s&apos;est terminée à l&apos;arrêt de son service d&apos;arrière-plan&#xa0;: %2</numerusform>
            <numerusform>%n sessions sur %1 se sont terminées à l&apos;arrêt de son service d&apos;arrière-plan&#xa0;: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>a folder stands in its place</source>
        <translation>un dossier se trouve à sa place</translation>
    </message>
    <message>
        <source>Move the folder away to set this right.</source>
        <translation>Déplacez le dossier pour corriger cela.</translation>
    </message>
    <message>
        <source>it belongs to %1</source>
        <translation>il appartient à %1</translation>
    </message>
    <message>
        <source>To set this right, give it back to your user: %1</source>
        <translation>Pour corriger cela, rendez-le à votre utilisateur : %1</translation>
    </message>
    <message>
        <source>its permissions don&apos;t let you read it</source>
        <translation>ses permissions ne vous permettent pas de le lire</translation>
    </message>
    <message>
        <source>To set this right, let your user read and write it: %1</source>
        <translation>Pour corriger cela, autorisez votre utilisateur à le lire et à l&apos;écrire : %1</translation>
    </message>
    <message>
        <source>Pivra can&apos;t open your settings file %1: %2. It started with default settings, and changes to settings aren&apos;t saved until the file can be opened again.</source>
        <translation>Pivra ne peut pas ouvrir votre fichier de réglages %1 : %2. Il a démarré avec les réglages par défaut, et les modifications des réglages ne sont pas enregistrées tant que le fichier ne peut pas être rouvert.</translation>
    </message>
</context>
</TS>
