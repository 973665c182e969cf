<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation>Soflumina Pro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation>Información del controlador</translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation>Copyright © 2025 Soflumina. Todos los derechos reservados.
Pensado para largas horas ante la pantalla: cuida tus ojos de día y de noche.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
</context>
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Pulsa el atajo</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Borrar atajo</translation>
    </message>
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation>%1 (no activo)</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Cálido</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Frío</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>Más oscuro</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>Más brillante</translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation>Horario de día y noche</translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation>Cambia automáticamente según la hora.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Noche</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Salud</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Juego</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Película</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Oficina</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Edición</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lectura</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation>Desactiva temporalmente los ajustes para mostrar la pantalla original.</translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation>Ofrece colores suaves y cálidos para sesiones largas y ojos sensibles.</translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation>Mantiene nítidos los gráficos del juego y reduce el deslumbramiento.</translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation>Mantiene los vídeos naturales y cómodos con poca luz.</translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation>Equilibra los colores para el trabajo diario, la lectura y las reuniones.</translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation>Aumenta el contraste para edición, diseño y trabajo de detalle precisos.</translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation>Simula colores de papel para una lectura más cómoda.</translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation>Permite ajustar el brillo y el color a cualquier forma de trabajo.</translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation>Modo de vista previa</translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation>Todos los monitores</translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation>Monitor desconocido</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>Feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>Enter your questions or comments in the field below</source>
        <translation>Escribe tus preguntas o comentarios en el campo de abajo</translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation>Déjanos tu dirección de correo electrónico</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation>Escribe tus comentarios</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Introduce una dirección de correo electrónico válida</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>Enviando...</translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation>¡Gracias por tus comentarios! Los revisaremos lo antes posible.</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation>No se pudieron enviar tus comentarios. Inténtalo de nuevo más tarde.</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Enfoque de lectura</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Enfoque de foco</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Oscurece y difumina las ventanas de fondo para mantener el foco en la ventana activa.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Difuminar ventanas de fondo</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Activar animación de transición</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Duración de la animación</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Difuminar solo el monitor actual</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Opacidad de la capa</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Color de fondo</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Atajo de teclado</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Te ayuda a mantener la concentración al leer en pantalla. Ideal para artículos, documentos, tablas y hojas de cálculo.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Color del área de lectura</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Altura del área de lectura</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Atajo de teclado</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Vista previa (pulsa Esc para salir)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>pulsa ESC para salir</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>español</translation>
    </message>
</context>
<context>
    <name>LockScreenWindow</name>
    <message>
        <source>Time to relax your eyes</source>
        <translation>Es hora de relajar la vista</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>Mira algo a 6 metros de distancia</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>Mantén y salta</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Sigue pulsando</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Descanso</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Soflumina</source>
        <translation>Soflumina</translation>
    </message>
</context>
<context>
    <name>MonitorIdentifyOverlay</name>
    <message>
        <source>Monitor Identify</source>
        <translation>Identificar monitor</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Temporizador</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Atajos</translation>
    </message>
</context>
<context>
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation>Activar transición suave</translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation>Activar la API de color avanzada</translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation>Activar cursor de ratón por software</translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation>Usar un rango de temperatura de color más amplio (0K - 10000K)</translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation>Usar un rango de brillo más amplio (0 - 100)</translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation>Mantener el fondo de las ventanas en verde</translation>
    </message>
