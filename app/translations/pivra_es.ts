<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>ActionFailure</name>
    <message>
        <source>The server’s answer could not be read. Try again; if this keeps happening, open Doctor for the server and update Pivra there.</source>
        <translation>No se pudo leer la respuesta del servidor. Vuelve a intentarlo; si sigue pasando, abre Doctor para el servidor y actualiza Pivra allí.</translation>
    </message>
    <message>
        <source>The name is too long. Choose a shorter name and try again.</source>
        <translation>El nombre es demasiado largo. Elige un nombre más corto y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>The text is too long. Shorten it and try again.</source>
        <translation>El texto es demasiado largo. Acórtalo y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>The text holds a character that cannot be used here. Remove it and try again.</source>
        <translation>El texto contiene un carácter que no se puede usar aquí. Quítalo y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>The server did not accept this request. Open Doctor for the server and update Pivra there, then try again.</source>
        <translation>El servidor no aceptó esta solicitud. Abre Doctor para el servidor, actualiza Pivra allí y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>The server runs an older Pivra that cannot do this. Open Doctor for the server and update Pivra there, then try again.</source>
        <translation>El servidor tiene una versión anterior de Pivra que no puede hacer esto. Abre Doctor para el servidor, actualiza Pivra allí y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>This session no longer exists on the server. It may have been removed from another window.</source>
        <translation>Esta sesión ya no existe en el servidor. Puede que se haya eliminado desde otra ventana.</translation>
    </message>
    <message>
        <source>The server took too long to answer. Check its connection and try again.</source>
        <translation>El servidor tardó demasiado en responder. Comprueba su conexión y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Something went wrong on the server. Try again; if this keeps happening, open Doctor for the server.</source>
        <translation>Algo falló en el servidor. Vuelve a intentarlo; si sigue pasando, abre Doctor para el servidor.</translation>
    </message>
</context>
<context>
    <name>AgentPresetEditor</name>
    <message>
        <source>New Agent</source>
        <translation>Nuevo agente</translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <extracomment>Name of a duplicated agent</extracomment>
        <translation>Copia de %1</translation>
    </message>
    <message>
        <source>The default agent is now %1.</source>
        <translation>El agente predeterminado ahora es %1.</translation>
    </message>
</context>
<context>
    <name>AgentPresetGrid</name>
    <message>
        <source>Agent</source>
        <translation>Agente</translation>
    </message>
</context>
<context>
    <name>AgentsSettingsPane</name>
    <message>
        <source>Argument %1</source>
        <translation>Argumento %1</translation>
    </message>
    <message>
        <source>Remove argument %1</source>
        <translation>Quitar el argumento %1</translation>
    </message>
    <message>
        <source>Move argument up</source>
        <translation>Subir el argumento</translation>
    </message>
    <message>
        <source>Move argument %1 up</source>
        <translation>Subir el argumento %1</translation>
    </message>
    <message>
        <source>Agents Settings</source>
        <translation>Ajustes de agentes</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agentes</translation>
    </message>
    <message>
        <source>Add agent</source>
        <translation>Añadir agente</translation>
    </message>
    <message>
        <source>Delete selected agent</source>
        <translation>Eliminar el agente seleccionado</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agente</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Argumentos</translation>
    </message>
    <message>
        <source>Each row is passed as exactly one argument, in the order shown. Spaces do not require quotes.</source>
        <translation>Cada fila se pasa como exactamente un argumento, en el orden mostrado. Los espacios no necesitan comillas.</translation>
    </message>
    <message>
        <source>Add Argument</source>
        <translation>Añadir argumento</translation>
    </message>
    <message>
        <source>Select an agent to edit its command and arguments.</source>
        <translation>Selecciona un agente para editar su comando y sus argumentos.</translation>
    </message>
    <message>
        <source>Changes apply to new sessions. At least one preset must remain. Restoring resets the five built-ins and preserves custom agents.</source>
        <translation>Los cambios se aplican a las sesiones nuevas. Debe quedar al menos un preajuste. Restaurar restablece los cinco incluidos y conserva los agentes propios.</translation>
    </message>
    <message>
        <source>Restore Built-ins…</source>
        <translation>Restaurar los incluidos…</translation>
    </message>
    <message>
        <source>Default agent notice</source>
        <translation type="vanished">Aviso del agente predeterminado</translation>
    </message>
    <message>
        <source>Untitled agent</source>
        <translation>Agente sin nombre</translation>
    </message>
    <message>
        <source>Daemon’s default shell</source>
        <translation>Shell predeterminada del daemon</translation>
    </message>
    <message>
        <source>An empty command starts the daemon’s default shell.</source>
        <translation>Un comando vacío inicia la shell predeterminada del daemon.</translation>
    </message>
    <message>
        <source>Enter one executable name or path. Arguments are separate strings below; shell syntax is not parsed.</source>
        <translation>Escribe un nombre o una ruta de ejecutable. Los argumentos van por separado abajo; la sintaxis de la shell no se interpreta.</translation>
    </message>
    <message>
        <source>Restore the built-in agents?</source>
        <translation>¿Restaurar los agentes incluidos?</translation>
    </message>
    <message>
        <source>Edits to built-in names, commands, and arguments will be reset.</source>
        <translation>Se restablecerán los cambios en los nombres, comandos y argumentos de los incluidos.</translation>
    </message>
    <message>
        <source>Restore Built-ins</source>
        <translation>Restaurar los incluidos</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Pivra runs in the background</source>
        <translation>Pivra se ejecuta en segundo plano</translation>
    </message>
    <message>
        <source>Your sessions keep running after you quit Pivra, and its daemon starts when you log in. To turn this off, open Settings → Background.</source>
        <translation>Tus sesiones siguen en marcha cuando sales de Pivra, y su daemon se inicia al iniciar sesión. Para desactivarlo, abre Ajustes → Segundo plano.</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>%1 is done</source>
        <translation>%1 ha terminado</translation>
    </message>
    <message>
        <source>%1 needs your input</source>
        <translation>%1 necesita tu respuesta</translation>
    </message>
</context>
<context>
    <name>AssessmentStrip</name>
    <message>
        <source>Assess This Change</source>
        <translation>Evaluar este cambio</translation>
    </message>
    <message>
        <source>File Assessment</source>
        <translation>Evaluación del archivo</translation>
    </message>
</context>
<context>
    <name>AssessmentView</name>
    <message>
        <source>On this computer; nothing leaves it.</source>
        <translation>En este ordenador; nada sale de él.</translation>
    </message>
    <message>
        <source>Sent to the model server at %1.</source>
        <translation>Se envía al servidor de modelos en %1.</translation>
    </message>
    <message>
        <source>The local model can be wrong; the diff is what counts.</source>
        <translation>El modelo local puede equivocarse; lo que cuenta es el diff.</translation>
    </message>
    <message>
        <source>Assessing…</source>
        <translation>Evaluando…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Assessment Summary</source>
        <translation type="vanished">Resumen de la evaluación</translation>
    </message>
    <message>
        <source>Again</source>
        <translation>Otra vez</translation>
    </message>
    <message>
        <source>Assess again</source>
        <translation>Volver a evaluar</translation>
    </message>
    <message>
        <source>Could go wrong</source>
        <translation>Podría fallar</translation>
    </message>
    <message>
        <source>Check before keeping it</source>
        <translation>Comprobar antes de conservarlo</translation>
    </message>
    <message>
        <source>Start with</source>
        <translation>Empezar por</translation>
    </message>
</context>
<context>
    <name>BackgroundDaemon</name>
    <message>
        <source>Not running in background</source>
        <translation>No se ejecuta en segundo plano</translation>
    </message>
    <message>
        <source>Running in background</source>
        <translation>Se ejecuta en segundo plano</translation>
    </message>
    <message>
        <source>Needs approval in system settings → Login Items</source>
        <translation>Necesita aprobación en Ajustes del sistema → Ítems de inicio</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>The app folder&apos;s path holds control characters.</source>
        <translation>La ruta de la carpeta de la app contiene caracteres de control.</translation>
    </message>
    <message>
        <source>systemctl ended with status %1</source>
        <translation>systemctl terminó con el estado %1</translation>
    </message>
    <message>
        <source>pivrad is missing from the app folder.</source>
        <translation>Falta pivrad en la carpeta de la app.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>No se pudo crear la carpeta %1.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>Reloading the user units failed</source>
        <translation>No se pudieron recargar las unidades de usuario</translation>
    </message>
    <message>
        <source>Enabling the login service failed</source>
        <translation>No se pudo activar el servicio de inicio de sesión</translation>
    </message>
    <message>
        <source>Disabling the login service failed</source>
        <translation>No se pudo desactivar el servicio de inicio de sesión</translation>
    </message>
    <message>
        <source>Not available on this system</source>
        <translation>No disponible en este sistema</translation>
    </message>
    <message>
        <source>Running in the background isn&apos;t available on this system: it runs no systemd user manager. Pivra starts the daemon itself while it runs.</source>
        <translation>La ejecución en segundo plano no está disponible en este sistema: no funciona ningún gestor de usuario de systemd. Pivra inicia el daemon por sí mismo mientras se ejecuta.</translation>
    </message>
</context>
<context>
    <name>BackgroundSettingsPane</name>
    <message>
        <source>Background</source>
        <translation>Segundo plano</translation>
    </message>
    <message>
        <source>Login service</source>
        <translation>Servicio de inicio de sesión</translation>
    </message>
    <message>
        <source>Registration starts the daemon at login. Quitting Pivra leaves running sessions attached to the daemon. After a daemon restart, Claude Code, Codex, Gemini CLI and opencode continue their conversations, and shells keep their output and start again in their last folder.</source>
        <translation>El registro inicia el daemon al iniciar sesión. Al salir de Pivra, las sesiones en ejecución siguen conectadas al daemon. Tras reiniciar el daemon, Claude Code, Codex, Gemini CLI y opencode continúan sus conversaciones, y las shells conservan su salida y vuelven a empezar en su última carpeta.</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Inicia</translation>
    </message>
    <message>
        <source>Background registration unavailable</source>
        <translation>Registro en segundo plano no disponible</translation>
    </message>
    <message>
        <source>Reinstall a complete Pivra app to restore its login service.</source>
        <translation>Reinstala una app de Pivra completa para recuperar su servicio de inicio de sesión.</translation>
    </message>
    <message>
        <source>Copy Diagnostics</source>
        <translation>Copiar diagnóstico</translation>
    </message>
    <message>
        <source>Local daemon</source>
        <translation>Daemon local</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Local daemon unavailable</source>
        <translation>Daemon local no disponible</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>This copy of Pivra runs from a build folder, so it doesn&apos;t register its background service by itself.</source>
        <translation>Esta copia de Pivra se ejecuta desde una carpeta de compilación, así que no registra su servicio en segundo plano por sí sola.</translation>
    </message>
    <message>
        <source>This copy of Pivra runs from a temporary folder, so it doesn&apos;t register its background service by itself.</source>
        <translation>Esta copia de Pivra se ejecuta desde una carpeta temporal, así que no registra su servicio en segundo plano por sí sola.</translation>
    </message>
    <message>
        <source>Unregister</source>
        <translation>Cancelar el registro</translation>
    </message>
    <message>
        <source>Run in background</source>
        <translation>Ejecutar en segundo plano</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>No disponible</translation>
    </message>
</context>
<context>
    <name>BranchLabel</name>
    <message>
        <source>Git branch %1, in a worktree of its own</source>
        <translation>Rama de git %1, en su propio worktree</translation>
    </message>
    <message>
        <source>Git branch: %1</source>
        <translation>Rama de git: %1</translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <source>In progress</source>
        <translation>En curso</translation>
    </message>
</context>
<context>
    <name>CLIToolInstaller</name>
    <message>
        <source>An unrelated file already exists at %1. Move it manually before installing Pivra.</source>
        <translation>Ya existe otro archivo en %1. Muévelo manualmente antes de instalar Pivra.</translation>
    </message>
    <message>
        <source>The bundled command line helper is missing. Reinstall a complete Pivra app.</source>
        <translation>Falta la herramienta de línea de comandos incluida. Vuelve a instalar la app Pivra completa.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>No se pudo crear la carpeta %1.</translation>
    </message>
</context>
<context>
    <name>ChangeAssessor</name>
    <message>
        <source>en</source>
        <comment>the code of this translation&apos;s language: de, es or fr</comment>
        <translation>es</translation>
    </message>
</context>
<context>
    <name>ChangesBrowser</name>
    <message>
        <source>Changes Browser</source>
        <translation>Navegador de cambios</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Cargando</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Selecciona un archivo</translation>
    </message>
    <message>
        <source>Changes Toolbar</source>
        <translation>Barra de herramientas de cambios</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Subtítulo</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Disposición</translation>
    </message>
    <message>
        <source>Side by side or unified</source>
        <translation>En paralelo o unificado</translation>
    </message>
    <message>
        <source>Side by Side</source>
        <translation>En paralelo</translation>
    </message>
    <message>
        <source>Unified</source>
        <translation>Unificado</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Changed Files</source>
        <translation>Archivos cambiados</translation>
    </message>
    <message>
        <source>No Changes</source>
        <translation>Sin cambios</translation>
    </message>
    <message>
        <source>Nothing uncommitted.</source>
        <translation>No hay nada sin confirmar.</translation>
    </message>
    <message>
        <source>Nothing changed since %1.</source>
        <translation>Nada ha cambiado desde %1.</translation>
    </message>
    <message>
        <source>No Changes to Show</source>
        <translation>No hay cambios que mostrar</translation>
    </message>
</context>
<context>
    <name>ChangesBrowserModel</name>
    <message>
        <source>Changes – %1</source>
        <translation>Cambios – %1</translation>
    </message>
    <message>
        <source>Not connected to %1</source>
        <translation>Sin conexión con %1</translation>
    </message>
    <message>
        <source>Uncommitted</source>
        <translation>Sin confirmar</translation>
    </message>
    <message>
        <source>Since %1</source>
        <translation>Desde %1</translation>
    </message>
    <message>
        <source>%1 · %2 of %3 viewed</source>
        <translation>%1 · %2 de %3 revisados</translation>
    </message>
</context>
<context>
    <name>ChangesTreeModel</name>
    <message>
        <source>Overview</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Viewed. Click to mark as not viewed</source>
        <translation>Revisado. Haz clic para marcarlo como no revisado</translation>
    </message>
    <message>
        <source>Changed since you viewed it. Click to mark as viewed again</source>
        <translation>Ha cambiado desde que lo revisaste. Haz clic para volver a marcarlo como revisado</translation>
    </message>
    <message>
        <source>Mark as viewed</source>
        <translation>Marcar como revisado</translation>
    </message>
    <message>
        <source>Git&apos;s diff of this file was cut short, so a later change could go unseen: it can&apos;t be marked as viewed</source>
        <translation>El diff de git de este archivo se recortó, así que un cambio posterior podría pasar inadvertido: no se puede marcar como revisado</translation>
    </message>
    <message>
        <source>Viewed</source>
        <translation>Revisado</translation>
    </message>
    <message>
        <source>Not viewed</source>
        <translation>No revisado</translation>
    </message>
    <message numerus="yes">
        <source>Overview, %n worth a look</source>
        <translation>
            <numerusform>Resumen, %n aspecto a revisar</numerusform>
            <numerusform>Resumen, %n aspectos a revisar</numerusform>
        </translation>
    </message>
    <message>
        <source>All files viewed</source>
        <translation>Todos los archivos revisados</translation>
    </message>
</context>
<context>
    <name>ChangesView</name>
    <message>
        <source>Changes</source>
        <translation>Cambios</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Cargando</translation>
    </message>
    <message>
        <source>Open in Window</source>
        <translation>Abrir en ventana</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Changed files</source>
        <translation>Archivos modificados</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Selecciona un archivo</translation>
    </message>
    <message>
        <source>Uncommitted</source>
        <translation>Sin confirmar</translation>
    </message>
    <message>
        <source>Since %1</source>
        <translation>Desde %1</translation>
    </message>
    <message>
        <source>No Changes</source>
        <translation>Sin cambios</translation>
    </message>
    <message>
        <source>Nothing uncommitted.</source>
        <translation>No hay nada sin confirmar.</translation>
    </message>
    <message>
        <source>Nothing changed since %1.</source>
        <translation>Nada ha cambiado desde %1.</translation>
    </message>
    <message>
        <source>No Changes to Show</source>
        <translation>No hay cambios que mostrar</translation>
    </message>
</context>
<context>
    <name>ChangesWindow</name>
    <message>
        <source>Changes</source>
        <translation>Cambios</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Can&apos;t Reach %1</source>
        <translation>No se puede acceder a %1</translation>
    </message>
    <message>
        <source>This session no longer exists, so its comments cannot be sent. They stay here until you close this window: copy them to keep them.</source>
        <translation>Esta sesión ya no existe, así que sus comentarios no se pueden enviar. Se quedan aquí hasta que cierre esta ventana: cópielos para conservarlos.</translation>
    </message>
    <message>
        <source>This session no longer exists, and no comments are left here. You can close this window.</source>
        <translation>Esta sesión ya no existe y aquí no quedan comentarios. Puede cerrar esta ventana.</translation>
    </message>
