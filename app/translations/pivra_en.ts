<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>ActionFailure</name>
    <message>
        <source>The server’s answer could not be read. Try again; if this keeps happening, open Doctor for the server and update Pivra there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name is too long. Choose a shorter name and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text is too long. Shorten it and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text holds a character that cannot be used here. Remove it and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not accept this request. Open Doctor for the server and update Pivra there, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server runs an older Pivra that cannot do this. Open Doctor for the server and update Pivra there, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This session no longer exists on the server. It may have been removed from another window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server took too long to answer. Check its connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something went wrong on the server. Try again; if this keeps happening, open Doctor for the server.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgentPresetEditor</name>
    <message>
        <source>New Agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <extracomment>Name of a duplicated agent</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The default agent is now %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgentPresetGrid</name>
    <message>
        <source>Agent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgentsSettingsPane</name>
    <message>
        <source>Argument %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove argument %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move argument up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move argument %1 up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agents Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each row is passed as exactly one argument, in the order shown. Spaces do not require quotes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an agent to edit its command and arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes apply to new sessions. At least one preset must remain. Restoring resets the five built-ins and preserves custom agents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Built-ins…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daemon’s default shell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An empty command starts the daemon’s default shell.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter one executable name or path. Arguments are separate strings below; shell syntax is not parsed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore the built-in agents?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edits to built-in names, commands, and arguments will be reset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Built-ins</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Pivra runs in the background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your sessions keep running after you quit Pivra, and its daemon starts when you log in. To turn this off, open Settings → Background.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>%1 is done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs your input</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AssessmentStrip</name>
    <message>
        <source>Assess This Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Assessment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AssessmentView</name>
    <message>
        <source>On this computer; nothing leaves it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent to the model server at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model can be wrong; the diff is what counts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assessing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assess again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could go wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check before keeping it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackgroundDaemon</name>
    <message>
        <source>Not running in background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running in background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs approval in system settings → Login Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app folder&apos;s path holds control characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>systemctl ended with status %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pivrad is missing from the app folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reloading the user units failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabling the login service failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabling the login service failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not available on this system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running in the background isn&apos;t available on this system: it runs no systemd user manager. Pivra starts the daemon itself while it runs.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackgroundSettingsPane</name>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration starts the daemon at login. Quitting Pivra leaves running sessions attached to the daemon. After a daemon restart, Claude Code, Codex, Gemini CLI and opencode continue their conversations, and shells keep their output and start again in their last folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background registration unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reinstall a complete Pivra app to restore its login service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local daemon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local daemon unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Pivra runs from a build folder, so it doesn&apos;t register its background service by itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Pivra runs from a temporary folder, so it doesn&apos;t register its background service by itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unregister</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run in background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BranchLabel</name>
    <message>
        <source>Git branch %1, in a worktree of its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Git branch: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <source>In progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLIToolInstaller</name>
    <message>
        <source>An unrelated file already exists at %1. Move it manually before installing Pivra.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bundled command line helper is missing. Reinstall a complete Pivra app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangeAssessor</name>
    <message>
        <source>en</source>
        <comment>the code of this translation&apos;s language: de, es or fr</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangesBrowser</name>
    <message>
        <source>Changes Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side by side or unified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side by Side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing uncommitted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing changed since %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Changes to Show</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangesBrowserModel</name>
    <message>
        <source>Changes – %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncommitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 of %3 viewed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangesTreeModel</name>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viewed. Click to mark as not viewed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed since you viewed it. Click to mark as viewed again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as viewed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Git&apos;s diff of this file was cut short, so a later change could go unseen: it can&apos;t be marked as viewed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viewed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not viewed</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Overview, %n worth a look</source>
        <translation>
            <numerusform>Overview, %n worth a look</numerusform>
            <numerusform>Overview, %n worth a look</numerusform>
        </translation>
    </message>
    <message>
        <source>All files viewed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangesView</name>
    <message>
        <source>Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncommitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing uncommitted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing changed since %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Changes to Show</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangesWindow</name>
    <message>
        <source>Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t Reach %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This session no longer exists, so its comments cannot be sent. They stay here until you close this window: copy them to keep them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This session no longer exists, and no comments are left here. You can close this window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckListPage</name>
    <message>
        <source>Pivra checks access and its background service. If something needs your attention, you can fix it here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Technical Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved in your sidebar. You can reconnect later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server didn&apos;t respond. Check its address, your network or VPN, and whether it&apos;s running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust and Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Line</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckingLabel</name>
    <message>
        <source>Checking for changes…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClaudeLogin</name>
    <message>
        <source>Claude Code uses an API key, which has no subscription limits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra may not read Claude Code&apos;s login. Turn usage on again and allow access when your keyring asks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code&apos;s login expired. Using Claude Code renews it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t logged in on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code&apos;s stored login holds characters Pivra can&apos;t send. Log in to Claude Code again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClaudeUsage</name>
    <message>
        <source>Couldn&apos;t reach Anthropic.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic&apos;s answer has changed; usage can&apos;t be shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic didn&apos;t return usage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic didn&apos;t answer in time.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CodexUsage</name>
    <message>
        <source>Codex hasn&apos;t reported its limits yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLineSettingsPane</name>
    <message>
        <source>Command Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command line tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The symlink points into the Pivra app folder. Moving or deleting Pivra requires repairing the link.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra will not replace this file. Move it manually before installing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual installation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This command creates a missing link and refuses to overwrite an existing file. Use Repair Symlink above for a previous Pivra link.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Installation Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shell PATH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add this line to your shell configuration, then open a new terminal window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ~/.local/bin to your shell’s PATH to run pivra from any directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different executable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Existing destination: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Symlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair Symlink</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommentComposer</name>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment %1 for the agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its line changed: pick a line again to add this comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its lines changed: pick the lines again to add this comment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommentNote</name>
    <message>
        <source>Remove this comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompanionTerminal</name>
    <message>
        <source>Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Companion Shell</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionCheck</name>
    <message>
        <source>Reach server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify server identity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check background service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to sessions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionLabel</name>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished">Disconnected</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick a session in the sidebar, or start a new one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra</source>
        <translation type="unfinished">Pivra</translation>
    </message>
    <message>
        <source>Branch %1 and its commits stay.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its branch and commits stay.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The worktree at %1 has uncommitted changes or new files, which deleting it throws away. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its worktree at %1 can be deleted too. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Worktree Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Session and Worktree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Session Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the session</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DaemonConnection</name>
    <message>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>The server didn&apos;t answer within %1 seconds.</translation>
    </message>
    <message>
        <source>Couldn&apos;t send the request: the bridge stopped reading it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exited with status %1</source>
        <translation>exited with status %1</translation>
    </message>
    <message>
        <source>Connection closed.</source>
        <translation>Connection closed.</translation>
    </message>
    <message>
        <source>pivrad is missing from the app bundle.</source>
        <translation>pivrad is missing from the app bundle.</translation>
    </message>
    <message>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</translation>
    </message>