</context>
<context>
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation>Iniciar Soflumina al arrancar el sistema</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>Mostrar icono en la bandeja</translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation>No molestar en pantalla completa</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation>Mostrar icono en la barra de menús</translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation>No se pudo cambiar el idioma</translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation>No se pudo cargar el idioma seleccionado.</translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation>No se pudo activar el inicio al iniciar sesión.</translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation>No se pudo desactivar el inicio al iniciar sesión.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Inicio al iniciar sesión</translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation>Aumentar brillo</translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation>Reducir brillo</translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation>Aumentar temperatura de color</translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation>Reducir temperatura de color</translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation>Desactivar/activar temperatura de color</translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation>Desactivar/activar modo lectura</translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation>Desactivar/activar modo edición</translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation>Desactivado al usar programas a pantalla completa</translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation>Activar reglas personalizadas</translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation>(Cuando se muestre uno de los siguientes programas, se aplicará la regla personalizada.)</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regla</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation>Nombre del proceso (p. ej. trae.exe)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Salud</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Juego</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Cine</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Oficina</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Edición</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lectura</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation>Mostrar la miniventana en el escritorio</translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation>Minibarra de progreso</translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation>Miniventana</translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation>Opacidad de la miniventana</translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation>Modo de aviso</translation>
    </message>
    <message>
        <source>Professional</source>
        <translation>Completo</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>Simplificado </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation>Posición del aviso</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Arriba a la izquierda</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>Arriba en el centro</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Arriba a la derecha</translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation>Cumplimiento de las pausas</translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation>Flexible</translation>
    </message>
    <message>
        <source>Strict</source>
        <translation>Estricto</translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation>Fondo de la pantalla de pausa</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Degradado</translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation>Imagen personalizada</translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation>Mostrar la hora en formato de 24 horas en la pantalla de pausa</translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation>Opacidad de la pantalla de pausa</translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation>Fundido de la pantalla de pausa</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lento</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medio</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rápido</translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation>Muy rápido</translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation>Bloquear el sistema al terminar la pausa</translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation>Bloquear el sistema al final de la pausa corta</translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation>Aplazamientos máximos por pausa:</translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation>Pausar el temporizador por inactividad (min):</translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation>Reiniciar el temporizador por inactividad (min):</translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation>Reiniciar el temporizador al desbloquear el sistema</translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation>Pareja de sonidos</translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation>Reproducir al empezar la pausa</translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation>Reproducir al terminar la pausa</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Clásico</translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation>Campanilla brillante</translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation>Campana suave</translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation>Aviso de concentración</translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation>Aviso cálido</translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation>Mostrar la cuenta atrás en la barra de menús</translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation>Seleccionar carpeta de fondos</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation>Prepárate para descansar la vista</translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation>Empezar pausa</translation>
    </message>
    <message>
        <source>+2 min</source>
        <translation>+2 min</translation>
    </message>
    <message>
        <source>+5 min</source>
        <translation>+5 min</translation>
    </message>
    <message>
        <source>+10 min</source>
        <translation>+10 min</translation>
    </message>
    <message>
        <source>Break reminder</source>
        <translation>Recordatorio de descanso</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Salud</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Juego</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Película</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Oficina</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Edición</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lectura</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Mostrar ventana</translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation>Reanudar temporizador</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Posponer</translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation>Descansar ahora</translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation>Reiniciar temporizador</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Enfoque de lectura</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Enfoque de foco</translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation>Modo de pantalla</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>Temperatura de color</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Descanso</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Enfoque</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>Mantén y salta</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Sigue pulsando</translation>
    </message>
</context>
<context>
    <name>SunriseSunset</name>
    <message>
        <source>Soflumina</source>
        <translation>Soflumina</translation>
    </message>
    <message>
        <source>Time based on location</source>
        <translation>Hora según la ubicación</translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation>Hora personalizada</translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation>Hora del amanecer:</translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation>Hora del atardecer:</translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation>Transición suave entre el día y la noche</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Horas</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation>Ajustar automáticamente al horario de verano</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>Timer</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation>Ajustes Pomodoro</translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation>Temporizador de trabajo y descanso</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Tiempo de trabajo</translation>
    </message>
    <message>
        <source>Break time</source>
        <translation>Tiempo de descanso</translation>
    </message>
    <message>
        <source>Short break</source>
        <translation>Descanso corto</translation>
    </message>
    <message>
        <source>Long break</source>
        <translation>Descanso largo</translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation>Intervalo de descanso largo</translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation>Detén el temporizador para cambiar los ajustes</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>cycles</source>
        <translation>ciclos</translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Este campo es de solo lectura</translation>
    </message>
</context>
</TS>