</context>
<context>
    <name>CheckListPage</name>
    <message>
        <source>Pivra checks access and its background service. If something needs your attention, you can fix it here.</source>
        <translation>Pivra comprueba el acceso y su servicio en segundo plano. Si algo necesita tu atención, puedes arreglarlo aquí.</translation>
    </message>
    <message>
        <source>Technical Details</source>
        <translation>Detalles técnicos</translation>
    </message>
    <message>
        <source>Copy Details</source>
        <translation>Copiar detalles</translation>
    </message>
    <message>
        <source>Saved in your sidebar. You can reconnect later.</source>
        <translation>Guardado en tu barra lateral. Puedes volver a conectarte más tarde.</translation>
    </message>
    <message>
        <source>Connecting to %1</source>
        <translation>Conectando con %1</translation>
    </message>
    <message>
        <source>The server didn&apos;t respond. Check its address, your network or VPN, and whether it&apos;s running.</source>
        <translation>El servidor no respondió. Comprueba su dirección, tu red o VPN, y si está en marcha.</translation>
    </message>
    <message>
        <source>Trust and Continue</source>
        <translation>Confiar y continuar</translation>
    </message>
    <message>
        <source>Copy Line</source>
        <translation>Copiar línea</translation>
    </message>
</context>
<context>
    <name>CheckingLabel</name>
    <message>
        <source>Checking for changes…</source>
        <translation>Buscando cambios…</translation>
    </message>
</context>
<context>
    <name>ClaudeLogin</name>
    <message>
        <source>Claude Code uses an API key, which has no subscription limits.</source>
        <translation>Claude Code usa una clave de API, que no tiene límites de suscripción.</translation>
    </message>
    <message>
        <source>Pivra may not read Claude Code&apos;s login. Turn usage on again and allow access when your keyring asks.</source>
        <translation>Pivra no puede leer el inicio de sesión de Claude Code. Vuelve a activar el uso y permite el acceso cuando tu llavero lo pida.</translation>
    </message>
    <message>
        <source>Claude Code&apos;s login expired. Using Claude Code renews it.</source>
        <translation>El inicio de sesión de Claude Code ha caducado. Al usar Claude Code se renueva.</translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t logged in on this computer.</source>
        <translation>Claude Code no tiene la sesión iniciada en este ordenador.</translation>
    </message>
    <message>
        <source>Claude Code&apos;s stored login holds characters Pivra can&apos;t send. Log in to Claude Code again.</source>
        <translation>El inicio de sesión guardado de Claude Code contiene caracteres que Pivra no puede enviar. Vuelve a iniciar sesión en Claude Code.</translation>
    </message>
</context>
<context>
    <name>ClaudeUsage</name>
    <message>
        <source>Couldn&apos;t reach Anthropic.</source>
        <translation>No se pudo contactar con Anthropic.</translation>
    </message>
    <message>
        <source>Anthropic&apos;s answer has changed; usage can&apos;t be shown.</source>
        <translation>La respuesta de Anthropic ha cambiado; no se puede mostrar el uso.</translation>
    </message>
    <message>
        <source>Anthropic didn&apos;t return usage.</source>
        <translation>Anthropic no ha devuelto el uso.</translation>
    </message>
    <message>
        <source>Anthropic didn&apos;t answer in time.</source>
        <translation>Anthropic no ha respondido a tiempo.</translation>
    </message>
</context>
<context>
    <name>CodexUsage</name>
    <message>
        <source>Codex hasn&apos;t reported its limits yet.</source>
        <translation>Codex aún no ha informado de sus límites.</translation>
    </message>
</context>
<context>
    <name>CommandLineSettingsPane</name>
    <message>
        <source>Command Line</source>
        <translation>Línea de comandos</translation>
    </message>
    <message>
        <source>Command line tool</source>
        <translation>Herramienta de línea de comandos</translation>
    </message>
    <message>
        <source>The symlink points into the Pivra app folder. Moving or deleting Pivra requires repairing the link.</source>
        <translation>El enlace simbólico apunta a la carpeta de la app Pivra. Si mueves o eliminas Pivra, habrá que reparar el enlace.</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Instalación</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Existing destination</source>
        <translation type="vanished">Destino existente</translation>
    </message>
    <message>
        <source>Pivra will not replace this file. Move it manually before installing.</source>
        <translation>Pivra no reemplazará este archivo. Muévelo tú antes de instalar.</translation>
    </message>
    <message>
        <source>Manual installation</source>
        <translation>Instalación manual</translation>
    </message>
    <message>
        <source>This command creates a missing link and refuses to overwrite an existing file. Use Repair Symlink above for a previous Pivra link.</source>
        <translation>Este comando crea un enlace que falta y se niega a sobrescribir un archivo existente. Para un enlace anterior de Pivra, usa «Reparar enlace simbólico» arriba.</translation>
    </message>
    <message>
        <source>Copy Installation Command</source>
        <translation>Copiar el comando de instalación</translation>
    </message>
    <message>
        <source>Shell PATH</source>
        <translation>PATH de la shell</translation>
    </message>
    <message>
        <source>Add this line to your shell configuration, then open a new terminal window.</source>
        <translation>Añade esta línea a la configuración de tu shell y abre una ventana de terminal nueva.</translation>
    </message>
    <message>
        <source>Add ~/.local/bin to your shell’s PATH to run pivra from any directory.</source>
        <translation>Añade ~/.local/bin al PATH de tu shell para ejecutar pivra desde cualquier carpeta.</translation>
    </message>
    <message>
        <source>PATH line</source>
        <translation type="vanished">Línea de PATH</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Falta</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Instalado</translation>
    </message>
    <message>
        <source>Different executable</source>
        <translation>Otro ejecutable</translation>
    </message>
    <message>
        <source>Existing destination: %1</source>
        <translation>Destino existente: %1</translation>
    </message>
    <message>
        <source>Install Symlink</source>
        <translation>Instalar enlace simbólico</translation>
    </message>
    <message>
        <source>Repair Symlink</source>
        <translation>Reparar enlace simbólico</translation>
    </message>
</context>
<context>
    <name>CommentComposer</name>
    <message>
        <source>Comment</source>
        <translation>Comentario</translation>
    </message>
    <message>
        <source>Comment %1 for the agent</source>
        <translation>Comentar %1 para el agente</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Add Comment</source>
        <translation>Añadir comentario</translation>
    </message>
    <message>
        <source>Its line changed: pick a line again to add this comment</source>
        <translation>Su línea ha cambiado: elija de nuevo una línea para añadir este comentario</translation>
    </message>
    <message>
        <source>Its lines changed: pick the lines again to add this comment</source>
        <translation>Sus líneas han cambiado: elija de nuevo las líneas para añadir este comentario</translation>
    </message>
</context>
<context>
    <name>CommentNote</name>
    <message>
        <source>Comment</source>
        <translation type="vanished">Comentario</translation>
    </message>
    <message>
        <source>Remove this comment</source>
        <translation>Quitar este comentario</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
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
        <translation>Ocultar terminal</translation>
    </message>
    <message>
        <source>Companion Shell</source>
        <translation>Shell complementaria</translation>
    </message>
</context>
<context>
    <name>ConnectionCheck</name>
    <message>
        <source>Reach server</source>
        <translation>Alcanzar el servidor</translation>
    </message>
    <message>
        <source>Verify server identity</source>
        <translation>Verificar la identidad del servidor</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Check background service</source>
        <translation>Comprobar el servicio en segundo plano</translation>
    </message>
    <message>
        <source>Connect to sessions</source>
        <translation>Conectar con las sesiones</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>Needs attention</source>
        <translation>Requiere atención</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>Not connected yet.</source>
        <translation>Aún no conectado.</translation>
    </message>
</context>
<context>
    <name>ConnectionLabel</name>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Connection failed: %1</source>
        <translation>Falló la conexión: %1</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Detail</source>
        <translation>Detalle</translation>
    </message>
    <message>
        <source>New Session</source>
        <translation>Nueva sesión</translation>
    </message>
    <message>
        <source>Select a session</source>
        <translation>Selecciona una sesión</translation>
    </message>
    <message>
        <source>Pick a session in the sidebar, or start a new one.</source>
        <translation>Elige una sesión en la barra lateral o crea una nueva.</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nueva sesión…</translation>
    </message>
    <message>
        <source>Pivra</source>
        <translation>Pivra</translation>
    </message>
    <message>
        <source>Branch %1 and its commits stay.</source>
        <translation>La rama %1 y sus commits se conservan.</translation>
    </message>
    <message>
        <source>Its branch and commits stay.</source>
        <translation>Su rama y sus commits se conservan.</translation>
    </message>
    <message>
        <source>The worktree at %1 has uncommitted changes or new files, which deleting it throws away. %2</source>
        <translation>El worktree en %1 tiene cambios sin confirmar o archivos nuevos, que se perderán al eliminarlo. %2</translation>
    </message>
    <message>
        <source>Its worktree at %1 can be deleted too. %2</source>
        <translation>También se puede eliminar su worktree en %1. %2</translation>
    </message>
    <message>
        <source>Delete Worktree Anyway</source>
        <translation>Eliminar worktree de todos modos</translation>
    </message>
    <message>
        <source>Remove Session and Worktree</source>
        <translation>Quitar sesión y worktree</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>¿Quitar %1?</translation>
    </message>
    <message>
        <source>Remove Session Only</source>
        <translation>Quitar solo la sesión</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the session</source>
        <translation>No se pudo quitar la sesión</translation>
    </message>
</context>
<context>
    <name>DaemonConnection</name>
    <message>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>El servidor no respondió en %1 segundos.</translation>
    </message>
    <message>
        <source>Couldn&apos;t send the request: the bridge stopped reading it.</source>
        <translation>No se pudo enviar la solicitud: el puente dejó de leerla.</translation>
    </message>
    <message>
        <source>exited with status %1</source>
        <translation>terminó con el estado %1</translation>
    </message>
    <message>
        <source>Connection closed.</source>
        <translation>Conexión cerrada.</translation>
    </message>
    <message>
        <source>pivrad is missing from the app bundle.</source>
        <translation>Falta pivrad en el paquete de la app.</translation>
    </message>
    <message>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>No se puede usar el host SSH «%1»: un host no debe empezar por «-» ni contener espacios o caracteres de control.</translation>
    </message>
</context>
<context>
    <name>DaemonErrorText</name>
    <message>
        <source>“%1” isn&apos;t on the PATH of your login shell. Check that a new terminal window finds it.</source>
        <translation>«%1» no está en el PATH de tu shell de inicio de sesión. Comprueba que una ventana de terminal nueva lo encuentre.</translation>
    </message>
    <message>
        <source>Git isn&apos;t installed on this host.</source>
        <translation>Git no está instalado en este host.</translation>
    </message>
    <message>
        <source>This isn&apos;t a Git repository.</source>
        <translation>Esto no es un repositorio Git.</translation>
    </message>
    <message>
        <source>The change was made but could not be saved.</source>
        <translation>El cambio se hizo, pero no se pudo guardar.</translation>
    </message>
    <message>
        <source>The session is still running.</source>
        <translation>La sesión todavía se está ejecutando.</translation>
    </message>
    <message>
        <source>Another session is still working in this worktree.</source>
        <translation>Otra sesión todavía está trabajando en este worktree.</translation>
    </message>
    <message>
        <source>Sessions are still running in this task.</source>
        <translation>Todavía hay sesiones ejecutándose en esta tarea.</translation>
    </message>
    <message>
        <source>The task has uncommitted changes. Confirm to throw them away.</source>
        <translation>La tarea tiene cambios sin confirmar. Confirma para descartarlos.</translation>
    </message>
    <message>
        <source>The worktree has uncommitted changes.</source>
        <translation>El worktree tiene cambios sin confirmar.</translation>
    </message>
    <message>
        <source>The branch name is empty.</source>
        <translation>El nombre de la rama está vacío.</translation>
    </message>
    <message>
        <source>Use a folder name without slashes.</source>
        <translation>Usa un nombre de carpeta sin barras.</translation>
    </message>
    <message>
        <source>This user can&apos;t create folders in %1.</source>
        <translation>Este usuario no puede crear carpetas en %1.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t exist.</source>
        <translation>%1 no existe.</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>El archivo es demasiado grande.</translation>
    </message>
    <message>
        <source>This session no longer exists.</source>
        <translation>Esta sesión ya no existe.</translation>
    </message>
    <message>
        <source>The background service didn&apos;t finish in time.</source>
        <translation>El servicio en segundo plano no terminó a tiempo.</translation>
    </message>
    <message>
        <source>The background service on this host is too old for this. Update it.</source>
        <translation>El servicio en segundo plano de este host es demasiado antiguo para esto. Actualízalo.</translation>
    </message>
    <message>
        <source>The background service didn&apos;t come up on %1.</source>
        <translation>El servicio en segundo plano no arrancó en %1.</translation>
    </message>
    <message>
        <source>A file that is not a socket stands at %1.</source>
        <translation>En %1 hay un archivo que no es un socket.</translation>
    </message>
    <message>
        <source>Another pivrad (process %1) serves the sessions saved in %2, but not on %3.</source>
        <translation>Otro pivrad (proceso %1) atiende las sesiones guardadas en %2, pero no en %3.</translation>
    </message>
</context>
<context>
    <name>DaemonRestartPrompt</name>
    <message>
        <source>These sessions will end: %1</source>
        <translation>Estas sesiones terminarán: %1</translation>
    </message>
    <message>
        <source>Restart Daemon</source>
        <translation>Reiniciar daemon</translation>
    </message>
    <message numerus="yes">
        <source>Restart and end %n session(s)</source>
        <translation>
            <numerusform>Reiniciar y terminar %n sesión</numerusform>
            <numerusform>Reiniciar y terminar %n sesiones</numerusform>
        </translation>
    </message>
    <message>
        <source>Restart the daemon with the new version?</source>
        <translation>¿Reiniciar el daemon con la nueva versión?</translation>
    </message>
    <message>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation>El pivrad %1 en ejecución es más reciente que el %2 de esta app.</translation>
    </message>
    <message>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation>pivrad %1 sigue en ejecución desde antes de la actualización; esta app trae %2.</translation>
    </message>
    <message>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation>Claude Code, Codex, Gemini CLI y opencode continúan sus conversaciones tras el reinicio; las shells conservan su salida.</translation>
    </message>
    <message>
        <source>Update pivra on %1 to %2?</source>
        <translation>¿Actualizar pivra en %1 a %2?</translation>
    </message>
    <message>
        <source>Update and Restart Daemon</source>
        <translation>Actualizar y reiniciar daemon</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2.</source>
        <translation>%1 ejecuta pivrad %2.</translation>
    </message>
    <message>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation>Pivra copia pivrad y la herramienta de línea de comandos pivra en ~/.local/bin de %1 por SSH. No necesita acceso root.</translation>
    </message>
    <message>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation>El daemon se reinicia: Claude Code, Codex, Gemini CLI y opencode continúan sus conversaciones; las shells conservan su salida.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
</context>
<context>
    <name>DiffFileListModel</name>
    <message>
        <source>Some diffs are too large to show.</source>
        <translation>Algunas diferencias son demasiado grandes para mostrarlas.</translation>
    </message>
</context>
<context>
    <name>DiffFileMenu</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar ruta</translation>
    </message>
</context>
<context>
    <name>DoctorRun</name>
    <message>
        <source>All checks passed</source>
        <translation>Todas las comprobaciones superadas</translation>
    </message>
    <message>
        <source>1 issue needs attention</source>
        <translation>1 problema requiere atención</translation>
    </message>
    <message>
        <source>%1 issues need attention</source>
        <translation>%1 problemas requieren atención</translation>
    </message>
    <message>
        <source>The server is no longer in the list.</source>
        <translation>El servidor ya no está en la lista.</translation>
    </message>
</context>
<context>
    <name>DoctorView</name>
    <message>
        <source>Doctor – %1</source>
        <translation>Doctor – %1</translation>
    </message>
    <message>
        <source>Doctor</source>
        <translation>Doctor</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Copiar informe</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>checked %1</source>
        <translation>comprobado a las %1</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Run Again</source>
        <translation>Volver a ejecutar</translation>
    </message>
    <message>
        <source>Showing results from the previous run.</source>
        <translation>Se muestran los resultados de la ejecución anterior.</translation>
    </message>
    <message>
        <source>Passed checks (%1)</source>
        <translation>Comprobaciones superadas (%1)</translation>
    </message>
    <message>
        <source>Running checks…</source>
        <translation>Ejecutando comprobaciones…</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Comprobaciones</translation>
    </message>
</context>
<context>
    <name>DropFolder</name>
    <message>
        <source>Could not create %1: %2</source>
        <translation>No se pudo crear %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder of its own; it was not used.</source>
        <translation>%1 no es una carpeta propia; no se ha usado.</translation>
    </message>
    <message>
        <source>%1 belongs to another user; it was not used.</source>
        <translation>%1 pertenece a otro usuario; no se ha usado.</translation>
    </message>
    <message>
        <source>Could not protect %1: %2</source>
        <translation>No se pudo proteger %1: %2</translation>
    </message>
    <message>
        <source>There is no private folder for dropped files.</source>
        <translation>No hay ninguna carpeta privada para los archivos soltados.</translation>
    </message>
    <message>
        <source>Could not create a folder in %1.</source>
        <translation>No se pudo crear una carpeta en %1.</translation>
    </message>
