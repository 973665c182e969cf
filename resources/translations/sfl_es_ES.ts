<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Pulse el atajo</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Borrar atajo</translation>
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
        <translation>Le ayuda a mantener la concentración al leer en pantalla. Ideal para artículos, documentos, tablas y hojas de cálculo.</translation>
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
        <translation>Vista previa (pulse Esc para salir)</translation>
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
        <translation>pulse ESC para salir</translation>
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
    <name>MainWindow</name>
    <message>
        <source>Soflumina</source>
        <translation>Soflumina</translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Este campo es de solo lectura</translation>
    </message>
</context>
</TS>