</context>
<context>
    <name>DaemonErrorText</name>
    <message>
        <source>“%1” isn&apos;t on the PATH of your login shell. Check that a new terminal window finds it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Git isn&apos;t installed on this host.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This isn&apos;t a Git repository.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The change was made but could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session is still running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another session is still working in this worktree.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sessions are still running in this task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task has uncommitted changes. Confirm to throw them away.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The worktree has uncommitted changes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The branch name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use a folder name without slashes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user can&apos;t create folders in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This session no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The background service didn&apos;t finish in time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The background service on this host is too old for this. Update it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The background service didn&apos;t come up on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file that is not a socket stands at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another pivrad (process %1) serves the sessions saved in %2, but not on %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DaemonRestartPrompt</name>
    <message>
        <source>These sessions will end: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Daemon</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Restart and end %n session(s)</source>
        <translation>
            <numerusform>Restart and end %n session</numerusform>
            <numerusform>Restart and end %n sessions</numerusform>
        </translation>
    </message>
    <message>
        <source>Restart the daemon with the new version?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update pivra on %1 to %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update and Restart Daemon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 runs pivrad %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiffFileListModel</name>
    <message>
        <source>Some diffs are too large to show.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiffFileMenu</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DoctorRun</name>
    <message>
        <source>All checks passed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 issue needs attention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 issues need attention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server is no longer in the list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DoctorView</name>
    <message>
        <source>Doctor – %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doctor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checked %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Showing results from the previous run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passed checks (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running checks…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropFolder</name>
    <message>
        <source>Could not create %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a folder of its own; it was not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 belongs to another user; it was not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not protect %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no private folder for dropped files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create a folder in %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropTransfer</name>
    <message>
        <source>Could not copy %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder was not created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected to %1. Try again after it reconnects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not transfer the file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders can&apos;t be sent to a remote session (%1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmptyHostRow</name>
    <message>
        <source>Drag sessions here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeedbackBar</name>
    <message>
        <source>Review Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to Agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 comment on 1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n comments on 1 file</source>
        <translation>
            <numerusform>%n comment on 1 file</numerusform>
            <numerusform>%n comments on 1 file</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n comments on %1 files</source>
        <translation>
            <numerusform>%n comment on %1 files</numerusform>
            <numerusform>%n comments on %1 files</numerusform>
        </translation>
    </message>
    <message>
        <source>Sent to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session has ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the comments into %1 as one prompt and send it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the comments on the clipboard as one prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comments copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment removed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>Code</source>
        <extracomment>Kind of changed file</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dependencies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build &amp; CI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilePage</name>
    <message>
        <source>File Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed since you viewed it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viewed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as viewed and go to the next file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileRow</name>
    <message>
        <source>Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New, not yet added to git</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>binary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too large to show in full: the patch shows %1 of %2 lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too large to show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too large to show: %1 lines</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FinishTaskForm</name>
    <message>
        <source>Finish %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 commit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 commits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No commits in this task yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This task has 1 commit that isn&apos;t in %1 yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This task has %1 commits that aren&apos;t in %2 yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are also uncommitted changes, which are committed along with the task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has moved on by 1 commit since the task started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has moved on by %2 commits since the task started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session %1 is still running and will be closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sessions are still running and will be closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge into %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brings the task into %1, up to date with the server, pushes %1 and removes the task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to merge yet – the task has no commits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pushes the task and opens a merge request into %1. The task stays open for review fixes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to review yet – the task has no commits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Aside</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pushes the task&apos;s branch and removes the task. To continue, start a new task named %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to keep – the task has no commits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removes the task and its %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removes the task. Nothing was committed, so nothing is lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw away the uncommitted changes first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1 and its %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The commits are pushed. There is no glab or gh on the server to open the merge request; open it on the forge&apos;s website.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking where the task stands…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t check where the task stands: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This task is no longer there; it was finished or removed elsewhere.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task changed before it could be finished, so nothing was done. Look at where it stands now and choose again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FinishTaskSheet</name>
    <message>
        <source>The merge request is open. The task stays until it is merged; come back here then.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw away the uncommitted changes instead of committing them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The commits exist only in this task and can&apos;t be brought back from Pivra.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderBrowser</name>
    <message>
        <source>The background service on this computer is from before the last update and can&apos;t list folders yet. After a restart, agents continue their conversations; shells start fresh and keep their output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 runs an older Pivra background service that can&apos;t list folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 runs an older Pivra background service that can&apos;t create folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n folders</source>
        <translation>
            <numerusform>%n folder</numerusform>
            <numerusform>%n folders</numerusform>
        </translation>
    </message>
    <message>
        <source>Showing the first 2,000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose takes %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restarting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Background Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Pivra on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra Update Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t Open Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <source>1 file</source>
        <translation>1 file</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 files</translation>
    </message>
</context>
<context>
    <name>FolderListing</name>
    <message>
        <source>New folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files in the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Git doesn&apos;t track anything in %1 yet, so it shows the folder as one entry. Add it to .gitignore if it shouldn&apos;t be committed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It holds no files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It holds %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first %1 are listed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <source>Choose a Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enclosing Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading folders…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folders here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a folder to get started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show hidden folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Git repository</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralSettingsPane</name>
    <message>
        <source>General Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra switches the language when it restarts. Your sessions keep running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Pivra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaults apply to new sessions. Remote servers use their own recent directories.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default local directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs input and done are detected from the screen. A session counts as done after at least 3 seconds of work, until you open it. You aren&apos;t notified about the session you&apos;re looking at. The launcher count includes sessions on connected hosts only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify when a session needs input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify when a session is done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summarize the answer in the notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification authorization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show count of sessions waiting for you on the launcher icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summaries and assessments come from a model server on this computer that speaks the OpenAI-compatible API. Without a model name, Pivra uses the first model the server lists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First model the server lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your local model sums up the agent&apos;s answer in one sentence, on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model is ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No notification service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>This Computer</source>
        <translation>This Computer</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>The network changed while connecting.</source>
        <translation>The network changed while connecting.</translation>
    </message>
    <message>
        <source>Not connected to %1.</source>
        <translation>Not connected to %1.</translation>
    </message>
    <message numerus="yes">
        <source>The background service stopped unexpectedly %n time(s) in the last %1 minutes. Its log is %2.</source>
        <translation>
            <numerusform>The background service stopped unexpectedly %n time in the last %1 minutes. Its log is %2.</numerusform>
            <numerusform>The background service stopped unexpectedly %n times in the last %1 minutes. Its log is %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HostHeader</name>
    <message>
        <source>Trust Server…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install pivra…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Daemon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart in Login Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Doctor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installing pivra…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ssh doesn&apos;t trust %1&apos;s key yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pivrad isn&apos;t installed on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pivrad %1 is running; this app has %2. Click to restart it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 runs pivrad %2; this app has %3. Click to update.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The daemon runs outside your login session, so agents may not reach the keychain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to retry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update pivra on %1 to %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install pivra on %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 runs pivrad %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update and Restart Daemon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart the daemon with the new version?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart the daemon in your login session?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was started outside your login session (probably over SSH), so agents can&apos;t reliably read their credentials from the keychain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t install pivra on %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostKeyPanel</name>
    <message>
        <source>Check that the server&apos;s key matches before you trust it, for example with whoever runs the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fingerprints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That happens when a server is reinstalled, but it can also mean someone is intercepting the connection. Pivra doesn&apos;t accept it. If you know why the key changed, remove the old one in a terminal and connect again:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asking %1 for its key…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer hasn&apos;t connected to %1 before.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 shows a different key than last time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostKeyReview</name>
    <message>
        <source>The server is no longer in the list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostKeySheet</name>
    <message>
        <source>Trust %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust and Connect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <source>Couldn&apos;t run %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 didn&apos;t answer on port %2.</translation>
    </message>
    <message>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh didn&apos;t save the server&apos;s key.</translation>
    </message>
    <message>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>The server showed a different key while connecting, and it could not be removed from %1.</translation>
    </message>
    <message>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>The server showed a different key while connecting. Nothing was trusted.</translation>
    </message>
</context>
<context>
    <name>IconPickerSheet</name>
    <message>
        <source>Choose Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search symbols and logos, e.g. %1 or %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logos are looked up on Wikidata and loaded from the products&apos; websites.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For all sessions in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logos from the web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbols suggested by the language model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suggest Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking at the project…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suggested symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the project&apos;s app icon or the agent again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No icon found on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site&apos;s certificate is not trusted, so no logo was taken from it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No logo found for “%1”. Try the product&apos;s website, like %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No symbols match “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No logos found for this project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 You can still search symbols and logos above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t save the logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language model couldn&apos;t make suggestions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No fitting symbols found. Try the search above.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IconSuggester</name>
    <message>
        <source>The model&apos;s answer was not of the requested form.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No language model answers on this computer. Start a local model server to get suggestions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language model is still getting ready. Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language model isn&apos;t available right now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server has no model to use. Install one, or check the model&apos;s name in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImpactAnalysis</name>
    <message>
        <source>Code changed, tests didn&apos;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No test was added or changed alongside this file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>No test was added or changed alongside these %n files.</source>
        <translation>
            <numerusform>No test was added or changed alongside this file.</numerusform>
            <numerusform>No test was added or changed alongside these %n files.</numerusform>
        </translation>
    </message>
    <message>
        <source>Dependencies changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packages were added, removed or constrained differently.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locked versions changed on their own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A lockfile changed without its manifest, as after an update command: the code now builds against other versions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions or secrets touched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entitlements, app settings, keys or environment files decide what the app may do and what it knows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database migrations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>They change stored data when they run and are hard to take back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file was deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n files were deleted</source>
        <translation>
            <numerusform>%n file was deleted</numerusform>
            <numerusform>%n files were deleted</numerusform>
        </translation>
    </message>
    <message>
        <source>Check that nothing else still uses it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check that nothing else still uses them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build or CI changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How the project is built, tested or shipped changes, also for everyone else.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One large change</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n large changes</source>
        <translation>
            <numerusform>%n large change</numerusform>
            <numerusform>%n large changes</numerusform>
        </translation>
    </message>
    <message>
        <source>More than %1 lines changed in a file: generated, moved, or worth reading slowly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new folder git doesn&apos;t track</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n new folders git doesn&apos;t track</source>
        <translation>
            <numerusform>%n new folder git doesn&apos;t track</numerusform>
            <numerusform>%n new folders git doesn&apos;t track</numerusform>
        </translation>
    </message>
    <message>
        <source>Build output or downloads belong in .gitignore; anything else needs adding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary files changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Their diff can&apos;t be read here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImpactOverview</name>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assessment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n files changed</source>
        <translation>
            <numerusform>%n file changed</numerusform>
            <numerusform>%n files changed</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing stands out. The files are still worth a look.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worth a Look</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also Changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Kind</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyboardSettingsPane</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text to send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent to the program in the terminal. Shells like zsh and bash and agents like Claude Code understand them; AltGr stays free for typing characters like @ and ~.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send text to the terminal. \r is Return, \e is Escape, \t is Tab, \n is a line feed and \x1b any byte in hex. Example: git status\r</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Defaults…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore the default shortcuts?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your own shortcuts stay.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 belongs to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pressed in any window of Pivra, a terminal included, these keys run %1. Given to %2, they no longer do, and %1 stays in its menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take the Keys</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KindTable</name>
    <message>
        <source>Changes by Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file</source>
        <translation type="unfinished">1 file</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LanguageHint</name>
    <message>
        <source>Colours for %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download the %1 grammar in Settings → Languages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageStore</name>
    <message>
        <source>Pivra couldn&apos;t write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 isn&apos;t the file Pivra expects. Nothing was installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t replace the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t move the new files into %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra downloads grammars over http and https only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 wasn&apos;t found. Check your internet connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 can&apos;t be reached. Check your internet connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 didn&apos;t answer in time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: the connection to %1 couldn&apos;t be secured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 sent a file far larger than a grammar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded from %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguagesSettingsPane</name>
    <message>
        <source>Downloading %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grammars come from the languages&apos; projects on GitHub. Pivra checks each download against a checksum it ships with, and runs the grammar as WebAssembly, apart from the rest of your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 downloaded</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LineCounts</name>
    <message>
        <source>+%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>−%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n lines added, %1 removed</source>
        <translation>
            <numerusform>%n line added, %1 removed</numerusform>
            <numerusform>%n lines added, %1 removed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LocalFolderDialog</name>
    <message>
        <source>Choose a Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalModelServer</name>
    <message>
        <source>The model server&apos;s address &quot;%1&quot; is not an http or https address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model server&apos;s address &quot;%1&quot; is not on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server at %1 doesn&apos;t answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server offers no model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server has no model named &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model is still loading. Try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The local model didn&apos;t answer within %n seconds.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text is too long for the local model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server answered with a redirect, which Pivra doesn&apos;t follow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server answered with an error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model declined to answer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model gave no answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model&apos;s answer was cut off before it was complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model&apos;s answer is not JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server&apos;s answer is too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The local model server at %1 didn&apos;t answer within %n seconds.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The local model server at %1 answered with an error: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server at %1 sent a model list Pivra can&apos;t read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server at %1 answered wrongly: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginHelp</name>
    <message>
        <source>This computer couldn&apos;t log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server didn&apos;t accept this computer&apos;s SSH keys. If you&apos;re allowed to add a key, run this in a terminal, then retry. The terminal may ask for your server password once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No key yet? Create one with ssh-keygen -t ed25519. If ssh-copy-id isn&apos;t available, ask whoever manages the server to add your public key.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogoButton</name>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 logo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogoSection</name>
    <message>
        <source>Looking up logos…</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuKeys</name>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompts</name>
    <message>
        <source>Add Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the server “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A link asks to open a session on the server “%1”, which is not in your list. Pivra will connect to it over SSH.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Pivra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Pivra to use the new language?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your sessions keep running while Pivra restarts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelCall</name>
    <message>
        <source>Cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewFolderForm</name>
    <message>
        <source>Untitled Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewFolderPopover</name>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use a name without slashes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewSessionSheet</name>
    <message>
        <source>Start an agent in a project directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start a task: a new branch in a worktree of its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start a task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task works in a folder of its own (in ~/.pivra/worktrees), so agents working in parallel don&apos;t get in each other&apos;s way. Use the name of a task you set aside to continue it. Finish the task in the sidebar to merge it or open a merge request.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uses the project folder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>~/src/project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>~/project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other agents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticeBanners</name>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OverviewAssessment</name>
    <message>
        <source>Assess All Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overview Assessment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PatchCanvas</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the unchanged lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n unchanged lines</source>
        <translation>
            <numerusform>%n unchanged line</numerusform>
            <numerusform>%n unchanged lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… %Ln more characters</source>
        <translation>
            <numerusform>… %Ln more character</numerusform>
            <numerusform>… %Ln more characters</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PatchComment</name>
    <message>
        <source>removed line %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removed lines %1–%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lines %1–%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PatchView</name>
    <message>
        <source>Binary file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No content changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaceholderLayout</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectHeader</name>
    <message>
        <source>Collapse %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectSheet</name>
    <message>
        <source>New Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Git Repository</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A project holds sessions. With a git link, sessions in that repository join it on their own. Tasks start from a session in a git repository.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Pivra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repository</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder in a repository (optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder in the repository</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectSymbolStore</name>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo could not be written to “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuitGuard</name>
    <message numerus="yes">
        <source>Quit and discard %n unsent comment(s)?</source>
        <translation>
            <numerusform>Quit and discard %n unsent comment?</numerusform>
            <numerusform>Quit and discard %n unsent comments?</numerusform>
        </translation>
    </message>
    <message>
        <source>Quit Pivra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Review comments are kept only while Pivra runs. Send or copy them first to keep them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Close and discard %n unsent comment(s)?</source>
        <translation>
            <numerusform>Close and discard %n unsent comment?</numerusform>
            <numerusform>Close and discard %n unsent comments?</numerusform>
        </translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Their session no longer exists, so this window is the only place they are kept. Copy them first to keep them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoteInstaller</name>
    <message>
        <source>ssh exited with status %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra has no build for %1.</source>
        <translation>Pivra has no build for %1.</translation>
    </message>
    <message>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>This copy of Pivra doesn&apos;t include the %1 build.</translation>
    </message>
    <message>
        <source>Pivra&apos;s background service doesn&apos;t run on this server: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server was lost: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>the step didn&apos;t end within %n second(s).</source>
        <translation>
            <numerusform>the step didn&apos;t end within %n second.</numerusform>
            <numerusform>the step didn&apos;t end within %n seconds.</numerusform>
        </translation>
    </message>
    <message>
        <source>The command exited with status %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s shell ended with status %1 before the command finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s shell didn&apos;t run the command: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t connect to the server: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RiskBadge</name>
    <message>
        <source>Low risk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium risk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High risk</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SchemaCheck</name>
    <message>
        <source>The model&apos;s answer is not a JSON object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model&apos;s answer has a value of the wrong kind for &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected value &quot;%1&quot; for %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model&apos;s answer has no &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model&apos;s answer is far too long for &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model&apos;s answer lists far too many &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerPage</name>
    <message>
        <source>Which server?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a server from your SSH settings, or enter the destination you use in a terminal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSH alias or user@host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name in sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From your SSH settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerWizard</name>
    <message>
        <source>Add Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run sessions on another server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your agents and files stay on the server. Pivra lets you work with them from this computer, and sessions keep running when you close the app or disconnect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ll need SSH access from this computer and the agents you want to use installed on the server. Pivra uses your existing SSH settings and keys. It never asks for passwords or opens network ports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If needed, Pivra installs its small background service on the server, without administrator access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start a Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is connected again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its sessions are available again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can now start a session on this server. Its sessions keep running when you disconnect from Pivra.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current step</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerWizardModel</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step %1 of %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service was copied but doesn&apos;t start. See Technical Details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A server can&apos;t contain spaces. Use an SSH alias or user@host.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A server can&apos;t begin with “-”. Use an SSH alias or user@host.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A server can&apos;t contain control characters. Use an SSH alias or user@host.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServersSettingsPane</name>
    <message>
        <source>Reconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Doctor on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections use your existing SSH configuration. This computer is always available and cannot be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No saved servers. Add an SSH destination to manage agents on another machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Server…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote sessions keep running. This removes the saved connection from Pivra.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update this server for Pivra?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra needs a small background service on the server to keep sessions running. It copies the service and its command line tool into ~/.local/bin over SSH. No administrator access is needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server runs a different version of the background service than this app brings. Updating replaces it in ~/.local/bin and restarts it. Running sessions stop for a moment; agents continue their conversations.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server: %1 · This app: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t finish installing: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry Installation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install and Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update and Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionBanners</name>
    <message>
        <source>Connection lost. Reconnecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The process exited with code %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The process exited.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the agent again and continue the conversation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run the same command again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the session from the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionCommands</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Pivra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Pivra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Runs command-line coding agents in long-lived terminal sessions, locally and on servers over SSH, and lets you watch, steer and review what they change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built with Qt %1, used under the GNU Lesser General Public License version 3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Server…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se&amp;ttings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bigger Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Smaller Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;witch Between Sidebar and Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear Scrollback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Changes in &amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open or Hide &amp;Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restart Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Session That Needs &amp;You</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session &amp;%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide C&amp;hanges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show C&amp;hanges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide S&amp;ummary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show S&amp;ummary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close Session</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionDetailView</name>
    <message>
        <source>Rename Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side Panel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionHeader</name>
    <message>
        <source>Session Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show what changed in this repository</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summarize the agent&apos;s last answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a shell in this directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Double-click to rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation type="unfinished">This Computer</translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session Here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Icon…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Session…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionPlaceLine</name>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Finish the task: merge, open a merge request, set aside or delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish %1…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings Tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servers Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Line Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShellPathProblem</name>
    <message>
        <source>The login shell on the server can&apos;t find sh, so Pivra can&apos;t run anything there: the PATH its start-up files set lacks /usr/bin and /bin.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add /usr/bin and /bin to the PATH in the shell&apos;s start-up file on the server, then check again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add this line to %1 on the server, below the line that sets PATH and above the line that returns for non-interactive shells, if the file has one, then check again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh. Where the PATH is changed, it must be below the line that sets PATH and above the line that returns for non-interactive shells: ssh runs such a shell, which stops at that line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh, so the line in %1 doesn&apos;t run or is undone. ssh runs a non-interactive shell, which stops at the line that returns for such shells (Debian&apos;s ~/.bashrc has it near its top): a line below it, at the end of the file, never runs. A line above the one that sets PATH is undone by it. Move the line between the two, then check again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: %1 has no line that adds /usr/bin and /bin to the PATH. Add it below the line that sets PATH and above the line that returns for non-interactive shells, then check again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: in %1 the line that adds /usr/bin and /bin stands below “%2”, which returns for the non-interactive shell that ssh runs, so it never runs. Move it above that line and below the line that sets PATH, then check again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: in %1 the line that adds /usr/bin and /bin stands above “%2”, which sets PATH again and undoes it. Move it below that line, then check again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutCommand</name>
    <message>
        <source>New Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Previous Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Next Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete to Start of Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start of Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End of Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Scrollback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or Hide Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Changes in Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or Hide Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open or Hide Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart or Resume Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Session That Needs You</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bigger Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smaller Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch Between Sidebar and Terminal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutEditor</name>
    <message>
        <source>%1 was taken from %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutField</name>
    <message>
        <source>Turn this shortcut off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the default keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press the new keys, or Escape to cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to record other keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a shortcut field: the command, then its keys</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn off the shortcut for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the default keys for %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Add Ctrl, Super or Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a modifier key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutSettings</name>
    <message>
        <source>Custom shortcut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SidePanelResizer</name>
    <message>
        <source>Resize Panel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SidebarList</name>
    <message>
        <source>Sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SidebarRows</name>
    <message>
        <source>branch %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n commit(s) not on %1 yet</source>
        <translation>
            <numerusform>%n commit not on %1 yet</numerusform>
            <numerusform>%n commits not on %1 yet</numerusform>
        </translation>
    </message>
    <message>
        <source>Uncommitted changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge request open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No session works in its main checkout. Right-click to start one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) need your input</source>
        <translation>
            <numerusform>%n session needs your input</numerusform>
            <numerusform>%n sessions need your input</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) done</source>
        <translation>
            <numerusform>%n session done</numerusform>
            <numerusform>%n sessions done</numerusform>
        </translation>
    </message>
    <message>
        <source>on This Computer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SidebarView</name>
    <message>
        <source>Sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Server…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session in Project…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Branch Prefix for Tasks…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlink Git Repository</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Git Repository…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Project…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session Here…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect/Repair…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Server…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Icon…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session Here</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Clean Up %n Task(s)</source>
        <translation>
            <numerusform>Clean Up %n Task</numerusform>
            <numerusform>Clean Up %n Tasks</numerusform>
        </translation>
    </message>
    <message>
        <source>Removes tasks without new commits, changes, merge request or sessions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session in Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Branch Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Branch Prefix for New Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Velto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. feature/ (empty: none)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The process is terminated. Its output stays visible until you remove the session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is still running. Its process is terminated and the session disappears from the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra disconnects and forgets this server. Sessions running on it keep running; add the server again to see them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignalCard</name>
    <message>
        <source>Show %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusLabel</name>
    <message>
        <source>%1s</source>
        <comment>Seconds a session has been working</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>Minutes a session has been working</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <comment>Hours and minutes a session has been working</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Summarizer</name>
    <message>
        <source>Start a local model server to get summaries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model server has no model to use. Install one, or check the model&apos;s name in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model is still getting ready. Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local model isn&apos;t available right now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From the text on screen. Summaries are made on this computer by your local model and can be wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summaries are made on this computer by your local model and can be wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From the text on screen. Summaries are made by the model server at %1 and can be wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summaries are made by the model server at %1 and can be wrong.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SummaryStore</name>
    <message>
        <source>There is no answer to summarize yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SummaryView</name>
    <message>
        <source>Your Turn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summarize Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summaries are for agent sessions. A shell has no answer to summarize.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The agent is still working. Its answer is summarized when it finishes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summarizing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The agent is working again; this is about its previous answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary Text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskRow</name>
    <message>
        <source>Finish…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish %1: merge, open a merge request, set aside or delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalAttachment</name>
    <message>
        <source>… output skipped …</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected. What you type now is not sent.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalFindBar</name>
    <message>
        <source>Find in Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalPane</name>
    <message>
        <source>Session Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agent Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying %1… %2 %</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalPreview</name>
    <message>
        <source>Live terminal preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✓ Ready to work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes selected for review</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalSettingsPane</name>
    <message>
        <source>Terminal Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font family</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input &amp; history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt with a key reaches the program as Escape and the key, for the word keys of shells and agents. F10 opens the menu bar. 1,000–100,000 lines of local view history. Reconnecting restores the screen, not the complete history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cursor style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blink cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt sends Escape before the key (as in most Linux terminals)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left Alt sends Escape, right Alt opens menus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right Alt sends Escape, left Alt opens menus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt with a menu&apos;s letter opens the menu; others send Escape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scrollback lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System monospaced font</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalView</name>
    <message>
        <source>Terminal Scroll Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminal Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Scrollback</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exited · code %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TintSwatch</name>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indigo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageDetails</name>
    <message>
        <source>Read Claude Code&apos;s saved login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Limits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic only tells logged-in clients. Your keyring may ask once; allow it. Pivra never renews the login.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From Codex&apos;s last turn on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session (5 hours)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1% used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resets %1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageExpandButton</name>
    <message>
        <source>Usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse Usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand Usage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageFormat</name>
    <message numerus="yes">
        <source>in %n second(s)</source>
        <translation>
            <numerusform>in %n second</numerusform>
            <numerusform>in %n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>in %n minute</numerusform>
            <numerusform>in %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>in %n hour</numerusform>
            <numerusform>in %n hours</numerusform>
        </translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>in %n day</numerusform>
            <numerusform>in %n days</numerusform>
        </translation>
    </message>
    <message>
        <source>next week</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>in %n week</numerusform>
            <numerusform>in %n weeks</numerusform>
        </translation>
    </message>
    <message>
        <source>next month</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>in %n month</numerusform>
            <numerusform>in %n months</numerusform>
        </translation>
    </message>
    <message>
        <source>next year</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>in %n year</numerusform>
            <numerusform>in %n years</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s) ago</source>
        <translation>
            <numerusform>%n second ago</numerusform>
            <numerusform>%n seconds ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>%n minute ago</numerusform>
            <numerusform>%n minutes ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message>
        <source>last week</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>%n week ago</numerusform>
            <numerusform>%n weeks ago</numerusform>
        </translation>
    </message>
    <message>
        <source>last month</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>%n month ago</numerusform>
            <numerusform>%n months ago</numerusform>
        </translation>
    </message>
    <message>
        <source>last year</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>%n year ago</numerusform>
            <numerusform>%n years ago</numerusform>
        </translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>Minutes until a usage limit resets</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <comment>Hours and minutes until a usage limit resets</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1d %2h</source>
        <comment>Days and hours until a usage limit resets</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <comment>An abbreviated date and a time of day</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageMeter</name>
    <message>
        <source>5h</source>
        <comment>Short label of the 5-hour usage limit</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wk</source>
        <comment>Short label of the weekly usage limit</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageRow</name>
    <message>
        <source>Resets in %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageStore</name>
    <message>
        <source>Anthropic asked Pivra to wait. Trying again at %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageStrip</name>
    <message>
        <source>Show %1:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uses of Changed Definitions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (removed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>· uses can&apos;t be searched on %1 yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>· looking for uses…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>· not used anywhere else</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>used 1 time in 1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>used %n%1 times in 1 file</source>
        <translation>
            <numerusform>used %n%1 time in 1 file</numerusform>
            <numerusform>used %n%1 times in 1 file</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>used %n%1 times in %2 files</source>
        <translation>
            <numerusform>used %n%1 time in %2 files</numerusform>
            <numerusform>used %n%1 times in %2 files</numerusform>
        </translation>
    </message>
    <message>
        <source>· %1 removed but still used 1 time · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>· %1 removed but still used %n times · %2</source>
        <translation>
            <numerusform>· %1 removed but still used %n time · %2</numerusform>
            <numerusform>· %1 removed but still used %n times · %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Hide where they are used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show where they are used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 use</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n uses</source>
        <translation>
            <numerusform>%n use</numerusform>
            <numerusform>%n uses</numerusform>
        </translation>
    </message>
    <message>
        <source>no other uses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uses not known: the search was cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not searched</source>
        <translation>
            <numerusform>%n not searched</numerusform>
            <numerusform>%n not searched</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more definitions not searched</source>
        <translation>
            <numerusform>%n more definition not searched</numerusform>
            <numerusform>%n more definitions not searched</numerusform>
        </translation>
    </message>
    <message>
        <source>Looking for changed definitions…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageSummary</name>
    <message>
        <source>Usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 percent used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show %1 usage…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageWindow</name>
    <message>
        <source>Session</source>
        <comment>The 5-hour usage limit</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Week</source>
        <comment>The weekly usage limit</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your agents, one workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Claude Code, Codex and other agents on this computer or on any server you reach over SSH. They keep working when you close the window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WholeFileView</name>
    <message>
        <source>Assessment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Banner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Pivra on %1 to see whole files and unfold unchanged lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart the background service to see whole files and unfold unchanged lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too Large Notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file is too large to show whole, so only its changes are shown, with a few lines around each.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowNotices</name>
    <message numerus="yes">
        <source> and %n more</source>
        <translation>
            <numerusform> and %n more</numerusform>
            <numerusform> and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>Your settings couldn&apos;t be read, so Pivra started with new ones. The old settings file is kept at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) ended when the background service stopped: %1</source>
        <translation>
            <numerusform>%n session ended when the background service stopped: %1</numerusform>
            <numerusform>%n sessions ended when the background service stopped: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) on %1 ended when its background service stopped: %2</source>
        <translation>
            <numerusform>%n session on %1 ended when its background service stopped: %2</numerusform>
            <numerusform>%n sessions on %1 ended when its background service stopped: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>a folder stands in its place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the folder away to set this right.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it belongs to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To set this right, give it back to your user: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its permissions don&apos;t let you read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To set this right, let your user read and write it: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivra can&apos;t open your settings file %1: %2. It started with default settings, and changes to settings aren&apos;t saved until the file can be opened again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