</context>
<context>
    <name>DropTransfer</name>
    <message>
        <source>Could not copy %1: %2</source>
        <translation>No se pudo copiar %1: %2</translation>
    </message>
    <message>
        <source>the folder was not created</source>
        <translation>no se creó la carpeta</translation>
    </message>
    <message>
        <source>Not connected to %1. Try again after it reconnects.</source>
        <translation>No hay conexión con %1. Vuelve a intentarlo cuando se reconecte.</translation>
    </message>
    <message>
        <source>Could not transfer the file: %1</source>
        <translation>No se pudo transferir el archivo: %1</translation>
    </message>
    <message>
        <source>Folders can&apos;t be sent to a remote session (%1).</source>
        <translation>No se pueden enviar carpetas a una sesión remota (%1).</translation>
    </message>
</context>
<context>
    <name>EmptyHostRow</name>
    <message>
        <source>Drag sessions here</source>
        <translation>Arrastra sesiones aquí</translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation>Aún no hay sesiones</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nueva sesión…</translation>
    </message>
</context>
<context>
    <name>FeedbackBar</name>
    <message>
        <source>Review Comments</source>
        <translation>Comentarios de revisión</translation>
    </message>
    <message>
        <source>Show the comments</source>
        <translation>Mostrar los comentarios</translation>
    </message>
    <message>
        <source>Send Error</source>
        <translation>Error de envío</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Enviado</translation>
    </message>
    <message>
        <source>Send to Agent</source>
        <translation>Enviar al agente</translation>
    </message>
    <message>
        <source>1 comment on 1 file</source>
        <translation>1 comentario en 1 archivo</translation>
    </message>
    <message numerus="yes">
        <source>%n comments on 1 file</source>
        <translation>
            <numerusform>%n comentario en 1 archivo</numerusform>
            <numerusform>%n comentarios en 1 archivo</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n comments on %1 files</source>
        <translation>
            <numerusform>%n comentario en %1 archivos</numerusform>
            <numerusform>%n comentarios en %1 archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Sent to %1</source>
        <translation>Enviado a %1</translation>
    </message>
    <message>
        <source>The session has ended</source>
        <translation>La sesión ha terminado</translation>
    </message>
    <message>
        <source>Type the comments into %1 as one prompt and send it</source>
        <translation>Escribir los comentarios en %1 como una sola instrucción y enviarla</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Discard All</source>
        <translation>Descartar todos</translation>
    </message>
    <message>
        <source>Copy Comments</source>
        <translation>Copiar comentarios</translation>
    </message>
    <message>
        <source>Put the comments on the clipboard as one prompt</source>
        <translation>Copiar los comentarios al portapapeles como una sola instrucción</translation>
    </message>
    <message>
        <source>Comments copied</source>
        <translation>Comentarios copiados</translation>
    </message>
    <message>
        <source>Comment removed</source>
        <translation>Comentario eliminado</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>Code</source>
        <extracomment>Kind of changed file</extracomment>
        <translation>Código</translation>
    </message>
    <message>
        <source>Tests</source>
        <translation>Pruebas</translation>
    </message>
    <message>
        <source>Dependencies</source>
        <translation>Dependencias</translation>
    </message>
    <message>
        <source>Build &amp; CI</source>
        <translation>Compilación e CI</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Documentación</translation>
    </message>
    <message>
        <source>Assets</source>
        <translation>Recursos</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otros</translation>
    </message>
</context>
<context>
    <name>FilePage</name>
    <message>
        <source>File Page</source>
        <translation>Página del archivo</translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="vanished">Ruta</translation>
    </message>
    <message>
        <source>Changed since you viewed it</source>
        <translation>Ha cambiado desde que lo revisaste</translation>
    </message>
    <message>
        <source>Viewed</source>
        <translation>Revisado</translation>
    </message>
    <message>
        <source>Mark as viewed and go to the next file</source>
        <translation>Marcar como revisado e ir al siguiente archivo</translation>
    </message>
</context>
<context>
    <name>FileRow</name>
    <message>
        <source>Modified</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Añadido</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Eliminado</translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation>Renombrado</translation>
    </message>
    <message>
        <source>New, not yet added to git</source>
        <translation>Nuevo, aún no añadido a git</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>desde %1</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>carpeta</translation>
    </message>
    <message>
        <source>binary</source>
        <translation>binario</translation>
    </message>
    <message>
        <source>cut</source>
        <translation>recortado</translation>
    </message>
    <message>
        <source>not shown</source>
        <translation>no se muestra</translation>
    </message>
    <message>
        <source>Too large to show in full: the patch shows %1 of %2 lines</source>
        <translation>Demasiado grande para mostrarlo completo: el parche muestra %1 de %2 líneas</translation>
    </message>
    <message>
        <source>Too large to show</source>
        <translation>Demasiado grande para mostrarlo</translation>
    </message>
    <message>
        <source>Too large to show: %1 lines</source>
        <translation>Demasiado grande para mostrarlo: %1 líneas</translation>
    </message>
</context>
<context>
    <name>FinishTaskForm</name>
    <message>
        <source>Finish %1</source>
        <translation>Terminar %1</translation>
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
        <translation>Esta tarea aún no tiene commits.</translation>
    </message>
    <message>
        <source>This task has 1 commit that isn&apos;t in %1 yet.</source>
        <translation>Esta tarea tiene 1 commit que aún no está en %1.</translation>
    </message>
    <message>
        <source>This task has %1 commits that aren&apos;t in %2 yet.</source>
        <translation>Esta tarea tiene %1 commits que aún no están en %2.</translation>
    </message>
    <message>
        <source>There are also uncommitted changes, which are committed along with the task.</source>
        <translation>También hay cambios sin confirmar, que se confirman junto con la tarea.</translation>
    </message>
    <message>
        <source>%1 has moved on by 1 commit since the task started.</source>
        <translation>%1 ha avanzado 1 commit desde que empezó la tarea.</translation>
    </message>
    <message>
        <source>%1 has moved on by %2 commits since the task started.</source>
        <translation>%1 ha avanzado %2 commits desde que empezó la tarea.</translation>
    </message>
    <message>
        <source>The session %1 is still running and will be closed.</source>
        <translation>La sesión %1 sigue en ejecución y se cerrará.</translation>
    </message>
    <message>
        <source>%1 sessions are still running and will be closed.</source>
        <translation>%1 sesiones siguen en ejecución y se cerrarán.</translation>
    </message>
    <message>
        <source>Merge into %1</source>
        <translation>Fusionar en %1</translation>
    </message>
    <message>
        <source>Brings the task into %1, up to date with the server, pushes %1 and removes the task.</source>
        <translation>Lleva la tarea a %1, actualizada con el servidor, sube %1 y elimina la tarea.</translation>
    </message>
    <message>
        <source>Nothing to merge yet – the task has no commits.</source>
        <translation>Aún no hay nada que fusionar: la tarea no tiene commits.</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Abrir solicitud de fusión</translation>
    </message>
    <message>
        <source>Pushes the task and opens a merge request into %1. The task stays open for review fixes.</source>
        <translation>Sube la tarea y abre una solicitud de fusión en %1. La tarea sigue abierta para las correcciones de la revisión.</translation>
    </message>
    <message>
        <source>Nothing to review yet – the task has no commits.</source>
        <translation>Aún no hay nada que revisar: la tarea no tiene commits.</translation>
    </message>
    <message>
        <source>Set Aside</source>
        <translation>Dejar a un lado</translation>
    </message>
    <message>
        <source>Pushes the task&apos;s branch and removes the task. To continue, start a new task named %1.</source>
        <translation>Sube la rama de la tarea y elimina la tarea. Para continuar, inicia una nueva tarea llamada %1.</translation>
    </message>
    <message>
        <source>Nothing to keep – the task has no commits.</source>
        <translation>No hay nada que guardar: la tarea no tiene commits.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Eliminar tarea</translation>
    </message>
    <message>
        <source>Removes the task and its %1.</source>
        <translation>Elimina la tarea y sus %1.</translation>
    </message>
    <message>
        <source>Removes the task. Nothing was committed, so nothing is lost.</source>
        <translation>Elimina la tarea. No se confirmó nada, así que no se pierde nada.</translation>
    </message>
    <message>
        <source>Throw away the uncommitted changes first.</source>
        <translation>Descarta primero los cambios sin confirmar.</translation>
    </message>
    <message>
        <source>Delete %1 and its %2?</source>
        <translation>¿Eliminar %1 y sus %2?</translation>
    </message>
    <message>
        <source>The commits are pushed. There is no glab or gh on the server to open the merge request; open it on the forge&apos;s website.</source>
        <translation>Los commits se han subido. No hay glab ni gh en el servidor para abrir la solicitud de fusión; ábrela en la web de la forja.</translation>
    </message>
    <message>
        <source>Checking where the task stands…</source>
        <translation>Comprobando en qué punto está la tarea…</translation>
    </message>
    <message>
        <source>Couldn&apos;t check where the task stands: %1</source>
        <translation>No se pudo comprobar en qué punto está la tarea: %1</translation>
    </message>
    <message>
        <source>This task is no longer there; it was finished or removed elsewhere.</source>
        <translation>Esta tarea ya no existe; se terminó o se eliminó en otro lugar.</translation>
    </message>
    <message>
        <source>The task changed before it could be finished, so nothing was done. Look at where it stands now and choose again.</source>
        <translation>La tarea cambió antes de que pudiera terminarse, así que no se hizo nada. Revisa en qué punto está ahora y vuelve a elegir.</translation>
    </message>
</context>
<context>
    <name>FinishTaskSheet</name>
    <message>
        <source>The merge request is open. The task stays until it is merged; come back here then.</source>
        <translation>La solicitud de fusión está abierta. La tarea se mantiene hasta que se fusione; vuelve aquí entonces.</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Abrir solicitud de fusión</translation>
    </message>
    <message>
        <source>Throw away the uncommitted changes instead of committing them</source>
        <translation>Descartar los cambios sin confirmar en lugar de confirmarlos</translation>
    </message>
    <message>
        <source>The commits exist only in this task and can&apos;t be brought back from Pivra.</source>
        <translation>Los commits solo existen en esta tarea y no se pueden recuperar desde Pivra.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Eliminar tarea</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>FolderBrowser</name>
    <message>
        <source>The background service on this computer is from before the last update and can&apos;t list folders yet. After a restart, agents continue their conversations; shells start fresh and keep their output.</source>
        <translation>El servicio en segundo plano de este ordenador es anterior a la última actualización y aún no puede listar carpetas. Tras reiniciarlo, los agentes continúan sus conversaciones; las shells empiezan de nuevo y conservan su salida.</translation>
    </message>
    <message>
        <source>%1 runs an older Pivra background service that can&apos;t list folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation>%1 ejecuta un servicio en segundo plano de Pivra más antiguo que aún no puede listar carpetas. Se reinicia tras la actualización: los agentes continúan sus conversaciones; las shells empiezan de nuevo y conservan su salida.</translation>
    </message>
    <message>
        <source>%1 runs an older Pivra background service that can&apos;t create folders yet. It restarts after the update: agents continue their conversations, shells start fresh and keep their output.</source>
        <translation>%1 ejecuta un servicio en segundo plano de Pivra más antiguo que aún no puede crear carpetas. Se reinicia tras la actualización: los agentes continúan sus conversaciones; las shells empiezan de nuevo y conservan su salida.</translation>
    </message>
    <message numerus="yes">
        <source>%n folders</source>
        <translation>
            <numerusform>%n carpeta</numerusform>
            <numerusform>%n carpetas</numerusform>
        </translation>
    </message>
    <message>
        <source>Showing the first 2,000</source>
        <translation>Se muestran las primeras 2000</translation>
    </message>
    <message>
        <source>Choose takes %1</source>
        <translation>Elegir usa %1</translation>
    </message>
    <message>
        <source>Restarting…</source>
        <translation>Reiniciando…</translation>
    </message>
    <message>
        <source>Restart Background Service</source>
        <translation>Reiniciar servicio en segundo plano</translation>
    </message>
    <message>
        <source>Updating…</source>
        <translation>Actualizando…</translation>
    </message>
    <message>
        <source>Update Pivra on %1</source>
        <translation>Actualizar Pivra en %1</translation>
    </message>
    <message>
        <source>Pivra Update Required</source>
        <translation>Es necesario actualizar Pivra</translation>
    </message>
    <message>
        <source>Can&apos;t Open Folder</source>
        <translation>No se puede abrir la carpeta</translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <source>1 file</source>
        <translation>1 archivo</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 archivos</translation>
    </message>
</context>
<context>
    <name>FolderListing</name>
    <message>
        <source>New folder</source>
        <translation>Carpeta nueva</translation>
    </message>
    <message>
        <source>Files in the folder</source>
        <translation>Archivos de la carpeta</translation>
    </message>
    <message>
        <source>Git doesn&apos;t track anything in %1 yet, so it shows the folder as one entry. Add it to .gitignore if it shouldn&apos;t be committed.</source>
        <translation>Git aún no sigue nada en %1, así que muestra la carpeta como una sola entrada. Añádela a .gitignore si no debe confirmarse.</translation>
    </message>
    <message>
        <source>It holds no files.</source>
        <translation>No contiene archivos.</translation>
    </message>
    <message>
        <source>It holds %1.</source>
        <translation>Contiene %1.</translation>
    </message>
    <message>
        <source>The first %1 are listed.</source>
        <translation>Se muestran los primeros %1.</translation>
    </message>
</context>
<context>
    <name>FolderPicker</name>
    <message>
        <source>Choose a Folder</source>
        <translation>Elegir una carpeta</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>On %1</source>
        <translation>En %1</translation>
    </message>
    <message>
        <source>Enclosing Folder</source>
        <translation>Carpeta superior</translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation>Carpeta de inicio</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Loading folders…</source>
        <translation>Cargando carpetas…</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Problem message</source>
        <translation>Mensaje del problema</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>No folders here</source>
        <translation>No hay carpetas aquí</translation>
    </message>
    <message>
        <source>Create a folder to get started.</source>
        <translation>Crea una carpeta para empezar.</translation>
    </message>
    <message>
        <source>New Folder…</source>
        <translation>Nueva carpeta…</translation>
    </message>
    <message>
        <source>Show hidden folders</source>
        <translation>Mostrar carpetas ocultas</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Git repository</source>
        <translation>Repositorio git</translation>
    </message>
