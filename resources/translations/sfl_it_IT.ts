<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Premi la scorciatoia</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Cancella scorciatoia</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Focus lettura</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Focus riflettore</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Scurisce e sfoca le finestre in secondo piano per mantenere l&apos;attenzione sulla finestra attiva.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Sfoca le finestre in secondo piano</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Attiva animazione di transizione</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Durata dell&apos;animazione</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Sfoca solo il monitor corrente</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Opacità della sovrapposizione</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Colore di sfondo</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Scorciatoia</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Ti aiuta a restare concentrato mentre leggi sullo schermo. Ideale per articoli, documenti, tabelle e fogli di calcolo.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Colore dell&apos;area di lettura</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Altezza dell&apos;area di lettura</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Scorciatoia</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Anteprima (premi Esc per uscire)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>premi ESC per uscire</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>Italiano</translation>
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
        <translation>Modulo</translation>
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
        <translation>Questo campo è di sola lettura</translation>
    </message>
</context>
</TS>
