<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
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
        <source>Default agent notice</source>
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
</context>
<context>
    <name>CommentNote</name>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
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
    <name>DoctorView</name>
    <message>
        <source>Doctor – %1</source>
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
</context>
<context>
    <name>FinishTaskSheet</name>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running sessions</source>
        <translation type="unfinished"></translation>
    </message>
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
        <source>Error</source>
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
        <source>Local model status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start a local model server to get summaries.</source>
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
    <message numerus="yes">
        <source>Restart and end %n session(s)</source>
        <translation type="vanished">
            <numerusform>Restart and end %n session</numerusform>
            <numerusform>Restart and end %n sessions</numerusform>
        </translation>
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
    <name>HostKeySheet</name>
    <message>
        <source>Trust %1</source>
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
        <source>Choose Icon – %1</source>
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
        <source>Custom shortcut keys</source>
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
        <source>Shortcut notice</source>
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
    <message>
        <source>%1 lines added, %2 removed</source>
        <translation type="unfinished"></translation>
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
</context>
<context>
    <name>ServerWizard</name>
    <message>
        <source>Add Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair %1</source>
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
</context>
<context>
    <name>SessionCommands</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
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
        <source>&amp;Session</source>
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
        <source>Open Changes in Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open or Hide Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Session</source>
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
        <source>Session %1</source>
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
        <source>Hide Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch Between Sidebar and Terminal</source>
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
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No summary of the agent&apos;s last answer yet.</source>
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
        <source>Session Name</source>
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
        <source>%1 Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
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
</context>
<context>
    <name>SummaryStore</name>
    <message>
        <source>No on-device language model is available on this computer.</source>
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
        <source>Terminal</source>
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
        <source>An Alt key used as Meta sends Esc plus the key (for shortcuts in shells and agents) instead of the key alone. 1,000–100,000 lines of local view history. Reconnecting restores the screen, not the complete history.</source>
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
        <source>Alt as Meta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both Alt keys</source>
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
    <name>UsageSummary</name>
    <message>
        <source>Usage</source>
        <translation type="unfinished"></translation>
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
</TS>