</context>
<context>
    <name>GeneralSettingsPane</name>
    <message>
        <source>General Settings</source>
        <translation>Ajustes generales</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Pivra switches the language when it restarts. Your sessions keep running.</source>
        <translation>Pivra cambia de idioma al reiniciarse. Tus sesiones siguen en marcha.</translation>
    </message>
    <message>
        <source>Restart Pivra</source>
        <translation>Reiniciar Pivra</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Espacio de trabajo</translation>
    </message>
    <message>
        <source>Defaults apply to new sessions. Remote servers use their own recent directories.</source>
        <translation>Los valores predeterminados se aplican a las sesiones nuevas. Los servidores remotos usan sus propias carpetas recientes.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Default agent</source>
        <translation>Agente predeterminado</translation>
    </message>
    <message>
        <source>Default local directory</source>
        <translation>Carpeta local predeterminada</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Explorar…</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Avisos</translation>
    </message>
    <message>
        <source>Needs input and done are detected from the screen. A session counts as done after at least 3 seconds of work, until you open it. You aren&apos;t notified about the session you&apos;re looking at. The launcher count includes sessions on connected hosts only.</source>
        <translation>«Necesita tu respuesta» y «terminada» se detectan en la pantalla. Una sesión cuenta como terminada tras al menos 3 segundos de trabajo, hasta que la abras. No recibes avisos de la sesión que estás viendo. El contador del lanzador solo incluye sesiones de hosts conectados.</translation>
    </message>
    <message>
        <source>Notify when a session needs input</source>
        <translation>Avisar cuando una sesión necesite tu respuesta</translation>
    </message>
    <message>
        <source>Notify when a session is done</source>
        <translation>Avisar cuando una sesión termine</translation>
    </message>
    <message>
        <source>Summarize the answer in the notification</source>
        <translation>Resumir la respuesta en el aviso</translation>
    </message>
    <message>
        <source>Notification authorization</source>
        <translation>Permiso de avisos</translation>
    </message>
    <message>
        <source>Show count of sessions waiting for you on the launcher icon</source>
        <translation>Mostrar en el icono del lanzador cuántas sesiones te esperan</translation>
    </message>
    <message>
        <source>Local Model</source>
        <translation>Modelo local</translation>
    </message>
    <message>
        <source>Summaries and assessments come from a model server on this computer that speaks the OpenAI-compatible API. Without a model name, Pivra uses the first model the server lists.</source>
        <translation>Los resúmenes y las valoraciones los hace un servidor de modelos en este ordenador con la API compatible con OpenAI. Sin nombre de modelo, Pivra usa el primero que liste el servidor.</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Dirección del servidor</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>First model the server lists</source>
        <translation>Primer modelo que liste el servidor</translation>
    </message>
    <message>
        <source>Local model status</source>
        <translation type="vanished">Estado del modelo local</translation>
    </message>
    <message>
        <source>Your local model sums up the agent&apos;s answer in one sentence, on this computer.</source>
        <translation>Tu modelo local resume la respuesta del agente en una frase, en este ordenador.</translation>
    </message>
    <message>
        <source>The local model is ready.</source>
        <translation>El modelo local está listo.</translation>
    </message>
    <message>
        <source>No notification service</source>
        <translation>No hay servicio de avisos</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitidos</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>This Computer</source>
        <translation>Este ordenador</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>The network changed while connecting.</source>
        <translation>La red cambió durante la conexión.</translation>
    </message>
    <message>
        <source>Not connected to %1.</source>
        <translation>No conectado a %1.</translation>
    </message>
    <message numerus="yes">
        <source>The background service stopped unexpectedly %n time(s) in the last %1 minutes. Its log is %2.</source>
        <translation>
            <numerusform>El servicio en segundo plano se detuvo inesperadamente %n vez en los últimos %1 minutos. Su registro está en %2.</numerusform>
            <numerusform>El servicio en segundo plano se detuvo inesperadamente %n veces en los últimos %1 minutos. Su registro está en %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HostHeader</name>
    <message>
        <source>Trust Server…</source>
        <translation>Confiar en el servidor…</translation>
    </message>
    <message>
        <source>Install pivra…</source>
        <translation>Instalar pivra…</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Restart Daemon</source>
        <translation>Reiniciar daemon</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Restart in Login Session</source>
        <translation>Reiniciar en la sesión de usuario</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Open Doctor</source>
        <translation>Abrir Doctor</translation>
    </message>
    <message>
        <source>Claude Code, Codex, Gemini CLI and opencode continue their conversations after the restart, shells keep their output.</source>
        <translation>Claude Code, Codex, Gemini CLI y opencode continúan sus conversaciones tras el reinicio; las shells conservan su salida.</translation>
    </message>
    <message>
        <source>Installing pivra…</source>
        <translation>Instalando pivra…</translation>
    </message>
    <message>
        <source>ssh doesn&apos;t trust %1&apos;s key yet.</source>
        <translation>ssh aún no confía en la clave de %1.</translation>
    </message>
    <message>
        <source>pivrad isn&apos;t installed on %1.</source>
        <translation>pivrad no está instalado en %1.</translation>
    </message>
    <message>
        <source>pivrad %1 is running; this app has %2. Click to restart it.</source>
        <translation>Se está ejecutando pivrad %1; esta app tiene %2. Haz clic para reiniciarlo.</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2; this app has %3. Click to update.</source>
        <translation>%1 ejecuta pivrad %2; esta app tiene %3. Haz clic para actualizar.</translation>
    </message>
    <message>
        <source>The daemon runs outside your login session, so agents may not reach the keychain.</source>
        <translation>El daemon se ejecuta fuera de tu sesión de usuario, así que puede que los agentes no accedan al llavero.</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>Sin conexión: %1</translation>
    </message>
    <message>
        <source>Click to retry.</source>
        <translation>Haz clic para reintentar.</translation>
    </message>
    <message>
        <source>Update pivra on %1 to %2?</source>
        <translation>¿Actualizar pivra en %1 a %2?</translation>
    </message>
    <message>
        <source>Install pivra on %1?</source>
        <translation>¿Instalar pivra en %1?</translation>
    </message>
    <message>
        <source>Pivra copies pivrad and the pivra command line tool into ~/.local/bin on %1 over SSH. It needs no root access.</source>
        <translation>Pivra copia pivrad y la herramienta de línea de comandos pivra en ~/.local/bin de %1 por SSH. No necesita acceso root.</translation>
    </message>
    <message>
        <source>%1 runs pivrad %2.</source>
        <translation>%1 ejecuta pivrad %2.</translation>
    </message>
    <message>
        <source>The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their conversations, shells keep their output.</source>
        <translation>El daemon se reinicia: Claude Code, Codex, Gemini CLI y opencode continúan sus conversaciones; las shells conservan su salida.</translation>
    </message>
    <message>
        <source>Update and Restart Daemon</source>
        <translation>Actualizar y reiniciar daemon</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>Restart the daemon with the new version?</source>
        <translation>¿Reiniciar el daemon con la nueva versión?</translation>
    </message>
    <message>
        <source>The running pivrad %1 is newer than this app&apos;s %2.</source>
        <translation>El pivrad %1 en ejecución es más reciente que el %2 de esta app.</translation>
    </message>
    <message>
        <source>pivrad %1 is still running from before the update; this app brought %2.</source>
        <translation>pivrad %1 sigue en ejecución desde antes de la actualización; esta app trae %2.</translation>
    </message>
    <message>
        <source>Restart the daemon in your login session?</source>
        <translation>¿Reiniciar el daemon en tu sesión de usuario?</translation>
    </message>
    <message>
        <source>It was started outside your login session (probably over SSH), so agents can&apos;t reliably read their credentials from the keychain.</source>
        <translation>Se inició fuera de tu sesión de usuario (probablemente por SSH), así que los agentes no pueden leer sus credenciales del llavero de forma fiable.</translation>
    </message>
    <message>
        <source>Couldn&apos;t install pivra on %1</source>
        <translation>No se pudo instalar pivra en %1</translation>
    </message>
</context>
<context>
    <name>HostKeyPanel</name>
    <message>
        <source>Check that the server&apos;s key matches before you trust it, for example with whoever runs the server.</source>
        <translation>Comprueba que la clave del servidor coincide antes de confiar en ella, por ejemplo con quien administra el servidor.</translation>
    </message>
    <message>
        <source>Fingerprints</source>
        <translation>Huellas digitales</translation>
    </message>
    <message>
        <source>That happens when a server is reinstalled, but it can also mean someone is intercepting the connection. Pivra doesn&apos;t accept it. If you know why the key changed, remove the old one in a terminal and connect again:</source>
        <translation>Ocurre cuando se reinstala un servidor, pero también puede significar que alguien está interceptando la conexión. Pivra no la acepta. Si sabes por qué cambió la clave, elimina la antigua en una terminal y vuelve a conectarte:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Asking %1 for its key…</source>
        <translation>Pidiendo su clave a %1…</translation>
    </message>
    <message>
        <source>This computer hasn&apos;t connected to %1 before.</source>
        <translation>Este ordenador no se ha conectado antes a %1.</translation>
    </message>
    <message>
        <source>%1 shows a different key than last time.</source>
        <translation>%1 muestra una clave distinta de la última vez.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
</context>
<context>
    <name>HostKeyReview</name>
    <message>
        <source>The server is no longer in the list.</source>
        <translation>El servidor ya no está en la lista.</translation>
    </message>
</context>
<context>
    <name>HostKeySheet</name>
    <message>
        <source>Trust %1</source>
        <translation>Confiar en %1</translation>
    </message>
    <message>
        <source>Trust and Connect</source>
        <translation>Confiar y conectar</translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <source>Couldn&apos;t run %1.</source>
        <translation>No se pudo ejecutar %1.</translation>
    </message>
    <message>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 no respondió en el puerto %2.</translation>
    </message>
    <message>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh no guardó la clave del servidor.</translation>
    </message>
    <message>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>El servidor mostró otra clave al conectar y no se pudo quitar de %1.</translation>
    </message>
    <message>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>El servidor mostró otra clave al conectar. No se confió en nada.</translation>
    </message>
</context>
<context>
    <name>IconPickerSheet</name>
    <message>
        <source>Choose Icon</source>
        <translation>Elegir icono</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Search symbols and logos, e.g. %1 or %2</source>
        <translation>Buscar símbolos y logotipos, p. ej., %1 o %2</translation>
    </message>
    <message>
        <source>Logos are looked up on Wikidata and loaded from the products&apos; websites.</source>
        <translation>Los logotipos se buscan en Wikidata y se cargan desde los sitios web de los productos.</translation>
    </message>
    <message>
        <source>For all sessions in %1</source>
        <translation>Para todas las sesiones en %1</translation>
    </message>
    <message>
        <source>Logos from the web</source>
        <translation>Logotipos de la web</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Símbolos</translation>
    </message>
    <message>
        <source>Symbols suggested by the language model</source>
        <translation>Símbolos sugeridos por el modelo de lenguaje</translation>
    </message>
    <message>
        <source>Suggest Again</source>
        <translation>Sugerir de nuevo</translation>
    </message>
    <message>
        <source>Looking at the project…</source>
        <translation>Examinando el proyecto…</translation>
    </message>
    <message>
        <source>Suggested symbols</source>
        <translation>Símbolos sugeridos</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Use Default</source>
        <translation>Usar predeterminado</translation>
    </message>
    <message>
        <source>Show the project&apos;s app icon or the agent again</source>
        <translation>Volver a mostrar el icono de la app del proyecto o el agente</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>No icon found on %1.</source>
        <translation>No se encontró ningún icono en %1.</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is not trusted, so no logo was taken from it.</source>
        <translation>El certificado del sitio no es de confianza, así que no se tomó ningún logotipo de él.</translation>
    </message>
    <message>
        <source>No logo found for “%1”. Try the product&apos;s website, like %2.</source>
        <translation>No se encontró ningún logotipo para «%1». Prueba con el sitio web del producto, como %2.</translation>
    </message>
    <message>
        <source>No symbols match “%1”.</source>
        <translation>Ningún símbolo coincide con «%1».</translation>
    </message>
    <message>
        <source>No logos found for this project.</source>
        <translation>No se encontraron logotipos para este proyecto.</translation>
    </message>
    <message>
        <source>%1 You can still search symbols and logos above.</source>
        <translation>%1 Aun así, puedes buscar símbolos y logotipos arriba.</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the logo</source>
        <translation>No se pudo guardar el logotipo</translation>
    </message>
    <message>
        <source>The language model couldn&apos;t make suggestions: %1</source>
        <translation>El modelo de lenguaje no pudo hacer sugerencias: %1</translation>
    </message>
    <message>
        <source>No fitting symbols found. Try the search above.</source>
        <translation>No se encontraron símbolos adecuados. Prueba la búsqueda de arriba.</translation>
    </message>
</context>
<context>
    <name>IconSuggester</name>
    <message>
        <source>The model&apos;s answer was not of the requested form.</source>
        <translation>La respuesta del modelo no tenía la forma solicitada.</translation>
    </message>
    <message>
        <source>No language model answers on this computer. Start a local model server to get suggestions.</source>
        <translation>Ningún modelo de lenguaje responde en este ordenador. Inicia un servidor de modelos local para recibir sugerencias.</translation>
    </message>
    <message>
        <source>The language model is still getting ready. Try again later.</source>
        <translation>El modelo de lenguaje aún se está preparando. Inténtalo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>The language model isn&apos;t available right now.</source>
        <translation>El modelo de lenguaje no está disponible en este momento.</translation>
    </message>
    <message>
        <source>The local model server has no model to use. Install one, or check the model&apos;s name in the settings.</source>
        <translation>El servidor de modelos local no tiene ningún modelo que usar. Instale uno o compruebe el nombre del modelo en la configuración.</translation>
    </message>
</context>
<context>
    <name>ImpactAnalysis</name>
    <message>
        <source>Code changed, tests didn&apos;t</source>
        <translation>El código cambió, las pruebas no</translation>
    </message>
    <message>
        <source>No test was added or changed alongside this file.</source>
        <translation>No se añadió ni cambió ninguna prueba junto a este archivo.</translation>
    </message>
    <message numerus="yes">
        <source>No test was added or changed alongside these %n files.</source>
        <translation>
            <numerusform>No se añadió ni cambió ninguna prueba junto a este %n archivo.</numerusform>
            <numerusform>No se añadió ni cambió ninguna prueba junto a estos %n archivos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Dependencies changed</source>
        <translation>Dependencias cambiadas</translation>
    </message>
    <message>
        <source>Packages were added, removed or constrained differently.</source>
        <translation>Se añadieron, quitaron o restringieron de otra forma paquetes.</translation>
    </message>
    <message>
        <source>Locked versions changed on their own</source>
        <translation>Versiones bloqueadas cambiadas por sí solas</translation>
    </message>
    <message>
        <source>A lockfile changed without its manifest, as after an update command: the code now builds against other versions.</source>
        <translation>Un archivo de bloqueo cambió sin su manifiesto, como tras un comando de actualización: el código ahora se compila con otras versiones.</translation>
    </message>
    <message>
        <source>Permissions or secrets touched</source>
        <translation>Permisos o secretos afectados</translation>
    </message>
    <message>
        <source>Entitlements, app settings, keys or environment files decide what the app may do and what it knows.</source>
        <translation>Los permisos, los ajustes de la app, las claves o los archivos de entorno deciden qué puede hacer la app y qué sabe.</translation>
    </message>
    <message>
        <source>Database migrations</source>
        <translation>Migraciones de base de datos</translation>
    </message>
    <message>
        <source>They change stored data when they run and are hard to take back.</source>
        <translation>Cambian los datos guardados al ejecutarse y son difíciles de deshacer.</translation>
    </message>
    <message>
        <source>A file was deleted</source>
        <translation>Se eliminó un archivo</translation>
    </message>
    <message numerus="yes">
        <source>%n files were deleted</source>
        <translation>
            <numerusform>Se eliminó %n archivo</numerusform>
            <numerusform>Se eliminaron %n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Check that nothing else still uses it.</source>
        <translation>Comprueba que nada más lo siga usando.</translation>
    </message>
    <message>
        <source>Check that nothing else still uses them.</source>
        <translation>Comprueba que nada más los siga usando.</translation>
    </message>
    <message>
        <source>Build or CI changed</source>
        <translation>Compilación o CI cambiada</translation>
    </message>
    <message>
        <source>How the project is built, tested or shipped changes, also for everyone else.</source>
        <translation>Cambia cómo se compila, prueba o publica el proyecto, también para todos los demás.</translation>
    </message>
    <message>
        <source>One large change</source>
        <translation>Un cambio grande</translation>
    </message>
    <message numerus="yes">
        <source>%n large changes</source>
        <translation>
            <numerusform>%n cambio grande</numerusform>
            <numerusform>%n cambios grandes</numerusform>
        </translation>
    </message>
    <message>
        <source>More than %1 lines changed in a file: generated, moved, or worth reading slowly.</source>
        <translation>Más de %1 líneas cambiadas en un archivo: generado, movido o digno de una lectura atenta.</translation>
    </message>
    <message>
        <source>A new folder git doesn&apos;t track</source>
        <translation>Una carpeta nueva que git no sigue</translation>
    </message>
    <message numerus="yes">
        <source>%n new folders git doesn&apos;t track</source>
        <translation>
            <numerusform>%n carpeta nueva que git no sigue</numerusform>
            <numerusform>%n carpetas nuevas que git no sigue</numerusform>
        </translation>
    </message>
    <message>
        <source>Build output or downloads belong in .gitignore; anything else needs adding.</source>
        <translation>Los resultados de compilación o las descargas van en .gitignore; lo demás hay que añadirlo.</translation>
    </message>
    <message>
        <source>Binary files changed</source>
        <translation>Archivos binarios cambiados</translation>
    </message>
    <message>
        <source>Their diff can&apos;t be read here.</source>
        <translation>Su diff no se puede leer aquí.</translation>
    </message>
</context>
<context>
    <name>ImpactOverview</name>
    <message>
        <source>Overview</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Assessment</source>
        <translation>Evaluación</translation>
    </message>
    <message>
        <source>1 file changed</source>
        <translation>1 archivo cambiado</translation>
    </message>
    <message numerus="yes">
        <source>%n files changed</source>
        <translation>
            <numerusform>%n archivo cambiado</numerusform>
            <numerusform>%n archivos cambiados</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing stands out. The files are still worth a look.</source>
        <translation>Nada destaca. Aun así, vale la pena mirar los archivos.</translation>
    </message>
    <message>
        <source>Worth a Look</source>
        <translation>Vale la pena revisar</translation>
    </message>
    <message>
        <source>Also Changed</source>
        <translation>También cambió</translation>
    </message>
    <message>
        <source>By Kind</source>
        <translation>Por tipo</translation>
    </message>
</context>
<context>
    <name>KeyboardSettingsPane</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Text to send</source>
        <translation>Texto que enviar</translation>
    </message>
    <message>
        <source>Custom shortcut keys</source>
        <translation type="vanished">Teclas del atajo propio</translation>
    </message>
    <message>
        <source>Delete Shortcut</source>
        <translation>Eliminar atajo</translation>
    </message>
    <message>
        <source>Keyboard Settings</source>
        <translation>Ajustes del teclado</translation>
    </message>
    <message>
        <source>Sent to the program in the terminal. Shells like zsh and bash and agents like Claude Code understand them; AltGr stays free for typing characters like @ and ~.</source>
        <translation>Se envían al programa del terminal. Las shells como zsh y bash y los agentes como Claude Code los entienden; AltGr queda libre para escribir caracteres como @ y ~.</translation>
    </message>
    <message>
        <source>Your Shortcuts</source>
        <translation>Tus atajos</translation>
    </message>
    <message>
        <source>Send text to the terminal. \r is Return, \e is Escape, \t is Tab, \n is a line feed and \x1b any byte in hex. Example: git status\r</source>
        <translation>Envía texto al terminal. \r es Intro, \e es Escape, \t es Tab, \n es un salto de línea y \x1b cualquier byte en hexadecimal. Ejemplo: git status\r</translation>
    </message>
    <message>
        <source>Add Shortcut</source>
        <translation>Añadir atajo</translation>
    </message>
    <message>
        <source>Restore Defaults…</source>
        <translation>Restaurar valores predeterminados…</translation>
    </message>
    <message>
        <source>Shortcut notice</source>
        <translation type="vanished">Aviso de atajos</translation>
    </message>
    <message>
        <source>Restore the default shortcuts?</source>
        <translation>¿Restaurar los atajos predeterminados?</translation>
    </message>
    <message>
        <source>Your own shortcuts stay.</source>
        <translation>Tus atajos propios se conservan.</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Restaurar valores predeterminados</translation>
    </message>
    <message>
        <source>%1 belongs to %2</source>
        <translation>%1 pertenece a %2</translation>
    </message>
    <message>
        <source>Pressed in any window of Pivra, a terminal included, these keys run %1. Given to %2, they no longer do, and %1 stays in its menu.</source>
        <translation>Pulsadas en cualquier ventana de Pivra, también en un terminal, estas teclas ejecutan «%1». Si se asignan a «%2», dejan de hacerlo, y «%1» sigue en su menú.</translation>
    </message>
    <message>
        <source>Keep for %1</source>
        <translation>Mantener para %1</translation>
    </message>
    <message>
        <source>Take the Keys</source>
        <translation>Usar estas teclas</translation>
    </message>
