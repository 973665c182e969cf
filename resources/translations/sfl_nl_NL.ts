<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Druk op de sneltoets</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Sneltoets wissen</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Leesfocus</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Spotlightfocus</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Dimt en vervaagt vensters op de achtergrond, zodat het actieve venster de aandacht houdt.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Achtergrondvensters vervagen</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Overgangsanimatie inschakelen</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Animatieduur</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Alleen huidige monitor vervagen</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Dekking van de laag</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Achtergrondkleur</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Sneltoets</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Kleur</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Helpt u geconcentreerd te blijven bij het lezen op het scherm. Ideaal voor artikelen, documenten, tabellen en spreadsheets.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparantie</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Kleur van het leesgebied</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Hoogte van het leesgebied</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Sneltoets</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Voorbeeld (druk op Esc om te stoppen)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Kleur</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>druk op ESC om te stoppen</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>Nederlands</translation>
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
        <translation>Formulier</translation>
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
        <translation>Dit veld is alleen-lezen</translation>
    </message>
</context>
</TS>
