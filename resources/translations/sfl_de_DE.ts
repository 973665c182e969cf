<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Tastenkürzel drücken</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Tastenkürzel löschen</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Lesefokus</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Spotlight-Fokus</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Dunkelt Fenster im Hintergrund ab und zeichnet sie weich, damit das aktive Fenster im Blick bleibt.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Fenster im Hintergrund abdunkeln</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Übergangsanimation aktivieren</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Animationsdauer</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Nur den aktuellen Monitor abdunkeln</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Deckkraft der Überlagerung</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Hilft Ihnen, beim Lesen am Bildschirm konzentriert zu bleiben. Ideal für Artikel, Dokumente, Tabellen und Tabellenkalkulationen.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Farbe des Lesebereichs</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Höhe des Lesebereichs</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Vorschau (Esc zum Beenden)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>ESC drücken zum Beenden</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>Deutsch</translation>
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
        <translation>Formular</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Dieses Feld ist schreibgeschützt</translation>
    </message>
</context>
</TS>