</context>
<context>
    <name>KindTable</name>
    <message>
        <source>Changes by Kind</source>
        <translation>Cambios por tipo</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 archivo</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n archivo</numerusform>
            <numerusform>%n archivos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LanguageHint</name>
    <message>
        <source>Colours for %1…</source>
        <translation>Colores para %1…</translation>
    </message>
    <message>
        <source>Download the %1 grammar in Settings → Languages</source>
        <translation>Descarga la gramática de %1 en Ajustes → Lenguajes</translation>
    </message>
</context>
<context>
    <name>LanguageStore</name>
    <message>
        <source>Pivra couldn&apos;t write %1: %2</source>
        <translation>Pivra no pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>%1 isn&apos;t the file Pivra expects. Nothing was installed.</source>
        <translation>%1 no es el archivo que Pivra espera. No se instaló nada.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t create the folder %1.</source>
        <translation>Pivra no pudo crear la carpeta %1.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t replace the folder %1.</source>
        <translation>Pivra no pudo sustituir la carpeta %1.</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t move the new files into %1.</source>
        <translation>Pivra no pudo mover los archivos nuevos a %1.</translation>
    </message>
    <message>
        <source>Pivra downloads grammars over http and https only.</source>
        <translation>Pivra solo descarga gramáticas por http y https.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>El servidor respondió con el estado %1.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 wasn&apos;t found. Check your internet connection.</source>
        <translation>No se ha podido descargar la gramática: no se ha encontrado %1. Comprueba tu conexión a internet.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 can&apos;t be reached. Check your internet connection.</source>
        <translation>No se ha podido descargar la gramática: no se puede acceder a %1. Comprueba tu conexión a internet.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 didn&apos;t answer in time.</source>
        <translation>No se ha podido descargar la gramática: %1 no ha respondido a tiempo.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: the connection to %1 couldn&apos;t be secured.</source>
        <translation>No se ha podido descargar la gramática: no se ha podido proteger la conexión con %1.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded: %1 sent a file far larger than a grammar.</source>
        <translation>No se ha podido descargar la gramática: %1 ha enviado un archivo mucho mayor que una gramática.</translation>
    </message>
    <message>
        <source>The grammar couldn&apos;t be downloaded from %1.</source>
        <translation>No se ha podido descargar la gramática desde %1.</translation>
    </message>
</context>
<context>
    <name>LanguagesSettingsPane</name>
    <message>
        <source>Downloading %1</source>
        <translation>Descargando %1</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Update %1</source>
        <translation>Actualizar %1</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Eliminar %1</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Try Again %1</source>
        <translation>Reintentar %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Descargar %1</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Lenguajes</translation>
    </message>
    <message>
        <source>Built In</source>
        <translation>Integrados</translation>
    </message>
    <message>
        <source>More Languages</source>
        <translation>Más lenguajes</translation>
    </message>
    <message>
        <source>Grammars come from the languages&apos; projects on GitHub. Pivra checks each download against a checksum it ships with, and runs the grammar as WebAssembly, apart from the rest of your computer.</source>
        <translation>Las gramáticas proceden de los proyectos de cada lenguaje en GitHub. Pivra comprueba cada descarga con una suma de verificación que incluye y ejecuta la gramática como WebAssembly, aislada del resto de tu ordenador.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 downloaded</source>
        <translation>%1 descargado</translation>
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
        <translation type="vanished">%1 líneas añadidas, %2 eliminadas</translation>
    </message>
    <message numerus="yes">
        <source>%n lines added, %1 removed</source>
        <translation>
            <numerusform>%n línea añadida, %1 eliminadas</numerusform>
            <numerusform>%n líneas añadidas, %1 eliminadas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LocalFolderDialog</name>
    <message>
        <source>Choose a Folder</source>
        <translation>Elegir una carpeta</translation>
    </message>
</context>
<context>
    <name>LocalModelServer</name>
    <message>
        <source>The model server&apos;s address &quot;%1&quot; is not an http or https address.</source>
        <translation>La dirección del servidor de modelos «%1» no es una dirección http o https.</translation>
    </message>
    <message>
        <source>The model server&apos;s address &quot;%1&quot; is not on this computer.</source>
        <translation>La dirección del servidor de modelos «%1» no está en este ordenador.</translation>
    </message>
    <message>
        <source>The local model server at %1 doesn&apos;t answer.</source>
        <translation>El servidor de modelos local en %1 no responde.</translation>
    </message>
    <message>
        <source>The local model server offers no model.</source>
        <translation>El servidor de modelos local no ofrece ningún modelo.</translation>
    </message>
    <message>
        <source>The local model server has no model named &quot;%1&quot;.</source>
        <translation>El servidor de modelos local no tiene ningún modelo llamado «%1».</translation>
    </message>
    <message>
        <source>The local model is still loading. Try again in a moment.</source>
        <translation>El modelo local aún se está cargando. Vuelve a intentarlo en un momento.</translation>
    </message>
    <message>
        <source>The local model server gave an answer Pivra can&apos;t read.</source>
        <translation type="vanished">El servidor de modelos local dio una respuesta que Pivra no puede leer.</translation>
    </message>
    <message numerus="yes">
        <source>The local model didn&apos;t answer within %n seconds.</source>
        <translation>
            <numerusform>El modelo local no respondió en %n segundo.</numerusform>
            <numerusform>El modelo local no respondió en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Cancelado.</translation>
    </message>
    <message>
        <source>The text is too long for the local model.</source>
        <translation>El texto es demasiado largo para el modelo local.</translation>
    </message>
    <message>
        <source>The local model server answered with a redirect, which Pivra doesn&apos;t follow.</source>
        <translation>El servidor de modelos local respondió con una redirección, que Pivra no sigue.</translation>
    </message>
    <message>
        <source>The local model server answered with an error: %1</source>
        <translation>El servidor de modelos local respondió con un error: %1</translation>
    </message>
    <message>
        <source>The model declined to answer: %1</source>
        <translation>El modelo se negó a responder: %1</translation>
    </message>
    <message>
        <source>The model gave no answer.</source>
        <translation>El modelo no dio ninguna respuesta.</translation>
    </message>
    <message>
        <source>The model&apos;s answer was cut off before it was complete.</source>
        <translation>La respuesta del modelo se cortó antes de estar completa.</translation>
    </message>
    <message>
        <source>The model&apos;s answer is not JSON.</source>
        <translation>La respuesta del modelo no es JSON.</translation>
    </message>
    <message>
        <source>The local model server&apos;s answer is too large.</source>
        <translation>La respuesta del servidor de modelos local es demasiado grande.</translation>
    </message>
    <message numerus="yes">
        <source>The local model server at %1 didn&apos;t answer within %n seconds.</source>
        <translation>
            <numerusform>El servidor de modelos local en %1 no respondió en %n segundo.</numerusform>
            <numerusform>El servidor de modelos local en %1 no respondió en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>The local model server at %1 answered with an error: %2</source>
        <translation>El servidor de modelos local en %1 respondió con un error: %2</translation>
    </message>
    <message>
        <source>The local model server at %1 sent a model list Pivra can&apos;t read.</source>
        <translation>El servidor de modelos local en %1 envió una lista de modelos que Pivra no puede leer.</translation>
    </message>
    <message>
        <source>The local model server at %1 answered wrongly: %2</source>
        <translation>El servidor de modelos local en %1 respondió de forma incorrecta: %2</translation>
    </message>
</context>
<context>
    <name>LoginHelp</name>
    <message>
        <source>This computer couldn&apos;t log in</source>
        <translation>Este ordenador no pudo iniciar sesión</translation>
    </message>
    <message>
        <source>The server didn&apos;t accept this computer&apos;s SSH keys. If you&apos;re allowed to add a key, run this in a terminal, then retry. The terminal may ask for your server password once.</source>
        <translation>El servidor no aceptó las claves SSH de este ordenador. Si puedes añadir una clave, ejecuta esto en una terminal y vuelve a intentarlo. Puede que la terminal te pida una vez la contraseña del servidor.</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Copiar comando</translation>
    </message>
    <message>
        <source>No key yet? Create one with ssh-keygen -t ed25519. If ssh-copy-id isn&apos;t available, ask whoever manages the server to add your public key.</source>
        <translation>¿Aún no tienes clave? Crea una con ssh-keygen -t ed25519. Si ssh-copy-id no está disponible, pide a quien administra el servidor que añada tu clave pública.</translation>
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
        <translation>Logotipo de %1</translation>
    </message>
</context>
<context>
    <name>LogoSection</name>
    <message>
        <source>Looking up logos…</source>
        <translation>Buscando logotipos…</translation>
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
        <translation>Barra de herramientas</translation>
    </message>
</context>
<context>
    <name>MenuKeys</name>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompts</name>
    <message>
        <source>Add Server</source>
        <translation>Añadir servidor</translation>
    </message>
    <message>
        <source>Add the server “%1”?</source>
        <translation>¿Añadir el servidor «%1»?</translation>
    </message>
    <message>
        <source>A link asks to open a session on the server “%1”, which is not in your list. Pivra will connect to it over SSH.</source>
        <translation>Un enlace pide abrir una sesión en el servidor «%1», que no está en tu lista. Pivra se conectará a él por SSH.</translation>
    </message>
    <message>
        <source>Restart Pivra</source>
        <translation>Reiniciar Pivra</translation>
    </message>
    <message>
        <source>Restart Pivra to use the new language?</source>
        <translation>¿Reiniciar Pivra para usar el nuevo idioma?</translation>
    </message>
    <message>
        <source>Your sessions keep running while Pivra restarts.</source>
        <translation>Tus sesiones siguen en ejecución mientras Pivra se reinicia.</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Reiniciar ahora</translation>
    </message>
</context>
<context>
    <name>ModelCall</name>
    <message>
        <source>Cancelled.</source>
        <translation>Cancelado.</translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>NewFolderForm</name>
    <message>
        <source>Untitled Folder</source>
        <translation>Carpeta sin título</translation>
    </message>
</context>
<context>
    <name>NewFolderPopover</name>
    <message>
        <source>New Folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crear</translation>
    </message>
    <message>
        <source>Creating…</source>
        <translation>Creando…</translation>
    </message>
    <message>
        <source>Use a name without slashes.</source>
        <translation>Usa un nombre sin barras.</translation>
    </message>
</context>
<context>
    <name>NewSessionSheet</name>
    <message>
        <source>Start an agent in a project directory.</source>
        <translation>Inicia un agente en el directorio de un proyecto.</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Proyecto</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agente</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Directorio</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Explorar…</translation>
    </message>
    <message>
        <source>Start a task: a new branch in a worktree of its own</source>
        <translation>Iniciar una tarea: una rama nueva en su propio worktree</translation>
    </message>
    <message>
        <source>Start a task</source>
        <translation>Iniciar una tarea</translation>
    </message>
    <message>
        <source>Task name</source>
        <translation>Nombre de la tarea</translation>
    </message>
    <message>
        <source>The task works in a folder of its own (in ~/.pivra/worktrees), so agents working in parallel don&apos;t get in each other&apos;s way. Use the name of a task you set aside to continue it. Finish the task in the sidebar to merge it or open a merge request.</source>
        <translation>La tarea trabaja en su propia carpeta (en ~/.pivra/worktrees), así que los agentes que trabajan en paralelo no se estorban. Usa el nombre de una tarea que dejaste a un lado para continuarla. Termina la tarea en la barra lateral para fusionarla o abrir una solicitud de fusión.</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Uses the project folder name</source>
        <translation>Usa el nombre de la carpeta del proyecto</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Nueva tarea</translation>
    </message>
    <message>
        <source>New Session</source>
        <translation>Nueva sesión</translation>
    </message>
    <message>
        <source>~/src/project</source>
        <translation>~/src/proyecto</translation>
    </message>
    <message>
        <source>~/project</source>
        <translation>~/proyecto</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <source>Other agents</source>
        <translation>Otros agentes</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Start Task</source>
        <translation>Iniciar tarea</translation>
    </message>
    <message>
        <source>Start Session</source>
        <translation>Crear sesión</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Iniciando…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>NoticeBanners</name>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Abrir registro</translation>
    </message>
</context>
<context>
    <name>OverviewAssessment</name>
    <message>
        <source>Assess All Changes</source>
        <translation>Evaluar todos los cambios</translation>
    </message>
    <message>
        <source>Overview Assessment</source>
        <translation>Evaluación del resumen</translation>
    </message>
</context>
<context>
    <name>PatchCanvas</name>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Show the unchanged lines</source>
        <translation>Mostrar las líneas sin cambios</translation>
    </message>
    <message numerus="yes">
        <source>%n unchanged lines</source>
        <translation>
            <numerusform>%n línea sin cambios</numerusform>
            <numerusform>%n líneas sin cambios</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… %Ln more characters</source>
        <translation>
            <numerusform>… %Ln carácter más</numerusform>
            <numerusform>… %Ln caracteres más</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PatchComment</name>
    <message>
        <source>removed line %1</source>
        <translation>la línea eliminada %1</translation>
    </message>
    <message>
        <source>removed lines %1–%2</source>
        <translation>las líneas eliminadas %1–%2</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>la línea %1</translation>
    </message>
    <message>
        <source>lines %1–%2</source>
        <translation>las líneas %1–%2</translation>
    </message>
</context>
<context>
    <name>PatchView</name>
    <message>
        <source>Binary file</source>
        <translation>Archivo binario</translation>
    </message>
    <message>
        <source>No content changes</source>
        <translation>Sin cambios de contenido</translation>
    </message>
    <message>
        <source>Changes of %1</source>
        <translation>Cambios de %1</translation>
    </message>
</context>
<context>
    <name>PlaceholderLayout</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>ProjectHeader</name>
    <message>
        <source>Collapse %1</source>
        <translation>Contraer %1</translation>
    </message>
    <message>
        <source>Expand %1</source>
        <translation>Expandir %1</translation>
    </message>
</context>
<context>
    <name>ProjectSheet</name>
    <message>
        <source>New Project</source>
        <translation>Nuevo proyecto</translation>
    </message>
    <message>
        <source>Link Git Repository</source>
        <translation>Vincular repositorio git</translation>
    </message>
    <message>
        <source>A project holds sessions. With a git link, sessions in that repository join it on their own. Tasks start from a session in a git repository.</source>
        <translation>Un proyecto agrupa sesiones. Con un vínculo a git, las sesiones de ese repositorio se unen a él automáticamente. Las tareas se inician desde una sesión en un repositorio git.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>e.g. Pivra</source>
        <translation>p. ej., Pivra</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Repository</source>
        <translation>Repositorio</translation>
    </message>
    <message>
        <source>Folder in a repository (optional)</source>
        <translation>Carpeta en un repositorio (opcional)</translation>
    </message>
    <message>
        <source>Folder in the repository</source>
        <translation>Carpeta en el repositorio</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Explorar…</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crear</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Vincular</translation>
    </message>
</context>
<context>
    <name>ProjectSymbolStore</name>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>No se pudo crear la carpeta «%1».</translation>
    </message>
    <message>
        <source>The logo could not be written to “%1”.</source>
        <translation>No se pudo escribir el logotipo en «%1».</translation>
    </message>
</context>
<context>
    <name>QuitGuard</name>
    <message numerus="yes">
        <source>Quit and discard %n unsent comment(s)?</source>
        <translation>
            <numerusform>¿Salir y descartar %n comentario sin enviar?</numerusform>
            <numerusform>¿Salir y descartar %n comentarios sin enviar?</numerusform>
        </translation>
    </message>
    <message>
        <source>Quit Pivra</source>
        <translation>Salir de Pivra</translation>
    </message>
    <message>
        <source>Review comments are kept only while Pivra runs. Send or copy them first to keep them.</source>
        <translation>Los comentarios de revisión solo se conservan mientras Pivra se ejecuta. Envíelos o cópielos antes para conservarlos.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message numerus="yes">
        <source>Close and discard %n unsent comment(s)?</source>
        <translation>
            <numerusform>¿Cerrar y descartar %n comentario sin enviar?</numerusform>
            <numerusform>¿Cerrar y descartar %n comentarios sin enviar?</numerusform>
        </translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Cerrar ventana</translation>
    </message>
    <message>
        <source>Their session no longer exists, so this window is the only place they are kept. Copy them first to keep them.</source>
        <translation>Su sesión ya no existe, así que esta ventana es el único lugar donde se conservan. Cópielos antes para conservarlos.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
