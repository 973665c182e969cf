<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Appuyez sur le raccourci</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Effacer le raccourci</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Focus lecture</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Focus projecteur</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Assombrit et floute les fenêtres d&apos;arrière-plan pour garder la fenêtre active au premier plan.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Flouter les fenêtres d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Activer l&apos;animation de transition</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Durée de l&apos;animation</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Flouter uniquement l&apos;écran actuel</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Opacité du calque</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Couleur d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Vous aide à rester concentré en lisant à l&apos;écran. Idéal pour les articles, documents, tableaux et feuilles de calcul.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Couleur de la zone de lecture</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Hauteur de la zone de lecture</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Aperçu (Échap pour quitter)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>appuyez sur Échap pour quitter</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>Français</translation>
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
        <translation>Formulaire</translation>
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
        <translation>Ce champ est en lecture seule</translation>
    </message>
</context>
</TS>
