<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation>Soflumina Pro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation>Treiberinfo</translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation>Copyright © 2025 Soflumina. Alle Rechte vorbehalten.
Für lange Stunden am Bildschirm: schonend für die Augen, bei Tag und Nacht.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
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
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation>%1 (nicht aktiv)</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Warm</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Kühl</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>Dunkler</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>Heller</translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation>Tag- und Nachtplan</translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation>Wechselt automatisch je nach Uhrzeit.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gesundheit</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Büro</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Bearbeitung</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation>Schaltet die Anpassungen vorübergehend ab und zeigt den ursprünglichen Bildschirm.</translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation>Sanfte, warme Farben für lange Sitzungen und empfindliche Augen.</translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation>Hält Spielgrafik klar und verringert die Blendung des Bildschirms.</translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation>Lässt Videos bei gedämpftem Licht natürlich und angenehm wirken.</translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation>Ausgewogene Farben für die tägliche Arbeit, zum Lesen und für Besprechungen.</translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation>Verstärkt den Kontrast für genaue Bearbeitung, Gestaltung und Detailarbeit.</translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation>Ahmt papierähnliche Farben nach, damit sich angenehmer lesen lässt.</translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation>Erlaubt eigene Helligkeits- und Farbeinstellungen für jede Arbeitsweise.</translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation>Vorschaumodus</translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation>Alle Monitore</translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation>Unbekannter Monitor</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Enter your questions or comments in the field below</source>
        <translation>Geben Sie Ihre Fragen oder Anmerkungen in das Feld unten ein</translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation>Bitte hinterlassen Sie Ihre E-Mail-Adresse</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation>Bitte geben Sie Ihr Feedback ein</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Bitte geben Sie eine gültige E-Mail-Adresse ein</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>Wird gesendet …</translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation>Vielen Dank für Ihr Feedback! Wir bearbeiten es so schnell wie möglich.</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation>Ihr Feedback wurde nicht gesendet. Bitte später erneut versuchen.</translation>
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
    <name>LockScreenWindow</name>
    <message>
        <source>Time to relax your eyes</source>
        <translation>Zeit, die Augen zu entspannen</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>Schauen Sie auf etwas in 6 Metern Entfernung</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>Halten: skippen</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Weiter halten</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pause</translation>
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
        <translation>Monitor erkennen</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation>Sanften Übergang aktivieren</translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation>Erweiterte Farb-API aktivieren</translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation>Software-Mauszeiger aktivieren</translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation>Erweiterten Farbtemperaturbereich verwenden (0K - 10000K)</translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation>Erweiterten Helligkeitsbereich verwenden (0 - 100)</translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation>Fensterhintergrund grün halten</translation>
    </message>
</context>
<context>
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Automatisch nach Updates suchen</translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation>Soflumina beim Systemstart öffnen</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>Symbol im Infobereich anzeigen</translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation>Im Vollbild nicht stören</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation>Symbol in der Menüleiste anzeigen</translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation>Sprachwechsel fehlgeschlagen</translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation>Die gewählte Sprache konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation>Der Start bei der Anmeldung konnte nicht eingeschaltet werden.</translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation>Der Start bei der Anmeldung konnte nicht ausgeschaltet werden.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Start bei der Anmeldung</translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation>Helligkeit erhöhen</translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation>Helligkeit verringern</translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation>Farbtemperatur erhöhen</translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation>Farbtemperatur verringern</translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation>Farbtemperatur aus-/einschalten</translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation>Lesemodus aus-/einschalten</translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation>Bearbeitungsmodus aus-/einschalten</translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation>Bei Vollbildprogrammen deaktiviert</translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation>Eigene Regeln aktivieren</translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation>(Wenn eines der folgenden Programme angezeigt wird, greift die eigene Regel.)</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation>Prozessnamen eingeben (z. B. trae.exe)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gesundheit</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Büro</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Bearbeitung</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation>Mini-Fenster auf dem Schreibtisch anzeigen</translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation>Mini-Fortschrittsbalken</translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation>Mini-Fenster</translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation>Deckkraft des Mini-Fensters</translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation>Hinweisart</translation>
    </message>
    <message>
        <source>Professional</source>
        <translation>Ausführlich</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>Vereinfacht </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation>Position des Hinweises</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>Oben mittig</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation>Pausendurchsetzung</translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation>Flexibel</translation>
    </message>
    <message>
        <source>Strict</source>
        <translation>Streng</translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation>Hintergrund des Pausenbildschirms</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation>Eigenes Bild</translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation>Uhrzeit auf dem Pausenbildschirm im 24-Stunden-Format anzeigen</translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation>Deckkraft des Pausenbildschirms</translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation>Pausenbildschirm ein- und ausblenden</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation>Sehr schnell</translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation>System am Ende der Pause sperren</translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation>System am Ende der kurzen Pause sperren</translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation>Maximale Aufschübe pro Pause:</translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation>Timer bei Inaktivität anhalten (Min.):</translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation>Timer bei Inaktivität zurücksetzen (Min.):</translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation>Timer nach dem Entsperren neu starten</translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation>Klangpaar</translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation>Zu Beginn der Pause abspielen</translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation>Am Ende der Pause abspielen</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation>Heller Gong</translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation>Sanfte Glocke</translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation>Fokus-Ton</translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation>Warmer Hinweis</translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation>Countdown in der Menüleiste anzeigen</translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation>Ordner für Hintergrundbilder wählen</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation>Gleich ist Zeit für eine Augenpause</translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation>Pause starten</translation>
    </message>
    <message>
        <source>+2 min</source>
        <translation>+2 Min.</translation>
    </message>
    <message>
        <source>+5 min</source>
        <translation>+5 Min.</translation>
    </message>
    <message>
        <source>+10 min</source>
        <translation>+10 Min.</translation>
    </message>
    <message>
        <source>Break reminder</source>
        <translation>Pausenerinnerung</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gesundheit</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Büro</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Bearbeitung</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Fenster anzeigen</translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation>Timer fortsetzen</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Aufschieben</translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation>Jetzt Pause machen</translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation>Timer neu starten</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Lesefokus</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Spotlight-Fokus</translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation>Anzeigemodus</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>Farbtemperatur</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Fokus</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>Halten: skippen</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Weiter halten</translation>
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
        <translation>Zeit nach Standort</translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation>Eigene Zeit</translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation>Sonnenaufgang:</translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation>Sonnenuntergang:</translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation>Sanfter Übergang zwischen Tag und Nacht</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation>Automatisch an die Sommerzeit anpassen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
</context>
<context>
    <name>Timer</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation>Pomodoro-Einstellungen</translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation>Arbeits- und Pausentimer</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Break time</source>
        <translation>Pausenzeit</translation>
    </message>
    <message>
        <source>Short break</source>
        <translation>Kurze Pause</translation>
    </message>
    <message>
        <source>Long break</source>
        <translation>Lange Pause</translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation>Intervall der langen Pause</translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation>Stoppen Sie den Timer, um die Einstellungen zu ändern</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>cycles</source>
        <translation>Zyklen</translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Dieses Feld ist schreibgeschützt</translation>
    </message>
</context>
</TS>