</context>
<context>
    <name>RemoteInstaller</name>
    <message>
        <source>ssh exited with status %1.</source>
        <translation>ssh terminó con el estado %1.</translation>
    </message>
    <message>
        <source>Pivra has no build for %1.</source>
        <translation>Pivra no tiene una compilación para %1.</translation>
    </message>
    <message>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>Esta copia de Pivra no incluye la compilación para %1.</translation>
    </message>
    <message>
        <source>Pivra&apos;s background service doesn&apos;t run on this server: %1</source>
        <translation>El servicio en segundo plano de Pivra no funciona en este servidor: %1</translation>
    </message>
    <message>
        <source>The connection to the server was lost: %1</source>
        <translation>Se perdió la conexión con el servidor: %1</translation>
    </message>
    <message numerus="yes">
        <source>the step didn&apos;t end within %n second(s).</source>
        <translation>
            <numerusform>el paso no terminó en %n segundo.</numerusform>
            <numerusform>el paso no terminó en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>The command exited with status %1.</source>
        <translation>El comando terminó con el estado %1.</translation>
    </message>
    <message>
        <source>The server&apos;s shell ended with status %1 before the command finished.</source>
        <translation>La shell del servidor terminó con el estado %1 antes de que acabara el comando.</translation>
    </message>
    <message>
        <source>The server&apos;s shell didn&apos;t run the command: %1</source>
        <translation>La shell del servidor no ejecutó el comando: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t connect to the server: %1</source>
        <translation>No se pudo conectar con el servidor: %1</translation>
    </message>
</context>
<context>
    <name>RiskBadge</name>
    <message>
        <source>Low risk</source>
        <translation>Riesgo bajo</translation>
    </message>
    <message>
        <source>Medium risk</source>
        <translation>Riesgo medio</translation>
    </message>
    <message>
        <source>High risk</source>
        <translation>Riesgo alto</translation>
    </message>
</context>
<context>
    <name>SchemaCheck</name>
    <message>
        <source>The model&apos;s answer is not a JSON object.</source>
        <translation>La respuesta del modelo no es un objeto JSON.</translation>
    </message>
    <message>
        <source>The model&apos;s answer has a value of the wrong kind for &quot;%1&quot;.</source>
        <translation>La respuesta del modelo tiene un valor del tipo equivocado para «%1».</translation>
    </message>
    <message>
        <source>Unexpected value &quot;%1&quot; for %2</source>
        <translation>Valor inesperado «%1» para %2</translation>
    </message>
    <message>
        <source>The model&apos;s answer has no &quot;%1&quot;.</source>
        <translation>La respuesta del modelo no contiene «%1».</translation>
    </message>
    <message>
        <source>The model&apos;s answer is far too long for &quot;%1&quot;.</source>
        <translation>La respuesta del modelo es demasiado larga para «%1».</translation>
    </message>
    <message>
        <source>The model&apos;s answer lists far too many &quot;%1&quot;.</source>
        <translation>La respuesta del modelo enumera demasiados elementos en «%1».</translation>
    </message>
</context>
<context>
    <name>ServerPage</name>
    <message>
        <source>Which server?</source>
        <translation>¿Qué servidor?</translation>
    </message>
    <message>
        <source>Choose a server from your SSH settings, or enter the destination you use in a terminal.</source>
        <translation>Elige un servidor de tu configuración SSH o escribe el destino que usas en una terminal.</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>SSH alias or user@host</source>
        <translation>Alias SSH o usuario@host</translation>
    </message>
    <message>
        <source>Name in sidebar</source>
        <translation>Nombre en la barra lateral</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message>
        <source>From your SSH settings</source>
        <translation>De tu configuración SSH</translation>
    </message>
</context>
<context>
    <name>ServerWizard</name>
    <message>
        <source>Add Server</source>
        <translation>Añadir servidor</translation>
    </message>
    <message>
        <source>Reconnect Server</source>
        <translation>Reconectar el servidor</translation>
    </message>
    <message>
        <source>Run sessions on another server</source>
        <translation>Ejecutar sesiones en otro servidor</translation>
    </message>
    <message>
        <source>Your agents and files stay on the server. Pivra lets you work with them from this computer, and sessions keep running when you close the app or disconnect.</source>
        <translation>Tus agentes y archivos se quedan en el servidor. Pivra te permite trabajar con ellos desde este ordenador, y las sesiones siguen en ejecución aunque cierres la app o te desconectes.</translation>
    </message>
    <message>
        <source>You&apos;ll need SSH access from this computer and the agents you want to use installed on the server. Pivra uses your existing SSH settings and keys. It never asks for passwords or opens network ports.</source>
        <translation>Necesitas acceso SSH desde este ordenador y tener instalados en el servidor los agentes que quieras usar. Pivra usa tu configuración y tus claves SSH. Nunca pide contraseñas ni abre puertos de red.</translation>
    </message>
    <message>
        <source>If needed, Pivra installs its small background service on the server, without administrator access.</source>
        <translation>Si hace falta, Pivra instala su pequeño servicio en segundo plano en el servidor, sin acceso de administrador.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Check Connection</source>
        <translation>Comprobar la conexión</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Start a Session…</source>
        <translation>Iniciar una sesión…</translation>
    </message>
    <message>
        <source>%1 is connected again</source>
        <translation>%1 vuelve a estar conectado</translation>
    </message>
    <message>
        <source>%1 is ready</source>
        <translation>%1 está listo</translation>
    </message>
    <message>
        <source>Its sessions are available again.</source>
        <translation>Sus sesiones vuelven a estar disponibles.</translation>
    </message>
    <message>
        <source>You can now start a session on this server. Its sessions keep running when you disconnect from Pivra.</source>
        <translation>Ya puedes iniciar una sesión en este servidor. Sus sesiones siguen en ejecución aunque te desconectes de Pivra.</translation>
    </message>
    <message>
        <source>%1 · Connected</source>
        <translation>%1 · Conectado</translation>
    </message>
    <message>
        <source>Current step</source>
        <translation>Paso actual</translation>
    </message>
</context>
<context>
    <name>ServerWizardModel</name>
    <message>
        <source>About</source>
        <translation>Introducción</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Comprobación</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Step %1 of %2, %3</source>
        <translation>Paso %1 de %2, %3</translation>
    </message>
    <message>
        <source>The service was copied but doesn&apos;t start. See Technical Details.</source>
        <translation>El servicio se copió, pero no arranca. Consulta los detalles técnicos.</translation>
    </message>
    <message>
        <source>A server can&apos;t contain spaces. Use an SSH alias or user@host.</source>
        <translation>Un servidor no puede contener espacios. Usa un alias SSH o usuario@host.</translation>
    </message>
    <message>
        <source>A server can&apos;t begin with “-”. Use an SSH alias or user@host.</source>
        <translation>Un servidor no puede empezar por «-». Usa un alias SSH o usuario@host.</translation>
    </message>
    <message>
        <source>A server can&apos;t contain control characters. Use an SSH alias or user@host.</source>
        <translation>Un servidor no puede contener caracteres de control. Usa un alias SSH o usuario@host.</translation>
    </message>
</context>
<context>
    <name>ServersSettingsPane</name>
    <message>
        <source>Reconnect</source>
        <translation>Reconectar</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Ejecutar Doctor</translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation>Quitar…</translation>
    </message>
    <message>
        <source>Remove %1…</source>
        <translation>Quitar %1…</translation>
    </message>
    <message>
        <source>Reconnect %1</source>
        <translation>Reconectar %1</translation>
    </message>
    <message>
        <source>Run Doctor on %1</source>
        <translation>Ejecutar Doctor en %1</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Servidores</translation>
    </message>
    <message>
        <source>Connections use your existing SSH configuration. This computer is always available and cannot be removed.</source>
        <translation>Las conexiones usan tu configuración SSH actual. Este ordenador siempre está disponible y no se puede quitar.</translation>
    </message>
    <message>
        <source>No saved servers. Add an SSH destination to manage agents on another machine.</source>
        <translation>No hay servidores guardados. Añade un destino SSH para gestionar agentes en otra máquina.</translation>
    </message>
    <message>
        <source>Add Server…</source>
        <translation>Añadir servidor…</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>¿Quitar %1?</translation>
    </message>
    <message>
        <source>Remote sessions keep running. This removes the saved connection from Pivra.</source>
        <translation>Las sesiones remotas siguen en ejecución. Esto quita la conexión guardada de Pivra.</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Quitar servidor</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s)</source>
        <translation>
            <numerusform>%n sesión</numerusform>
            <numerusform>%n sesiones</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ServiceFix</name>
    <message>
        <source>Install Pivra on this server?</source>
        <translation>¿Instalar Pivra en este servidor?</translation>
    </message>
    <message>
        <source>Update this server for Pivra?</source>
        <translation>¿Actualizar este servidor para Pivra?</translation>
    </message>
    <message>
        <source>Pivra needs a small background service on the server to keep sessions running. It copies the service and its command line tool into ~/.local/bin over SSH. No administrator access is needed.</source>
        <translation>Pivra necesita un pequeño servicio en segundo plano en el servidor para mantener las sesiones en ejecución. Copia el servicio y su herramienta de línea de comandos en ~/.local/bin por SSH. No hace falta acceso de administrador.</translation>
    </message>
    <message>
        <source>The server runs a different version of the background service than this app brings. Updating replaces it in ~/.local/bin and restarts it. Running sessions stop for a moment; agents continue their conversations.</source>
        <translation>El servidor ejecuta una versión del servicio en segundo plano distinta de la que trae esta app. Al actualizar se reemplaza en ~/.local/bin y se reinicia. Las sesiones en ejecución se detienen un momento; los agentes continúan sus conversaciones.</translation>
    </message>
    <message>
        <source>Server: %1 · This app: %2</source>
        <translation>Servidor: %1 · Esta app: %2</translation>
    </message>
    <message>
        <source>Pivra couldn&apos;t finish installing: %1</source>
        <translation>Pivra no pudo terminar la instalación: %1</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Instalando…</translation>
    </message>
    <message>
        <source>Updating…</source>
        <translation>Actualizando…</translation>
    </message>
    <message>
        <source>Retry Installation</source>
        <translation>Reintentar la instalación</translation>
    </message>
    <message>
        <source>Install and Continue</source>
        <translation>Instalar y continuar</translation>
    </message>
    <message>
        <source>Update and Continue</source>
        <translation>Actualizar y continuar</translation>
    </message>
</context>
<context>
    <name>SessionBanners</name>
    <message>
        <source>Connection lost. Reconnecting…</source>
        <translation>Se perdió la conexión. Reconectando…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>The process exited with code %1.</source>
        <translation>El proceso terminó con el código %1.</translation>
    </message>
    <message>
        <source>The process exited.</source>
        <translation>El proceso terminó.</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>Start the agent again and continue the conversation</source>
        <translation>Vuelve a iniciar el agente y continúa la conversación</translation>
    </message>
    <message>
        <source>Run the same command again</source>
        <translation>Vuelve a ejecutar el mismo comando</translation>
    </message>
    <message>
        <source>Remove the session from the list</source>
        <translation>Quita la sesión de la lista</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Abrir registro</translation>
    </message>
</context>
<context>
    <name>SessionCommands</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Session</source>
        <translation>&amp;Sesión</translation>
    </message>
    <message>
        <source>Switch Between Sidebar and Terminal</source>
        <translation type="vanished">Cambiar entre la barra lateral y el terminal</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;About Pivra</source>
        <translation>&amp;Acerca de Pivra</translation>
    </message>
    <message>
        <source>About Pivra</source>
        <translation>Acerca de Pivra</translation>
    </message>
    <message>
        <source>Pivra %1</source>
        <translation>Pivra %1</translation>
    </message>
    <message>
        <source>Runs command-line coding agents in long-lived terminal sessions, locally and on servers over SSH, and lets you watch, steer and review what they change.</source>
        <translation>Ejecuta agentes de programación de línea de comandos en sesiones de terminal duraderas, en local y en servidores por SSH, y te permite observar, dirigir y revisar lo que cambian.</translation>
    </message>
    <message>
        <source>Built with Qt %1, used under the GNU Lesser General Public License version 3.</source>
        <translation>Creado con Qt %1, usado bajo la GNU Lesser General Public License versión 3.</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Acerca de &amp;Qt</translation>
    </message>
    <message>
        <source>&amp;New Session…</source>
        <translation>&amp;Nueva sesión…</translation>
    </message>
    <message>
        <source>Add &amp;Server…</source>
        <translation>&amp;Añadir servidor…</translation>
    </message>
    <message>
        <source>Se&amp;ttings…</source>
        <translation>A&amp;justes…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Bigger Text</source>
        <translation>Texto más &amp;grande</translation>
    </message>
    <message>
        <source>&amp;Smaller Text</source>
        <translation>Texto más &amp;pequeño</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Tamaño real</translation>
    </message>
    <message>
        <source>S&amp;witch Between Sidebar and Terminal</source>
        <translation>&amp;Cambiar entre la barra lateral y el terminal</translation>
    </message>
    <message>
        <source>&amp;Find…</source>
        <translation>&amp;Buscar…</translation>
    </message>
    <message>
        <source>C&amp;lear Scrollback</source>
        <translation>Borrar &amp;historial de desplazamiento</translation>
    </message>
    <message>
        <source>Open Changes in &amp;Window</source>
        <translation>Abrir cambios en una &amp;ventana</translation>
    </message>
    <message>
        <source>Open or Hide &amp;Terminal</source>
        <translation>Abrir u ocultar &amp;terminal</translation>
    </message>
    <message>
        <source>&amp;Restart Session</source>
        <translation>Re&amp;iniciar sesión</translation>
    </message>
    <message>
        <source>&amp;Previous Session</source>
        <translation>Sesión &amp;anterior</translation>
    </message>
    <message>
        <source>&amp;Next Session</source>
        <translation>Sesión si&amp;guiente</translation>
    </message>
    <message>
        <source>Next Session That Needs &amp;You</source>
        <translation>Siguiente sesión que te &amp;necesita</translation>
    </message>
    <message>
        <source>Session &amp;%1</source>
        <translation>Sesión &amp;%1</translation>
    </message>
    <message>
        <source>Hide C&amp;hanges</source>
        <translation>Ocultar &amp;cambios</translation>
    </message>
    <message>
        <source>Show C&amp;hanges</source>
        <translation>Mostrar &amp;cambios</translation>
    </message>
    <message>
        <source>Hide S&amp;ummary</source>
        <translation>Ocultar &amp;resumen</translation>
    </message>
    <message>
        <source>Show S&amp;ummary</source>
        <translation>Mostrar &amp;resumen</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>C&amp;errar ventana</translation>
    </message>
    <message>
        <source>&amp;Close Session</source>
        <translation>C&amp;errar la sesión</translation>
    </message>
</context>
<context>
    <name>SessionDetailView</name>
    <message>
        <source>Rename Session</source>
        <translation>Renombrar sesión</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>Session Detail</source>
        <translation>Detalle de la sesión</translation>
    </message>
    <message>
        <source>Terminals</source>
        <translation>Terminales</translation>
    </message>
    <message>
        <source>Side Panel</source>
        <translation>Panel lateral</translation>
    </message>
</context>
<context>
    <name>SessionHeader</name>
    <message>
        <source>Session Header</source>
        <translation>Encabezado de la sesión</translation>
    </message>
    <message>
        <source>Session Name</source>
        <translation type="vanished">Nombre de la sesión</translation>
    </message>
    <message>
        <source>Hide Changes</source>
        <translation>Ocultar cambios</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Mostrar cambios</translation>
    </message>
    <message>
        <source>Show what changed in this repository</source>
        <translation>Muestra qué ha cambiado en este repositorio</translation>
    </message>
    <message>
        <source>Hide Summary</source>
        <translation>Ocultar resumen</translation>
    </message>
    <message>
        <source>Show Summary</source>
        <translation>Mostrar resumen</translation>
    </message>
    <message>
        <source>Summarize the agent&apos;s last answer</source>
        <translation>Resume la última respuesta del agente</translation>
    </message>
    <message>
        <source>Hide Terminal</source>
        <translation>Ocultar terminal</translation>
    </message>
    <message>
        <source>Open Terminal</source>
        <translation>Abrir terminal</translation>
    </message>
    <message>
        <source>Open a shell in this directory</source>
        <translation>Abre un shell en este directorio</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
    <message>
        <source>Copy Directory</source>
        <translation>Copiar directorio</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>%1
Double-click to rename</source>
        <translation>%1
Haz doble clic para renombrar</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Este ordenador</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Custom command</source>
        <translation>Comando personalizado</translation>
    </message>
    <message>
        <source>New Session Here</source>
        <translation>Nueva sesión aquí</translation>
    </message>
    <message>
        <source>New Task…</source>
        <translation>Nueva tarea…</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renombrar…</translation>
    </message>
    <message>
        <source>Choose Icon…</source>
        <translation>Elegir icono…</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Ejecutar Doctor</translation>
    </message>
    <message>
        <source>Restart Session</source>
        <translation>Reiniciar sesión</translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation>Quitar sesión</translation>
    </message>
    <message>
        <source>Stop Session…</source>
        <translation>Detener sesión…</translation>
    </message>
    <message>
        <source>Remove Session…</source>
        <translation>Quitar sesión…</translation>
    </message>
</context>
<context>
    <name>SessionPlaceLine</name>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
</context>
<context>
    <name>SessionRow</name>
    <message>
        <source>Finish the task: merge, open a merge request, set aside or delete</source>
        <translation>Terminar la tarea: fusionar, abrir una solicitud de fusión, dejar a un lado o eliminar</translation>
    </message>
    <message>
        <source>Finish %1…</source>
        <translation>Terminar %1…</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Teclado</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agentes</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Lenguajes</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Servidores</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Segundo plano</translation>
    </message>
    <message>
        <source>Command Line</source>
        <translation>Línea de comandos</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Settings Tabs</source>
        <translation>Secciones de ajustes</translation>
    </message>
    <message>
        <source>Servers Settings</source>
        <translation>Configuración de servidores</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>Configuración en segundo plano</translation>
    </message>
    <message>
        <source>Command Line Settings</source>
        <translation>Configuración de la línea de comandos</translation>
    </message>
</context>
<context>
    <name>ShellPathProblem</name>
    <message>
        <source>The login shell on the server can&apos;t find sh, so Pivra can&apos;t run anything there: the PATH its start-up files set lacks /usr/bin and /bin.</source>
        <translation>La shell de inicio de sesión del servidor no encuentra sh, así que Pivra no puede ejecutar nada allí: al PATH que fijan sus archivos de inicio le faltan /usr/bin y /bin.</translation>
    </message>
    <message>
        <source>Add /usr/bin and /bin to the PATH in the shell&apos;s start-up file on the server, then check again.</source>
        <translation>Añade /usr/bin y /bin al PATH en el archivo de inicio de la shell en el servidor y vuelve a comprobar.</translation>
    </message>
    <message>
        <source>Add this line to %1 on the server, below the line that sets PATH and above the line that returns for non-interactive shells, if the file has one, then check again.</source>
        <translation>Añade esta línea a %1 en el servidor, debajo de la línea que fija PATH y encima de la línea que hace volver a las shells no interactivas, si el archivo la tiene, y vuelve a comprobar.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh. Where the PATH is changed, it must be below the line that sets PATH and above the line that returns for non-interactive shells: ssh runs such a shell, which stops at that line.</source>
        <translation>La shell de inicio de sesión sigue sin encontrar sh. El PATH debe cambiarse debajo de la línea que fija PATH y encima de la línea que hace volver a las shells no interactivas: ssh ejecuta una shell así, que se detiene en esa línea.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh, so the line in %1 doesn&apos;t run or is undone. ssh runs a non-interactive shell, which stops at the line that returns for such shells (Debian&apos;s ~/.bashrc has it near its top): a line below it, at the end of the file, never runs. A line above the one that sets PATH is undone by it. Move the line between the two, then check again.</source>
        <translation>La shell de inicio de sesión sigue sin encontrar sh, así que la línea de %1 no se ejecuta o queda anulada. ssh ejecuta una shell no interactiva, que se detiene en la línea que hace volver a esas shells (el ~/.bashrc de Debian la tiene cerca del principio): una línea debajo de ella, al final del archivo, nunca se ejecuta. Una línea encima de la que fija PATH queda anulada por esta. Mueve la línea entre las dos y vuelve a comprobar.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: %1 has no line that adds /usr/bin and /bin to the PATH. Add it below the line that sets PATH and above the line that returns for non-interactive shells, then check again.</source>
        <translation>La shell de inicio de sesión sigue sin encontrar sh: %1 no tiene ninguna línea que añada /usr/bin y /bin al PATH. Añádela debajo de la línea que fija PATH y encima de la línea que hace volver a las shells no interactivas, y vuelve a comprobar.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: in %1 the line that adds /usr/bin and /bin stands below “%2”, which returns for the non-interactive shell that ssh runs, so it never runs. Move it above that line and below the line that sets PATH, then check again.</source>
        <translation>La shell de inicio de sesión sigue sin encontrar sh: en %1 la línea que añade /usr/bin y /bin está debajo de «%2», que hace volver a la shell no interactiva que ejecuta ssh, así que nunca se ejecuta. Muévela encima de esa línea y debajo de la línea que fija PATH, y vuelve a comprobar.</translation>
    </message>
    <message>
        <source>The login shell still can&apos;t find sh: in %1 the line that adds /usr/bin and /bin stands above “%2”, which sets PATH again and undoes it. Move it below that line, then check again.</source>
        <translation>La shell de inicio de sesión sigue sin encontrar sh: en %1 la línea que añade /usr/bin y /bin está encima de «%2», que vuelve a fijar PATH y la anula. Muévela debajo de esa línea y vuelve a comprobar.</translation>
    </message>
</context>
<context>
    <name>ShortcutCommand</name>
    <message>
        <source>New Line</source>
        <translation>Nueva línea</translation>
    </message>
    <message>
        <source>Delete Previous Word</source>
        <translation>Eliminar palabra anterior</translation>
    </message>
    <message>
        <source>Delete Next Word</source>
        <translation>Eliminar palabra siguiente</translation>
    </message>
    <message>
        <source>Delete to Start of Line</source>
        <translation>Eliminar hasta el inicio de la línea</translation>
    </message>
    <message>
        <source>Previous Word</source>
        <translation>Palabra anterior</translation>
    </message>
    <message>
        <source>Next Word</source>
        <translation>Palabra siguiente</translation>
    </message>
    <message>
        <source>Start of Line</source>
        <translation>Inicio de la línea</translation>
    </message>
    <message>
        <source>End of Line</source>
        <translation>Final de la línea</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nueva sesión…</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Buscar…</translation>
    </message>
    <message>
        <source>Clear Scrollback</source>
        <translation>Borrar historial de desplazamiento</translation>
    </message>
    <message>
        <source>Show or Hide Changes</source>
        <translation>Mostrar u ocultar cambios</translation>
    </message>
    <message>
        <source>Open Changes in Window</source>
        <translation>Abrir cambios en una ventana</translation>
    </message>
    <message>
        <source>Show or Hide Summary</source>
        <translation>Mostrar u ocultar resumen</translation>
    </message>
    <message>
        <source>Open or Hide Terminal</source>
        <translation>Abrir u ocultar terminal</translation>
    </message>
    <message>
        <source>Restart or Resume Session</source>
        <translation>Reiniciar o reanudar sesión</translation>
    </message>
    <message>
        <source>Close Session</source>
        <translation>Cerrar la sesión</translation>
    </message>
    <message>
        <source>Previous Session</source>
        <translation>Sesión anterior</translation>
    </message>
    <message>
        <source>Next Session</source>
        <translation>Sesión siguiente</translation>
    </message>
    <message>
        <source>Next Session That Needs You</source>
        <translation>Siguiente sesión que te necesita</translation>
    </message>
    <message>
        <source>Bigger Text</source>
        <translation>Texto más grande</translation>
    </message>
    <message>
        <source>Smaller Text</source>
        <translation>Texto más pequeño</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Tamaño real</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Sesión</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navegación</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Session %1</source>
        <translation>Sesión %1</translation>
    </message>
    <message>
        <source>Switch Between Sidebar and Terminal</source>
        <translation>Cambiar entre la barra lateral y el terminal</translation>
    </message>
</context>
<context>
    <name>ShortcutEditor</name>
    <message>
        <source>%1 was taken from %2.</source>
        <translation>%1 se ha quitado de «%2».</translation>
    </message>
</context>
<context>
    <name>ShortcutField</name>
    <message>
        <source>Turn this shortcut off</source>
        <translation>Desactivar este atajo</translation>
    </message>
    <message>
        <source>Use the default keys</source>
        <translation>Usar las teclas predeterminadas</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Pulsa las teclas…</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Press the new keys, or Escape to cancel</source>
        <translation>Pulsa las teclas nuevas, o Escape para cancelar</translation>
    </message>
    <message>
        <source>Click to record other keys</source>
        <translation>Haz clic para grabar otras teclas</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a shortcut field: the command, then its keys</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Turn off the shortcut for %1</source>
        <translation>Desactivar el atajo de %1</translation>
    </message>
    <message>
        <source>Use the default keys for %1</source>
        <translation>Usar las teclas predeterminadas de %1</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Add Ctrl, Super or Alt</source>
        <translation>Añade Ctrl, Super o Alt</translation>
    </message>
    <message>
        <source>Add a modifier key</source>
        <translation>Añade una tecla modificadora</translation>
    </message>
</context>
<context>
    <name>ShortcutSettings</name>
    <message>
        <source>Custom shortcut</source>
        <translation>Atajo personalizado</translation>
    </message>
</context>
<context>
    <name>SidePanelResizer</name>
    <message>
        <source>Resize Panel</source>
        <translation>Redimensionar panel</translation>
    </message>
</context>
<context>
    <name>SidebarList</name>
    <message>
        <source>Sidebar</source>
        <translation>Barra lateral</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sesiones</translation>
    </message>
</context>
<context>
    <name>SidebarRows</name>
    <message>
        <source>branch %1</source>
        <translation>rama %1</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>en %1</translation>
    </message>
    <message numerus="yes">
        <source>%n commit(s) not on %1 yet</source>
        <translation>
            <numerusform>%n commit aún no está en %1</numerusform>
            <numerusform>%n commits aún no están en %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Uncommitted changes</source>
        <translation>Cambios sin confirmar</translation>
    </message>
    <message>
        <source>Merge request open</source>
        <translation>Solicitud de fusión abierta</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 a partir de %2</translation>
    </message>
    <message>
        <source>no session</source>
        <translation>sin sesión</translation>
    </message>
    <message>
        <source>No session works in its main checkout. Right-click to start one.</source>
        <translation>Ninguna sesión trabaja en su checkout principal. Haz clic con el botón derecho para iniciar una.</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) need your input</source>
        <translation>
            <numerusform>%n sesión necesita tu respuesta</numerusform>
            <numerusform>%n sesiones necesitan tu respuesta</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) done</source>
        <translation>
            <numerusform>%n sesión terminada</numerusform>
            <numerusform>%n sesiones terminadas</numerusform>
        </translation>
    </message>
    <message>
        <source>on This Computer</source>
        <translation>en este ordenador</translation>
    </message>
</context>
<context>
    <name>SidebarView</name>
    <message>
        <source>Sidebar</source>
        <translation>Barra lateral</translation>
    </message>
    <message>
        <source>Add Server…</source>
        <translation>Añadir servidor…</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nuevo proyecto</translation>
    </message>
    <message>
        <source>New Task…</source>
        <translation>Nueva tarea…</translation>
    </message>
    <message>
        <source>New Session in Project…</source>
        <translation>Nueva sesión en el proyecto…</translation>
    </message>
    <message>
        <source>Branch Prefix for Tasks…</source>
        <translation>Prefijo de rama para tareas…</translation>
    </message>
    <message>
        <source>Unlink Git Repository</source>
        <translation>Desvincular repositorio git</translation>
    </message>
    <message>
        <source>Link Git Repository…</source>
        <translation>Vincular repositorio git…</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renombrar…</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>New Project…</source>
        <translation>Nuevo proyecto…</translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation>Eliminar proyecto</translation>
    </message>
    <message>
        <source>New Session Here…</source>
        <translation>Nueva sesión aquí…</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar ruta</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nueva sesión…</translation>
    </message>
    <message>
        <source>Run Doctor</source>
        <translation>Ejecutar Doctor</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Reconectar</translation>
    </message>
    <message>
        <source>Reconnect/Repair…</source>
        <translation>Reconectar/reparar…</translation>
    </message>
    <message>
        <source>Remove Server…</source>
        <translation>Quitar servidor…</translation>
    </message>
    <message>
        <source>Finish Task…</source>
        <translation>Terminar tarea…</translation>
    </message>
    <message>
        <source>Choose Icon…</source>
        <translation>Elegir icono…</translation>
    </message>
    <message>
        <source>Copy Directory</source>
        <translation>Copiar directorio</translation>
    </message>
    <message>
        <source>New Session Here</source>
        <translation>Nueva sesión aquí</translation>
    </message>
    <message numerus="yes">
        <source>Clean Up %n Task(s)</source>
        <translation>
            <numerusform>Limpiar %n tarea</numerusform>
            <numerusform>Limpiar %n tareas</numerusform>
        </translation>
    </message>
    <message>
        <source>Removes tasks without new commits, changes, merge request or sessions.</source>
        <translation>Elimina las tareas sin commits nuevos, cambios, solicitud de fusión ni sesiones.</translation>
    </message>
    <message>
        <source>Move to Project</source>
        <translation>Mover al proyecto</translation>
    </message>
    <message>
        <source>Restart Session</source>
        <translation>Reiniciar sesión</translation>
    </message>
    <message>
        <source>Remove Session</source>
        <translation>Quitar sesión</translation>
    </message>
    <message>
        <source>Stop Session…</source>
        <translation>Detener sesión…</translation>
    </message>
    <message>
        <source>Remove Session…</source>
        <translation>Quitar sesión…</translation>
    </message>
    <message>
        <source>Remove from Project</source>
        <translation>Quitar del proyecto</translation>
    </message>
    <message>
        <source>New Session in Task…</source>
        <translation>Nueva sesión en la tarea…</translation>
    </message>
    <message>
        <source>Finish…</source>
        <translation>Terminar…</translation>
    </message>
    <message>
        <source>Copy Branch Name</source>
        <translation>Copiar nombre de la rama</translation>
    </message>
    <message>
        <source>Open Merge Request</source>
        <translation>Abrir solicitud de fusión</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
    <message>
        <source>Rename Project</source>
        <translation>Renombrar proyecto</translation>
    </message>
    <message>
        <source>Branch Prefix for New Tasks</source>
        <translation>Prefijo de rama para tareas nuevas</translation>
    </message>
    <message>
        <source>Rename Session</source>
        <translation>Renombrar sesión</translation>
    </message>
    <message>
        <source>Rename Server</source>
        <translation>Renombrar servidor</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>e.g. Velto</source>
        <translation>p. ej., Velto</translation>
    </message>
    <message>
        <source>e.g. feature/ (empty: none)</source>
        <translation>p. ej., feature/ (vacío: ninguno)</translation>
    </message>
    <message>
        <source>Action failed</source>
        <translation>La acción ha fallado</translation>
    </message>
    <message>
        <source>Stop %1?</source>
        <translation>¿Detener %1?</translation>
    </message>
    <message>
        <source>The process is terminated. Its output stays visible until you remove the session.</source>
        <translation>El proceso se termina. Su salida sigue visible hasta que quites la sesión.</translation>
    </message>
    <message>
        <source>Stop Session</source>
        <translation>Detener sesión</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>¿Quitar %1?</translation>
    </message>
    <message>
        <source>It is still running. Its process is terminated and the session disappears from the list.</source>
        <translation>Sigue en ejecución. Su proceso se termina y la sesión desaparece de la lista.</translation>
    </message>
    <message>
        <source>Pivra disconnects and forgets this server. Sessions running on it keep running; add the server again to see them.</source>
        <translation>Pivra se desconecta y olvida este servidor. Las sesiones que se ejecutan en él siguen en ejecución; vuelve a añadir el servidor para verlas.</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Quitar servidor</translation>
    </message>
</context>
<context>
    <name>SignalCard</name>
    <message>
        <source>Show %1</source>
        <translation>Mostrar %1</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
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
        <translation>Estado desconocido</translation>
    </message>
</context>
<context>
    <name>Summarizer</name>
    <message>
        <source>Start a local model server to get summaries.</source>
        <translation>Inicia un servidor de modelos local para obtener resúmenes.</translation>
    </message>
    <message>
        <source>The local model server has no model to use. Install one, or check the model&apos;s name in the settings.</source>
        <translation>El servidor de modelos local no tiene ningún modelo que usar. Instala uno o comprueba el nombre del modelo en los ajustes.</translation>
    </message>
    <message>
        <source>The local model is still getting ready. Try again later.</source>
        <translation>El modelo local aún se está preparando. Vuelve a intentarlo más tarde.</translation>
    </message>
    <message>
        <source>The local model isn&apos;t available right now.</source>
        <translation>El modelo local no está disponible en este momento.</translation>
    </message>
    <message>
        <source>From the text on screen. Summaries are made on this computer by your local model and can be wrong.</source>
        <translation>A partir del texto en pantalla. Los resúmenes los crea tu modelo local en este ordenador y pueden ser incorrectos.</translation>
    </message>
    <message>
        <source>Summaries are made on this computer by your local model and can be wrong.</source>
        <translation>Los resúmenes los crea tu modelo local en este ordenador y pueden ser incorrectos.</translation>
    </message>
    <message>
        <source>From the text on screen. Summaries are made by the model server at %1 and can be wrong.</source>
        <translation>A partir del texto en pantalla. Los resúmenes los crea el servidor de modelos en %1 y pueden ser incorrectos.</translation>
    </message>
    <message>
        <source>Summaries are made by the model server at %1 and can be wrong.</source>
        <translation>Los resúmenes los crea el servidor de modelos en %1 y pueden ser incorrectos.</translation>
    </message>
</context>
<context>
    <name>SummaryStore</name>
    <message>
        <source>There is no answer to summarize yet.</source>
        <translation>Todavía no hay ninguna respuesta que resumir.</translation>
    </message>
</context>
<context>
    <name>SummaryView</name>
    <message>
        <source>Your Turn</source>
        <translation>Tu turno</translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="vanished">Pregunta</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Summarize Again</source>
        <translation>Volver a resumir</translation>
    </message>
    <message>
        <source>Summaries are for agent sessions. A shell has no answer to summarize.</source>
        <translation>Los resúmenes son para sesiones de agentes. Una shell no tiene ninguna respuesta que resumir.</translation>
    </message>
    <message>
        <source>The agent is still working. Its answer is summarized when it finishes.</source>
        <translation>El agente sigue trabajando. Su respuesta se resumirá cuando termine.</translation>
    </message>
    <message>
        <source>No answer yet.</source>
        <translation>Todavía no hay respuesta.</translation>
    </message>
    <message>
        <source>Summarizing…</source>
        <translation>Resumiendo…</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Titular</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Punto</translation>
    </message>
    <message>
        <source>The agent is working again; this is about its previous answer.</source>
        <translation>El agente vuelve a trabajar; esto se refiere a su respuesta anterior.</translation>
    </message>
    <message>
        <source>Summary Text</source>
        <translation>Texto del resumen</translation>
    </message>
</context>
<context>
    <name>TaskRow</name>
    <message>
        <source>Finish…</source>
        <translation>Terminar…</translation>
    </message>
    <message>
        <source>Finish %1: merge, open a merge request, set aside or delete</source>
        <translation>Terminar %1: fusionar, abrir una solicitud de fusión, dejar a un lado o eliminar</translation>
    </message>
</context>
<context>
    <name>TerminalAttachment</name>
    <message>
        <source>… output skipped …</source>
        <translation>… salida omitida …</translation>
    </message>
    <message>
        <source>Not connected. What you type now is not sent.</source>
        <translation>Sin conexión. Lo que escribas ahora no se envía.</translation>
    </message>
</context>
<context>
    <name>TerminalFindBar</name>
    <message>
        <source>Find in Terminal</source>
        <translation>Buscar en la terminal</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Find Text</source>
        <translation>Texto de búsqueda</translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation>Coincidencia anterior</translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation>Coincidencia siguiente</translation>
    </message>
    <message>
        <source>Close Find</source>
        <translation>Cerrar búsqueda</translation>
    </message>
    <message>
        <source>Find Status</source>
        <translation>Estado de la búsqueda</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>No encontrado</translation>
    </message>
</context>
<context>
    <name>TerminalPane</name>
    <message>
        <source>Session Terminal</source>
        <translation>Terminal de la sesión</translation>
    </message>
    <message>
        <source>Agent Terminal</source>
        <translation>Terminal del agente</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Copiando</translation>
    </message>
    <message>
        <source>Copying %1… %2 %</source>
        <translation>Copiando %1… %2 %</translation>
    </message>
</context>
<context>
    <name>TerminalPreview</name>
    <message>
        <source>Live terminal preview</source>
        <translation>Vista previa del terminal en vivo</translation>
    </message>
    <message>
        <source>✓ Ready to work</source>
        <translation>✓ Listo para trabajar</translation>
    </message>
    <message>
        <source>Changes selected for review</source>
        <translation>Cambios seleccionados para revisar</translation>
    </message>
</context>
<context>
    <name>TerminalSettingsPane</name>
    <message>
        <source>Terminal Settings</source>
        <translation>Ajustes del terminal</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Font family</source>
        <translation>Familia tipográfica</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Tamaño de letra</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Follow Appearance</source>
        <translation>Según la apariencia</translation>
    </message>
    <message>
        <source>Pivra Light</source>
        <translation>Pivra claro</translation>
    </message>
    <message>
        <source>Pivra Dark</source>
        <translation>Pivra oscuro</translation>
    </message>
    <message>
        <source>Input &amp; history</source>
        <translation>Entrada e historial</translation>
    </message>
    <message>
        <source>Alt with a key reaches the program as Escape and the key, for the word keys of shells and agents. F10 opens the menu bar. 1,000–100,000 lines of local view history. Reconnecting restores the screen, not the complete history.</source>
        <translation>Alt con una tecla llega al programa como Escape y la tecla, para las teclas de palabras de shells y agentes. F10 abre la barra de menús. 1000–100 000 líneas de historial local de la vista. Al reconectar se recupera la pantalla, no todo el historial.</translation>
    </message>
    <message>
        <source>Cursor style</source>
        <translation>Estilo del cursor</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Bloque</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Subrayado</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Barra</translation>
    </message>
    <message>
        <source>Blink cursor</source>
        <translation>Cursor parpadeante</translation>
    </message>
    <message>
        <source>Alt key</source>
        <translation>Tecla Alt</translation>
    </message>
    <message>
        <source>Alt sends Escape before the key (as in most Linux terminals)</source>
        <translation>Alt envía Escape antes de la tecla (como en la mayoría de los terminales de Linux)</translation>
    </message>
    <message>
        <source>Left Alt sends Escape, right Alt opens menus</source>
        <translation>Alt izquierda envía Escape, Alt derecha abre menús</translation>
    </message>
    <message>
        <source>Right Alt sends Escape, left Alt opens menus</source>
        <translation>Alt derecha envía Escape, Alt izquierda abre menús</translation>
    </message>
    <message>
        <source>Alt with a menu&apos;s letter opens the menu; others send Escape</source>
        <translation>Alt con la letra de un menú abre el menú; las demás envían Escape</translation>
    </message>
    <message>
        <source>Scrollback lines</source>
        <translation>Líneas de historial</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>System monospaced font</source>
        <translation>Fuente monoespaciada del sistema</translation>
    </message>
</context>
<context>
    <name>TerminalView</name>
    <message>
        <source>Terminal Scroll Bar</source>
        <translation>Barra de desplazamiento de la terminal</translation>
    </message>
    <message>
        <source>Terminal Menu</source>
        <translation>Menú del terminal</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Abrir enlace</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copiar enlace</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>Buscar…</translation>
    </message>
    <message>
        <source>Clear Scrollback</source>
        <translation>Borrar historial de desplazamiento</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Starting</source>
        <translation>Iniciando</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Trabajando</translation>
    </message>
    <message>
        <source>Needs input</source>
        <translation>Necesita respuesta</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactivo</translation>
    </message>
    <message>
        <source>Exited · code %1</source>
        <translation>Finalizado · código %1</translation>
    </message>
    <message>
        <source>Exited</source>
        <translation>Finalizado</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminado</translation>
    </message>
</context>
<context>
    <name>TintSwatch</name>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Indigo</source>
        <translation>Índigo</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Morado</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Naranja</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Verde azulado</translation>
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
        <translation>Leer la sesión guardada de Claude Code</translation>
    </message>
    <message>
        <source>Usage Limits</source>
        <translation>Límites de uso</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Anthropic only tells logged-in clients. Your keyring may ask once; allow it. Pivra never renews the login.</source>
        <translation>Anthropic solo informa a los clientes con sesión iniciada. Tu llavero puede preguntar una vez; permítelo. Pivra nunca renueva el inicio de sesión.</translation>
    </message>
    <message>
        <source>From Codex&apos;s last turn on this computer.</source>
        <translation>Del último turno de Codex en este ordenador.</translation>
    </message>
    <message>
        <source>Session (5 hours)</source>
        <translation>Sesión (5 horas)</translation>
    </message>
    <message>
        <source>As of %1</source>
        <translation>A fecha de %1</translation>
    </message>
    <message>
        <source>%1% used</source>
        <translation>%1 % usado</translation>
    </message>
    <message>
        <source>Resets %1 · %2</source>
        <translation>Se restablece %1 · %2</translation>
    </message>
</context>
<context>
    <name>UsageExpandButton</name>
    <message>
        <source>Usage</source>
        <translation>Uso</translation>
    </message>
    <message>
        <source>Collapse Usage</source>
        <translation>Contraer uso</translation>
    </message>
    <message>
        <source>Expand Usage</source>
        <translation>Expandir uso</translation>
    </message>
</context>
<context>
    <name>UsageFormat</name>
    <message numerus="yes">
        <source>in %n second(s)</source>
        <translation>
            <numerusform>dentro de %n segundo</numerusform>
            <numerusform>dentro de %n segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>dentro de %n minuto</numerusform>
            <numerusform>dentro de %n minutos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>dentro de %n hora</numerusform>
            <numerusform>dentro de %n horas</numerusform>
        </translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>mañana</translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>dentro de %n día</numerusform>
            <numerusform>dentro de %n días</numerusform>
        </translation>
    </message>
    <message>
        <source>next week</source>
        <translation>la próxima semana</translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>dentro de %n semana</numerusform>
            <numerusform>dentro de %n semanas</numerusform>
        </translation>
    </message>
    <message>
        <source>next month</source>
        <translation>el próximo mes</translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>dentro de %n mes</numerusform>
            <numerusform>dentro de %n meses</numerusform>
        </translation>
    </message>
    <message>
        <source>next year</source>
        <translation>el próximo año</translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>dentro de %n año</numerusform>
            <numerusform>dentro de %n años</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s) ago</source>
        <translation>
            <numerusform>hace %n segundo</numerusform>
            <numerusform>hace %n segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>hace %n minuto</numerusform>
            <numerusform>hace %n minutos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>hace %n hora</numerusform>
            <numerusform>hace %n horas</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>ayer</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>hace %n día</numerusform>
            <numerusform>hace %n días</numerusform>
        </translation>
    </message>
    <message>
        <source>last week</source>
        <translation>la semana pasada</translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>hace %n semana</numerusform>
            <numerusform>hace %n semanas</numerusform>
        </translation>
    </message>
    <message>
        <source>last month</source>
        <translation>el mes pasado</translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>hace %n mes</numerusform>
            <numerusform>hace %n meses</numerusform>
        </translation>
    </message>
    <message>
        <source>last year</source>
        <translation>el año pasado</translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>hace %n año</numerusform>
            <numerusform>hace %n años</numerusform>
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
        <translation>%1 d %2 h</translation>
    </message>
    <message>
        <source>now</source>
        <translation>ahora</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <comment>An abbreviated date and a time of day</comment>
        <translation>%1, %2</translation>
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
        <translation>Se restablece en %1</translation>
    </message>
</context>
<context>
    <name>UsageStore</name>
    <message>
        <source>Anthropic asked Pivra to wait. Trying again at %1.</source>
        <translation>Anthropic ha pedido a Pivra que espere. Se volverá a intentar a las %1.</translation>
    </message>
</context>
<context>
    <name>UsageStrip</name>
    <message>
        <source>Show %1:%2</source>
        <translation>Mostrar %1:%2</translation>
    </message>
    <message>
        <source>Uses of Changed Definitions</source>
        <translation>Usos de definiciones cambiadas</translation>
    </message>
    <message>
        <source>%1 (removed)</source>
        <translation>%1 (eliminado)</translation>
    </message>
    <message>
        <source>Changes %1</source>
        <translation>Cambia %1</translation>
    </message>
    <message>
        <source>· uses can&apos;t be searched on %1 yet</source>
        <translation>· aún no se pueden buscar usos en %1</translation>
    </message>
    <message>
        <source>· looking for uses…</source>
        <translation>· buscando usos…</translation>
    </message>
    <message>
        <source>· not used anywhere else</source>
        <translation>· no se usa en ningún otro sitio</translation>
    </message>
    <message>
        <source>used 1 time in 1 file</source>
        <translation>usado 1 vez en 1 archivo</translation>
    </message>
    <message numerus="yes">
        <source>used %n%1 times in 1 file</source>
        <translation>
            <numerusform>usado %n%1 vez en 1 archivo</numerusform>
            <numerusform>usado %n%1 veces en 1 archivo</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>used %n%1 times in %2 files</source>
        <translation>
            <numerusform>usado %n%1 vez en %2 archivos</numerusform>
            <numerusform>usado %n%1 veces en %2 archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>· %1 removed but still used 1 time · %2</source>
        <translation>· %1 eliminado, pero aún usado 1 vez · %2</translation>
    </message>
    <message numerus="yes">
        <source>· %1 removed but still used %n times · %2</source>
        <translation>
            <numerusform>· %1 eliminado, pero aún usado %n vez · %2</numerusform>
            <numerusform>· %1 eliminado, pero aún usado %n veces · %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Hide where they are used</source>
        <translation>Ocultar dónde se usan</translation>
    </message>
    <message>
        <source>Show where they are used</source>
        <translation>Mostrar dónde se usan</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>eliminado</translation>
    </message>
    <message>
        <source>1 use</source>
        <translation>1 uso</translation>
    </message>
    <message numerus="yes">
        <source>%n uses</source>
        <translation>
            <numerusform>%n uso</numerusform>
            <numerusform>%n usos</numerusform>
        </translation>
    </message>
    <message>
        <source>no other uses</source>
        <translation>ningún otro uso</translation>
    </message>
    <message>
        <source>uses not known: the search was cut short</source>
        <translation>usos desconocidos: la búsqueda se recortó</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not searched</source>
        <translation>
            <numerusform>%n sin buscar</numerusform>
            <numerusform>%n sin buscar</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more definitions not searched</source>
        <translation>
            <numerusform>%n definición más sin buscar</numerusform>
            <numerusform>%n definiciones más sin buscar</numerusform>
        </translation>
    </message>
    <message>
        <source>Looking for changed definitions…</source>
        <translation>Buscando las definiciones modificadas…</translation>
    </message>
</context>
<context>
    <name>UsageSummary</name>
    <message>
        <source>Usage</source>
        <translation>Uso</translation>
    </message>
    <message>
        <source>Usage Details</source>
        <translation>Detalles de uso</translation>
    </message>
    <message>
        <source>%1 %2 percent used</source>
        <translation>%1: %2 por ciento usado</translation>
    </message>
    <message>
        <source>loading</source>
        <translation>cargando</translation>
    </message>
    <message>
        <source>Show %1 usage…</source>
        <translation>Mostrar el uso de %1…</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Cargando…</translation>
    </message>
</context>
<context>
    <name>UsageWindow</name>
    <message>
        <source>Session</source>
        <comment>The 5-hour usage limit</comment>
        <translation>Sesión</translation>
    </message>
    <message>
        <source>Week</source>
        <comment>The weekly usage limit</comment>
        <translation>Semana</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n día</numerusform>
            <numerusform>%n días</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours</source>
        <comment>Length of a usage limit window</comment>
        <translation>
            <numerusform>%n hora</numerusform>
            <numerusform>%n horas</numerusform>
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
        <translation>Añadir servidor…</translation>
    </message>
    <message>
        <source>New Session…</source>
        <translation>Nueva sesión…</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Bienvenida</translation>
    </message>
    <message>
        <source>Your agents, one workspace</source>
        <translation>Tus agentes, un solo espacio de trabajo</translation>
    </message>
    <message>
        <source>Run Claude Code, Codex and other agents on this computer or on any server you reach over SSH. They keep working when you close the window.</source>
        <translation>Ejecuta Claude Code, Codex y otros agentes en este ordenador o en cualquier servidor al que accedas por SSH. Siguen trabajando aunque cierres la ventana.</translation>
    </message>
</context>
<context>
    <name>WholeFileView</name>
    <message>
        <source>Assessment</source>
        <translation>Evaluación</translation>
    </message>
    <message>
        <source>Update Banner</source>
        <translation>Aviso de actualización</translation>
    </message>
    <message>
        <source>Update Pivra on %1 to see whole files and unfold unchanged lines.</source>
        <translation>Actualiza Pivra en %1 para ver archivos completos y desplegar las líneas sin cambios.</translation>
    </message>
    <message>
        <source>Restart the background service to see whole files and unfold unchanged lines.</source>
        <translation>Reinicia el servicio en segundo plano para ver archivos completos y desplegar las líneas sin cambios.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>Too Large Notice</source>
        <translation>Aviso de tamaño</translation>
    </message>
    <message>
        <source>This file is too large to show whole, so only its changes are shown, with a few lines around each.</source>
        <translation>Este archivo es demasiado grande para mostrarlo entero, así que solo se muestran sus cambios, con unas líneas alrededor de cada uno.</translation>
    </message>
</context>
<context>
    <name>WindowNotices</name>
    <message numerus="yes">
        <source> and %n more</source>
        <translation>
            <numerusform> y %n más</numerusform>
            <numerusform> y %n más</numerusform>
        </translation>
    </message>
    <message>
        <source>Your settings couldn&apos;t be read, so Pivra started with new ones. The old settings file is kept at %1.</source>
        <translation>No se pudo leer la configuración, así que Pivra empezó con una nueva. El archivo de configuración anterior se conserva en %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) ended when the background service stopped: %1</source>
        <translation>
            <numerusform>%n sesión terminó al detenerse el servicio en segundo plano: %1</numerusform>
            <numerusform>%n sesiones terminaron al detenerse el servicio en segundo plano: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n session(s) on %1 ended when its background service stopped: %2</source>
        <translation>
            <numerusform>%n sesión en %1 terminó al detenerse su servicio en segundo plano: %2</numerusform>
            <numerusform>%n sesiones en %1 terminaron al detenerse su servicio en segundo plano: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>a folder stands in its place</source>
        <translation>en su lugar hay una carpeta</translation>
    </message>
    <message>
        <source>Move the folder away to set this right.</source>
        <translation>Mueve la carpeta a otro sitio para arreglarlo.</translation>
    </message>
    <message>
        <source>it belongs to %1</source>
        <translation>pertenece a %1</translation>
    </message>
    <message>
        <source>To set this right, give it back to your user: %1</source>
        <translation>Para arreglarlo, devuélvelo a tu usuario: %1</translation>
    </message>
    <message>
        <source>its permissions don&apos;t let you read it</source>
        <translation>sus permisos no te dejan leerlo</translation>
    </message>
    <message>
        <source>To set this right, let your user read and write it: %1</source>
        <translation>Para arreglarlo, deja que tu usuario lo lea y escriba: %1</translation>
    </message>
    <message>
        <source>Pivra can&apos;t open your settings file %1: %2. It started with default settings, and changes to settings aren&apos;t saved until the file can be opened again.</source>
        <translation>Pivra no puede abrir tu archivo de ajustes %1: %2. Se inició con los ajustes predeterminados, y los cambios en los ajustes no se guardan hasta que el archivo se pueda abrir de nuevo.</translation>
    </message>
</context>
</TS>
